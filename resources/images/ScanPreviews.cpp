/*
 * Paints one small snapshot in memory, derives six altered copies and writes all seven pictures as
 * GIF files into a folder. scene() draws the base, mapped() recolours it pixel by pixel, and
 * moire() and fringes() work by position and neighbouring pixels. gifOf() encodes each picture
 * into a byte array before its file is opened. An empty array stands for a failed encoding, which
 * writeScanPreviews() folds into its result together with file errors.
 */
#include "ScanPreviews.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gif_lib.h>

#include <functional>

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 160;

// A scanned snapshot: sky, sun, two hills, a house with a red roof, a white border as paper. Drawn in flat
// colours without smoothing, so that every variant keeps to a few colours and the GIF palette holds them
// exactly.
QImage scene()
{
    // mapped() casts scan lines to QRgb, so the picture has to keep a 32-bit format.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QRectF photo(10, 10, kWidth - 20, kHeight - 20);
    p.setClipRect(photo);
    p.fillRect(photo, QColor(0x6A, 0xAE, 0xEC));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD2, 0x3A));
    p.drawEllipse(QPointF(photo.right() - 30, photo.top() + 28), 16, 16);
    QPainterPath far;
    far.moveTo(photo.left(), photo.bottom());
    far.cubicTo(photo.left() + 40, photo.top() + 60, photo.left() + 90, photo.top() + 70,
                photo.right(), photo.top() + 95);
    far.lineTo(photo.bottomRight());
    p.setBrush(QColor(0x5E, 0xA8, 0x4A));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(photo.left(), photo.top() + 110);
    near.cubicTo(photo.left() + 60, photo.top() + 90, photo.left() + 110, photo.top() + 105,
                 photo.right(), photo.top() + 100);
    near.lineTo(photo.bottomRight());
    near.lineTo(photo.bottomLeft());
    p.setBrush(QColor(0x3C, 0x86, 0x34));
    p.drawPath(near);
    const QRectF wall(photo.left() + 34, photo.top() + 72, 40, 30);
    p.setBrush(QColor(0xF4, 0xEC, 0xDC));
    p.drawRect(wall);
    QPainterPath roof;
    roof.moveTo(wall.left() - 6, wall.top());
    roof.lineTo(wall.center().x(), wall.top() - 20);
    roof.lineTo(wall.right() + 6, wall.top());
    roof.closeSubpath();
    p.setBrush(QColor(0xC8, 0x3A, 0x2C));
    p.drawPath(roof);
    p.setBrush(QColor(0x6A, 0x44, 0x2A));
    p.drawRect(QRectF(wall.left() + 16, wall.top() + 12, 9, 18));
    return image;
}

// Each pixel changed by a function of its colour.
QImage mapped(QImage image, const std::function<QColor(const QColor&)>& change)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = change(QColor(line[x])).rgb();
    }
    return image;
}

// The colour moved away from (factor over 1) or towards its grey, then darkened or lightened.
QColor withSaturation(const QColor& color, qreal factor, qreal lightness = 1.0)
{
    const qreal grey = 0.3 * color.redF() + 0.59 * color.greenF() + 0.11 * color.blueF();
    // With grey 0.5 and a channel of 1.0, factor 0.35 and lightness 0.6 give (0.5 + 0.175) * 0.6 =
    // 0.405. Factor 1.35 gives 1.175, which the bound cuts to 1.
    const auto channel
        = [&](qreal value) { return qBound<qreal>(0, (grey + (value - grey) * factor) * lightness, 1); };
    return QColor::fromRgbF(channel(color.redF()), channel(color.greenF()), channel(color.blueF()));
}

// Printed halftone scanned again: a fine grid of dots that beats with the scanner's pixels.
QImage moire(QImage image)
{
    // Two dot grids of slightly different pitch: where they drift apart the dots bunch into bands.
    for (int y = 10; y < kHeight - 10; ++y)
        for (int x = 10; x < kWidth - 10; ++x) {
            // The first grid marks every third pixel both ways. In the second, integer division
            // makes x * 7 / 20 step up about every 2.86 pixels and even steps count: x = 0 to 2
            // qualify, 3 to 5 do not, 6 does again. A pixel in both grids is darkened once.
            const bool dot = (x % 3 == 0 && y % 3 == 0) || (x * 7 / 20 % 2 == 0 && y * 7 / 20 % 2 == 0);
            if (dot)
                image.setPixel(x, y, QColor(image.pixel(x, y)).darker(135).rgb());
        }
    return image;
}

