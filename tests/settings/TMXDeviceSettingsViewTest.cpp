/*
 * Drives the device settings page against a simulated printer: the page fetches an XML document,
 * shows it as tabs of controls, applies the document's dependency rules and uploads the values of
 * the shown tab. The fixture owns the printer, the recorder of desktop alerts and the view, and
 * its helpers act on controls by name as a user would. Fetching runs on workers, so tests call
 * updatePage and then settleWorkers before they look at the page. The selected printer, printer
 * list, login prompt and dialog handlers are process-wide and are put back after use. One test
 * repeats reading and writing over USB with fake devices.
 */
#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXButtonControl.h"
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXDialogButtonControl.h"
#include "settings/TMXDialogControl.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXEmulationControl.h"
#include "settings/TMXGroupControl.h"
#include "settings/TMXIpAddressControl.h"
#include "settings/TMXPaperControl.h"
#include "settings/TMXPaperOptionRowView.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXPopupViewControl.h"
#include "settings/TMXPopupWindow.h"
#include "settings/TMXSettingXML.h"
#include "settings/TMXStepper.h"
#include "settings/TMXStepperControl.h"
#include "settings/TMXStorageDialogs.h"
#include "settings/document/TMXControlFactory.h"

#include "app/shell/TMXLimitTextField.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXRestrictedSecureTextField.h"
#include "app/shell/TMXRestrictedTextField.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXLoginPrompt.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/gui/LowerLeftFrame.h"

#include "tests/app/ShellTestEnvironment.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WorkerWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace nexolt::testsupport;

namespace {

// Both fake USB printers are attached under this pair, so it cannot tell them apart.
constexpr uint16_t kVendor = 0x1d6b;
constexpr uint16_t kProduct = 0x0104;

QByteArray fixture()
{
    QFile file(QStringLiteral(NEXOLT_SETTINGS_TEST_DATA "/TMX.xml"));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. If the file does not open, the caller gets an empty document.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Types a login when asked, or cancels; counts the questions.
class ScriptedLogin : public TMXLoginPrompt
{
public:
    // Registers the object as the prompt for the whole process, so it has to live as long as a
    // request may ask for a login; the destructor removes it.
    ScriptedLogin() { TMXSettingXML::setLoginPrompt(this); }
    ~ScriptedLogin() override { TMXSettingXML::setLoginPrompt(nullptr); }

    // An empty user ID means the user cancels. Otherwise the login is stored in the printer's
    // configuration, where the next request finds it.
    void loadLoginWindow(TMXPrinter& printer) override
    {
        // Counted before the decision, so cancelled questions count too.
        ++asked;
        if (userID.isEmpty()) {
            printer.deviceConfig()->setIsLoginCancelled(true);
            return;
        }
        printer.deviceConfig()->setUserID(userID);
        printer.deviceConfig()->setUserPassword(password);
    }

    int asked = 0;
    QString userID;
    QString password;
};

// Stands in for the storage windows and keeps what they would show. Like the login prompt it is
// installed process-wide and removed by its destructor, so it must exist before a button handler
// runs.
class RecordingStorageDialogs : public TMXStorageDialogs
{
public:
    RecordingStorageDialogs() { TMXStorageDialogs::install(this); }
    ~RecordingStorageDialogs() override { TMXStorageDialogs::install(nullptr); }

    void showFontAndMacroInfo(const FontAndMacroData& data) override { fontAndMacro.append(data); }
    // Goes into the same list as the first showing, so a test sees the deliveries in order but not
    // which call made them.
    void updateFontAndMacroDataSource(const FontAndMacroData& data) override { fontAndMacro.append(data); }
    void loadTableWithFormArray(
        const std::optional<QStringList>& f, const std::optional<QStringList>& p) override
    {
        forms = f;
        fonts = p;
    }
    void updateFormArray(const std::optional<QStringList>& f, const std::optional<QStringList>& p) override
    {
        // An update replaces both lists, so the fields hold the latest delivery only.
        loadTableWithFormArray(f, p);
    }
    void showDetailWindow(const QVariantMap& information) override { storage.append(information); }

    QList<FontAndMacroData> fontAndMacro;
    // Without a value until a list is delivered, which keeps "nothing arrived" apart from "an
    // empty list arrived".
    std::optional<QStringList> forms;
    std::optional<QStringList> fonts;
    QList<QVariantMap> storage;
};

class TMXDeviceSettingsViewTest : public testing::Test
{
protected:
    // The information dictionary is a parameter so that a derived fixture can change it before the
    // environment, and after it the view, is built.
    explicit TMXDeviceSettingsViewTest(const QVariantMap& info = ShellTestEnvironment::defaultInfo())
        : m_environment(info)
    {
        m_device.setDocument("/TMX/TMX.xml", fixture().toStdString());
        auto info_ = std::make_shared<TMXPrinterInfo>();
        info_->setIpAddressArray({QString::fromStdString(m_device.address())});
        m_printer->setPrinterInfo(info_);
        m_printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        // The view works on the printer selected in the shared model. It needs an address and a
        // configuration, so both are set first.
        TMXDataModel::sharedDataModel().setSelectedPrinter(m_printer);
        m_view.resize(960, 640);
    }
    // Runs before the members are destroyed, so the shared model lets go of the printer while the
    // view, the device and the environment still exist.
    ~TMXDeviceSettingsViewTest() override { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

    // Serves the document and shows the page of it.
    void load(const QByteArray& document)
    {
        m_device.setDocument("/TMX/TMX.xml", document.toStdString());
        m_view.updatePage();
        // The assertion leaves only this helper, not the calling test, which goes on and fails at
        // its next check.
        ASSERT_TRUE(settleWorkers());
    }
    // The body of the latest document the device accepted, or a null string when there is none.
    QString lastUpload()
    {
        const auto documents = m_device.settingsUpload().documents();
        return documents.empty() ? QString() : QString::fromStdString(documents.back());
    }
    QStringList tabs() const
    {
        QStringList labels;
        for (int i = 0; i < m_view.settingsTabView()->count(); ++i)
            labels.append(m_view.settingsTabView()->tabText(i));
        return labels;
    }
    // Selects by label and does nothing if no tab matches. The page may refuse the move, so
    // callers that care check the current index afterwards.
    void showTab(const QString& label)
    {
        for (int i = 0; i < m_view.settingsTabView()->count(); ++i) {
            if (m_view.settingsTabView()->tabText(i) == label)
                m_view.settingsTabView()->setCurrentIndex(i);
        }
    }
    // Searches nested views as well as the top level, but only on the page now shown. An unknown
    // name gives a null pointer, which the callers' dynamic_cast passes on, so they check the
    // result before using it.
    TMXView* viewNamed(const QString& name) const
    {
        TMXViewMap views;
        m_view.getAllChildViews(views);
        return views.value(name);
    }
    // Chooses an entry as the user does.
    void choose(const QString& control, const QString& value)
    {
        auto* combo = dynamic_cast<TMXComboBoxControl*>(viewNamed(control));
        ASSERT_TRUE(combo);
        // Selecting an entry in code does not by itself run the control's handler, so valueChanged
        // is called to pass the change on to the rules and the Save button.
        combo->popUpButton()->selectItemWithIdentifier(value);
        combo->valueChanged();
    }
    void type(const QString& control, const QString& text)
    {
        auto* box = dynamic_cast<TMXEditBoxControl*>(viewNamed(control));
        ASSERT_TRUE(box);
        // As pasted past the field's filter, so the page's own checks are what is tested.
        box->textField()->setText(text);
    }
    size_t settingsFetches() const
    {
        size_t count = 0;
        // Each comparison adds 0 or 1. The count covers the requests since the last
        // clearHttpRequests, so a test can count reloads by clearing first.
        for (const auto& request : m_device.httpRequests())
            count += request.method == "GET" && request.path == "/TMX/TMX.xml";
        return count;
    }
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const auto& alert : m_desktop.alerts)
            messages.append(alert.message);
        return messages;
    }
    void saveScreenshot(const QString& name)
    {
        // Creates the folder when needed; an existing one is no error.
        QDir().mkpath(QStringLiteral(NEXOLT_SCREENSHOT_DIR));
        EXPECT_TRUE(
            m_view.grab().save(QStringLiteral(NEXOLT_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")))
            << name.toStdString();
    }

    // The order of these members matters: the environment and the desktop recorder come before the
    // view that uses them, and destruction runs in reverse, so the view goes first.
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    SimulatedDevice m_device;
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
    TMXDeviceSettingsView m_view;
};

} // namespace

TEST_F(TMXDeviceSettingsViewTest, LoadsTheDocumentAsTabsOfViews)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    // Comparing the whole list also fixes the order of the tabs.
    EXPECT_EQ(tabs(), QStringList({"Information", "General", "Network"}));
    ASSERT_TRUE(m_printer->deviceSetting<TMXDeviceSetting>());
    // The Information tab offers no saving. On General the button appears, but it stays disabled
    // until something changes.
    EXPECT_TRUE(m_view.saveSettingsButton()->isHidden());

    showTab(QStringLiteral("General"));
    // PowerSave, PowerSaveTime, Density, Quiet, the Tray subgroup and the button; the unknown type has none.
    ASSERT_EQ(m_view.childViews().size(), 6);
    EXPECT_FALSE(m_view.saveSettingsButton()->isHidden());
    EXPECT_FALSE(m_view.saveSettingsButton()->isEnabled());
    // Stacked from 15 points below the top, 20 from the left, one under the other without gaps.
    int top = 15;
    for (TMXView* view : m_view.childViews()) {
        // Trace: the first view starts at y 15, and each next one starts where the previous one
        // ends, so a gap or an overlap of one pixel fails.
        EXPECT_EQ(view->geometry().topLeft(), QPoint(20, top));
        EXPECT_EQ(view->parentWidget(), m_view.documentView());
        top += view->height();
    }
    // A disabled item is never offered.
    auto* time = dynamic_cast<TMXComboBoxControl*>(viewNamed(QStringLiteral("PowerSaveTime")));
    ASSERT_TRUE(time);
    // The three entries are the enabled ones; the disabled item of the document is missing from
    // the pop-up.
    EXPECT_EQ(time->popUpButton()->count(), 3);
    // Views inside groups are found by name.
    EXPECT_TRUE(viewNamed(QStringLiteral("TrayConfirm")));

    m_view.show();
    for (const QString& tab :
        {QStringLiteral("Information"), QStringLiteral("General"), QStringLiteral("Network")}) {
        showTab(tab);
        saveScreenshot(QStringLiteral("settings-") + tab.toLower());
    }
}

TEST_F(TMXDeviceSettingsViewTest, ChangesRunTheDependencyEngineAndDriveSave)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("General"));
    auto* time = dynamic_cast<TMXComboBoxControl*>(viewNamed(QStringLiteral("PowerSaveTime")));
    ASSERT_TRUE(time);
    // Checked first, so the later disabling can only come from the change of PowerSave.
    EXPECT_TRUE(time->popUpButton()->isEnabled());

