#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXDateTime.h"

#include <QDateTime>

class QCalendarWidget;
class QDialog;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TMXSettingLabel;

// The view of a date-time setting: the date and the time in two read-only fields, each with a button that
// opens a modal picker; every choice in a picker goes into its field at once, and Escape takes the picker's
// choices back. Dates from 2000 to 2099. The time shows in 24-hour form, or in 12-hour form while the page's
// "TimeFormat" says so. Texts are read and written in local time with the C locale's AM/PM. 800 by 35
// points.
class TMXDateTimeControl : public TMXView
{
public:
    static TMXDateTimeControl* createControl(
        const std::shared_ptr<TMXDateTime>& dateTime, int xIndentPosition);

    const std::shared_ptr<TMXDateTime>& dateTime() const { return m_dateTime; }
    QLineEdit* dateText() const { return m_dateText; }
    QLineEdit* timeText() const { return m_timeText; }
    bool twelveHourFormat() const { return m_twelveHourFormat; }
    void setTwelveHourFormat(bool twelveHour);

    // The fields read back as "yyyy-MM-dd HH:mm"; "" when they do not read.
    QString currentValue() override;
    void saveValue() override;
    bool isDirty() override;
    void setEnabled(bool enabled) override;

    // The date of a value text; the date of "2000-02-04 15:11" when it does not read.
    static QDateTime getCurrentDate(const QString& value);
    QString dateStringFromTMXString(const QString& value) const;
    QString timeStringFromTMXString(const QString& value) const;
    // The fields' date; invalid when they do not read.
    QDateTime dateFromTextFields() const;

    // The pickers' buttons: each runs its picker modally.
    void showDate();
    void showTime();
    // A value that a picker proposes: into its field, and the page is told.
    void datePickerCellValidateProposedDateValue(bool fromDatePicker, const QDateTime& proposed);

    static QString tmxStringFromDate(const QDateTime& date);

private:
    TMXDateTimeControl(const std::shared_ptr<TMXDateTime>& dateTime, int xIndentPosition);
    // Runs the picker's window; closed by Escape, the field gets back what it showed before.
    void runPicker(QDialog& window, QLineEdit* field);

    std::shared_ptr<TMXDateTime> m_dateTime;
    TMXSettingLabel* m_label = nullptr;
    QLineEdit* m_dateText = nullptr;
    QLineEdit* m_timeText = nullptr;
    QPushButton* m_datePickerButton = nullptr;
    QPushButton* m_timePickerButton = nullptr;
    QCalendarWidget* m_datePicker = nullptr;
    QTimeEdit* m_timePicker = nullptr;
    bool m_twelveHourFormat = false;
};
