#include "app/TMXInterceptCheckBox.h"

#include <QMouseEvent>

void TMXInterceptCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (m_adminRequired && m_delegate && !m_delegate->buttonShouldChangeState(this)) {
        // Swallowed: without a press, the release neither toggles nor clicks.
        event->accept();
        return;
    }
    QCheckBox::mousePressEvent(event);
}
