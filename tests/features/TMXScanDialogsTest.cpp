/*
 * Tests the three dialogs of the PC scan pane: the scan ID with its PIN, the file naming settings
 * and the watermark. The fixture builds the real pane and each test takes the controllers from it,
 * fills in widgets found by object name, calls the controller's save or finish function and checks
 * the outcome. Alerts and posted notifications are recorded, so a test can read them back. A
 * dialog has to be prepared, or the scan settings loaded for the watermark, before its window is
 * used. The selected printer and gChangeScanIDNotify are shared state that the fixture resets
 * around each test.
 */
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXTextView.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScanFileSettingsController.h"
#include "features/TMXScanIDController.h"
#include "features/TMXScanServiceExchange.h"
#include "features/TMXScanWatermark.h"
#include "settings/TMXStepper.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/PaneProgress.h"
#include "tests/app/ShellTestEnvironment.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/WindowReviewChecks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The reply watches that OK starts sleep on this clock, which outlives them (real speed).
KorvaneFramework::Common::ISClock* const gClock = [] {
    // The lambda runs once, while the globals of this file are initialised, so the clock is
    // installed before a fixture builds its pane. It is not deleted, as a watch may still be using
    // it late in the run.
    auto* clock = new nexolt::testsupport::ScaledClock(1);
    KorvaneFramework::Common::ISClock::install(clock);
    return clock;
}();

// Keeps the posts of this process instead of sending them.
class RecordingCenter : public DistributedNotificationCenter
{
public:
    // Building a center puts it in use and destroying it leaves none installed, so the lifetimes
    // of two of them must not overlap.
    RecordingCenter() { DistributedNotificationCenter::install(this); }
    ~RecordingCenter() override { DistributedNotificationCenter::install(nullptr); }
    void postNotificationName(const DistributedNotificationName& name, const QString&,
                              const QVariantMap& userInfo) override
    {
        posts.append({name.wireName(), userInfo});
    }
    // Observers are not registered, so no reply comes in through this center; a test that starts a
    // reply watch has to end it by itself.
    void addObserver(const void*, const DistributedNotificationName&, const QString&, Callback) override { }
    QList<std::pair<QString, QVariantMap>> posts;
};

// The text is inserted as it stands, so a caller passes complete elements with their escapes
// already done.
QByteArray capability(const QString& info)
{
    return ("<root><DeviceCapability><SoftwareInterfaceInfo><Scan2PC InterfaceVersion=\"2.0\"><Scan2PCInfo>"
        + info + "</Scan2PCInfo></Scan2PC></SoftwareInterfaceInfo></DeviceCapability></root>")
        .toUtf8();
}

class ScanDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto info = std::make_shared<TMXPrinterInfo>();
        info->setIpAddressArray({"127.0.0.1"});
        m_printer->setPrinterInfo(info);
        m_printer->setPrinterName("Office Scanner");
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(m_printer);
        // This global is set when an ID is sent and stays set. Clearing it before and after each
        // test keeps one test from seeing the flag of another.
        gChangeScanIDNotify = false;
    }
    void TearDown() override
    {
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
        gChangeScanIDNotify = false;
    }

    // Reports a missing widget by its name and returns null. It cannot use a fatal assertion
    // because it returns a value, so the test goes on after the report.
    template <typename T> T* child(QWidget* parent, const char* name)
    {
        T* found = parent->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const DesktopServices::Alert& alert : m_desktop.alerts)
            messages << alert.message;
        return messages;
    }

    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    RecordingCenter m_center;
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
    // Declared last, so the pane is built when the environment, the recorders and the center are
    // in place, and is destroyed before them.
    TMXPCScanSettingsView m_pane;
};

} // namespace

