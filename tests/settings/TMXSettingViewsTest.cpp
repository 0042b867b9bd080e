// The setting views on their own: check boxes, numbers and their range swap, date-time, password boxes.
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXDialogControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXPopupViewControl.h"
#include "settings/TMXPopupWindow.h"
#include "settings/TMXStepper.h"
#include "settings/TMXStepperControl.h"
#include "settings/document/TMXCheckBox.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDeviceSetting.h"
#include "settings/document/TMXDialog.h"
#include "settings/document/TMXDialogButton.h"
#include "settings/document/TMXNumber.h"
#include "settings/document/TMXPasswordEditBox.h"
#include "settings/document/TMXPasswordPopup.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/TMXInterceptCheckBox.h"
#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXRestrictedSecureTextField.h"
#include "app/shell/TMXRestrictedTextField.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"
#include "platform/core/NotificationCenter.h"

#include "app/shell/TMXShellNotifications.h"
#include "tests/app/ShellTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace {

// Builds setting models from short XML texts, puts a view on each, works it by keys, clicks or
// direct calls, and checks the shown text, the reported value, the dirty and modified marks, and
// what a save writes back. model() gives null when the factory makes some other type, and
// stepper() hands such a model on to a number view. Modal windows block the test, so their key
// presses are queued on a zero timer before the window opens and run inside its event loop. The
// wireless key case also goes through the shared data model, and so has to reset it.
template <typename Model> std::shared_ptr<Model> model(const char* xml)
{
    return std::dynamic_pointer_cast<Model>(
        TMXControlFactory::getControlForElement(TMXXMLElement::parseDocument(QByteArray(xml))));
}

// createControl() returns a raw pointer, and the unique_ptr makes the caller its owner, so the
// view is deleted when the test leaves its scope.
std::unique_ptr<TMXStepperControl> stepper(const char* xml)
{
    return std::unique_ptr<TMXStepperControl>(
        TMXStepperControl::createControl(model<TMXNumber>(xml), 0, false));
}

// Counts the value-changed notices of one view.
class ChangeCounter
{
public:
    // The counter's own address is the key it registers under, and the callback writes through it,
    // so a counter must stay where it was made. Notices are filtered by the view's notification
    // object: a change in a partner view is not counted.
    explicit ChangeCounter(const TMXView& view)
    {
        NotificationCenter::defaultCenter().addObserver(this, TMXShell::kControlValueChangedNotification,
            view.notificationObject(), [this](const Notification<QWidget>&) { ++count; });
    }
    // Without this the centre would keep a callback into a counter that is gone. The tests declare
    // the counter after the view, so it is removed before the view dies.
    ~ChangeCounter() { NotificationCenter::defaultCenter().removeObserver(this); }

    int count = 0;
};

// The names of the widgets that Tab reaches from the one focused, in order, once round.
QStringList tabOrderFromFocus()
{
    QStringList names;
    QWidget* start = QApplication::focusWidget();
    // With nothing focused the list is empty, which fails the comparison in the caller instead of
    // reading through null.
    if (!start)
        return names;
    names.append(start->objectName());
    // Qt links the widgets of a window in a ring, so the walk ends when it is back at the start.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        // The ring also holds labels and containers. The policy is a set of bits: StrongFocus
        // contains the TabFocus bit and passes, ClickFocus alone does not. Hidden and disabled
        // widgets are passed over by Tab too.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            names.append(w->objectName());
    }
    return names;
}

} // namespace

