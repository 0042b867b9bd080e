/*
 * Fills its whole area with the content background colour at each paint and draws nothing else.
 */
#include "app/windows/TMXAlertSettingsView.h"
#include "platform/gui/PaletteColors.h"

#include <QPainter>

TMXAlertSettingsView::TMXAlertSettingsView(QWidget* parent)
    : QWidget(parent)
{
}

void TMXAlertSettingsView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), PaletteColors::contentBackground());
}
