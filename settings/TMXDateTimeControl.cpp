/*
 * Shows a date-and-time setting as two read-only text fields, each with a button that opens a
 * picker. The fields are the working state: the pickers write into them through
 * datePickerCellValidateProposedDateValue, and currentValue, isDirty and saveValue read them back
 * through dateFromTextFields. The document object changes only in saveValue. The date field keeps
 * one format while the time field follows m_twelveHourFormat, so its text and that flag have to
 * change together.
 */
#include "settings/TMXDateTimeControl.h"

#include "settings/TMXSettingLabel.h"

#include "app/shell/TMXShellServices.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The form of a stored value, such as 2024-05-03 14:07. The checks that split a value count on the
// single space.
const QString kValueFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat24 = QStringLiteral("HH:mm");
const QString kTimeFormat12 = QStringLiteral("h:mm AP");
// Has to stay kDateFormat, a space and kTimeFormat12, because dateFromTextFields joins the two
// fields in that way.
const QString kValueFormat12 = QStringLiteral("yyyy-MM-dd h:mm AP");
// What a picker writes: the 12-hour form with a leading zero.
const QString kPickedTimeFormat12 = QStringLiteral("hh:mm AP");
// Stands in for a value that cannot be read. getCurrentDate parses it with kValueFormat, so it has
// to keep that form.
const QString kUnreadableValue = QStringLiteral("2000-02-04 15:11");
const QString kEarliestDate = QStringLiteral("2000-01-01 00:00");
const QString kLatestDate = QStringLiteral("2099-12-31 23:59");

QDateTime readDate(const QString& text, const QString& format)
{
    // Reading and printing both use the C locale, so AM and PM stay the same words whatever the
    // user's language is.
    return QLocale::c().toDateTime(text, format);
}

QString printDate(const QDateTime& date, const QString& format)
{
    return QLocale::c().toString(date, format);
}

// A button that shows only its picture, named for those who do not see it.
QPushButton* pickerButton(const QString& imageName, const QString& name)
{
    auto* button = new QPushButton;
    const QPixmap image = NamedImage::imageNamed(imageName);
    if (image.isNull()) {
        // Without its picture the button would be blank.
        button->setText(QStringLiteral("…"));
    } else {
        // Drawn for a light button: on a dark one it is lightened.
        button->setIcon(PaletteColors::visibleOn(image, button->palette().color(QPalette::Button)));
        button->setIconSize(image.size());
    }
    button->setAccessibleName(TMXShellServices::translated(name));
    button->setToolTip(button->accessibleName());
    return button;
}

// A picker's window: each choice is in the field already, so Enter and the close box keep it and close,
// while Escape closes and takes it back.
class PickerWindow : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The picker has no default button for Enter to press, so Enter is accepted here. Escape
        // goes on to QDialog, which rejects.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // QDialog's own handler rejects a window that is still visible, and runPicker would then
        // put the old text back. Accepting first hides the window, so the base class has nothing
        // left to reject.
        if (isVisible())
            accept();
        QDialog::closeEvent(event);
    }
};

} // namespace

TMXDateTimeControl* TMXDateTimeControl::createControl(
    const std::shared_ptr<TMXDateTime>& dateTime, int xIndentPosition)
{
    return new TMXDateTimeControl(dateTime, xIndentPosition);
}

