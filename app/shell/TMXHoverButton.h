#pragma once

#include <QCheckBox>

// A check box that posts "ButtonHoverNotification" (object: the box) when the pointer enters it. Only five
// hover areas exist in the whole process: the first five times buttons arrive in a window, each gets one;
// later buttons never announce anything.
class TMXHoverButton : public QCheckBox
{
public:
    static constexpr int kMaximumHoverAreas = 5;

    using QCheckBox::QCheckBox;
    ~TMXHoverButton() override;

    bool hasHoverArea() const { return m_hasHoverArea; }
    // The number of hover areas installed so far in the process.
    static int installedHoverAreas();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    // Called whenever the button arrives in a (new) window.
    void viewDidMoveToWindow();

    bool m_hasHoverArea = false;
    QWidget* m_window = nullptr;
};