    choose(QStringLiteral("PowerSave"), QStringLiteral("Off"));
    // The document's rule for PowerSave has run within the change itself, without a reload.
    EXPECT_FALSE(time->popUpButton()->isEnabled());
    EXPECT_TRUE(m_view.saveSettingsButton()->isEnabled());

    choose(QStringLiteral("PowerSave"), QStringLiteral("On"));
    EXPECT_TRUE(time->popUpButton()->isEnabled());
    // Back at the device's value the page counts as unmodified: the button follows the comparison
    // of values, not the fact that something was touched.
    EXPECT_FALSE(m_view.saveSettingsButton()->isEnabled());

    // Leaving a modified page asks; "No" keeps the page.
    const int general = m_view.settingsTabView()->currentIndex();
    // For this question the default button is "No". The clear-settings question in a later test
    // has "Yes" there, so the constant's meaning depends on the alert.
    m_desktop.answer = DesktopServices::kDefaultButton;
    showTab(QStringLiteral("Network"));
    EXPECT_EQ(m_view.settingsTabView()->currentIndex(), general);
    EXPECT_EQ(m_desktop.alerts.size(), 1);
}

TEST_F(TMXDeviceSettingsViewTest, EscapeOnTheUnsavedChangesQuestionKeepsTheChangeAndThePage)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    m_view.show();
    showTab(QStringLiteral("General"));
    QTabBar* tabBar = m_view.settingsTabView();
    const int general = tabBar->currentIndex();
    auto* density = dynamic_cast<TMXStepperControl*>(viewNamed(QStringLiteral("Density")));
    ASSERT_TRUE(density);
    // The document holds 3, so one step gives 4 and makes the page modified, which the question
    // below depends on.
    density->stepper()->stepUp();
    ASSERT_EQ(density->currentValue(), "4");
    ASSERT_TRUE(m_view.saveSettingsButton()->isEnabled());

    // The real question, answered with Escape; the tab bar shows the new tab only once the move is accepted.
    DesktopServices::install(nullptr);
    int shownWhileAsked = -1;
    QString question;
    // Queued before the click, because the click does not return while the question is open; the
    // box's own event loop runs this. An assertion that fails in here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        question = box->text();
        shownWhileAsked = tabBar->currentIndex();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    int network = -1;
    // Keeps the previous value unless the label matches, so the index is found wherever the tab
    // stands, and stays -1 if it is absent.
    for (int i = 0; i < tabBar->count(); ++i)
        network = tabBar->tabText(i) == QLatin1String("Network") ? i : network;
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(network).center());
    // The recorder goes back in, so that the second click is answered by the scripted reply
    // instead of a real box.
    DesktopServices::install(&m_desktop);

    EXPECT_EQ(
        question, "There are some changes on this page which have not been saved. Do you want to continue?");
    EXPECT_EQ(shownWhileAsked, general);
    EXPECT_EQ(tabBar->currentIndex(), general);
    // The same view object, not merely an equal one: the page was not rebuilt, so the pending
    // value is kept.
    EXPECT_EQ(viewNamed(QStringLiteral("Density")), density);
    EXPECT_EQ(density->currentValue(), "4");
    EXPECT_TRUE(m_view.saveSettingsButton()->isEnabled());

    // Yes moves on, and only then does the tab bar show the new tab.
    m_desktop.answer = DesktopServices::kAlternateButton;
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(network).center());
    EXPECT_EQ(tabBar->currentIndex(), network);
    // The Density control belongs to the General page, so its absence shows that the page really
    // changed.
    EXPECT_FALSE(viewNamed(QStringLiteral("Density")));
}