TMXDateTimeControl::TMXDateTimeControl(const std::shared_ptr<TMXDateTime>& dateTime, int xIndentPosition)
    : m_dateTime(dateTime)
{
    setFrameSize(800, 35);
    const int labelWidth = 285 - xIndentPosition;
    const QString value = dateTime->currentValue();
    m_label = new TMXSettingLabel(dateTime->displayString().isEmpty()
            ? QString()
            : TMXSettingLabel::captionFor(dateTime->displayString()));
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));

    // With an indent of 0 the label is 285 wide, so the date field starts at 288, its button at
    // 483, the time field at 523 and its button at 696.
    const int dateX = labelWidth + 3;
    m_dateText = new QLineEdit(dateStringFromTMXString(value));
    m_dateText->setReadOnly(true);
    m_dateText->setObjectName(dateTime->controlName() + QStringLiteral("Date"));
    addSubview(m_dateText, QRectF(dateX, 11, 192, 22));
    m_datePickerButton = pickerButton(QStringLiteral("icon_calendar.png"), QStringLiteral("Choose the date"));
    addSubview(m_datePickerButton, QRectF(dateX + 192 + 3, 8, 28, 28));

    const int timeX = dateX + 192 + 43;
    m_timeText = new QLineEdit;
    m_timeText->setReadOnly(true);
    m_timeText->setObjectName(dateTime->controlName() + QStringLiteral("Time"));
    if (value.split(QLatin1Char(' ')).size() == 2)
        m_timeText->setText(timeStringFromTMXString(value));
    addSubview(m_timeText, QRectF(timeX, 11, 170, 22));
    m_timePickerButton = pickerButton(QStringLiteral("icon_time.png"), QStringLiteral("Choose the time"));
    addSubview(m_timePickerButton, QRectF(timeX + 170 + 3, 8, 28, 28));

    connect(m_datePickerButton, &QPushButton::clicked, this, [this] { showDate(); });
    connect(m_timePickerButton, &QPushButton::clicked, this, [this] { showTime(); });
}

QDateTime TMXDateTimeControl::getCurrentDate(const QString& value)
{
    if (value.split(QLatin1Char(' ')).size() == 2) {
        const QDateTime date = readDate(value, kValueFormat);
        if (date.isValid())
            return date;
    }
    return readDate(kUnreadableValue, kValueFormat);
}

QString TMXDateTimeControl::dateStringFromTMXString(const QString& value) const
{
    return printDate(getCurrentDate(value), kDateFormat);
}

QString TMXDateTimeControl::timeStringFromTMXString(const QString& value) const
{
    // The value 2024-05-03 14:07 gives "2:07 PM" in the 12-hour form and "14:07" in the other.
    return printDate(getCurrentDate(value), m_twelveHourFormat ? kTimeFormat12 : kTimeFormat24);
}

QString TMXDateTimeControl::tmxStringFromDate(const QDateTime& date)
{
    return printDate(date, kValueFormat);
}

QDateTime TMXDateTimeControl::dateFromTextFields() const
{
    const QString text = m_dateText->text() + QLatin1Char(' ') + m_timeText->text();
    return readDate(text, m_twelveHourFormat ? kValueFormat12 : kValueFormat);
}

QString TMXDateTimeControl::currentValue()
{
    const QDateTime date = dateFromTextFields();
    return date.isValid() ? tmxStringFromDate(date) : QStringLiteral("");
}

void TMXDateTimeControl::setTwelveHourFormat(bool twelveHour)
{
    QString value;
    // The fields have to be read while the flag still describes them. Going from 12 to 24 hours,
    // "2:07 PM" becomes 14:07 in value and is printed as "14:07" after the flag has changed. A
    // 12-hour text that does not parse leaves value null and the field untouched.
    if (m_twelveHourFormat) {
        const QDateTime date = dateFromTextFields();
        if (date.isValid())
            value = tmxStringFromDate(date);
    } else {
        value = m_dateText->text() + QStringLiteral(" %1").arg(m_timeText->text());
    }
    m_twelveHourFormat = twelveHour;
    if (!value.isNull())
        m_timeText->setText(timeStringFromTMXString(value));
}

void TMXDateTimeControl::saveValue()
{
    const QDateTime date = dateFromTextFields();
    // Fields that do not parse leave the document object and its XML as they were.
    if (!date.isValid())
        return;
    m_dateTime->setCurrentValue(tmxStringFromDate(date));
    m_dateTime->updateXMLNode();
}

bool TMXDateTimeControl::isDirty()
{
    return currentValue() != m_dateTime->currentValue();
}

void TMXDateTimeControl::setEnabled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_dateText), static_cast<QWidget*>(m_timeText),
             static_cast<QWidget*>(m_datePickerButton), static_cast<QWidget*>(m_timePickerButton)})
        widget->setEnabled(enabled);
}