TEST(TMXSettingViewsTest, SettingWindowsOpenAtTheirFirstFieldAndEnterConfirms)
{
    // A dialog setting's window: its settings from the top, then OK and Cancel as they stand; Enter in a
    // field is OK, so a value typed there is kept.
    const auto dialogButton = model<TMXDialogButton>(
        "<Eco TYPE=\"POPUP\" STRING=\"Eco\" BUTTONLABEL=\"Settings\"><Toner TYPE=\"COMBOBOX\" "
        "STRING=\"Toner\" CURRENT=\"a\"><a STRING=\"A\"/><b STRING=\"B\"/></Toner><Sleep TYPE=\"INTEGER\" "
        "STRING=\"Sleep\" CURRENT=\"3\" MIN=\"1\" MAX=\"9\" STEP=\"1\"/></Eco>");
    ASSERT_TRUE(dialogButton);
    TMXDialogControl dialog(dialogButton->dialogData());
    // showWindow() returns when the dialog is closed, so the keys must be queued first. The zero
    // timer fires once the dialog's own event loop runs.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(tabOrderFromFocus(),
            QStringList({"Toner", "Sleep", "SleepStepper", "okButton", "cancelButton"}));
        auto* sleep = dialog.findChild<QLineEdit*>(QStringLiteral("Sleep"));
        sleep->setFocus();
        // Selected text is replaced by what is typed. Without this the 5 would join the 3 as 35 or
        // 53, both past the maximum of 9.
        sleep->selectAll();
        QTest::keyClicks(sleep, "5");
        QTest::keyClick(sleep, Qt::Key_Return);
    });
    dialog.showWindow();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isDirty());
    // The page writes its settings whether changed or not: Toner was left alone and still appears
    // with its old value a.
    EXPECT_EQ(dialogButton->dialogData()->dialogPage()->getUpdatedStringValue(),
        QStringLiteral("<Toner CURRENT=\"a\"/><Sleep CURRENT=\"5\"/>"));

    // The pass-code window: the code first, then its confirmation, Cancel and Apply.
    const auto popup = model<TMXPasswordPopup>(
        "<PassCodePopup TYPE=\"PASSWORDPOPUP\" STRING=\"Pass Code\"><PassCode TYPE=\"PWEDITBOX\" "
        "STRING=\"Pass Code\" CURRENT=\"1234\" MIN=\"4\"/><Confirm_PassCode TYPE=\"PWEDITBOX\" "
        "STRING=\"Confirm\" CURRENT=\"1234\" MIN=\"4\"/></PassCodePopup>");
    // Declared before the window and so destroyed after it; the window is given a plain pointer to
    // this view.
    std::unique_ptr<TMXPopupViewControl> popupView(TMXPopupViewControl::createControl(popup, 0));
    TMXPopupWindow window;
    // setViewControl() opens the window and comes back when it has closed, so this too is queued
    // beforehand.
    QTimer::singleShot(0, [&] {
        // A failed wait is recorded without leaving the lambda, so the steps below still run and
        // can close the window.
        if (!QTest::qWaitForWindowActive(&window))
            ADD_FAILURE() << "the pass-code window did not open";
        EXPECT_EQ(tabOrderFromFocus(),
            QStringList({"PassCode", "Confirm_PassCode", "cancelButton", "applyButton"}));
        // The keys go to whichever widget has focus, which proves the starting field as well.
        // Nothing is selected here: the result 9876, and not 12349876, needs the typed digits to
        // replace the code already there.
        QTest::keyClicks(QApplication::focusWidget(), "9876");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "9876");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Enter did not close the window, its event loop would run for ever. Cancelling ends
        // it, and the check of cancelled() below then reports the failure.
        if (window.isVisible())
            window.cancel();
    });
    window.setViewControl(popupView.get());
    EXPECT_FALSE(window.cancelled());
    // The confirmation is left out of the value; the code alone goes to the device.
    EXPECT_EQ(popup->getUpdatedStringValue(), QStringLiteral("<PassCode CURRENT=\"9876\"/>"));
}

