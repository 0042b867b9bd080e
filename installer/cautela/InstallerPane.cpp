#include "installer/cautela/InstallerPane.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWizard>

InstallerPane::InstallerPane(QWidget* parent) : QWizardPage(parent)
{ }

void InstallerPane::setNextEnabled(bool enabled)
{
    if (m_nextEnabled == enabled)
        return;
    m_nextEnabled = enabled;
    emit completeChanged();
    if (enabled)
        focusTheWayForward();
}

void InstallerPane::focusTheWayForward()
{
    QWizard* owner = wizard();
    if (!owner || owner->currentPage() != this)
        return;
    // While the way was closed the keyboard moved on to Back, where Return would go back; the installer's
    // button that goes on is its default one.
    QWidget* focus = owner->focusWidget();
    if (focus && focus != owner->button(QWizard::BackButton))
        return;
    for (const QWizard::WizardButton which :
        {QWizard::CommitButton, QWizard::FinishButton, QWizard::NextButton}) {
        QAbstractButton* forward = owner->button(which);
        if (forward && forward->isVisible() && forward->isEnabled()) {
            forward->setFocus();
            return;
        }
    }
}

// Both are queued: the pane asks for them while the wizard is still switching to it.
void InstallerPane::gotoNextPane()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (wizard() && wizard()->currentPage() == this && m_nextEnabled)
                wizard()->next();
        },
        Qt::QueuedConnection);
}

void InstallerPane::gotoPreviousPane()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (wizard() && wizard()->currentPage() == this)
                wizard()->back();
        },
        Qt::QueuedConnection);
}

bool InstallerPane::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchWizard();
    return QWizardPage::event(event);
}

bool InstallerPane::isComplete() const
{
    return m_nextEnabled;
}

bool InstallerPane::validatePage()
{
    return m_nextEnabled && shouldExitPane(Direction::Forward);
}

void InstallerPane::watchWizard()
{
    // The wizard reparents its page before it records itself as the page's wizard.
    QWizard* owner = nullptr;
    for (QWidget* parent = parentWidget(); parent && !owner; parent = parent->parentWidget())
        owner = qobject_cast<QWizard*>(parent);
    if (m_watched || !owner)
        return;
    m_watched = owner;
    m_previousId = m_watched->currentId();
    connect(m_watched, &QWizard::currentIdChanged, this, &InstallerPane::currentIdChanged);
}

void InstallerPane::currentIdChanged(int id)
{
    const int previous = m_previousId;
    m_previousId = id;
    if (m_watched->page(id) != this)
        return;
    // Going back drops the page that was left from the history; going forward keeps it.
    const bool forward = previous == -1 || (m_watched->visitedIds().contains(previous) && previous != id);
    didEnterPane(forward ? Direction::Forward : Direction::Backward);
}