TEST_F(ScanDialogsTest, PinFieldsKeepAtMostFourDigits)
{
    TMXScanIDController& controller = m_pane.serviceExchange().scanIDDialog();
    controller.prepareScanIDWindow();
    QDialog* window = controller.scanIDWindow();
    auto* pin = child<QLineEdit>(window, "scanIDPasswordField");
    struct Case
    {
        QString typed;
        QString shown;
    };
    // Each refused text follows the accepted one it extends, as typing would produce it: "12" then
    // "12a", "1234" then "12345", "9" then "9-". Keep that order when adding cases, because a
    // field that goes back to its last accepted text would depend on it.
    const Case cases[] = {{"1", "1"}, {"12", "12"}, {"12a", "12"}, {"1234", "1234"}, {"12345", "1234"},
        {"", ""}, {"9", "9"}, {"9-", "9"}};
    for (const Case& c : cases) {
        pin->setText(c.typed);
        // setText() stands for the typing; the controller's handler is then called directly and
        // corrects the field in place.
        controller.controlTextDidChange(pin);
        EXPECT_EQ(pin->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(ScanDialogsTest, OkChecksTheIDAndPinThenSendsThem)
{
    TMXScanIDController& controller = m_pane.serviceExchange().scanIDDialog();
    struct Case
    {
        QString id;
        bool usePin;
        QString pin;
        QString confirm;
        QString message; // empty: sent
        QString sentID;
    };
    // The 15 is the limit when the device has stated none; DeviceLimitsAndDevicesWithoutDisplay
    // gets 8 in the same place. The texts are compared exactly, double blank included.
    const QString invalidID
        = "Please enter valid Scan ID (1 to 15  characters). Scan Id cannot contain \"/&<> "
          "characters";
    // The lengths sit on the edges: "sixteen-chars-id" has 16 characters and is refused,
    // "fifteen-chars-1" has 15 and is sent. Blanks around an ID are cut off, so "  joe  " goes out
    // as "joe" and blanks alone are as bad as no ID. "12a4" has four characters but gets the
    // length message too, as only digits count.
    const Case cases[] = {
        {"   ", false, {}, {}, invalidID, {}},
        {"", false, {}, {}, invalidID, {}},
        {"jo\"e", false, {}, {}, invalidID, {}},
        // Rules that typing enforces hold at OK too, for a text that arrived another way.
        {"a/b", false, {}, {}, invalidID, {}},
        {"x<y>&", false, {}, {}, invalidID, {}},
        {"sixteen-chars-id", false, {}, {}, invalidID, {}},
        {"joe", true, "12", "12", "Password length should be 4.", {}},
        {"joe", true, "12345", "12345", "Password length should be 4.", {}},
        {"joe", true, "12a4", "12a4", "Password length should be 4.", {}},
        {"joe", true, "1234", "1235", "Password and re-enter password do not match,please verify", {}},
        {"  joe  ", false, {}, {}, {}, "joe"},
        {"fifteen-chars-1", false, {}, {}, {}, "fifteen-chars-1"},
        {"ann", true, "0042", "0042", {}, "ann"},
    };
    for (const Case& c : cases) {
        m_desktop.alerts.clear();
        m_center.posts.clear();
        // All cases share one controller and one dialog, so the recorders are emptied and the
        // dialog is prepared again before each of them.
        controller.prepareScanIDWindow();
        QDialog* window = controller.scanIDWindow();
        child<TMXTextView>(window, "scanIDTextView")->setPlainText(c.id);
        child<QCheckBox>(window, "enablePasswordButton")->setChecked(c.usePin);
        child<QLineEdit>(window, "scanIDPasswordField")->setText(c.pin);
        child<QLineEdit>(window, "scanIDConfirmPasswordField")->setText(c.confirm);
        controller.saveAccountInformation(TMXScanIDController::kOkTag);
        // A refused entry raises a single alert and posts nothing. The checks after this block are
        // for sent entries only.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(alertMessages(), QStringList {c.message}) << c.id.toStdString();
            EXPECT_TRUE(m_center.posts.isEmpty());
            continue;
        }
        EXPECT_TRUE(m_desktop.alerts.isEmpty()) << alertMessages().join('|').toStdString();
        ASSERT_EQ(m_center.posts.size(), 1);
        EXPECT_EQ(m_center.posts.at(0).first, "_Dev2PC_Notification_Center_");
        // The PIN travels as text, not as a number, so "0042" keeps its leading zeros.
        const QVariantMap expected {{"Command", "CHANGE_IDPW"},
            {"Data",
                QVariantMap {{"PrinterName", "Office Scanner"}, {"ID", c.sentID}, {"Password", c.pin}}}};
        EXPECT_EQ(m_center.posts.at(0).second, expected);
        EXPECT_TRUE(gChangeScanIDNotify);
        // The scan pane waits for the reply.
        EXPECT_TRUE(PaneProgress::isShown(&m_pane));
        // This takes the place of the reply that the recording center cannot deliver.
        m_environment.services().serviceReplyRouter().setIsDaemonNotificationReceived(true); // ends the watch
        EXPECT_EQ(controller.userID(), c.sentID);
        EXPECT_EQ(controller.password(), c.pin);
        // Cleared after each sent case; a flag left over from the one before would satisfy the
        // check above.
        gChangeScanIDNotify = false;
    }
}

TEST_F(ScanDialogsTest, DeviceLimitsAndDevicesWithoutDisplay)
{
    // Set before the dialog is prepared, so that the window opened below is the one for this
    // device.
    m_pane.setCapXMLData(capability("<MaxUserIDLength Value=\"8\"/><UIType Value=\"NoneLCD\"/>"));
    TMXScanIDController& controller = m_pane.serviceExchange().scanIDDialog();
    // The PIN controls have to be disabled on a device without a display even when a PIN is
    // already set.
    controller.setPassword("1234");
    controller.prepareScanIDWindow();
    QDialog* window = controller.scanIDWindow();
    EXPECT_EQ(controller.idLengthLimit(), 8);
    EXPECT_FALSE(child<QCheckBox>(window, "enablePasswordButton")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(window, "scanIDPasswordField")->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "maxCharTextLabel")->text(), "(Max 15 characters)");
    // A blank ID is refused, which brings up the message that names the limit of the device.
    child<TMXTextView>(window, "scanIDTextView")->setPlainText(" ");
    controller.saveAccountInformation(TMXScanIDController::kOkTag);
    ASSERT_EQ(alertMessages().size(), 1);
    EXPECT_TRUE(alertMessages().at(0).startsWith("Please enter valid Scan ID (1 to 8  characters)"));

    // Cancel sends nothing and tells the pane.
    m_pane.serviceExchange().SetScanUpdate(0);
    controller.saveAccountInformation(TMXScanIDController::kCancelTag);
    EXPECT_EQ(m_pane.serviceExchange().scanUpdate(), 2);
    EXPECT_TRUE(m_center.posts.isEmpty());
}

TEST_F(ScanDialogsTest, FileNamingPreviewAndStoredPrefix)
{
    // A record stored earlier would replace the defaults checked below: the prefix SCAN, row 0 and
    // nothing to save yet.
    UserDefaults::standard().removeObjectForKey("Prefix");
    TMXScanFileSettingsController& files = m_pane.fileSettingsController();
    m_pane.updateSaveToLocation("/home/a/Scans");
    files.prepareWindow();
    QDialog* window = files.fileSettingWindow();
    auto* prefix = child<QLineEdit>(window, "prefixField");
    auto* matrix = window->findChild<QButtonGroup*>("prefixNameMatrix");
    EXPECT_EQ(prefix->text(), "SCAN");
    EXPECT_EQ(matrix->checkedId(), 0);
    EXPECT_FALSE(files.fileSettingsSaveEnabled());

    // previewPath() takes the time as an argument, so a fixed one gives paths that can be
    // compared. The single digits show the padding: 5 March 2010, 14:07:09 becomes
    // 20100305_140709.
    const QDateTime time(QDate(2010, 3, 5), QTime(14, 7, 9));
    struct Case
    {
        QString prefix;
        int row;
        QString path;
    };
    // No format is selected: the extension is empty.
    const Case cases[] = {{"SCAN", 0, "/home/a/Scans/SCAN_20100305_140709."},
        {"SCAN", 1, "/home/a/Scans/20100305/SCAN_20100305_140709."},
        {"Ab", 2, "/home/a/Scans/Ab/Ab_20100305_140709."}, {"", 0, "/home/a/Scans/_20100305_140709."}};
    // Row 0 adds no folder, row 1 adds one named after the date and row 2 one named after the
    // prefix. The preview shows an empty prefix as it is, which leaves the name starting with the
    // underscore; SCAN is filled in on saving.
    for (const Case& c : cases) {
        prefix->setText(c.prefix);
        matrix->button(c.row)->setChecked(true);
        EXPECT_EQ(files.previewPath(time), c.path);
    }
    // SENDER_FOLDER leads to row 0, the one without a folder of its own.
    EXPECT_EQ(TMXScanFileSettingsController::rowForString("SENDER_FOLDER"), 0);
    EXPECT_EQ(TMXScanFileSettingsController::rowForString("PREFIX_FOLDER"), 2);

    // Save with an empty prefix stores SCAN; the pane takes the folder.
    prefix->setText("");
    matrix->button(1)->setChecked(true);
    // The chosen row is stored by name, so button 1 is written as DATE_FOLDER. Changing the order
    // of the buttons must not change what the names mean.
    files.finishWindow(true);
    EXPECT_EQ(UserDefaults::standard().objectForKey("Prefix").toMap(),
        (QVariantMap {{"PrefixString", "SCAN"}, {"PrefixType", "DATE_FOLDER"}}));
    EXPECT_EQ(m_pane.getScannedImageSaveLocationPath(), "/home/a/Scans");

    // Cancel leaves the stored record.
    files.prepareWindow();
    prefix->setText("Other");
    // The argument tells Save from Cancel: with false, "Other" is dropped and the record saved
    // above stays.
    files.finishWindow(false);
    EXPECT_EQ(UserDefaults::standard().objectForKey("Prefix").toMap().value("PrefixString"), "SCAN");
}

TEST_F(ScanDialogsTest, WatermarkRecordRoundTrip)
{
    // The record does not come back the same in every key: TextIndex goes in as -1, the dialog
    // selects the first text for it, and saving writes 0.
    const QVariantMap record {{"Value", true}, {"Mode", "TEXT"},
        {"Text",
            QVariantMap {{"Angle_Degree", 30}, {"Angle_Mode", "DEFINED"}, {"TextFont", "_SYSTEMFONT_"},
                {"TextSize", 24}, {"TextStyle", "NORMAL"}, {"TextString", QStringList {"DRAFT", "COPY"}},
                {"TextIndex", -1}}},
        {"Image", QVariantMap {{"Image_Location", "/tmp/logo.png"}}}, {"FirstPageOnly", true}};
    // The tests that use the watermark dialog load the scan settings first and only then give it a
    // record.
    m_pane.loadAllScanSettings();
    m_pane.watermark().updateWatermarkView(record);
    QDialog* window = m_pane.watermark().watermarkWindow();
    EXPECT_TRUE(child<QRadioButton>(window, "textRadioButton")->isChecked());
    EXPECT_EQ(child<QComboBox>(window, "textProfilePopup")->currentText(), "DRAFT"); // -1 selects the first
    // The mode decides which controls are open: TEXT with a DEFINED angle enables the angle field
    // and closes the image location.
    EXPECT_TRUE(child<QLineEdit>(window, "angleValueField")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(window, "imageLocationField")->isEnabled());
    EXPECT_EQ(child<TMXPopUpButton>(window, "sizePopup")->currentText(), "24");

    m_pane.watermark().saveWatermarkPreferences();
    // Of the keys in the Text map only TextFont is not compared here; WatermarkFontsAreFamilyNames
    // covers how a font is saved.
    const QVariantMap saved = m_pane.watermark().watermarkDictionary();
    EXPECT_EQ(saved.value("Mode"), "TEXT");
    EXPECT_EQ(saved.value("FirstPageOnly"), true);
    const QVariantMap text = saved.value("Text").toMap();
    EXPECT_EQ(text.value("Angle_Degree"), 30);
    EXPECT_EQ(text.value("Angle_Mode"), "DEFINED");
    EXPECT_EQ(text.value("TextSize"), 24);
    EXPECT_EQ(text.value("TextStyle"), "NORMAL");
    EXPECT_EQ(text.value("TextString").toStringList(), (QStringList {"DRAFT", "COPY"}));
    EXPECT_EQ(text.value("TextIndex"), 0);
    EXPECT_EQ(saved.value("Image").toMap().value("Image_Location"), "/tmp/logo.png");

    // OK refuses an empty text list in text mode and an empty image in image mode.
    m_pane.watermark().updateWatermarkView(QVariantMap {{"Mode", "TEXT"}, {"Text", QVariantMap {}}});
    // Text that is typed but not added does not count. The list itself is empty, so OK is refused.
    child<QComboBox>(window, "textProfilePopup")->setEditText("typed");
    EXPECT_FALSE(m_pane.watermark().saveWatermark());
    m_pane.watermark().updateWatermarkView(QVariantMap {{"Mode", "IMAGE"}});
    child<QLineEdit>(window, "imageLocationField")->clear();
    EXPECT_FALSE(m_pane.watermark().saveWatermark());
    // One alert for each of the two attempts, in their order: text mode first, then image mode.
    EXPECT_EQ(alertMessages(),
        (QStringList {"Please select a text to continue.", "Please select an image to continue."}));

    // Choosing "Horizontal" disables the angle's own controls; any choice enables OK.
    m_pane.watermark().updateWatermarkView(record);
    // Switched off first, so that finding it enabled below is the work of the choice and not of an
    // earlier step.
    m_pane.watermark().setWatermarkOkButtonEnabled(false);
    auto* angle = child<TMXPopUpButton>(window, "anglePopup");
    angle->selectItemWithIdentifier("Horizontal");
    // The item is selected by code, so the handler that a user's choice would reach is called
    // directly; it sets the state of the angle field and of OK.
    m_pane.watermark().popUpSelectionDidChange(angle);
    EXPECT_FALSE(child<QLineEdit>(window, "angleValueField")->isEnabled());
    EXPECT_TRUE(m_pane.watermark().watermarkOkButtonEnabled());

    const std::pair<QString, QString> styles[] = {{"Regular", "Normal"}, {"Italic", "Italic"},
        {"Bold", "Bold"}, {"Bold Italic", "Bold_Italic"}, {"Light", ""}, {"Condensed Bold", ""}};
    for (const auto& [style, offered] : styles) {
        // checkTypeInterface() rewrites its argument, so it gets a copy: "Regular" becomes
        // "Normal" and "Bold Italic" becomes "Bold_Italic". For a style that is not offered, such
        // as "Light", only the false result is checked, not what is left in the name.
        QString name = style;
        EXPECT_EQ(TMXScanWatermark::checkTypeInterface(name), !offered.isEmpty()) << style.toStdString();
        if (!offered.isEmpty()) {
            EXPECT_EQ(name, offered);
        }
    }
    // Unknown input falls back to a usable choice: Normal for a family that does not exist, and
    // index 0 for a mode such as SIDEWAYS.
    EXPECT_EQ(TMXScanWatermark::stylesForFontFamily("No Such Family"), QStringList {"Normal"});
    EXPECT_EQ(TMXScanWatermark::getIndexFromString("VERTICAL"), 1);
    EXPECT_EQ(TMXScanWatermark::getIndexFromString("SIDEWAYS"), 0);
}

TEST_F(ScanDialogsTest, EachDialogPassesTheReview)
{
    // Shown as the pane shows them, each with its texts whole and readable, its pictures and its keys.
    TMXScanIDController& scanID = m_pane.serviceExchange().scanIDDialog();
    scanID.prepareScanIDWindow();
    TMXScanFileSettingsController& files = m_pane.fileSettingsController();
    files.prepareWindow();
    m_pane.loadAllScanSettings();
    for (QDialog* window :
        {scanID.scanIDWindow(), files.fileSettingWindow(), m_pane.watermark().watermarkWindow()}) {
        // Names the dialog in each failure below, as the checks are the same for all three.
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        // The review starts only when the window is exposed, and each dialog is hidden again
        // before the next one is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        WindowReview::reviewWidgets(window);
        window->hide();
    }
}

TEST_F(ScanDialogsTest, WatermarkFontsAreFamilyNames)
{
    // A family that several foundries offer is listed once, by the name the service can render.
    QString shared;
    // Qt lists such a family once per foundry, as "Name [Foundry]". Cutting at the last " ["
    // leaves "Name"; if there are several such families, the last one is used.
    for (const QString& family : QFontDatabase::families()) {
        if (family.endsWith(']'))
            shared = family.left(family.lastIndexOf(" ["));
    }
    m_pane.loadAllScanSettings();
    // Where fonts have no such double, the first family takes its place, so the list and the saved
    // name are still checked.
    const QString chosen = shared.isEmpty() ? QFontDatabase::families().value(0) : shared;
    m_pane.watermark().updateWatermarkView(QVariantMap {{"Mode", "TEXT"},
        {"Text", QVariantMap {{"TextFont", chosen}, {"TextString", QStringList {"DRAFT"}}}}});
    auto* fonts = child<TMXPopUpButton>(m_pane.watermark().watermarkWindow(), "fontPopup");
    QStringList listed;
    for (int i = 0; i < fonts->count(); ++i)
        listed << fonts->itemText(i);
    EXPECT_EQ(listed.filter(QRegularExpression(" \\[.*\\]$")), QStringList {});
    // removeDuplicates() returns how many entries it removed, so 0 means that each name was listed
    // once.
    EXPECT_EQ(listed.removeDuplicates(), 0);
    m_pane.watermark().saveWatermarkPreferences();
    EXPECT_EQ(m_pane.watermark().watermarkDictionary().value("Text").toMap().value("TextFont").toString(), chosen);
}

TEST_F(ScanDialogsTest, WatermarkStylesShowTheirNamesNotTheirIdentifiers)
{
    QString family;
    for (const QString& candidate : QFontDatabase::families()) {
        if (TMXScanWatermark::stylesForFontFamily(candidate).contains("Bold_Italic")) {
            // indexOf() gives -1 for a name without a foundry, and left(-1) returns the whole
            // string, so plain names pass through unchanged.
            family = candidate.left(candidate.indexOf(" ["));
            break;
        }
    }
    // The fonts depend on the machine, so a missing bold italic style skips the test and does not
    // fail it.
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with a bold italic style here";
    // The language has to be loaded before the settings are, so that the popup is filled with
    // translated names.
    m_environment.services().languageTranslator().loadLanguageFile("EN", NEXOLT_LANG_DIR);
    m_pane.loadAllScanSettings();
    m_pane.watermark().updateWatermarkView(QVariantMap {{"Mode", "TEXT"},
        {"Text", QVariantMap {{"TextFont", family}, {"TextStyle", "BOLD_ITALIC"}}}});
    auto* style = child<TMXPopUpButton>(m_pane.watermark().watermarkWindow(), "stylePopup");
    // Three spellings meet here: the record holds BOLD_ITALIC, the popup item is identified as
    // Bold_Italic and the user reads "Bold Italic". The stored one has to find its item in spite
    // of the different case.
    EXPECT_EQ(style->identifierOfSelectedItem(), "Bold_Italic");
    EXPECT_EQ(style->currentText(), "Bold Italic");
}

TEST_F(ScanDialogsTest, EnterInTheWatermarkTextAddsItOnce)
{
    m_pane.loadAllScanSettings();
    m_pane.watermark().updateWatermarkView(
        QVariantMap {{"Mode", "TEXT"}, {"Text", QVariantMap {{"TextString", QStringList {"COPY"}}}}});
    QDialog* window = m_pane.watermark().watermarkWindow();
    window->show();
    auto* text = child<QComboBox>(window, "textProfilePopup");
    text->setFocus();
    text->setEditText("DRAFT");
    // The keys go to the line edit inside the combo box, where typing lands. The first Return adds
    // DRAFT after COPY; the second finds it in the list already and adds nothing.
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    QStringList listed;
    for (int i = 0; i < text->count(); ++i)
        listed << text->itemText(i);
    EXPECT_EQ(listed, (QStringList {"COPY", "DRAFT"}));
    EXPECT_EQ(m_pane.watermark().textStringArray(), listed);
    EXPECT_TRUE(window->isVisible()); // Enter adds the text; it does not end the dialog

    // The stored index names an entry of the stored list.
    m_pane.watermark().saveWatermarkPreferences();
    const QVariantMap stored = m_pane.watermark().watermarkDictionary().value("Text").toMap();
    // DRAFT is entry 1 of the two. An index outside the list would make value() return an empty
    // text and fail the check.
    EXPECT_EQ(stored.value("TextString").toStringList().value(stored.value("TextIndex").toInt()), "DRAFT");
    window->hide();
}

TEST_F(ScanDialogsTest, APrefixLeftEmptyGetsScanBackWhereverTheUserClicks)
{
    TMXScanFileSettingsController& files = m_pane.fileSettingsController();
    files.prepareWindow();
    QDialog* window = files.fileSettingWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* prefix = child<QLineEdit>(window, "prefixField");
    prefix->setFocus();
    // Emptied while the field has the focus, as a user would do it. The click alone has to bring
    // SCAN back, before any Save.
    prefix->clear();
    // A blank spot of the dialog, where no control takes the click.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, window->height() - 30));
    EXPECT_EQ(prefix->text(), "SCAN");
    // Ends the dialog the way Cancel does, so this test stores no prefix.
    files.finishWindow(false);
}