TEST(TMXSettingViewsTest, CheckBoxesShowTheDevicesValueAsUnchanged)
{
    // Entries found by a value holding On or Off, or else by their texts as a save finds them.
    struct Case
    {
        // ticked and clear are the values the view must report in its two states.
        const char* xml;
        const char* ticked;
        const char* clear;
    };
    // The first pair has On and Off in its values, the second says Enable and Disable in both
    // value and text, and the third has values that say neither, so its texts decide. The third
    // also starts clear, so its click goes the other way, from No to Yes.
    const Case cases[] = {
        {"<Q TYPE=\"CHECKBOX\" STRING=\"Q\" CURRENT=\"Q_On\"><Q_On STRING=\"On\"/>"
         "<Q_Off STRING=\"Off\"/></Q>",
            "Q_On", "Q_Off"},
        {"<Q TYPE=\"CHECKBOX\" STRING=\"Q\" CURRENT=\"Q_Enable\"><Q_Enable STRING=\"Enable\"/>"
         "<Q_Disable STRING=\"Disable\"/></Q>",
            "Q_Enable", "Q_Disable"},
        {"<Q TYPE=\"CHECKBOX\" STRING=\"Q\" CURRENT=\"No\"><Yes STRING=\"On\"/><No STRING=\"Off\"/></Q>",
            "Yes", "No"},
    };
    for (const Case& c : cases) {
        const auto checkBox = model<TMXCheckBox>(c.xml);
        std::unique_ptr<TMXCheckBoxControl> view(TMXCheckBoxControl::createControl(checkBox, 0));
        // Read before the click, because the expected value afterwards is the opposite one: a box
        // that was ticked with Q_On must report Q_Off.
        const bool tickedAtFirst = view->checkBoxButton()->isChecked();
        EXPECT_EQ(view->currentValue(), checkBox->currentValue()) << c.xml;
        EXPECT_FALSE(view->isDirty()) << c.xml;

        // click() toggles the box and emits clicked as the mouse would; setChecked() would not
        // emit clicked.
        view->checkBoxButton()->click();
        EXPECT_EQ(view->currentValue(), QString::fromLatin1(tickedAtFirst ? c.clear : c.ticked)) << c.xml;
        EXPECT_TRUE(view->isDirty()) << c.xml;
        // Saving moves the new value into the model. isDirty() then turns false because view and
        // model agree again, not because the old value came back.
        view->saveValue();
        EXPECT_FALSE(view->isDirty()) << c.xml;
        EXPECT_EQ(checkBox->currentValue(), QString::fromLatin1(tickedAtFirst ? c.clear : c.ticked))
            << c.xml;
    }
}

TEST(TMXSettingViewsTest, NumbersStayInTheirRangeAndSwapRangesWithAPartner)
{
    const auto width
        = stepper("<Width TYPE=\"INTEGER\" STRING=\"Width\" CURRENT=\"5\" FACTORY=\"3\" MIN=\"1\" "
                  "MAX=\"10\" STEP=\"1\" UNIT=\"mm\"/>");
    const auto height = stepper("<Height TYPE=\"INTEGER\" STRING=\"Height\" CURRENT=\"50\" FACTORY=\"60\" "
                                "MIN=\"20\" MAX=\"90\" STEP=\"1\" UNIT=\"mm\"/>");
    ASSERT_TRUE(width && height);
    EXPECT_EQ(width->limits()->text(), QStringLiteral("(1~10) mm"));

    // An arrow past a limit leaves the limit in the field and the stepper.
    width->stepperTextField()->setText(QStringLiteral("10"));
    // Qt emits textEdited for edits by the user and not for setText(), so the test emits it to
    // have the 10 treated as typed.
    Q_EMIT width->stepperTextField()->textEdited(QStringLiteral("10"));
    width->stepper()->stepUp();
    EXPECT_EQ(width->currentValue(), QStringLiteral("10"));
    EXPECT_EQ(width->stepper()->value(), 10);
    // Back to the document's value, so that the swap below starts from 5 and 50.
    width->stepperTextField()->setText(QStringLiteral("5"));
    Q_EMIT width->stepperTextField()->textEdited(QStringLiteral("5"));

    // Values and limits travel together. If the values moved alone, width would hold 50 in a range
    // of 1 to 10 and height 5 in a range of 20 to 90, both out of range.
    width->swapWithControl(height.get());
    EXPECT_EQ(width->currentValue(), QStringLiteral("50"));
    EXPECT_EQ(height->currentValue(), QStringLiteral("5"));
    EXPECT_EQ(width->limits()->text(), QStringLiteral("(20~90) mm"));
    EXPECT_EQ(height->limits()->text(), QStringLiteral("(1~10) mm"));
    // The link is kept at both ends, so either view can find its partner.
    EXPECT_EQ(width->swappedControl(), height.get());
    EXPECT_EQ(height->swappedControl(), width.get());

    // One call ends the swap for both views: the two links are cleared, and each value returns to
    // the view it came from.
    width->unSwapWithControl(height.get());
    EXPECT_EQ(width->currentValue(), QStringLiteral("5"));
    EXPECT_EQ(height->currentValue(), QStringLiteral("50"));
    EXPECT_EQ(width->limits()->text(), QStringLiteral("(1~10) mm"));
    EXPECT_FALSE(width->swappedControl());
    EXPECT_FALSE(height->swappedControl());

    // Defaults while swapped: each view its own factory value and limits, no partner left.
    width->swapWithControl(height.get());
    // Made after the swap, so the notices of the swap itself are not in the count.
    ChangeCounter changes(*width);
    // Called on width alone, yet it resets height too. The swap has to be undone on the way: in
    // the borrowed range of 20 to 90, width's factory value 3 would be out of range.
    width->setDefaultValues();
    EXPECT_EQ(width->currentValue(), QStringLiteral("3"));
    EXPECT_EQ(height->currentValue(), QStringLiteral("60"));
    EXPECT_EQ(width->stepper()->value(), 3);
    EXPECT_EQ(height->stepper()->value(), 60);
    EXPECT_EQ(height->limits()->text(), QStringLiteral("(20~90) mm"));
    EXPECT_FALSE(width->swappedControl());
    EXPECT_FALSE(height->swappedControl());
    EXPECT_TRUE(width->isModified());
    // Width loses its partner, its limits and its value in this one call, but whoever listens
    // hears of it once.
    EXPECT_EQ(changes.count, 1);
}

