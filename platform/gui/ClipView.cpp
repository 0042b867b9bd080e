/*
 * Keeps each child's plane frame in a dynamic property on the child and derives its widget
 * geometry from that and the scroll point. Adding, reframing, scrolling and resizing all end in
 * place(), which reads the stored frame, so the property must be set first. Children without the
 * property are neither moved nor removed.
 */
#include "platform/gui/ClipView.h"

#include "platform/gui/LowerLeftFrame.h"

#include <QPainter>
#include <QVariant>

namespace {

constexpr char kFrameProperty[] = "clipViewFrame";

} // namespace

ClipView::ClipView(QWidget* parent)
    : QWidget(parent)
{
}

void ClipView::addSubview(QWidget* child, const QRectF& frame)
{
    child->setParent(this);
    child->setProperty(kFrameProperty, frame);
    place(child);
    child->show();
}

void ClipView::setFrameOfSubview(QWidget* child, const QRectF& frame)
{
    if (child->parentWidget() != this)
        return;
    child->setProperty(kFrameProperty, frame);
    place(child);
}

QRectF ClipView::frameOfSubview(QWidget* child) const
{
    return child->property(kFrameProperty).toRectF();
}

QList<QWidget*> ClipView::placedChildren() const
{
    QList<QWidget*> placed;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property(kFrameProperty).isValid())
            placed.append(child);
    return placed;
}

void ClipView::removeAllSubviews()
{
    for (QWidget* child : placedChildren()) {
        child->hide();
        // Unparented here, it leaves placedChildren() at once; the deletion itself waits for the
        // event loop.
        child->setParent(nullptr);
        child->deleteLater();
    }
}

void ClipView::scrollToPoint(const QPointF& point)
{
    m_origin = point;
    for (QWidget* child : placedChildren())
        place(child);
}

QRectF ClipView::bounds() const
{
    return QRectF(m_origin, QSizeF(width(), height()));
}

void ClipView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void ClipView::paintEvent(QPaintEvent*)
{
    if (!m_backgroundColor.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
}

void ClipView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Frames count from the lower edge, so a new height moves children whose frames have not
    // changed.
    for (QWidget* child : placedChildren())
        place(child);
}

void ClipView::place(QWidget* child)
{
    // With the scroll point at (0, 50), a frame at y 70 lands 20 above the view's lower edge.
    const QRectF frame = frameOfSubview(child).translated(-m_origin);
    child->setGeometry(LowerLeftFrame::toGeometry(frame, height()));
}
