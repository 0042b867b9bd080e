/*
 * A plain widget that fills its whole area white when painted.
 */
#include "app/TMXNoInformationView.h"

#include <QPainter>

TMXNoInformationView::TMXNoInformationView(QWidget* parent)
    : QWidget(parent)
{
}

void TMXNoInformationView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}