TEST_F(TMXDeviceSettingsViewTest, SaveSendsThePageAndReportsSuccess)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("General"));
    choose(QStringLiteral("PowerSave"), QStringLiteral("Off"));
    m_view.saveSetting();

    // The whole page is sent, not only the changed PowerSave. TrayConfirm stands inside a group in
    // the document but goes out flat, and the button has no element of its own.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><PowerSave CURRENT=\"Off\"/>"
        "<PowerSaveTime CURRENT=\"Min5\"/><Density CURRENT=\"3\"/><Quiet CURRENT=\"Off\"/>"
        "<TrayConfirm CURRENT=\"Yes\"/></TMXInfo></root>");
    // Comparing the list also shows that a single upload was made.
    EXPECT_EQ(m_device.settingsUpload().documents(), std::vector<std::string> {expected.toStdString()});
    EXPECT_EQ(alertMessages(), QStringList({"Changed settings are saved to device successfully"}));
    EXPECT_FALSE(m_view.saveSettingsButton()->isEnabled());
    // The only fetch is the first load, so a successful save does not read the page again.
    EXPECT_EQ(settingsFetches(), 1u);

    // The device serves what it stored: the page read again shows the saved value.
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("General"));
    EXPECT_EQ(viewNamed(QStringLiteral("PowerSave"))->currentValue(), "Off");
}

TEST_F(TMXDeviceSettingsViewTest, RefusedSaveAsksForTheLoginAndSendsAgain)
{
    ScriptedLogin login;
    login.userID = QStringLiteral("admin");
    login.password = QStringLiteral("pw");
    // From here on the device refuses uploads without this login, while the printer's
    // configuration holds none yet.
    m_device.settingsUpload().setLogin("admin", "pw");
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("General"));
    m_view.saveSetting();

    // The first upload is refused, the prompt supplies the login, and the page is sent again
    // without a second press of Save.
    EXPECT_EQ(login.asked, 1);
    // The refused attempt does not count as a stored document.
    EXPECT_EQ(m_device.settingsUpload().documents().size(), 1u);
    const auto requests = m_device.httpRequests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests.back().header("Authorization"), SettingsUploadCgi::basicAuthorization("admin", "pw"));
    EXPECT_EQ(alertMessages(), QStringList({"Changed settings are saved to device successfully"}));

    // A wrong stored login is tried twice, then the dialog asks; cancelling reloads the page.
    m_printer->deviceConfig()->setUserPassword(QStringLiteral("old"));
    // Starts the counts over, so the numbers below belong to the second save alone.
    m_device.clearHttpRequests();
    // With an empty user ID the scripted prompt cancels instead of logging in.
    login.userID.clear();
    m_view.saveSetting();
    size_t uploads = 0;
    for (const auto& request : m_device.httpRequests())
        uploads += request.method == "POST";
    EXPECT_EQ(uploads, 2u);
    // The prompt's counter is not reset: one question from the first save, one from this.
    EXPECT_EQ(login.asked, 2);
    // Cancelling also drops the stored user ID, so the wrong login is not used again.
    EXPECT_TRUE(m_printer->deviceConfig()->userID().isEmpty());
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(settingsFetches(), 1u);
}

TEST_F(TMXDeviceSettingsViewTest, AFailedUploadIsAFailureNotALoginNorSaved)
{
    // No user ID is given, so a wrongly asked login would be cancelled, but it would still be
    // counted.
    ScriptedLogin login;
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("General"));
    // The device answers with a server error, which must be told apart from a refusal for lack of
    // a login.
    m_device.settingsUpload().setStatus(500);
    m_device.clearHttpRequests();
    m_view.saveSetting();
    EXPECT_EQ(login.asked, 0);
    // The success message must not appear either.
    EXPECT_TRUE(m_desktop.alerts.isEmpty());
    // The page shows the device's values again.
    ASSERT_TRUE(settleWorkers());
    // The requests were cleared before saving, so this one fetch is the reload after the failure.
    EXPECT_EQ(settingsFetches(), 1u);
}

TEST_F(TMXDeviceSettingsViewTest, ValidationBlocksBadValues)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("Network"));
    // The text is a QString because one case builds it from a repeated character outside ASCII.
    struct Case
    {
        const char* control;
        QString text;
        const char* message;
    };
    // The first host name is made of blanks only, the second has 16 characters. The Domain text
    // holds two unwanted characters, a slash and a blank, and the message names the first.
    const Case cases[] = {
        {"HostName", QStringLiteral("   "), "Invalid Host Name!"},
        {"HostName", QStringLiteral("0123456789abcdef"), "Invalid Host Name!"},
        // Ten two-byte characters are 20 bytes, over a limit of 16.
        {"Location", QString(10, QChar(0x00e9)), "Invalid Location!"},
        {"Domain", QStringLiteral("a/b c"), "The Domain field contains the following illegal character: /"},
    };
    for (const Case& c : cases) {
        // Loads the page anew for each case, so that text refused in one case does not remain
        // beside the next.
        m_view.updatePage();
        ASSERT_TRUE(settleWorkers());
        showTab(QStringLiteral("Network"));
        // Cleared after the tab change, so only what saving reports is compared.
        m_desktop.alerts.clear();
        type(QString::fromUtf8(c.control), c.text);
        m_view.saveSetting();
        EXPECT_EQ(alertMessages(), QStringList({QString::fromUtf8(c.message)})) << c.control;
    }
    // Validation happens before anything is sent, so none of the cases reached the device.
    EXPECT_TRUE(m_device.settingsUpload().documents().empty());

    // A blank is named as the illegal character too.
    auto* domain = dynamic_cast<TMXEditBoxControl*>(viewNamed(QStringLiteral("Domain")));
    ASSERT_TRUE(domain);
    domain->textField()->setText(QStringLiteral("a b"));
    // The second argument is the set of allowed characters, and the result is the offending one.
    // Here only the blank between the letters is outside the set.
    EXPECT_EQ(TMXDeviceSettingsView::isValueContainsUnallowedCharacters(
                  domain, QStringLiteral("abcdefghijklmnopqrstuvwxyz")),
        QStringLiteral(" "));
}

TEST_F(TMXDeviceSettingsViewTest, StorageListsAreRead)
{
    // Installed before the handlers run, because they hand their results to the installed dialogs.
    RecordingStorageDialogs dialogs;
    m_device.pjl().setPclFonts({{1, 7, "Courier", "8U"}, {2, 9, "Univers", "0N"}});
    m_device.pjl().setMacros(3, {3, 4});
    m_device.pjl().setPSForms({"Letterhead"});
    m_device.pjl().setPSFonts({"Garamond"});
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());

    // Without a stored login the empty document obtains one first.
    m_view.handleFontAndMacroInformationButton(QString());
    // The document sent here carries no settings; it only makes the device check the login, so
    // nothing on the printer changes.
    EXPECT_EQ(m_device.settingsUpload().documents(),
        std::vector<std::string> {TMXSettingXML::emptyDocument().toStdString()});
    ASSERT_EQ(dialogs.fontAndMacro.size(), 1);
    // The lists are optional, so their presence is checked before they are read.
    ASSERT_TRUE(dialogs.fontAndMacro[0].fonts);
    ASSERT_EQ(dialogs.fontAndMacro[0].fonts->size(), 2);
    EXPECT_EQ(dialogs.fontAndMacro[0].fonts->at(1)->typeFace(), QStringLiteral("Univers"));
    ASSERT_TRUE(dialogs.fontAndMacro[0].macros);
    EXPECT_EQ(dialogs.fontAndMacro[0].macros->size(), 2);

    // With a user ID stored, the next handler does not send the empty document again, which is why
    // the upload count below is still 1.
    m_printer->deviceConfig()->setUserID(QStringLiteral("admin"));
    m_view.handleFontAndFormInformationButton(QString());
    // An optional compares equal only when it holds a value, so this also shows that the list was
    // delivered.
    EXPECT_EQ(dialogs.forms, QStringList({"Letterhead"}));
    EXPECT_EQ(dialogs.fonts, QStringList({"Garamond"}));
    EXPECT_EQ(m_device.settingsUpload().documents().size(), 1u);

    // The print-list commands are the word and zeros up to 50 bytes.
    EXPECT_EQ(TMXDeviceSettingsView::printListCommand(QStringLiteral("Macro")),
        QByteArray("PCLMACRO") + QByteArray(42, '\0'));
    // A word without a command gives the full 50 zero bytes, not an empty array.
    EXPECT_EQ(TMXDeviceSettingsView::printListCommand(QStringLiteral("Other")), QByteArray(50, '\0'));
}

