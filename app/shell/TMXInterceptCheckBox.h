#pragma once

#include <QCheckBox>

class TMXInterceptCheckBox;

// Answers whether a click on a check box that needs the administrator may change it.
class TMXInterceptCheckBoxDelegate
{
public:
    virtual ~TMXInterceptCheckBoxDelegate() = default;
    virtual bool buttonShouldChangeState(TMXInterceptCheckBox* checkBox) = 0;
};

// A check box whose click the delegate can veto while adminRequired is set: a refused click changes nothing
// and sends no action. Every way a click comes is asked about: the mouse, Space or Select, click() or
// animateClick() from code, toggle(), and a screen reader's Press and Toggle actions; setChecked() shows a
// value and is not a click. toggle() here is a click: it sends clicked() like the other ways, so the owner
// learns of the change (QAbstractButton::toggle(), called through the base class, is its setChecked()).
// The delegate is asked when the click completes, after the button or key is released: it may run a modal
// dialog (the device login), which must not take the release that ends a press.
// The delegate is not owned; it is the setting control that owns the check box.
class TMXInterceptCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TMXInterceptCheckBox(QWidget* parent = nullptr);
    explicit TMXInterceptCheckBox(const QString& text, QWidget* parent = nullptr);

    bool adminRequired() const { return m_adminRequired; }
    void setAdminRequired(bool required) { m_adminRequired = required; }
    TMXInterceptCheckBoxDelegate* delegate() const { return m_delegate; }
    void setDelegate(TMXInterceptCheckBoxDelegate* delegate) { m_delegate = delegate; }

public Q_SLOTS:
    void toggle();

protected:
    void nextCheckState() override;

private:
    bool m_adminRequired = false;
    TMXInterceptCheckBoxDelegate* m_delegate = nullptr;
};
