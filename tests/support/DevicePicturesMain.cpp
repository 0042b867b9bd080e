// Draws the simulated devices' pictures: nexolt-draw-device-pictures FOLDER writes "KC-2860.png" (a colour
// multifunction device with its document feeder) and "KM-1710.png" (a compact mono printer).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

namespace {

const QColor kOutline(0x4A, 0x50, 0x58);
const QColor kPanel(0x33, 0x38, 0x40);

// The gradient follows the left edge, so the shade changes from top to bottom and not sideways.
// The painter keeps this pen and brush afterwards, so callers set their own before they draw the
// next detail.
void body(QPainter& p, const QRectF& r, const QColor& colour)
{
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, colour.lighter(108));
    shade.setColorAt(1, colour.darker(112));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(shade);
    p.drawRoundedRect(r, 8, 8);
}

void tray(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(0xDD, 0xE0, 0xE4));
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(kOutline);
    // The handle is centred: a tray at (34, 132) sized 172 by 22 has its centre at (120, 143), so
    // the handle spans x 106 to 134 and y 141 to 145.
    p.drawRoundedRect(QRectF(r.center().x() - 14, r.center().y() - 2, 28, 4), 2, 2);
}

void colourDevice(QPainter& p)
{
    body(p, QRectF(22, 70, 196, 150), QColor(0xEE, 0xEF, 0xF1));
    // Document feeder and scanner lid.
    body(p, QRectF(30, 28, 180, 40), QColor(0xE2, 0xE4, 0xE8));
    p.setBrush(Qt::white);
    p.setPen(QPen(kOutline, 1));
    p.drawRect(QRectF(60, 16, 120, 18));
    // Control panel with its screen and a warning light.
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(150, 78, 60, 26), 4, 4);
    p.setBrush(QColor(0x7F, 0xC8, 0xF8));
    p.drawRect(QRectF(156, 83, 30, 16));
    p.setBrush(QColor(0xF2, 0xB8, 0x1B));
    p.drawEllipse(QPointF(198, 91), 4, 4);
    // Output slot with a sheet, and three trays.
    p.setBrush(kPanel);
    p.drawRect(QRectF(40, 110, 100, 8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(50, 104, 80, 8));
    // Tops at 132, 160 and 188 with a height of 22 leave gaps of 6, and the last tray ends at 210,
    // above the body's lower edge at 220.
    for (int i = 0; i < 3; ++i)
        tray(p, QRectF(34, 132 + i * 28, 172, 22));
}

void monoDevice(QPainter& p)
{
    body(p, QRectF(34, 80, 172, 110), QColor(0xF4, 0xF5, 0xF6));
    p.setBrush(Qt::white);
    p.setPen(QPen(kOutline, 1));
    p.drawRect(QRectF(74, 56, 92, 26));
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(150, 90, 46, 18), 4, 4);
    p.setBrush(QColor(0x2E, 0x9E, 0x4F));
    p.drawEllipse(QPointF(186, 99), 4, 4);
    p.setBrush(kPanel);
    p.drawRect(QRectF(56, 116, 128, 7));
    tray(p, QRectF(46, 150, 148, 26));
}

bool save(const QString& path, void (*drawing)(QPainter&))
{
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before painting; what stays unpainted is
    // transparent in the PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    // Painting has to be finished before the image is written out.
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object, which loads its platform plugin while it is constructed;
    // offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: nexolt-draw-device-pictures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const bool ok = save(folder + "/KC-2860.png", colourDevice) && save(folder + "/KM-1710.png", monoDevice);
    return ok ? 0 : 1;
}