TEST_F(TMXDeviceSettingsViewTest, NoDocumentMeansNoTabs)
{
    m_device.removeDocument("/TMX/TMX.xml");
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    EXPECT_TRUE(tabs().isEmpty());
    // The printer keeps no setting object, so later code must expect a null pointer here.
    EXPECT_FALSE(m_printer->deviceSetting<TMXDeviceSetting>());
}

namespace {

// Runs the same fixture with a changed information dictionary: it asks for a copy of the document
// on disk and for a version check that accepts only 2.0.
class SettingsFileTest : public TMXDeviceSettingsViewTest
{
protected:
    SettingsFileTest() : TMXDeviceSettingsViewTest(withKeys()) { }
    // Static because it runs while the arguments of the base constructor are evaluated, before
    // this object exists.
    static QVariantMap withKeys()
    {
        QVariantMap info = ShellTestEnvironment::defaultInfo();
        info.insert(QStringLiteral("WRITE_SETTINGS_FILE"), QStringLiteral("1"));
        info.insert(QStringLiteral("CHECK_TMX_XML_VERSION"), 1);
        info.insert(QStringLiteral("TMX_XML_VERSIONS_SUPPORTED"), QStringList({"2.0"}));
        return info;
    }
};

} // namespace

TEST_F(SettingsFileTest, CopiesTheDocumentAndRefusesAnUnsupportedVersion)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    // The copy appears once the fetch is done, so it is opened only after the workers have
    // settled.
    QFile copy(TMXSettingXML::settingsFileFolder() + QStringLiteral("/TMX.xml"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Byte for byte, so the copy is the document as received and not a version written out again.
    EXPECT_EQ(copy.readAll(), fixture());
    EXPECT_TRUE(tabs().isEmpty());
    // The document was parsed and stored on the printer even though its version keeps the tabs
    // from being shown.
    EXPECT_TRUE(m_printer->deviceSetting<TMXDeviceSetting>());
}

TEST(TMXDeviceSettingsViewUSBTest, ReadsAndWritesOverUSB)
{
    // These three are set up before the view and outlive it, as locals are destroyed in reverse
    // order.
    ShellTestEnvironment environment;
    RecordingDesktopServices desktop;
    FakeUSBBackend backend;
    // Another printer of the model, attached first: only the serial number tells the two apart.
    auto other = backend.attach(kVendor, kProduct, "SER-0");
    auto device = backend.attach(kVendor, kProduct, "SER-1");
    const QByteArray document = fixture();
    // Both printers serve the same document, so the tabs alone would not show which one was read;
    // the checks at the end of the test do.
    for (const auto& attached : {other, device})
        attached->setSettingsDocument(FakeUSBPrinter::Bytes(document.begin(), document.end()));

    auto printer = std::make_shared<TMXPrinter>();
    auto info = std::make_shared<TMXPrinterInfo>();
    info->setVID(kVendor);
    info->setPID(kProduct);
    // Vendor and product match both devices, so this number has to select the second one.
    info->setSerialNumber("SER-1");
    printer->setPrinterInfo(info);
    auto config = std::make_shared<TMXDeviceConfig>();
    // The USB flag makes the page talk to the attached device instead of a network address.
    config->setIsUSB(true);
    config->setIsTMXSupported(true);
    printer->setDeviceConfig(config);
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);

    TMXDeviceSettingsView view;
    view.resize(960, 640);
    view.updatePage();
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(view.settingsTabView()->count(), 3);
    // Tab 1 and page 1 are the same page, which lets the page's own text be compared with the
    // bytes the device received.
    view.settingsTabView()->setCurrentIndex(1);
    view.saveSetting();
    const auto written = device->writtenSettings();
    const auto page = printer->deviceSetting<TMXDeviceSetting>()->pageArray().at(1);
    // The bytes are compared in full, so padding or a cut at the end of the transfer would fail.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(written.data()), qsizetype(written.size())),
        TMXSettingXML::saveDocument(page->getUpdatedStringValue()).toUtf8());
    ASSERT_EQ(desktop.alerts.size(), 1);
    EXPECT_EQ(
        desktop.alerts[0].message, QStringLiteral("Changed settings are saved to device successfully"));
    // The other printer must have received nothing at all, neither commands nor settings.
    EXPECT_TRUE(other->bulkReceived().empty());
    EXPECT_TRUE(other->writtenSettings().empty());
    // The shared model would otherwise keep the printer after the test.
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
}

TEST_F(TMXDeviceSettingsViewTest, EmulationPageShowsTheChosenEmulationAndSavesEveryOne)
{
    QFile emulation(QStringLiteral(NEXOLT_SETTINGS_TEST_DATA "/Emulation.xml"));
    ASSERT_TRUE(emulation.open(QIODevice::ReadOnly));
    m_device.setDocument("/TMX/TMX.xml", emulation.readAll().toStdString());
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(tabs(), QStringList({"Emulation"}));
    // The whole page is a single control, which holds the chooser and the settings of the chosen
    // emulation.
    ASSERT_EQ(m_view.childViews().size(), 1);

    auto* chooser = dynamic_cast<TMXEmulationControl*>(viewNamed(QStringLiteral("Emulation")));
    ASSERT_TRUE(chooser);
    // The value is asked of the page by name, so the chooser has to take part in the lookup that
    // the rules use.
    EXPECT_EQ(m_view.getCurrentValueOfControl(QStringLiteral("Emulation")),
        QStringLiteral("EmulationSetting_PCL"));
    ASSERT_EQ(chooser->viewArray().size(), 4);
    // The Courier typeface offers the Latin symbol sets and the Courier choice.
    auto* symbolSet
        = dynamic_cast<TMXComboBoxControl*>(chooser->getControlForName(QStringLiteral("PCL_SymbolSet")));
    ASSERT_TRUE(symbolSet);
    // Two symbol sets fit the typeface that is set at first; the count falls to one after the
    // typeface changes.
    EXPECT_EQ(symbolSet->popUpButton()->count(), 2);
    auto* courier
        = dynamic_cast<TMXComboBoxControl*>(chooser->getControlForName(QStringLiteral("PCL_Courier")));
    ASSERT_TRUE(courier);
    EXPECT_TRUE(courier->popUpButton()->isEnabled());

    // Choosing the symbol typeface narrows the symbol sets and disables Courier.
    auto* typeface
        = dynamic_cast<TMXComboBoxControl*>(chooser->getControlForName(QStringLiteral("PCL_Typeface")));
    // Selected by identifier and followed by valueChanged, as selecting in code does not run the
    // handler.
    typeface->popUpButton()->selectItemWithIdentifier(QStringLiteral("PCL_Typeface_PCL2"));
    typeface->valueChanged();
    // The pop-up is the same object as before, so its entries were changed in place.
    EXPECT_EQ(symbolSet->popUpButton()->count(), 1);
    EXPECT_FALSE(courier->popUpButton()->isEnabled());

    m_view.show();
    saveScreenshot(QStringLiteral("settings-emulation-pcl"));

    // Another emulation: its own settings, the page grows or shrinks with it.
    chooser->comboBoxControl()->popUpButton()->selectItemWithIdentifier(
        QStringLiteral("EmulationSetting_PostScript"));
    // Tells the chooser about the selection made in code, so that it replaces the views of the old
    // emulation.
    chooser->selectionChanged();
    EXPECT_EQ(chooser->viewArray().size(), 1);
    // 35 points for the chooser's row plus the one view below it, so the height follows the chosen
    // emulation.
    EXPECT_EQ(chooser->height(), 35 + chooser->viewArray().first()->height());

    m_view.saveSetting();
    const auto documents = m_device.settingsUpload().documents();
    ASSERT_EQ(documents.size(), 1u);
    const QString sent = QString::fromStdString(documents[0]);
    // Changed while PCL was on show and still sent after PostScript was chosen, so hidden
    // emulations keep their edits.
    EXPECT_TRUE(sent.contains(QStringLiteral("<PCL_Typeface CURRENT=\"PCL_Typeface_PCL2\"/>")));
    EXPECT_TRUE(sent.contains(QStringLiteral("<PS_Error CURRENT=\"Off\"/>")));
    EXPECT_TRUE(sent.contains(QStringLiteral("<Timeout CURRENT=\"15\"/>")));
    EXPECT_FALSE(sent.contains(QStringLiteral("EmulationSelect")));
}

