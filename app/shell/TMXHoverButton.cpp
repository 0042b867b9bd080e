#include "app/shell/TMXHoverButton.h"

#include "app/shell/TMXShellNotifications.h"
#include "platform/core/NotificationCenter.h"

#include <QEvent>

namespace {

// Main thread only, as every widget.
int gHoverAreas = 0;

} // namespace

TMXHoverButton::~TMXHoverButton() = default;

int TMXHoverButton::installedHoverAreas()
{
    return gHoverAreas;
}

bool TMXHoverButton::event(QEvent* event)
{
    const bool handled = QCheckBox::event(event);
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && window() != m_window) {
        m_window = window();
        if (m_window != this)
            viewDidMoveToWindow();
    }
    return handled;
}

void TMXHoverButton::viewDidMoveToWindow()
{
    if (gHoverAreas >= kMaximumHoverAreas)
        return;
    // The area covers the button and goes with it; a second one for the same button adds nothing new.
    m_hasHoverArea = true;
    ++gHoverAreas;
}

void TMXHoverButton::enterEvent(QEnterEvent* event)
{
    QCheckBox::enterEvent(event);
    if (m_hasHoverArea)
        NotificationCenter::defaultCenter().postNotificationName(TMXShell::kButtonHoverNotification, this);
}