void TMXDateTimeControl::datePickerCellValidateProposedDateValue(
    bool fromDatePicker, const QDateTime& proposed)
{
    setIsModified(true);
    // Only one field is written, so the other half of proposed does not matter: showDate passes
    // midnight and showTime passes today's date.
    if (fromDatePicker)
        m_dateText->setText(printDate(proposed, kDateFormat));
    else
        m_timeText->setText(printDate(proposed, m_twelveHourFormat ? kPickedTimeFormat12 : kTimeFormat24));
    postValueChanged();
}

void TMXDateTimeControl::showDate()
{
    PickerWindow window(this);
    window.setObjectName(QStringLiteral("datePickerWindow"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_datePicker = new QCalendarWidget(&window);
    // The range and the start date are set before selectionChanged is connected. They can move the
    // selection, and opening the picker would otherwise mark the view modified.
    m_datePicker->setMinimumDate(readDate(kEarliestDate, kValueFormat).date());
    m_datePicker->setMaximumDate(readDate(kLatestDate, kValueFormat).date());
    m_datePicker->setSelectedDate(QLocale::c().toDate(m_dateText->text(), kDateFormat));
    layout->addWidget(m_datePicker);
    // The keys choose as the mouse does; Enter (or a double click) takes the date and closes.
    connect(m_datePicker, &QCalendarWidget::selectionChanged, this, [this] {
        datePickerCellValidateProposedDateValue(true, QDateTime(m_datePicker->selectedDate(), QTime(0, 0)));
    });
    connect(m_datePicker, &QCalendarWidget::activated, &window, &QDialog::accept);
    runPicker(window, m_dateText);
    // The calendar belongs to the window on the stack and goes with it, so the pointer must not
    // outlive this call.
    m_datePicker = nullptr;
}

void TMXDateTimeControl::showTime()
{
    PickerWindow window(this);
    window.setObjectName(QStringLiteral("timePickerWindow"));
    auto* layout = new QVBoxLayout(&window);
    m_timePicker = new QTimeEdit(&window);
    // Seconds can be set here, but neither time format prints them: 14:07:30 goes into the field
    // as 14:07.
    m_timePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const QDateTime start = dateFromTextFields();
    // Set before timeChanged is connected, so the start time does not count as a change. Fields
    // that do not parse leave the editor at its own start time.
    if (start.isValid())
        m_timePicker->setTime(start.time());
    layout->addWidget(m_timePicker);
    connect(m_timePicker, &QTimeEdit::timeChanged, this, [this](QTime time) {
        datePickerCellValidateProposedDateValue(false, QDateTime(QDate::currentDate(), time));
    });
    runPicker(window, m_timeText);
    m_timePicker = nullptr;
}

void TMXDateTimeControl::runPicker(QDialog& window, QLineEdit* field)
{
    // The text and the mark are taken before the window runs, because the picker writes into the
    // field at each change.
    const QString before = field->text();
    const bool wasModified = isModified();
    // Each picker opens under its own field, not centred over both; above it where the screen ends below.
    window.adjustSize();
    // With a field from 880 to 902, a window 200 high and a screen ending at 1000, the lower edge
    // would be at 1102, so the window moves up to 680 and ends at the field's top.
    QPoint where = field->mapToGlobal(QPoint(0, field->height()));
    if (const QScreen* screen = field->screen();
        screen && where.y() + window.frameGeometry().height() > screen->availableGeometry().bottom())
        where.setY(field->mapToGlobal(QPoint(0, 0)).y() - window.frameGeometry().height());
    window.move(where);
    // exec blocks until the window closes. After Escape with the text unchanged there is nothing
    // to take back and no notice to post.
    if (window.exec() == QDialog::Accepted || field->text() == before)
        return;
    field->setText(before);
    // The earlier mark comes back rather than a plain false, so a change made before this picker
    // opened still counts.
    setIsModified(wasModified);
    postValueChanged();
}
