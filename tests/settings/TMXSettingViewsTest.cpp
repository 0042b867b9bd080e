// The setting views on their own: numbers and their range swap, date-time, password boxes.
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXStepper.h"
#include "settings/TMXStepperControl.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDeviceSetting.h"
#include "settings/document/TMXNumber.h"
#include "settings/document/TMXPasswordEditBox.h"
#include "settings/document/TMXSettingsConstants.h"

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
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace {

template <typename Model> std::shared_ptr<Model> model(const char* xml)
{
    return std::dynamic_pointer_cast<Model>(
        TMXControlFactory::getControlForElement(TMXXMLElement::parseDocument(QByteArray(xml))));
}

std::unique_ptr<TMXStepperControl> stepper(const char* xml)
{
    return std::unique_ptr<TMXStepperControl>(
        TMXStepperControl::createControl(model<TMXNumber>(xml), 0, false));
}

// Counts the value-changed notices of one view.
class ChangeCounter
{
public:
    explicit ChangeCounter(const TMXView& view)
    {
        NotificationCenter::defaultCenter().addObserver(this, TMXShell::kControlValueChangedNotification,
            view.notificationObject(), [this](const Notification<QWidget>&) { ++count; });
    }
    ~ChangeCounter() { NotificationCenter::defaultCenter().removeObserver(this); }

    int count = 0;
};

} // namespace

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
    Q_EMIT width->stepperTextField()->textEdited(QStringLiteral("10"));
    width->stepper()->stepUp();
    EXPECT_EQ(width->currentValue(), QStringLiteral("10"));
    EXPECT_EQ(width->stepper()->value(), 10);
    width->stepperTextField()->setText(QStringLiteral("5"));
    Q_EMIT width->stepperTextField()->textEdited(QStringLiteral("5"));

    width->swapWithControl(height.get());
    EXPECT_EQ(width->currentValue(), QStringLiteral("50"));
    EXPECT_EQ(height->currentValue(), QStringLiteral("5"));
    EXPECT_EQ(width->limits()->text(), QStringLiteral("(20~90) mm"));
    EXPECT_EQ(height->limits()->text(), QStringLiteral("(1~10) mm"));
    EXPECT_EQ(width->swappedControl(), height.get());
    EXPECT_EQ(height->swappedControl(), width.get());

    width->unSwapWithControl(height.get());
    EXPECT_EQ(width->currentValue(), QStringLiteral("5"));
    EXPECT_EQ(height->currentValue(), QStringLiteral("50"));
    EXPECT_EQ(width->limits()->text(), QStringLiteral("(1~10) mm"));
    EXPECT_FALSE(width->swappedControl());
    EXPECT_FALSE(height->swappedControl());

    // Defaults while swapped: each view its own factory value and limits, no partner left.
    width->swapWithControl(height.get());
    ChangeCounter changes(*width);
    width->setDefaultValues();
    EXPECT_EQ(width->currentValue(), QStringLiteral("3"));
    EXPECT_EQ(height->currentValue(), QStringLiteral("60"));
    EXPECT_EQ(width->stepper()->value(), 3);
    EXPECT_EQ(height->stepper()->value(), 60);
    EXPECT_EQ(height->limits()->text(), QStringLiteral("(20~90) mm"));
    EXPECT_FALSE(width->swappedControl());
    EXPECT_FALSE(height->swappedControl());
    EXPECT_TRUE(width->isModified());
    EXPECT_EQ(changes.count, 1);
}