TEST_F(TMXDeviceSettingsViewTest, PaperPageIsATableOfTrays)
{
    QFile paper(QStringLiteral(NEXOLT_SETTINGS_TEST_DATA "/Paper.xml"));
    ASSERT_TRUE(paper.open(QIODevice::ReadOnly));
    m_device.setDocument("/TMX/TMX.xml", paper.readAll().toStdString());
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(m_view.childViews().size(), 1);
    auto* table = dynamic_cast<TMXPaperControl*>(m_view.childViews().first());
    ASSERT_TRUE(table);
    // Two trays become rows, and the remaining setting is an ordinary control below them.
    ASSERT_EQ(table->paperRowArray().size(), 2);
    ASSERT_EQ(table->childControlsViewArray().size(), 1);
    // Header and 15 points, two rows overlapping by one point, then the other setting.
    EXPECT_EQ(table->height(), 50 + 160 + 35);
    // The step from row to row is 79 points, which lets neighbouring rows share a border line.
    EXPECT_EQ(table->paperRowArray()[1]->y() - table->paperRowArray()[0]->y(), 79);

    TMXPaperOptionRowView* tray = table->paperRowArray().first();
    // Only the first tray has a width field, so code that reads the width must allow for null.
    ASSERT_TRUE(tray->paperWidth());
    EXPECT_FALSE(table->paperRowArray()[1]->paperWidth());
    // The row itself answers to the name of the tray's paper size; there is no separate control
    // for it.
    EXPECT_TRUE(viewNamed(QStringLiteral("Tray1PaperSize")) == tray);
    tray->paperSizePopup()->selectItemWithIdentifier(QStringLiteral("Tray1_CustomPaper"));
    // Selecting in code does not notify the row, so its handler is called before the Save button
    // is checked.
    tray->selectionChanged();
    EXPECT_TRUE(m_view.saveSettingsButton()->isEnabled());

    m_view.show();
    saveScreenshot(QStringLiteral("settings-paper"));

    m_view.saveSetting();
    const auto documents = m_device.settingsUpload().documents();
    ASSERT_EQ(documents.size(), 1u);
    const QString sent = QString::fromStdString(documents[0]);
    EXPECT_TRUE(sent.contains(QStringLiteral("<Tray1PaperSize CURRENT=\"Tray1_CustomPaper\"/>")))
        << sent.toStdString();
    // The setting outside the rows is sent in the same upload.
    EXPECT_TRUE(sent.contains(QStringLiteral("<TraySwitch CURRENT=\"On\"/>"))) << sent.toStdString();
}

TEST_F(TMXDeviceSettingsViewTest, DefaultsConfirmedAreShownAndSaved)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("General"));
    // Moves the value away from the default first, so that the return to On can be seen.
    choose(QStringLiteral("PowerSave"), QStringLiteral("Off"));
    // The alternate button is the one that confirms here.
    m_desktop.answer = DesktopServices::kAlternateButton;
    m_view.setDefaultValues();
    EXPECT_EQ(viewNamed(QStringLiteral("PowerSave"))->currentValue(), QStringLiteral("On"));
    // Restoring the defaults uploads them by itself; the test never calls saveSetting.
    ASSERT_EQ(m_device.settingsUpload().documents().size(), 1u);
    EXPECT_TRUE(QString::fromStdString(m_device.settingsUpload().documents()[0])
                    .contains(QStringLiteral("<PowerSave CURRENT=\"On\"/>")));
    EXPECT_EQ(alertMessages().last(), QStringLiteral("Changed settings are saved to device successfully"));
}

TEST(TMXSettingViewsTest, GroupsStackTheirTitleAndChildren)
{
    // Builds a group from XML text. The cast gives null if the factory makes another kind of
    // control.
    const auto group = [](const char* xml) {
        return std::dynamic_pointer_cast<TMXGroup>(
            TMXControlFactory::getControlForElement(TMXXMLElement::parseDocument(QByteArray(xml))));
    };
    // The caller owns the control that is created, so the test holds it in a unique_ptr.
    std::unique_ptr<TMXGroupControl> titled(TMXGroupControl::createControl(
        group("<G TYPE=\"GROUP\" STRING=\"Options\"><A TYPE=\"COMBOBOX\" STRING=\"A\" CURRENT=\"x\">"
              "<x STRING=\"x\"/></A><B TYPE=\"CHECKBOX\" STRING=\"B\" CURRENT=\"On\"><On "
              "STRING=\"On\"/></B></G>"),
        false));
    ASSERT_TRUE(titled);
    // Three rows of 35 points: the title, A and B.
    EXPECT_EQ(titled->height(), 105);
    ASSERT_EQ(titled->viewArray().size(), 3);
    // Coordinates count upwards from the lower left corner, so the title at the top has y 70 and
    // the last child y 0. Children are indented by 25 points.
    EXPECT_EQ(LowerLeftFrame::frame(titled->viewArray()[0]).topLeft(), QPointF(0, 70));
    EXPECT_EQ(LowerLeftFrame::frame(titled->viewArray()[1]).topLeft(), QPointF(25, 35));
    EXPECT_EQ(LowerLeftFrame::frame(titled->viewArray()[2]).topLeft(), QPointF(25, 0));

    std::unique_ptr<TMXGroupControl> untitled(TMXGroupControl::createControl(
        group("<ConfigurationNetwork TYPE=\"GROUP\" STRING=\"TCP/IP\"><A TYPE=\"IPADDRESS\" CURRENT=\"\"/>"
              "</ConfigurationNetwork>"),
        false));
    ASSERT_TRUE(untitled);
    // The element has a STRING, yet only the address view is made: this group shows no title, and
    // its child is not indented.
    ASSERT_EQ(untitled->viewArray().size(), 1);
    EXPECT_EQ(LowerLeftFrame::frame(untitled->viewArray()[0]).x(), 0);

    // Children that are all unsupported leave no view at all.
    EXPECT_FALSE(TMXGroupControl::createControl(
        group("<G TYPE=\"GROUP\" STRING=\"G\"><B TYPE=\"BUTTON\" SUPPORTED=\"FALSE\"/></G>"), false));
}