TEST(TMXSettingViewsTest, ANumberWithoutAMaximumHasNoUpperLimit)
{
    // Such a setting once counted as broken from the start, which held the page's Save button off.
    struct Case
    {
        // shown is the value right after creation, typed is entered by keys, and steppedUp is
        // expected after one step from there.
        const char* xml;
        const char* shown;
        const char* typed;
        const char* steppedUp;
    };
    // The first case has no MIN, MAX or STEP and still steps by one, from 1234 to 1235. The last
    // steps by a tenth, from 1234.5 to 1234.6.
    const Case cases[] = {
        {"<N TYPE=\"INTEGER\" STRING=\"N\" CURRENT=\"5\"/>", "5", "1234", "1235"},
        {"<N TYPE=\"INTEGER\" STRING=\"N\" CURRENT=\"5\" MIN=\"1\" STEP=\"1\"/>", "5", "1234", "1235"},
        {"<N TYPE=\"FLOAT\" STRING=\"N\" CURRENT=\"5.5\" MIN=\"0\" STEP=\"0.1\"/>", "5.5", "1234.5",
            "1234.6"},
    };
    for (const Case& c : cases) {
        const auto view = stepper(c.xml);
        EXPECT_EQ(view->currentValue(), QString::fromLatin1(c.shown)) << c.xml;
        EXPECT_FALSE(view->isViolation()) << c.xml;
        // With no maximum there is no range label at all, so limits() is null and must be checked
        // before its text is read.
        EXPECT_FALSE(view->limits()) << c.xml;

        // The field can take the focus once its window is shown. Tab then moves on and ends the
        // edit, without the Enter key used in other tests.
        view->show();
        auto* field = view->stepperTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(view->currentValue(), QString::fromLatin1(c.typed)) << c.xml;
        EXPECT_FALSE(view->isViolation()) << c.xml;
        // The step must start from the typed number. A stepper that had not followed the field
        // would go from 5 to 6.
        view->stepper()->stepUp();
        EXPECT_EQ(view->currentValue(), QString::fromLatin1(c.steppedUp)) << c.xml;
    }
}

