#include "app/shell/TMXInterceptCheckBox.h"

#include <QAccessibleWidget>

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

void TMXInterceptCheckBox::nextCheckState()
{
    if (m_adminRequired && m_delegate && !m_delegate->buttonShouldChangeState(this)) {
        // Refused: the state stays, and the released and clicked signals that the click goes on to send
        // are held back until the event loop runs again.
        blockSignals(true);
        QMetaObject::invokeMethod(this, [this] { blockSignals(false); }, Qt::QueuedConnection);
        return;
    }
    QCheckBox::nextCheckState();
}
