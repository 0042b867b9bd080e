#include "app/windows/TMXNoInformationView.h"
#include "platform/gui/PaletteColors.h"

#include <QPainter>

TMXNoInformationView::TMXNoInformationView(QWidget* parent)
    : QWidget(parent)
{
}

void TMXNoInformationView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), PaletteColors::contentBackground());
}
