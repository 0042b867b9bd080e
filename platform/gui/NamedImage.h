#pragma once

#include <QPixmap>
#include <QString>

// Pictures of the main bundle's resources by name, as the windows name them ("info.png", or "info" for the
// PNG of that name). Main thread only: pixmaps are GUI objects.
class NamedImage
{
public:
    // The picture; a null pixmap when the bundle has none of that name.
    static QPixmap imageNamed(const QString& name);
    // The picture's path in the bundle's resources; null when there is none.
    static QString pathForImageNamed(const QString& name);
};
