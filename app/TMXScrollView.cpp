/*
 * A frameless scroll area that draws a black outline itself.
 */
#include "app/TMXScrollView.h"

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
    painter.setPen(QPen(Qt::black, 1));
    // The half-pixel inset puts the one-pixel pen on whole pixels.
    painter.drawRect(QRectF(event->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
