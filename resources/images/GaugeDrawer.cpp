// Draws the gauge pictures of ordalis at build time: ordalis-draw-images <folder> writes an upright black
// toner canister filled to each level the gauge shows, and one of an unknown level.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <optional>

namespace {

constexpr int kWidth = 72;
constexpr int kHeight = 144;
const QColor kOutline(0x4A, 0x50, 0x58);
const QColor kShell(0xE8, 0xEA, 0xED);
const QColor kToner(0x22, 0x24, 0x28);
const QColor kLow(0xD6, 0x33, 0x2A);
const QColor kEmpty(0xFF, 0xFF, 0xFF);

// The canister: a cap, a body with a window onto the toner, and scale marks at every fifth of the window.
// A null fraction draws an unknown level.
QImage canister(const std::optional<qreal>& fraction)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF cap(kWidth * 0.3, 2, kWidth * 0.4, 12);
    const QRectF body(4, 12, kWidth - 8, kHeight - 16);
    // In numbers: the body is 64 by 128 at (4, 12), so the window is 40 by 104 at (16, 24) and its
    // bottom lies at 128.
    const QRectF window = body.adjusted(12, 12, -12, -12);
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kOutline.lighter(150));
    p.drawRoundedRect(cap, 3, 3);
    QLinearGradient shell(body.topLeft(), body.topRight());
    shell.setColorAt(0, kShell.darker(110));
    shell.setColorAt(0.5, kShell);
    shell.setColorAt(1, kShell.darker(115));
    p.setBrush(shell);
    p.drawRoundedRect(body, 8, 8);

    p.setBrush(kEmpty);
    p.setPen(QPen(kOutline, 1.5));
    p.drawRect(window);
    // A fraction of 0 is a known level: it takes this branch and leaves the window empty, without
    // the question mark.
    if (fraction) {
        // The toner stands on the window's bottom: a fraction of 0.4 is 41.6 high and starts at
        // 86.4.
        const qreal height = window.height() * *fraction;
        const QRectF level(window.left(), window.bottom() - height, window.width(), height);
        QLinearGradient toner(level.topLeft(), level.topRight());
        // The limit itself is not low: 5 and 15 percent come out red, 20 percent in the toner's
        // own colour.
        const QColor colour = *fraction < 0.2 ? kLow : kToner;
        toner.setColorAt(0, colour.lighter(130));
        toner.setColorAt(1, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(toner);
        p.drawRect(level);
    } else {
        p.setPen(QPen(kOutline.lighter(170), 1, Qt::DashLine));
        p.drawLine(window.topLeft(), window.bottomRight());
        p.drawLine(window.topRight(), window.bottomLeft());
        QFont font;
        font.setPixelSize(int(window.width()));
        font.setBold(true);
        p.setFont(font);
        p.setPen(kOutline);
        p.drawText(window, Qt::AlignCenter, QStringLiteral("?"));
    }
    p.setPen(QPen(kOutline, 1));
    // Drawn after the toner, which would cover them otherwise. The marks are 20.8 apart, the
    // lowest at 107.2; the window's own edges stand for 0 and 5.
    for (int mark = 1; mark < 5; ++mark) {
        const qreal y = window.bottom() - window.height() * mark / 5;
        p.drawLine(QPointF(window.right() - 6, y), QPointF(window.right(), y));
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when it is built.
    // Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ordalis-draw-images FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;
    for (const int percent : {5, 15, 20, 40, 60, 80, 100}) {
        // Two digits at least: 5 gives k05, while 100 keeps its three.
        const QString name = QStringLiteral("/inkCanister_k%1.png").arg(percent, 2, 10, QLatin1Char('0'));
        // The save stands left of &&, so one failure does not skip the pictures after it. A folder
        // that could not be made shows up here as well.
        ok = canister(percent / 100.0).save(folder + name) && ok;
    }
    ok = canister(std::nullopt).save(folder + QStringLiteral("/inkCanister_unknown.png")) && ok;
    return ok ? 0 : 1;
}
