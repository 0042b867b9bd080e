#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures of the main bundle's resources by name, as the windows name them ("info.png", or "info" for the
// PNG of that name). Each is decoded once and shared; a picture drawn smaller than its file is kept at the
// size drawn, never at the file's. Main thread only: pixmaps are GUI objects.
class NamedImage
{
public:
    // How a picture takes the room it is drawn in.
    enum class Fit {
        Fill, // exactly the room, whatever the picture's proportions
        Within, // as large as fits, proportions kept
        ShrinkWithin, // as Within, but a picture that fits already keeps its own size
    };

    // The picture at its own size; a null pixmap when the bundle has none of that name.
    static QPixmap imageNamed(const QString& name);
    // The picture as drawn in `room` (device-independent pixels), decoded for the screens' pixel ratio.
    static QPixmap imageNamed(const QString& name, const QSize& room, Fit fit = Fit::Fill);
    // The most pixels a picture from outside may have (8 MiB decoded): a printer's picture is shown a few
    // hundred points wide, and decoding a larger one would only hold the window.
    static constexpr qint64 kMostPicturePixels = 2048 * 1024;

    // A picture file that is not one of the bundle's (a printer's own picture): read as drawn in `room`,
    // and not kept. Null when it cannot be read or has more than kMostPicturePixels.
    static QPixmap readPicture(const QString& path, const QSize& room, Fit fit);
    // The picture's path in the bundle's resources; null when there is none.
    static QString pathForImageNamed(const QString& name);
};
