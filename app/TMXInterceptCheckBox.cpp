#include "app/TMXInterceptCheckBox.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace {

// What a screen reader sees of the check box. Qt's own interface for check boxes carries out Toggle with
// QAbstractButton::toggle(), which no subclass can intercept; this one makes both actions a click.
class AccessibleInterceptCheckBox : public QAccessibleWidget
{
public:
    explicit AccessibleInterceptCheckBox(TMXInterceptCheckBox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && box()->accessibleName().isEmpty())
            return QString(box()->text()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->checkState() == Qt::Checked;
        state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        state.pressed = box()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (box()->isEnabled())
            names << toggleAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == toggleAction() || actionName == pressAction()) {
            if (box()->isEnabled())
                box()->click();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    TMXInterceptCheckBox* box() const { return static_cast<TMXInterceptCheckBox*>(widget()); }
};

QAccessibleInterface* accessibleInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(TMXInterceptCheckBox::staticMetaObject.className()))
        return nullptr;
    auto* box = qobject_cast<TMXInterceptCheckBox*>(object);
    return box ? new AccessibleInterceptCheckBox(box) : nullptr;
}

void installAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleInterface);
        return true;
    }();
    (void)installed;
}

} // namespace

TMXInterceptCheckBox::TMXInterceptCheckBox(QWidget* parent) : QCheckBox(parent)
{
    installAccessibleInterface();
}

TMXInterceptCheckBox::TMXInterceptCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    installAccessibleInterface();
}

void TMXInterceptCheckBox::toggle()
{
    click();
}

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

void TMXInterceptCheckBox::focusOutEvent(QFocusEvent* event)
{
    // A key press that never got its release: the next click is asked about again.
    m_pressAllowed = false;
    QCheckBox::focusOutEvent(event);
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