TEST(TMXSettingViewsTest, DecimalNumbersCountInTheirLastDecimal)
{
    const auto length = stepper("<Length TYPE=\"FLOAT\" STRING=\"Length\" CURRENT=\"100\" MIN=\"76.2\" "
                                "MAX=\"215.9\" STEP=\"0.1\" UNIT=\"mm\"/>");
    ASSERT_TRUE(length);
    EXPECT_EQ(length->currentValue(), QStringLiteral("100.0"));
    EXPECT_EQ(length->limits()->text(), QStringLiteral("(76.2~215.9) mm"));
    EXPECT_EQ(length->stepper()->minValue(), 761);
    EXPECT_EQ(length->stepper()->maxValue(), 2160);
    EXPECT_FALSE(length->isDirty());

    // Typed past the upper limit and confirmed: the limit.
    length->show();
    length->stepperTextField()->selectAll();
    QTest::keyClicks(length->stepperTextField(), QStringLiteral("300"));
    QTest::keyClick(length->stepperTextField(), Qt::Key_Return);
    EXPECT_EQ(length->currentValue(), QStringLiteral("215.9"));
    EXPECT_EQ(length->stepper()->value(), 2159);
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

    view->setTwelveHourFormat(true);
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("11:59 PM"));
    EXPECT_EQ(view->currentValue(), QStringLiteral("2009-12-31 23:59"));
    EXPECT_FALSE(view->isDirty());

    // What a picker proposes goes into its field at once, marks the view and tells the page.
    ChangeCounter changes(*view);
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
        QTimer::singleShot(0, [keys, closeBox] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_TRUE(window);
            QWidget* picker = window->findChild<QCalendarWidget*>();
            if (picker)
                picker = picker->findChild<QTableView*>();
            else
                picker = window->findChild<QTimeEdit*>();
            ASSERT_TRUE(picker);
            for (const Qt::Key key : keys)
                QTest::keyClick(picker, key);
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
    const Case cases[]
        = {{"Enter keeps the day chosen", {Qt::Key_Right, Qt::Key_Return}, false, "2009-12-31"},
            {"Escape gives the day back", {Qt::Key_Left, Qt::Key_Escape}, false, "2009-12-31"},
            {"the close box keeps it", {Qt::Key_Left}, true, "2009-12-30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inPicker(c.keys, c.closeBox);
        view->showDate();
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(view->dateText()->text(), c.date);
    }
    EXPECT_EQ(changes.count, 4) << "two choices, one taken back";
    EXPECT_TRUE(view->isModified());

    // The time picker alike; taking a choice back leaves the view as it was before the picker.
    view->setIsModified(false);
    inPicker({Qt::Key_Down, Qt::Key_Escape});
    view->showTime();
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("23:59"));
    EXPECT_FALSE(view->isModified());
    inPicker({Qt::Key_Down, Qt::Key_Enter});
    view->showTime();
    EXPECT_EQ(view->timeText()->text(), QStringLiteral("22:59"));
    EXPECT_TRUE(view->isModified());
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

    view->secureTextField()->setText(QStringLiteral("abc"));
    EXPECT_TRUE(view->isViolation());
    view->secureTextField()->setText(QString());
    EXPECT_FALSE(view->isViolation());
    view->secureTextField()->setText(QStringLiteral("newpass"));
    view->showPasswordText(true);
    ASSERT_TRUE(view->limitTextField());
    EXPECT_FALSE(view->limitTextField()->isHidden());
    EXPECT_TRUE(view->secureTextField()->isHidden());
    EXPECT_EQ(view->limitTextField()->text(), QStringLiteral("newpass"));
    EXPECT_TRUE(view->isModified());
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
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        std::unique_ptr<TMXPasswordEditBoxControl> key(TMXPasswordEditBoxControl::createControl(
            model<TMXPasswordEditBox>("<WiFiNetworkKey TYPE=\"PWEDITBOX\" STRING=\"Key\" CURRENT=\"k3y\"/>"),
            0));
        const bool hidden = QByteArray(hide).endsWith("On");
        EXPECT_EQ(key->passwordHidden(), hidden) << hide;
        if (!hidden) {
            ASSERT_TRUE(key->limitTextField());
            EXPECT_EQ(key->limitTextField()->text(), QStringLiteral("k3y"));
            EXPECT_FALSE(key->limitTextField()->isHidden());
        }
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    }
}
