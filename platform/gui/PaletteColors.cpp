#include "platform/gui/PaletteColors.h"

#include "platform/gui/ApplicationStyle.h"

#include <QApplication>
#include <QHash>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace {

double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// Above this luminance a background is light: what stands on it is made darker, and pictures stay as drawn.
constexpr double kLightBackground = 0.18;
// Below this a pixel is the background itself, or the faint edge of a mark.
constexpr double kInk = 1.25;
// An empty place keeps its marks below this, halfway to standing out.
constexpr double kReceding = (1 + PaletteColors::kGraphicContrast) / 2;

// Whether a twentieth of what the picture draws on the background (its pixels that differ from it at all)
// reaches the contrast: a large picture is made out by its outline.
bool twentiethReaches(const QImage& picture, const QColor& background, double least)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    qint64 ink = 0;
    qint64 reaching = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const float alpha = float(qAlpha(line[x])) / 255;
            const auto drawn
                = [alpha](int own, float behind) { return alpha * float(own) / 255 + (1 - alpha) * behind; };
            const double against = PaletteColors::contrast(
                QColor::fromRgbF(drawn(qRed(line[x]), background.redF()),
                    drawn(qGreen(line[x]), background.greenF()), drawn(qBlue(line[x]), background.blueF())),
                background);
            ink += against >= kInk;
            reaching += against >= least;
        }
    }
    return ink > 0 && reaching * 20 >= ink;
}

QColor role(QPalette::ColorRole role)
{
    return QApplication::palette().color(QPalette::Active, role);
}

} // namespace

QColor PaletteColors::contentBackground()
{
    return role(QPalette::Base);
}

QColor PaletteColors::contentText()
{
    return readableOn(role(QPalette::Text), contentBackground());
}

QColor PaletteColors::secondaryText()
{
    return readableOn(role(QPalette::PlaceholderText), contentBackground());
}

QColor PaletteColors::alertText()
{
    return alertText(contentBackground());
}

QColor PaletteColors::alertText(const QColor& background)
{
    return readableOn(QColor(Qt::red), background);
}

double PaletteColors::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor PaletteColors::readableOn(const QColor& colour, const QColor& background)
{
    return readableOn(colour, background, kTextContrast);
}

QColor PaletteColors::readableOn(const QColor& colour, const QColor& background, double leastContrast)
{
    if (contrast(colour, background) >= leastContrast)
        return colour;
    // Towards black on a light background, towards white on a dark one, in small steps of lightness.
    const bool darker = luminance(background) > kLightBackground;
    const QColor hsl = colour.toHsl();
    for (int step = 1; step <= 100; ++step) {
        const double lightness = darker ? hsl.lightnessF() * (1.0 - step / 100.0)
                                        : hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 100.0;
        const QColor shade = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness));
        if (contrast(shade, background) >= leastContrast)
            return shade;
    }
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

bool PaletteColors::standsOutOn(const QImage& picture, const QColor& background)
{
    return twentiethReaches(picture, background, kGraphicContrast);
}

QPixmap PaletteColors::visibleOn(const QPixmap& picture, const QColor& background)
{
    QImage pixels = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || standsOutOn(pixels, background))
        return picture;
    // The marks are made as readable as text: their softened edges, which show less, still stand out then.
    // On a light background what is lighter than it stays: a light mark on a shape (the sign of a round
    // icon) would else be darkened into the shape. An icon has few colours: each is worked out once.
    const double ground = luminance(background);
    const bool light = ground > kLightBackground;
    QHash<QRgb, QRgb> shades;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const QRgb opaque = line[x] | 0xff000000u;
            auto shade = shades.constFind(opaque);
            if (shade == shades.cend()) {
                const QColor colour = QColor::fromRgb(opaque);
                shade = shades.insert(opaque,
                    light && luminance(colour) > ground ? opaque
                                                        : readableOn(colour, background, kTextContrast).rgb());
            }
            line[x] = (*shade & 0x00ffffffu) | (line[x] & 0xff000000u);
        }
    }
    QPixmap visible = QPixmap::fromImage(pixels);
    visible.setDevicePixelRatio(picture.devicePixelRatio());
    return visible;
}

QPixmap PaletteColors::recedingOn(const QPixmap& picture, const QColor& background)
{
    const QImage pixels = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || !twentiethReaches(pixels, background, kReceding))
        return picture;
    // Each step keeps less of the picture against the background, down to a tenth.
    for (int kept = 9; kept >= 1; --kept) {
        QImage faded = pixels;
        for (int y = 0; y < faded.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
            for (int x = 0; x < faded.width(); ++x) {
                const auto mix
                    = [kept](int own, int behind) { return (own * kept + behind * (10 - kept)) / 10; };
                line[x]
                    = qRgba(mix(qRed(line[x]), background.red()), mix(qGreen(line[x]), background.green()),
                        mix(qBlue(line[x]), background.blue()), qAlpha(line[x]));
            }
        }
        if (!twentiethReaches(faded, background, kReceding) || kept == 1) {
            QPixmap receding = QPixmap::fromImage(faded);
            receding.setDevicePixelRatio(picture.devicePixelRatio());
            return receding;
        }
    }
    return picture;
}

QPalette PaletteColors::darkPalette()
{
    const QColor window(0x2b, 0x2d, 0x31);
    const QColor base(0x1e, 0x1f, 0x22);
    const QColor text(0xe8, 0xe8, 0xe8);
    const QColor disabled(0x8a, 0x8c, 0x90);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa8, 0xaa, 0xae));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3c, 0x41));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
    palette.setColor(QPalette::Light, QColor(0x4a, 0x4c, 0x52));
    palette.setColor(QPalette::Midlight, QColor(0x3e, 0x40, 0x45));
    palette.setColor(QPalette::Mid, QColor(0x33, 0x35, 0x3a));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x19, 0x1b));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x74, 0xc4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    palette.setColor(QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    for (const QPalette::ColorRole muted : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, muted, disabled);
    return palette;
}

namespace {

// Fusion outlines check boxes and radio buttons in a shade of the window colour, which on a dark window
// is as dark as the box itself: an unchecked box would not show. The indicators are outlined in a grey
// readable on the box instead.
class DarkIndicatorStyle : public ApplicationStyle
{
public:
    DarkIndicatorStyle() : ApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
            ApplicationStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Fusion takes the outline as the window colour darkened by 40 to 50 %: give it a window colour
        // whose darker shade is a grey readable on the box.
        const QColor edge = PaletteColors::readableOn(option->palette.color(QPalette::Mid),
                                                      option->palette.color(QPalette::Base));
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton outlined(*button);
            outlined.palette.setColor(QPalette::Window, edge.lighter(150));
            ApplicationStyle::drawPrimitive(element, &outlined, painter, widget);
            return;
        }
        QStyleOption outlined(*option);
        outlined.palette.setColor(QPalette::Window, edge.lighter(150));
        ApplicationStyle::drawPrimitive(element, &outlined, painter, widget);
    }
};

} // namespace

void PaletteColors::applyDarkPalette()
{
    QApplication::setStyle(new DarkIndicatorStyle);
    QApplication::setPalette(darkPalette());
}
