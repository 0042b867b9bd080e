#pragma once

#include "app/shell/TMXScreenPrintPane.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// The screen-print pane: switches the outside screen-print service on or off for the selected printer. The
// matrix may differ from the state the service last confirmed only until Save or a refusal. Main thread.
class TMXScreenPrintView : public TMXScreenPrintPane
{
public:
    static constexpr int kRowOn = 0;
    static constexpr int kRowOff = 1;

    explicit TMXScreenPrintView(QWidget* parent = nullptr);

    bool pageChangeShowAlert() override;
    void resetIsModified() override { setSaveButtonEnabled(false); }
    void updateWithCurrentSettings(const QVariantMap& data) override;
    void checkNotificationState(const QVariantMap& data) override;

    // Action of the Save button: sends the change of the matrix, if any.
    void saveSettings();
    void matrixSelectionDidChange();
    void setSaveButtonEnabled(bool enabled);
    int currentSelectedRow() const { return m_currentSelectedRow; }
    int selectedRow() const;

private:
    void selectRow(int row);

    QLabel* m_screenPrintActivationLabel;
    QButtonGroup* m_screenPrintActivationMatrix;
    QRadioButton* m_onButton;
    QRadioButton* m_offButton;
    QPushButton* m_saveButton;
    int m_currentSelectedRow = kRowOn;
};
