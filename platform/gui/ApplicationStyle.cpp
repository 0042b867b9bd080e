/*
 * Changes two things about a base style: the icons of toolbar extension buttons and the look of
 * the focus ring. The icons come from pictures in Qt's resources, with the base style as the
 * fallback. The ring is painted in drawPrimitive(), which the base style reaches through the proxy
 * and which drawControl() also calls for some push buttons.
 */
#include "platform/gui/ApplicationStyle.h"

#include "platform/gui/NamedImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace {

// The pictures Qt's common style keeps for the extension button, with their sizes.
QIcon extensionIcon(const QString& name, std::initializer_list<int> sides)
{
    QIcon icon;
    for (const int side : sides) {
        const QPixmap picture = NamedImage::readPicture(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(name).arg(side),
            QSize(), NamedImage::Fit::Fill);
        // All or nothing: one missing size gives a null icon, which makes standardIcon() fall back
        // to the base style.
        if (picture.isNull())
            return {};
        icon.addPixmap(picture);
    }
    return icon;
}

// The width of the focus ring, in points.
constexpr int kFocusRingWidth = 2;

} // namespace

// QProxyStyle takes ownership of the base style, so the caller must not delete it.
ApplicationStyle::ApplicationStyle(QStyle* base) : QProxyStyle(base)
{ }

QIcon ApplicationStyle::standardIcon(
    StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    QIcon drawn;
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        // The option knows the direction best, then the widget, then the application. It matters
        // only here, since the vertical button has no mirrored picture.
        const Qt::LayoutDirection direction = option ? option->direction
            : widget                                 ? widget->layoutDirection()
                                                     : QGuiApplication::layoutDirection();
        drawn = extensionIcon(direction == Qt::RightToLeft ? QStringLiteral("toolbar-ext-h-rtl")
                                                           : QStringLiteral("toolbar-ext-h"),
                              {8, 16, 32});
    } else if (icon == SP_ToolBarVerticalExtensionButton) {
        drawn = extensionIcon(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
    }
    // A Qt without those pictures draws its own.
    return drawn.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : drawn;
}

void ApplicationStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // The base style draws first so that the ring ends up on top of the button.
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Either feature is enough: the combined mask is non-zero for a flat button, a default button
    // or one that is both.
    if (element != CE_PushButton || !button || !(button->state & State_HasFocus)
        || !(button->features & (QStyleOptionButton::Flat | QStyleOptionButton::DefaultButton)))
        return;
    QStyleOptionFocusRect focus;
    // Copies the fields shared by all options. The state and palette are needed, as
    // drawPrimitive() reads the keyboard-focus flag and the highlight colour from them; the
    // rectangle is replaced next.
    focus.QStyleOption::operator=(*button);
    focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
    drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}

void ApplicationStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Only for a focus the keyboard moved, as the base style does.
    if (!(option->state & State_KeyboardFocusChange))
        return;
    // The painter belongs to the caller, so its pen, brush and hints are put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), kFocusRingWidth));
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width is taken off each side. With width 2 the
    // inset is 1: a 100 by 30 rectangle is traced at 98 by 28, and the ring's outer edge meets the
    // original bounds.
    const qreal inset = kFocusRingWidth / 2.0;
    painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter->restore();
}
