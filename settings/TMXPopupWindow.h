#pragma once

#include <QDialog>

class QPushButton;
class TMXPopupViewControl;

// The modal window of a pass-code pop-up: its password boxes over Apply and Cancel. Apply stores the
// passwords only when they pass the pop-up's checks. Main thread only.
class TMXPopupWindow : public QDialog
{
public:
    explicit TMXPopupWindow(QWidget* parent = nullptr);

    // Shows the pop-up view modally (its boxes emptied first) and returns when the window closes; the view
    // is handed back to its former parent then.
    void setViewControl(TMXPopupViewControl* viewControl);
    TMXPopupViewControl* viewControl() const { return m_viewControl; }
    bool cancelled() const { return m_cancelled; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    void apply();
    void cancel();

private:
    void focusTheBoxesFirst(QWidget* viewControl);

    QWidget* m_view = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    TMXPopupViewControl* m_viewControl = nullptr;
    bool m_cancelled = false;
};
