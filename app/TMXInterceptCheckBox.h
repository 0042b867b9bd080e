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
// and sends no action. The delegate is not owned; it is the setting control that owns the check box.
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

private:
    bool m_adminRequired = false;
    TMXInterceptCheckBoxDelegate* m_delegate = nullptr;
};