namespace {

// A page holding an ordinary setting and the pass-code pop-up that SecureReceive opens; the pop-up stands on
// the page or inside a group.
QByteArray passCodeDocument(bool inGroup)
{
    // The printer already has a code, 1234, in both boxes, so a save that loses it can be noticed.
    const QByteArray popup
        = "<PassCodePopup TYPE=\"PASSWORDPOPUP\" STRING=\"Pass Code\">"
          "<PassCode TYPE=\"PWEDITBOX\" STRING=\"Pass Code\" CURRENT=\"1234\" MIN=\"4\" MAX=\"8\"/>"
          "<Confirm_PassCode TYPE=\"PWEDITBOX\" STRING=\"Confirm\" CURRENT=\"1234\" MIN=\"4\"/>"
          "</PassCodePopup>";
    return "<root><TMXInfo><Fax STRING=\"Fax\">"
           "<SecureReceive TYPE=\"COMBOBOX\" STRING=\"Secure Receive\" CURRENT=\"Off\">"
           "<Off STRING=\"Off\"/><On STRING=\"On\"/></SecureReceive>"
           "<Volume TYPE=\"COMBOBOX\" STRING=\"Volume\" CURRENT=\"Low\"><Low STRING=\"Low\"/><High "
           "STRING=\"High\"/>"
           "</Volume>"
        + (inGroup ? "<Security TYPE=\"GROUP\" STRING=\"Security\">" + popup + "</Security>" : popup)
        + "</Fax></TMXInfo><Dependencies><PassCodePopup><ShowWindow><Condition>"
          "<SecureReceive CURRENT=\"On\"/></Condition></ShowWindow></PassCodePopup></Dependencies></root>";
}

// Runs the action on the modal window it opens, once the window is up.
template <typename Window, typename Action> void onModal(Action action)
{
    // Must be called before the step that opens the window, since that step does not return until
    // the window closes. If some other window, or none, is up when the timer fires, the assertion
    // fails inside the lambda. The action may refer to the test's locals, because it runs while
    // the test waits.
    QTimer::singleShot(0, [action] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        action(window);
    });
}

} // namespace

TEST_F(TMXDeviceSettingsViewTest, APassCodePopupKeepsTheCodeWhereverItStands)
{
    for (const bool inGroup : {false, true}) {
        load(passCodeDocument(inGroup));
        m_desktop.alerts.clear();
        // Changes a setting that has nothing to do with the pop-up, so its window is never opened
        // here.
        choose(QStringLiteral("Volume"), QStringLiteral("High"));
        m_view.saveSetting();
        EXPECT_EQ(alertMessages(), QStringList({"Changed settings are saved to device successfully"}))
            << inGroup;
        EXPECT_TRUE(lastUpload().contains(QStringLiteral("<Volume CURRENT=\"High\"/>"))) << inGroup;
        // The code goes out as the device gave it, although the user has not seen or typed it.
        EXPECT_TRUE(lastUpload().contains(QStringLiteral("<PassCode CURRENT=\"1234\"/>")))
            << inGroup << lastUpload().toStdString();
    }
}

TEST_F(TMXDeviceSettingsViewTest, ThePassCodeWindowStoresANewCodeOrPutsTheSettingBack)
{
    load(passCodeDocument(false));
    auto* secureReceive = dynamic_cast<TMXComboBoxControl*>(viewNamed(QStringLiteral("SecureReceive")));
    ASSERT_TRUE(secureReceive);

    // Cancelled: the setting that opened it returns to its value.
    bool opened = false;
    onModal<TMXPopupWindow>([&](TMXPopupWindow* window) {
        opened = true;
        // The boxes start empty: the device's code is never shown.
        EXPECT_TRUE(
            window->viewControl()->getControlForName(QStringLiteral("PassCode"))->currentValue().isEmpty());
        // Closes the window, which lets the call to choose below return.
        window->cancelButton()->click();
    });
    // Blocks while the window is open, so the flag and the value can be checked right after it.
    choose(QStringLiteral("SecureReceive"), QStringLiteral("On"));
    // Without this check a window that never opened would go unnoticed, as the setting is Off in
    // either case.
    EXPECT_TRUE(opened);
    EXPECT_EQ(secureReceive->currentValue(), QStringLiteral("Off"));

    // Codes that differ keep the window open with the message; equal ones are stored and sent.
    onModal<TMXPopupWindow>([this](TMXPopupWindow* window) {
        TMXPopupViewControl* popup = window->viewControl();
        popup->getControlForName(QStringLiteral("PassCode"))
            ->secureTextField()
            ->setText(QStringLiteral("5678"));
        popup->getControlForName(QStringLiteral("Confirm_PassCode"))
            ->secureTextField()
            ->setText(QStringLiteral("5679"));
        // 5678 and 5679 differ, so Apply reports the mismatch and must not close the window.
        window->applyButton()->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(alertMessages().last(),
            QStringLiteral("Password and Confirm Password do not match,please verify"));
        popup->getControlForName(QStringLiteral("Confirm_PassCode"))
            ->secureTextField()
            ->setText(QStringLiteral("5678"));
        // Now the two codes agree, so the window accepts them and closes.
        window->applyButton()->click();
    });
    choose(QStringLiteral("SecureReceive"), QStringLiteral("On"));
    // Once a code is stored the setting keeps its new value, unlike after Cancel.
    EXPECT_EQ(secureReceive->currentValue(), QStringLiteral("On"));
    m_view.saveSetting();
    EXPECT_TRUE(lastUpload().contains(QStringLiteral("<PassCode CURRENT=\"5678\"/>")))
        << lastUpload().toStdString();
    EXPECT_TRUE(lastUpload().contains(QStringLiteral("<SecureReceive CURRENT=\"On\"/>")));
}

TEST_F(TMXDeviceSettingsViewTest, PagesOfOneLabelEachSaveTheirOwnControls)
{
    load("<root><TMXInfo><First STRING=\"Settings\"><A TYPE=\"COMBOBOX\" STRING=\"A\" CURRENT=\"x\">"
         "<x STRING=\"X\"/><y STRING=\"Y\"/></A></First><Second STRING=\"Settings\">"
         "<B TYPE=\"COMBOBOX\" STRING=\"B\" CURRENT=\"x\"><x STRING=\"X\"/><y STRING=\"Y\"/></B></Second>"
         "</TMXInfo></root>");
    ASSERT_EQ(tabs(), QStringList({"Settings", "Settings"}));
    // Chosen by index, because both tabs have the same label.
    m_view.settingsTabView()->setCurrentIndex(1);
    ASSERT_TRUE(viewNamed(QStringLiteral("B")));
    // The lookup covers only the page on show.
    EXPECT_FALSE(viewNamed(QStringLiteral("A")));
    choose(QStringLiteral("B"), QStringLiteral("y"));
    m_view.saveSetting();
    // Compared as a whole, so a control of the other page in the upload would fail.
    EXPECT_EQ(lastUpload(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><B "
                       "CURRENT=\"y\"/></TMXInfo></root>"));
    m_view.settingsTabView()->setCurrentIndex(0);
    // Saving is called with nothing changed on this page, and its control is still sent with the
    // device's value.
    m_view.saveSetting();
    EXPECT_EQ(lastUpload(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><A "
                       "CURRENT=\"x\"/></TMXInfo></root>"));
}