TEST(TMXSettingViewsTest, DecimalNumbersCountInTheirLastDecimal)
{
    const auto length = stepper("<Length TYPE=\"FLOAT\" STRING=\"Length\" CURRENT=\"100\" MIN=\"76.2\" "
                                "MAX=\"215.9\" STEP=\"0.1\" UNIT=\"mm\"/>");
    ASSERT_TRUE(length);
    // The device sends 100, but the view shows one decimal, as in the limits and the step. That
    // difference in writing must not count as a change, hence the check of isDirty() below.
    EXPECT_EQ(length->currentValue(), QStringLiteral("100.0"));
    EXPECT_EQ(length->limits()->text(), QStringLiteral("(76.2~215.9) mm"));
    // The stepper counts in whole tenths, and its range is one count wider than the limits at both
    // ends: 76.2 is 762, less one is 761; 215.9 is 2159, plus one is 2160. A stepper standing at a
    // limit can therefore still move one count beyond it.
    EXPECT_EQ(length->stepper()->minValue(), 761);
    EXPECT_EQ(length->stepper()->maxValue(), 2160);
    EXPECT_FALSE(length->isDirty());

    // Typed past the upper limit and confirmed: the limit.
    length->show();
    length->stepperTextField()->selectAll();
    QTest::keyClicks(length->stepperTextField(), QStringLiteral("300"));
    QTest::keyClick(length->stepperTextField(), Qt::Key_Return);
    // Field and stepper must both be corrected, or the next arrow would count from the wrong
    // number: 215.9 in the field is 2159 in the stepper.
    EXPECT_EQ(length->currentValue(), QStringLiteral("215.9"));
    EXPECT_EQ(length->stepper()->value(), 2159);
    // The document receives the number as displayed, 215.9, and not the stepper's count of 2159.
    length->saveValue();
    EXPECT_EQ(
        length->number()->controlXmlElement().attribute(QStringLiteral("CURRENT")), QStringLiteral("215.9"));
}

TEST(TMXSettingViewsTest, DateTimeShowsTwelveOrTwentyFourHours)
{
    const auto dateTime
        = model<TMXDateTime>("<D TYPE=\"DATETIME\" STRING=\"Date\" CURRENT=\"2009-12-31 23:59\"/>");
    std::unique_ptr<TMXDateTimeControl> view(TMXDateTimeControl::createControl(dateTime, 0));
    EXPECT_EQ(view->dateText()->text(), QStringLiteral("2009-12-31"));
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("23:59"));
    EXPECT_EQ(view->currentValue(), QStringLiteral("2009-12-31 23:59"));
    EXPECT_FALSE(view->isDirty());

    // The format changes the display alone. The value keeps its 24-hour form, so switching does
    // not make the view dirty.
    view->setTwelveHourFormat(true);
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("11:59 PM"));
    EXPECT_EQ(view->currentValue(), QStringLiteral("2009-12-31 23:59"));
    EXPECT_FALSE(view->isDirty());

    // What a picker proposes goes into its field at once, marks the view and tells the page.
    ChangeCounter changes(*view);
    // The proposal is passed in directly, with no picker open. 15:05 is shown as 03:05 PM with a
    // leading zero, while the value to save stays 15:05.
    view->datePickerCellValidateProposedDateValue(false, QDateTime(QDate(2009, 12, 31), QTime(15, 5)));
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("03:05 PM"));
    EXPECT_EQ(view->currentValue(), QStringLiteral("2009-12-31 15:05"));
    EXPECT_TRUE(view->isModified());
    EXPECT_TRUE(view->isDirty());
    EXPECT_EQ(changes.count, 1);
    view->saveValue();
    EXPECT_EQ(dateTime->controlXmlElement().attribute(QStringLiteral("CURRENT")),
        QStringLiteral("2009-12-31 15:05"));

    // No value from the device: a date to start from, no time, nothing to save.
    std::unique_ptr<TMXDateTimeControl> empty(
        TMXDateTimeControl::createControl(model<TMXDateTime>("<D TYPE=\"DATETIME\" CURRENT=\"\"/>"), 0));
    EXPECT_EQ(empty->dateText()->text(), QStringLiteral("2000-02-04"));
    EXPECT_TRUE(empty->timeText()->text().isEmpty());
    // The date shown is just a starting point. Without a time the value stays empty, equal to what
    // the device sent, so the view is not dirty.
    EXPECT_TRUE(empty->currentValue().isEmpty());
    EXPECT_FALSE(empty->isDirty());
}

