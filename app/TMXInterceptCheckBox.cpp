#include "app/TMXInterceptCheckBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

bool TMXInterceptCheckBox::mayChange()
{
    return !m_adminRequired || !m_delegate || m_delegate->buttonShouldChangeState(this);
}

void TMXInterceptCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
        if (!mayChange()) {
            // Swallowed: without a press, the release neither toggles nor clicks.
            event->accept();
            return;
        }
        m_pressAllowed = true;
    }
    QCheckBox::mousePressEvent(event);
}

void TMXInterceptCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    QCheckBox::mouseReleaseEvent(event);
    m_pressAllowed = false;
}

void TMXInterceptCheckBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && !event->isAutoRepeat()) {
        if (!mayChange()) {
            event->accept();
            return;
        }
        m_pressAllowed = true;
    }
    QCheckBox::keyPressEvent(event);
}

void TMXInterceptCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    QCheckBox::keyReleaseEvent(event);
    m_pressAllowed = false;
}

void TMXInterceptCheckBox::nextCheckState()
{
    if (!std::exchange(m_pressAllowed, false) && !mayChange()) {
        // A click from code that the delegate refuses: the state stays, and the released and clicked
        // signals that the click goes on to send are held back until the event loop runs again.
        blockSignals(true);
        QMetaObject::invokeMethod(this, [this] { blockSignals(false); }, Qt::QueuedConnection);
        return;
    }
    QCheckBox::nextCheckState();
}