TEST_F(TMXDeviceSettingsViewTest, ACharacterXMLCannotCarryIsRefusedAtTheField)
{
    m_view.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(QStringLiteral("Network"));
    auto* location = dynamic_cast<TMXEditBoxControl*>(viewNamed(QStringLiteral("Location")));
    ASSERT_TRUE(location);
    location->textField()->setText(QString());
    // The blank after the escape ends it; a digit placed there would be read as part of the
    // character code.
    QApplication::clipboard()->setText(QStringLiteral("Lab\x01 2"));
    // Pasting goes through the field's own filter, which the type helper passes by.
    location->textField()->paste();
    // Only the control character is dropped; the rest of the pasted text stays.
    EXPECT_EQ(location->currentValue(), QStringLiteral("Lab 2"));
    EXPECT_EQ(alertMessages(),
        QStringList({"The Location field contains the following illegal character: U+0001"}));
    m_view.saveSetting();
    EXPECT_TRUE(lastUpload().contains(QStringLiteral("<Location CURRENT=\"Lab 2\"/>")));
    // XML 1.0 has no way to carry U+0001, so the upload can be parsed only if the character is
    // gone.
    EXPECT_FALSE(TMXXMLElement::parseDocument(lastUpload().toUtf8()).isNull());
}

TEST_F(TMXDeviceSettingsViewTest, AStaticAddressSavedGoesIntoThePrinterAddressTable)
{
    load("<root><TMXInfo><Network STRING=\"Network\"><TCPIP TYPE=\"GROUP\" STRING=\"TCP/IP\">"
         "<AssignmentMethod TYPE=\"COMBOBOX\" STRING=\"Method\" CURRENT=\"AssignmentMethod_Static\">"
         "<AssignmentMethod_Static STRING=\"Static\"/><AssignmentMethod_DHCP "
         "STRING=\"DHCP\"/></AssignmentMethod>"
         "<IPAddress TYPE=\"IPADDRESS\" STRING=\"IP Address\" CURRENT=\"192.168.1.20\"/>"
         "<SubnetMask TYPE=\"IPADDRESS\" STRING=\"Subnet Mask\" CURRENT=\"255.255.255.0\"/>"
         "<Gateway TYPE=\"IPADDRESS\" STRING=\"Gateway\" CURRENT=\"192.168.1.1\"/></TCPIP></Network>"
         "</TMXInfo></root>");
    const QString before = QString::fromStdString(m_device.address());
    // The printer starts out under the simulated device's address, so the new one can only come
    // from the saved setting.
    m_printer->setPrinterDeviceURL(QStringLiteral("socket://") + before + QStringLiteral(":9100"));
    // The list is shared by the process; the printer is put into it and selected before saving,
    // and both are undone at the end.
    TMXPrinterList::sharedPrinterList().setPrinterList({m_printer});
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(m_printer);

    auto* address = dynamic_cast<TMXIpAddressControl*>(viewNamed(QStringLiteral("IPAddress")));
    ASSERT_TRUE(address);
    address->textField()->setText(QStringLiteral("192.168.1.30"));
    // setText emits no textEdited, so the signal is sent by hand to make the control take the text
    // as typed by a user.
    Q_EMIT address->textField()->textEdited(address->textField()->text());
    m_view.saveSetting();

    EXPECT_TRUE(lastUpload().contains(QStringLiteral("<IPAddress CURRENT=\"192.168.1.30\"/>")));
    // The new address replaces the old one instead of being added to it.
    EXPECT_EQ(m_printer->printerInfo()->ipAddressArray(), QStringList({"192.168.1.30"}));
    const auto table = TMXApplicationData::readAddressTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 1);
    // Looks for the address among the values, whatever key it is stored under; the keys are
    // printed on failure.
    EXPECT_TRUE(table->first().toMap().values().contains(QStringLiteral("192.168.1.30")))
        << table->first().toMap().keys().join(',').toStdString();
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    TMXPrinterList::sharedPrinterList().setPrinterList({});
}

TEST_F(TMXDeviceSettingsViewTest, TheTimeFormatSettingSwitchesTheDateTimeView)
{
    load("<root><TMXInfo><Clock STRING=\"Clock\"><TimeFormat TYPE=\"COMBOBOX\" STRING=\"Format\" "
         "CURRENT=\"TimeFormat_24Hour\"><TimeFormat_24Hour STRING=\"24\"/><TimeFormat_12Hour STRING=\"12\"/>"
         "</TimeFormat><DateTime TYPE=\"DATETIME\" STRING=\"Date and Time\" CURRENT=\"2009-12-31 23:59\"/>"
         "</Clock></TMXInfo></root>");
    auto* dateTime = dynamic_cast<TMXDateTimeControl*>(viewNamed(QStringLiteral("DateTime")));
    ASSERT_TRUE(dateTime);
    EXPECT_EQ(dateTime->timeText()->text(), QStringLiteral("23:59"));
    choose(QStringLiteral("TimeFormat"), QStringLiteral("TimeFormat_12Hour"));
    // The change of the format setting alone rewrites the text, without a new load of the page.
    EXPECT_EQ(dateTime->timeText()->text(), QStringLiteral("11:59 PM"));
    // The stored value stays in 24-hour form whatever is shown, so switching the format is not an
    // edit of the time.
    EXPECT_EQ(dateTime->currentValue(), QStringLiteral("2009-12-31 23:59"));
    EXPECT_FALSE(dateTime->isDirty());
    choose(QStringLiteral("TimeFormat"), QStringLiteral("TimeFormat_24Hour"));
    EXPECT_EQ(dateTime->timeText()->text(), QStringLiteral("23:59"));
}

TEST_F(TMXDeviceSettingsViewTest, ADialogSettingEditsItsControlsInAWindowOfItsOwn)
{
    load(
        "<root><TMXInfo><Eco STRING=\"Eco\"><EcoSettings TYPE=\"POPUP\" STRING=\"Eco Settings\" "
        "BUTTONLABEL=\"Settings...\"><Toner TYPE=\"COMBOBOX\" STRING=\"Toner\" CURRENT=\"Normal\">"
        "<Normal STRING=\"Normal\"/><Save STRING=\"Save\"/><Economy STRING=\"Economy\"/></Toner>"
        "<Sleep TYPE=\"GROUP\" STRING=\"Sleep\"><Deep TYPE=\"CHECKBOX\" STRING=\"Deep\" CURRENT=\"Deep_On\">"
        "<Deep_On STRING=\"On\"/><Deep_Off STRING=\"Off\"/></Deep><Wake TYPE=\"CHECKBOX\" STRING=\"Wake\" "
        "CURRENT=\"Wake_Off\"><Wake_On STRING=\"On\"/><Wake_Off STRING=\"Off\"/></Wake></Sleep>"
        "</EcoSettings></Eco></TMXInfo><Dependencies><Warning TITLE=\"Careful\" CONTENTS=\"Prints get "
        "lighter\"><Condition><Toner CURRENT=\"Save\"/></Condition></Warning></Dependencies></root>");
    auto* button = dynamic_cast<TMXDialogButtonControl*>(viewNamed(QStringLiteral("EcoSettings")));
    ASSERT_TRUE(button);
    // No dialog is open: a message box shows nothing.
    EXPECT_TRUE(m_desktop.alerts.isEmpty());

    bool shown = false;
    onModal<TMXDialogControl>([&](TMXDialogControl* dialog) {
        shown = true;
        int views = 0;
        // The sum of the views is the variable part of the height; 84 points remain for the rest
        // of the window.
        for (const TMXView* view : dialog->viewArray())
            views += view->height();
        EXPECT_EQ(dialog->width(), 680);
        EXPECT_EQ(dialog->height(), views + 84);
        // The page's rules reach the dialog's controls: the alert holds OK until the condition goes.
        choose(QStringLiteral("Toner"), QStringLiteral("Save"));
        // The rule of the page fires for a control that exists only while the dialog is open.
        ASSERT_EQ(m_desktop.alerts.size(), 1);
        EXPECT_EQ(m_desktop.alerts[0].title, QStringLiteral("Careful"));
        EXPECT_EQ(m_desktop.alerts[0].message, QStringLiteral("Prints get lighter"));
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        // Economy does not satisfy the rule's condition, so the hold on OK is released.
        choose(QStringLiteral("Toner"), QStringLiteral("Economy"));
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        // Ends the dialog and with it the wait in the click that opened it.
        dialog->okButton()->click();
    });
    // Returns only after the dialog has closed, so the results can be checked at once.
    button->button()->click();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(button->isDirty());
    EXPECT_TRUE(button->isModified());
    // The dialog's controls leave the name lookup when it closes; the button keeps their values.
    EXPECT_FALSE(viewNamed(QStringLiteral("Toner")));
    EXPECT_TRUE(m_view.saveSettingsButton()->isEnabled());
    m_view.saveSetting();
    // The group inside the dialog is flattened, and neither it nor the pop-up element appears in
    // the upload.
    EXPECT_EQ(lastUpload(),
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><Toner CURRENT=\"Economy\"/>"
            "<Deep CURRENT=\"Deep_On\"/><Wake CURRENT=\"Wake_Off\"/></TMXInfo></root>"));

    // Cancel stores nothing.
    onModal<TMXDialogControl>([&](TMXDialogControl* dialog) {
        // Differs from the saved Economy, so a Cancel that stored it would leave the button dirty.
        choose(QStringLiteral("Toner"), QStringLiteral("Normal"));
        dialog->reject();
    });
    button->button()->click();
    EXPECT_FALSE(button->isDirty());
}

