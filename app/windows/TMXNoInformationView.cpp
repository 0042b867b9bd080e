/*
 * Fills its whole area with the content background colour and can centre one greyed caption on it.
 */
#include "app/windows/TMXNoInformationView.h"
#include "platform/gui/PaletteColors.h"

#include <QPainter>
#include <QVBoxLayout>

TMXNoInformationView::TMXNoInformationView(QWidget* parent)
    : QWidget(parent)
{
}

void TMXNoInformationView::setCaption(QWidget* caption)
{
    // Call this once per pane: a widget holds a single layout.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption, 0, Qt::AlignCenter);
    QPalette grey = caption->palette();
    grey.setColor(QPalette::WindowText, PaletteColors::secondaryText());
    caption->setPalette(grey);
    caption->show();
}

void TMXNoInformationView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), PaletteColors::contentBackground());
}