TEST(TMXSettingViewsTest, DateTimePickersTakeTheChoiceWithEnterAndGiveItBackWithEscape)
{
    const auto dateTime
        = model<TMXDateTime>("<D TYPE=\"DATETIME\" STRING=\"Date\" CURRENT=\"2009-12-30 23:59\"/>");
    std::unique_ptr<TMXDateTimeControl> view(TMXDateTimeControl::createControl(dateTime, 0));
    ChangeCounter changes(*view);
    // Presses keys in the picker's window while it runs: the arrow moves the choice, the last key closes it.
    const auto inPicker = [](QList<Qt::Key> keys, bool closeBox = false) {
        // Keys and flag are captured by copy: the outer lambda has returned, and its parameters
        // are gone, by the time the timer fires.
        QTimer::singleShot(0, [keys, closeBox] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_TRUE(window);
            // Finding a calendar tells which picker is open. Its arrow keys are handled by the
            // table of days inside it, so the keys are sent there; the time picker takes them in
            // its time edit.
            QWidget* picker = window->findChild<QCalendarWidget*>();
            if (picker)
                picker = picker->findChild<QTableView*>();
            else
                picker = window->findChild<QTimeEdit*>();
            ASSERT_TRUE(picker);
            for (const Qt::Key key : keys)
                QTest::keyClick(picker, key);
            // close() sends the same close event as the window's close box, so this path is
            // neither Enter nor Escape.
            if (closeBox)
                window->close();
        });
    };
    struct Case
    {
        const char* what;
        QList<Qt::Key> keys;
        bool closeBox;
        QString date;
    };
    // The cases share one view and build on each other. Right goes from the 30th to the 31st and
    // Enter keeps it; Left goes to the 30th and Escape restores the 31st; Left goes to the 30th
    // again and closing keeps that.
    const Case cases[]
        = {{"Enter keeps the day chosen", {Qt::Key_Right, Qt::Key_Return}, false, "2009-12-31"},
            {"Escape gives the day back", {Qt::Key_Left, Qt::Key_Escape}, false, "2009-12-31"},
            {"the close box keeps it", {Qt::Key_Left}, true, "2009-12-30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before showDate(), which does not return until the picker is closed.
        inPicker(c.keys, c.closeBox);
        view->showDate();
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(view->dateText()->text(), c.date);
    }
    // The three arrows give one notice each, and Escape gives the fourth when it puts the 31st
    // back. Enter and the close box add none, since the field already holds the choice.
    EXPECT_EQ(changes.count, 4) << "two choices, one taken back";
    EXPECT_TRUE(view->isModified());

    // The time picker alike; taking a choice back leaves the view as it was before the picker.
    view->setIsModified(false);
    // Down lowers the hour from 23 to 22, and Escape must restore both the 23 and the modified
    // mark cleared just above.
    inPicker({Qt::Key_Down, Qt::Key_Escape});
    view->showTime();
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("23:59"));
    EXPECT_FALSE(view->isModified());
    // Key_Enter is the key on the number pad; the calendar case used Key_Return. Both have to
    // confirm.
    inPicker({Qt::Key_Down, Qt::Key_Enter});
    view->showTime();
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("22:59"));
    EXPECT_TRUE(view->isModified());
}

TEST(TMXSettingViewsTest, EachDateTimePickerOpensUnderItsOwnField)
{
    std::unique_ptr<TMXDateTimeControl> view(TMXDateTimeControl::createControl(
        model<TMXDateTime>("<D TYPE=\"DATETIME\" CURRENT=\"2009-12-30 23:59\"/>"), 0));
    // The fields have a real place on the screen to compare with once the view is shown.
    view->show();
    // The position can be read only while the picker is open, so the timer stores it in the
    // caller's variable and then closes the picker. That variable must live until the show call
    // returns.
    const auto openedAt = [](QPoint& where) {
        QTimer::singleShot(0, [&where] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_TRUE(window);
            where = window->pos();
            QTest::keyClick(window, Qt::Key_Escape);
        });
    };
    QPoint date;
    openedAt(date);
    view->showDate();
    // The point (0, height) of the field is its lower left corner, where the picker's upper left
    // corner belongs.
    EXPECT_EQ(date, view->dateText()->mapToGlobal(QPoint(0, view->dateText()->height())));
    QPoint time;
    openedAt(time);
    view->showTime();
    EXPECT_EQ(time, view->timeText()->mapToGlobal(QPoint(0, view->timeText()->height())));

    // At the foot of the screen the calendar opens above its field, where it can be seen whole.
    view->move(0, view->screen()->availableGeometry().bottom() - view->height());
    openedAt(date);
    view->showDate();
    // Here it is enough that the calendar starts higher than the field, since its exact place
    // depends on its own height.
    EXPECT_LT(date.y(), view->dateText()->mapToGlobal(QPoint(0, 0)).y());
}