TEST_F(TMXDeviceSettingsViewTest, ButtonsAskWhenARuleSaysSoAndLaunchWirelessSetup)
{
    load("<root><TMXInfo><Network STRING=\"Network\"><NetworkSettingClear TYPE=\"BUTTON\" STRING=\"Reset\" "
         "BUTTONLABEL=\"Clear\"/><Airvell TYPE=\"BUTTON\" STRING=\"Wireless\" BUTTONLABEL=\"Set up\"/>"
         "</Network></TMXInfo><Dependencies><NetworkSettingClear TITLE=\"Clear settings\" CONTENTS=\"Every "
         "network "
         "setting returns to its default.\" ButtonType=\"YESNO\"><Condition><NetworkSettingClear "
         "CURRENT=\"Clicked\"/></Condition></NetworkSettingClear></Dependencies></root>");
    auto* clear = dynamic_cast<TMXButtonControl*>(viewNamed(QStringLiteral("NetworkSettingClear")));
    ASSERT_TRUE(clear);

    // "No": nothing goes to the device.
    m_desktop.answer = DesktopServices::kAlternateButton;
    // The press itself satisfies the rule, so the question comes before anything is sent.
    clear->button()->click();
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts[0].title, QStringLiteral("Clear settings"));
    EXPECT_EQ(m_desktop.alerts[0].message, QStringLiteral("Every network setting returns to its default."));
    EXPECT_EQ(m_desktop.alerts[0].defaultButton, QStringLiteral("Yes"));
    EXPECT_EQ(m_desktop.alerts[0].alternateButton, QStringLiteral("No"));
    EXPECT_TRUE(m_device.settingsUpload().documents().empty());
    // After the refusal the state is back at NotClicked, so the next press counts as new.
    EXPECT_EQ(clear->buttonState(), QStringLiteral("NotClicked"));

    // "Yes": the press, once.
    m_desktop.answer = DesktopServices::kDefaultButton;
    clear->button()->click();
    // Comparing the whole list shows that the accepted press was sent once and the refused one not
    // at all.
    EXPECT_EQ(m_device.settingsUpload().documents(),
        std::vector<std::string> {
            TMXSettingXML::buttonPressDocument(QStringLiteral("NetworkSettingClear")).toStdString()});

    // Wireless setup: the device's web pages for a network printer, the setup program for a USB one.
    auto* airvell = dynamic_cast<TMXButtonControl*>(viewNamed(QStringLiteral("Airvell")));
    ASSERT_TRUE(airvell);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(m_printer);
    airvell->button()->click();
    EXPECT_EQ(m_desktop.opened, QStringList({QString::fromStdString("http://" + m_device.address() + "/")}));
    // The same button on the same printer now has to take the other route.
    m_printer->deviceConfig()->setIsUSB(true);
    m_printer->printerInfo()->setVID(1234);
    m_printer->printerInfo()->setPID(4097);
    airvell->button()->click();
    ASSERT_EQ(m_desktop.launches.size(), 1);
    EXPECT_TRUE(
        m_desktop.launches[0].first().endsWith(QStringLiteral("Airvell.app/Contents/MacOS/Airvell")));
    // The product number comes first, then the vendor number, both in decimal text.
    EXPECT_EQ(m_desktop.launches[0].mid(1), QStringList({"4097", "1234", "SkipSearch"}));
    // Undone so that the selection in the shared list does not outlast the test.
    m_printer->deviceConfig()->setIsUSB(false);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
}

TEST_F(TMXDeviceSettingsViewTest, ACheckBoxThatNeedsTheAdministratorAsksForTheLoginFirst)
{
    load(
        "<root><TMXInfo><General STRING=\"General\"><Quiet TYPE=\"CHECKBOX\" STRING=\"Quiet\" "
        "CURRENT=\"Quiet_Off\" IsAdminRequired=\"TRUE\"><Quiet_On STRING=\"On\"/><Quiet_Off STRING=\"Off\"/>"
        "</Quiet></General></TMXInfo></root>");
    m_view.show();
    auto* quiet = dynamic_cast<TMXCheckBoxControl*>(viewNamed(QStringLiteral("Quiet")));
    ASSERT_TRUE(quiet);
    // Clicks with a real mouse event and returns the state afterwards, so the box's own handling
    // decides whether it changes.
    const auto click = [quiet] {
        QTest::mouseClick(quiet->checkBoxButton(), Qt::LeftButton, {}, QPoint(5, 5));
        return quiet->checkBoxButton()->isChecked();
    };

    // The device wants a login and the user cancels it: the box stays as it was.
    ScriptedLogin login;
    m_device.settingsUpload().setLogin("admin", "pw");
    // The prompt has no user ID yet and cancels, so the click leaves the box unchecked.
    EXPECT_FALSE(click());
    EXPECT_EQ(login.asked, 1);

    // A login given: the empty document obtains it, then the box changes.
    login.userID = QStringLiteral("admin");
    login.password = QStringLiteral("pw");
    EXPECT_TRUE(click());
    // Only the empty document was sent: the new state of the box stays on the page until it is
    // saved.
    EXPECT_EQ(m_device.settingsUpload().documents(),
        std::vector<std::string> {TMXSettingXML::emptyDocument().toStdString()});

    // With the login stored, no device traffic at all.
    m_device.clearHttpRequests();
    // False here means that the click worked, since the box was checked before.
    EXPECT_FALSE(click());
    EXPECT_TRUE(m_device.httpRequests().empty());
    // Still two, the cancelled question and the answered one, so the stored login was used without
    // asking.
    EXPECT_EQ(login.asked, 2);
}