// Colour fringes beside the edges and noise specks.
QImage fringes(const QImage& image)
{
    QImage result = image;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 2; x < image.width() - 2; ++x) {
            const QColor left(image.pixel(x - 2, y));
            const QColor right(image.pixel(x + 2, y));
            const QColor here(image.pixel(x, y));
            // Red comes from two pixels to the left and blue from two to the right, read from the
            // untouched source so that shifts do not add up. Where white paper meets the sky at x
            // = 10, the pixel becomes (0xFF, 0xAE, 0xEC).
            result.setPixel(x, y, qRgb(left.red(), here.green(), right.blue()));
        }
    QRandomGenerator random(1710); // the same picture on every build
    QPainter p(&result);
    for (int speck = 0; speck < 140; ++speck) {
        const QColor colour = speck % 2 ? QColor(0xE0, 0x30, 0xC0) : QColor(0x20, 0xC0, 0xE0);
        p.fillRect(10 + random.bounded(kWidth - 21), 10 + random.bounded(kHeight - 21), 1, 1, colour);
    }
    return result;
}

QByteArray gifOf(const QImage& image)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.colorCount() > 256)
        return {};
    QByteArray bytes;
    // giflib takes a plain function pointer, so the lambda captures nothing and finds the byte
    // array through UserData. Returning the full length reports success.
    const auto output = [](GifFileType* gif, const GifByteType* data, int length) {
        static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, output, &error);
    if (!gif)
        return {};
    const QList<QRgb> table = indexed.colorTable();
    int bits = 1;
    // A GIF colour map holds a power of two entries: 5 colours need 3 bits and thus 8 entries.
    while ((1 << bits) < table.size())
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < table.size(); ++i)
        map->Colors[i] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                          GifByteType(qBlue(table[i]))};
    // The screen descriptor has to precede the image descriptor, and both the pixel rows. With no
    // map of its own the image uses the global one.
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width())
            == GIF_OK;
    // giflib made its own copy of the map, so this one is freed whether or not the writing
    // succeeded.
    GifFreeMapObject(map);
    // Closing stands first in the condition so that it also runs after a failure; it releases gif
    // and writes the trailer that completes bytes.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok ? bytes : QByteArray();
}

} // namespace

bool writeScanPreviews(const QString& folder)
{
    const QImage clean = scene();
    const auto saturated = [&clean](qreal factor, qreal lightness) {
        return mapped(clean, [=](const QColor& c) { return withSaturation(c, factor, lightness); });
    };
    const std::pair<const char*, QImage> previews[] = {
        {"preview-image_2.gif", clean},
        {"preview-image.gif", saturated(0.35, 0.6)},
        {"preview-Auto Exposure.gif", saturated(0.35, 1.0)},
        {"preview_color balance.gif", saturated(1.35, 1.0)},
        {"preview-descreen_before.gif", moire(clean)},
        {"preview-Fringe-Removal_before.gif", fringes(clean)},
        {"preview-bg-removal_before.gif", mapped(clean, [](const QColor& c) {
             // Yellowed paper: light parts take the paper's tone.
             const qreal paper = c.lightnessF();
             // White has lightness 1 and becomes (1, 0.84, 0.58); black has 0 and stays black.
             return QColor::fromRgbF(c.redF() * (1 - 0.1 * paper), c.greenF() * (1 - 0.16 * paper),
                                     c.blueF() * (1 - 0.42 * paper));
         })},
    };
    bool ok = true;
    for (const auto& [name, image] : previews) {
        const QByteArray gif = gifOf(image);
        QFile file(folder + "/" + name);
        // An empty encoding stops before open(), so an existing file is not truncated. ok stands
        // last so that one failure does not keep later pictures from being written.
        ok = !gif.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size() && ok;
    }
    return ok;
}
