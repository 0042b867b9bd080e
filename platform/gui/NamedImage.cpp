#include "platform/gui/NamedImage.h"

#include "platform/core/Bundle.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <cmath>

namespace {

qreal screenRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// The picture, unless its header declares more than mostPixels (0: any size): a small file can declare
// thousands of pixels a side, and decoding it would hold the window for seconds.
QImage readWithin(QImageReader& reader, qint64 mostPixels)
{
    const QSize declared = reader.size();
    if (mostPixels > 0 && declared.isValid() && qint64(declared.width()) * declared.height() > mostPixels)
        return {};
    return reader.read();
}

// Asked to read a picture, Qt first loads every image plugin it has and asks each whether it knows the
// bytes, even when the format is named, unless told not to guess: over a MiB of libraries kept for the
// rest of the run. The format is named from the file instead (its suffix; a bundle's icon container holds
// PNG), and Qt guesses only when that reading fails.
QImage readWithoutGuessing(QIODevice* device, const QByteArray& format, qint64 mostPixels)
{
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    return readWithin(reader, mostPixels);
}

// The largest PNG picture that an icon container ("icns") holds, or nothing.
QByteArray largestPngInIcons(QFile& file)
{
    constexpr qint64 kMaximumIconFile = 16 * 1024 * 1024;
    if (file.size() > kMaximumIconFile || file.peek(4) != "icns")
        return {};
    const QByteArray icons = file.readAll();
    constexpr qsizetype kHeader = 8;
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    QByteArrayView largest;
    for (qsizetype at = kHeader; at + kHeader <= icons.size();) {
        const quint32 size = qFromBigEndian<quint32>(icons.constData() + at + 4);
        if (size < kHeader || size > quint64(icons.size() - at))
            break;
        const QByteArrayView picture = QByteArrayView(icons).sliced(at + kHeader, size - kHeader);
        if (picture.startsWith(pngSignature) && picture.size() > largest.size())
            largest = picture;
        at += size;
    }
    return largest.toByteArray();
}

// Read without QPixmap's own cache, which would keep the file's full-size decode as well.
QImage readImage(const QString& path, qint64 mostPixels = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "icns") {
        QByteArray png = largestPngInIcons(file);
        QBuffer picture(&png);
        if (!png.isEmpty() && picture.open(QIODevice::ReadOnly))
            image = readWithoutGuessing(&picture, "png", mostPixels);
    } else if (!suffix.isEmpty()) {
        image = readWithoutGuessing(&file, suffix, mostPixels);
    }
    if (!image.isNull())
        return image;
    QImageReader guessing(path);
    return readWithin(guessing, mostPixels);
}

// The picture as `room` draws it at the screens' pixel ratio; the full-size decode is dropped.
QPixmap drawnIn(QImage image, const QSize& room, NamedImage::Fit fit)
{
    if (image.isNull() || room.isEmpty())
        return QPixmap::fromImage(std::move(image));
    const bool fits = image.width() <= room.width() && image.height() <= room.height();
    if (fit == NamedImage::Fit::ShrinkWithin && fits)
        return QPixmap::fromImage(std::move(image));
    const QSize drawn = fit == NamedImage::Fit::Fill ? room : image.size().scaled(room, Qt::KeepAspectRatio);
    const qreal ratio = screenRatio();
    const QSize pixels(qMax(1, int(std::lround(drawn.width() * ratio))),
                       qMax(1, int(std::lround(drawn.height() * ratio))));
    QImage scaled = pixels == image.size()
        ? std::move(image)
        : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(qreal(pixels.width()) / drawn.width());
    return QPixmap::fromImage(std::move(scaled));
}

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QString NamedImage::pathForImageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A full path (a companion application's own icon) is taken as it is.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    const Bundle& bundle = Bundle::main();
    QString path = bundle.pathForResource(name, {});
    if (path.isNull() && QFileInfo(name).suffix().isEmpty())
        path = bundle.pathForResource(name, QStringLiteral("png"));
    return path;
}

QPixmap NamedImage::imageNamed(const QString& name)
{
    return imageNamed(name, QSize(), Fit::Fill);
}

QPixmap NamedImage::imageNamed(const QString& name, const QSize& room, Fit fit)
{
    const QString path = pathForImageNamed(name);
    if (path.isNull())
        return {};
    const QString key = room.isEmpty()
        ? path
        : QStringLiteral("%1|%2x%3|%4|%5")
              .arg(path)
              .arg(room.width())
              .arg(room.height())
              .arg(int(fit))
              .arg(screenRatio());
    auto it = cache().constFind(key);
    if (it == cache().constEnd())
        it = cache().insert(key, drawnIn(readImage(path), room, fit));
    return *it;
}

QPixmap NamedImage::readPicture(const QString& path, const QSize& room, Fit fit)
{
    return path.isEmpty() ? QPixmap() : drawnIn(readImage(path, kMostPicturePixels), room, fit);
}
