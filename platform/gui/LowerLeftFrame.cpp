/*
 * Converts both ways between frames measured from the parent's bottom edge and Qt geometry
 * measured from its top, rounding to whole pixels on the way in.
 */
#include "platform/gui/LowerLeftFrame.h"

#include <QWidget>

#include <cmath>

namespace {

qreal parentHeight(const QWidget* widget, qreal ownHeight)
{
    return widget->parentWidget() ? widget->parentWidget()->height() : ownHeight;
}

} // namespace

QRect LowerLeftFrame::toGeometry(const QRectF& frame, qreal parentHeight)
{
    // In a parent 100 high, a frame at y 10 with height 30 gets top 60; fromGeometry turns 60 back
    // into 10.
    const qreal top = parentHeight - frame.y() - frame.height();
    return QRect(int(std::lround(frame.x())), int(std::lround(top)), int(std::lround(frame.width())),
                 int(std::lround(frame.height())));
}

QRectF LowerLeftFrame::fromGeometry(const QRect& geometry, qreal parentHeight)
{
    return QRectF(geometry.x(), parentHeight - geometry.y() - geometry.height(), geometry.width(),
                  geometry.height());
}

void LowerLeftFrame::setFrame(QWidget* widget, const QRectF& frame)
{
    widget->setGeometry(toGeometry(frame, parentHeight(widget, frame.height())));
}

QRectF LowerLeftFrame::frame(const QWidget* widget)
{
    return fromGeometry(widget->geometry(), parentHeight(widget, widget->height()));
}
