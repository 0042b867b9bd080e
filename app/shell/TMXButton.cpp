/*
 * Draws a push button whose picture and title are placed by hand unless the picture stands alone,
 * in which case QPushButton does all the work. The picture is held twice, as a pixmap for the
 * drawing here and as the icon for the base class. The size hint and the painting share the same
 * margins and gap, so a change to the layout has to be made in both.
 */
#include "app/shell/TMXButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kImageMargin = 4;
constexpr int kTitleGap = 2;

} // namespace

void TMXButton::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    update();
}

QPixmap TMXButton::image() const
{
    return m_image;
}

void TMXButton::setImage(const QPixmap& image)
{
    m_image = image;
    // The base class knows only the icon, so without this line the image-only position would show
    // no picture.
    setIcon(image.isNull() ? QIcon() : QIcon(image));
    update();
}

QSize TMXButton::sizeHint() const
{
    if (m_imagePosition == ImagePosition::ImageOnly)
        return QPushButton::sizeHint();
    const QSize imageSize = m_image.isNull() ? QSize(0, 0) : iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int textHeight = text().isEmpty() ? 0 : fontMetrics().height();
    // With a 16 by 16 icon and a title 40 wide and 14 high, the left position asks for 8 + 16 + 2
    // + 40 = 66 by 16 + 8 = 24, and the position above for 40 + 8 = 48 by 16 + 2 + 14 + 8 = 40.
    if (m_imagePosition == ImagePosition::ImageLeft)
        return QSize(2 * kImageMargin + imageSize.width() + kTitleGap + textWidth,
                     std::max(imageSize.height(), textHeight) + 2 * kImageMargin);
    return QSize(std::max(imageSize.width(), textWidth) + 2 * kImageMargin,
                 imageSize.height() + kTitleGap + textHeight + 2 * kImageMargin);
}

void TMXButton::paintEvent(QPaintEvent* event)
{
    if (m_imagePosition == ImagePosition::ImageOnly) {
        QPushButton::paintEvent(event);
        return;
    }
    // The bezel and the focus as the style draws them, then the picture and the title where the position
    // says.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Icon and text are taken out of the option, or the style would draw them as well, in its own
    // places.
    option.icon = QIcon();
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QSize imageSize = m_image.isNull() ? QSize() : iconSize().boundedTo(rect().size());
    QRect textRect = rect();
    if (m_imagePosition == ImagePosition::ImageLeft) {
        const QRect imageRect(kImageMargin, (height() - imageSize.height()) / 2, imageSize.width(),
                              imageSize.height());
        if (!m_image.isNull())
            painter.drawPixmap(imageRect, m_image);
        // QRect::right() is the last column inside the rectangle, hence the + 1: a picture 16 wide
        // starting at 4 ends at 19, and the title starts at 22.
        textRect.setLeft(imageRect.right() + 1 + kTitleGap);
        painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text());
    } else {
        const int textHeight = text().isEmpty() ? 0 : fontMetrics().height();
        const int top = (height() - imageSize.height() - textHeight - kTitleGap) / 2;
        // In a button lower than its contents top turns negative; the picture then starts at the
        // upper edge and the title loses the room instead.
        const QRect imageRect((width() - imageSize.width()) / 2, qMax(0, top), imageSize.width(),
                              imageSize.height());
        if (!m_image.isNull())
            painter.drawPixmap(imageRect, m_image);
        textRect.setTop(imageRect.bottom() + 1 + kTitleGap);
        painter.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), text());
    }
}