TEST(TMXSettingViewsTest, PasswordsShowAndHideAndTheWirelessKeyFollowsItsSetting)
{
    ShellTestEnvironment environment;
    const auto box = model<TMXPasswordEditBox>(
        "<AdminPassword TYPE=\"PWEDITBOX\" STRING=\"Password\" CURRENT=\"secret\" MIN=\"4\" MAX=\"8\"/>");
    std::unique_ptr<TMXPasswordEditBoxControl> view(TMXPasswordEditBoxControl::createControl(box, 0));
    EXPECT_TRUE(view->passwordHidden());
    EXPECT_EQ(view->currentValue(), QStringLiteral("secret"));
    EXPECT_EQ(view->secureTextField()->echoMode(), QLineEdit::Password);

    // Three characters are fewer than the minimum of 4, so this is a violation. The empty text
    // below is shorter still but allowed: the minimum applies once something is entered.
    view->secureTextField()->setText(QStringLiteral("abc"));
    EXPECT_TRUE(view->isViolation());
    view->secureTextField()->setText(QString());
    EXPECT_FALSE(view->isViolation());
    view->secureTextField()->setText(QStringLiteral("newpass"));
    // Hidden and plain text live in two separate fields. Switching has to carry the text across,
    // or the password typed so far would be lost.
    view->showPasswordText(true);
    ASSERT_TRUE(view->limitTextField());
    // isHidden() is used because this view is never shown: isVisible() would be false for both
    // fields whatever their state.
    EXPECT_FALSE(view->limitTextField()->isHidden());
    EXPECT_TRUE(view->secureTextField()->isHidden());
    EXPECT_EQ(view->limitTextField()->text(), QStringLiteral("newpass"));
    EXPECT_TRUE(view->isModified());
    // The way back carries text too: what was edited in the plain field must replace newpass in
    // the hidden one.
    view->limitTextField()->setText(QStringLiteral("plain"));
    view->showPasswordText(false);
    EXPECT_EQ(view->secureTextField()->text(), QStringLiteral("plain"));
    EXPECT_EQ(view->currentValue(), QStringLiteral("plain"));

    // The wireless key starts hidden only while the document hides it.
    for (const char* hide : {"HideNetworkKey_On", "HideNetworkKey_Off"}) {
        auto printer = std::make_shared<TMXPrinter>();
        const TMXXMLElement document = TMXXMLElement::parseDocument(
            QByteArray(
                "<root><TMXInfo><Network STRING=\"Network\"><WiFiDirectSetting><HideNetworkKey CURRENT=\"")
            + hide + "\"/></WiFiDirectSetting></Network></TMXInfo></root>");
        auto setting = std::make_shared<TMXDeviceSetting>();
        setting->setSettingsXMLDocument(document);
        printer->setDeviceSetting(setting);
        // The printer must be selected before the view is made. The view is not handed a printer,
        // and reads HideNetworkKey from the selected one as it is created.
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        std::unique_ptr<TMXPasswordEditBoxControl> key(TMXPasswordEditBoxControl::createControl(
            model<TMXPasswordEditBox>("<WiFiNetworkKey TYPE=\"PWEDITBOX\" STRING=\"Key\" CURRENT=\"k3y\"/>"),
            0));
        const bool hidden = QByteArray(hide).endsWith("On");
        EXPECT_EQ(key->passwordHidden(), hidden) << hide;
        // When the key starts visible, the plain field must exist and be filled from the outset,
        // with no call to showPasswordText().
        if (!hidden) {
            ASSERT_TRUE(key->limitTextField());
            EXPECT_EQ(key->limitTextField()->text(), QStringLiteral("k3y"));
            EXPECT_FALSE(key->limitTextField()->isHidden());
        }
        // The data model is shared by the whole process, so this pass's printer is taken out
        // before the next pass or another test can meet it.
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    }
}
