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
// and sends no action. Every way a click comes is asked about: a mouse press, the Space key, and click()
// or animateClick() from code; setChecked() shows a value and is not a click. The delegate is not owned;
// it is the setting control that owns the check box.
class TMXInterceptCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

    bool adminRequired() const { return m_adminRequired; }
    void setAdminRequired(bool required) { m_adminRequired = required; }
    TMXInterceptCheckBoxDelegate* delegate() const { return m_delegate; }
    void setDelegate(TMXInterceptCheckBoxDelegate* delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void nextCheckState() override;

private:
    bool mayChange();

    bool m_adminRequired = false;
    TMXInterceptCheckBoxDelegate* m_delegate = nullptr;
    // A press that the delegate allowed: the click it ends in is not asked about twice.
    bool m_pressAllowed = false;
};
