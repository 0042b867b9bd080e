#include "app/shell/TMXScrollView.h"

#include <QPaintEvent>
#include <QPainter>

TMXScrollView::TMXScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void TMXScrollView::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
    QPainter painter(viewport());
    // Black under a light palette; under a dark one as light as its text.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawRect(QRectF(event->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
