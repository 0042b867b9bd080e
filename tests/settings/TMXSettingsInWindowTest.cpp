// The real advanced window with the real settings page, against an active simulated printer.
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDeviceSettingsView.h"

#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXTreeViewController.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterList.h"

#include "tests/app/PrinterFixtures.h"
#include "tests/app/ShellTestEnvironment.h"
#include "tests/fakes/FakeProcesses.h"
#include "tests/nexolt/WindowReview.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WorkerWait.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace nexolt::testsupport;

namespace {

// Opens the real advanced window on a simulated printer, chooses the device settings in its
// toolbar, and checks which pane appears and what the device receives. The fixture installs the
// shell's services, serves the settings document and fills the printer list before it builds the
// window, because the window draws on all of these. Loading runs on workers, so results are read
// after settleWorkers(). Tests change the device's document first and then load again. The printer
// lists, the data model and the installed services are shared by the process, so the destructor
// resets them.
const QString kScreenshots = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOT_DIR));

// ASSERT macros cannot be used in a function that returns a value, so a missing file is recorded
// as a failure and an empty document is returned.
QByteArray fixture()
{
    QFile file(QStringLiteral(NEXOLT_SETTINGS_TEST_DATA "/TMX.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Answers that the daemon runs, so the window can be opened without a real one.
class RunningDaemonManager : public TMXDaemonManagerControl
{
public:
    bool checkIfDaemonRunning() override { return true; }
};

// The shell's panes with the real settings page.
class Features : public TMXFeatureServices
{
public:
    TMXDeviceSettingsPane* createDeviceSettingsView(QWidget* parent) override
    {
        // The parent widget owns the page, as usual in Qt. page() relies on this being the type
        // created here.
        return new TMXDeviceSettingsView(parent);
    }
    // Handed out by reference, so this object has to outlive whatever uses the daemon manager.
    TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
    RunningDaemonManager daemonManager;
};

class SettingsInWindowTest : public ::testing::Test
{
protected:
    // The info reaches the environment before anything else is set up, which lets a derived
    // fixture change the settings that the controller and window start with.
    explicit SettingsInWindowTest(const QVariantMap& info = ShellTestEnvironment::defaultInfo())
        : m_environment(info)
    {
        m_environment.linkBuildResources();
        m_bus.exportAddress();
        m_center = std::make_unique<InstalledBusCenter>(m_bus, "application");
        // Must come before the window is made, since the window gets its settings page through
        // these services.
        TMXFeatureServices::install(&m_features);
        m_controller.loadInitials();
        m_device.setDocument("/TMX/TMX.xml", fixture().toStdString());
        auto printer
            = makePrinter("KC-2860", TMXPrinterInfo::kReady, QString::fromStdString(m_device.address()));
        // Set before the printer enters the list, so the window already finds it supported when it
        // loads.
        printer->deviceConfig()->setIsTMXSupported(true);
        m_printers = {printer};
        TMXPrinterList::sharedPrinterList().setPrinterList(m_printers);
        // Built last, when the services, the document and the printer list are in place.
        m_advanced = std::make_unique<TMXAdvanceWindowController>();
        m_advanced->window()->resize(1188, 820);
        m_advanced->loadAdvanceWindow();
    }
    ~SettingsInWindowTest() override
    {
        // The window goes first, while the printers, the device and the services it uses still
        // exist.
        m_advanced.reset();
        TMXPrinterList::sharedPrinterList().setPrinterList({});
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
        // The installed pointer leads to a member of this fixture and would dangle once the
        // fixture is gone.
        TMXFeatureServices::install(nullptr);
    }

    // The cast is unchecked. It holds because Features creates exactly this type.
    TMXDeviceSettingsView* page() const
    {
        return static_cast<TMXDeviceSettingsView*>(m_advanced->mTMXDeviceSettingsView());
    }
    // The panes are told apart by identity: the tests compare this pointer with the page or with
    // the message pane.
    QWidget* shownPane() const { return m_advanced->baseDisplayView()->widget(); }
    void chooseDeviceSettings()
    {
        QAction* item = m_advanced->itemForItemIdentifier(
            m_advanced->mMainWindowToolbar(), QStringLiteral("DeviceSettings Item Identifier"), true);
        ASSERT_TRUE(item);
        item->trigger();
        // The document is fetched and read on workers, so the pane is not settled until they are
        // done.
        ASSERT_TRUE(settleWorkers());
    }
    QString message() const
    {
        QWidget* pane = m_advanced->treeViewController()->tmxUnSupportedView();
        // A missing pane or label gives an empty text, so the comparison fails without a crash.
        auto* label = pane ? pane->findChild<QLabel*>(QStringLiteral("messageToUser")) : nullptr;
        return label ? label->text() : QString();
    }

    // Members are destroyed from the last to the first. The window therefore goes before the
    // controller, the services and the bus, and the environment goes last; keep this order when
    // adding members.
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    SessionBus m_bus;
    std::unique_ptr<InstalledBusCenter> m_center;
    Features m_features;
    TMXAppController m_controller;
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    TMXPrinterArray m_printers;
    std::unique_ptr<TMXAdvanceWindowController> m_advanced;
};

} // namespace

TEST_F(SettingsInWindowTest, DeviceSettingsShowsThePageInTheWindowAndSavesToTheDevice)
{
    // The fixture fills the list but selects nothing itself. The one printer must have become the
    // selected one by now.
    ASSERT_EQ(TMXDataModel::sharedDataModel().selectedPrinter(), m_printers[0]);
    chooseDeviceSettings();
    ASSERT_EQ(shownPane(), page());
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(page()->settingsTabView()->isVisible());
    ASSERT_EQ(page()->settingsTabView()->count(), 3);
    EXPECT_TRUE(page()->controlsView()->isVisible());
    // The page takes the visible area of the pane.
    EXPECT_EQ(page()->size(), m_advanced->baseDisplayView()->maximumViewportSize());

    // PowerSave sits on the second tab, and its control is visible only while that tab is in
    // front.
    page()->settingsTabView()->setCurrentIndex(1);
    // The registry finds controls by the setting's name. The cast gives null when the name is
    // absent or belongs to another kind of control.
    auto* powerSave
        = dynamic_cast<TMXComboBoxControl*>(page()->registry().value(QStringLiteral("PowerSave")));
    ASSERT_TRUE(powerSave);
    EXPECT_TRUE(powerSave->isVisible());
    // Saving an image does not create folders. mkpath() also succeeds when the folder is already
    // there.
    QDir().mkpath(kScreenshots);
    EXPECT_TRUE(m_advanced->window()->grab().save(kScreenshots + "/advanced-window-device-settings.png"));
    // The page sets Tab's way through the window once the turn's layouts are done.
    QCoreApplication::processEvents();
    WindowReview::review(m_advanced->window());

    powerSave->popUpButton()->selectItemWithIdentifier(QStringLiteral("Off"));
    // The choice was made in code, so the view is told of it by hand; the Save button must then be
    // enabled.
    powerSave->valueChanged();
    ASSERT_TRUE(page()->saveSettingsButton()->isEnabled());
    page()->saveSettingsButton()->click();
    // Read straight after the click without a wait, so the upload has to be complete when click()
    // returns.
    const auto documents = m_device.settingsUpload().documents();
    ASSERT_EQ(documents.size(), 1u);
    // The changed setting is looked for inside the upload, which leaves the rest of the document
    // free to vary.
    EXPECT_NE(documents[0].find("<PowerSave CURRENT=\"Off\"/>"), std::string::npos);
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(
        m_desktop.alerts[0].message, QStringLiteral("Changed settings are saved to device successfully"));
}

TEST_F(SettingsInWindowTest, ADeviceThatSendsNoSettingsSaysSoInThePane)
{
    struct Case
    {
        const char* what;
        // Puts the device into the state of the case; it must run before the settings are chosen.
        std::function<void(SimulatedDevice&)> device;
    };
    // A missing file, a text cut off inside a tag, and a well-formed document without any page
    // must all end in the same message.
    const Case cases[] = {
        {"no document", [](SimulatedDevice& device) { device.removeDocument("/TMX/TMX.xml"); }},
        {"not a document",
            [](SimulatedDevice& device) { device.setDocument("/TMX/TMX.xml", "<root><TMX"); }},
        {"no page",
            [](SimulatedDevice& device) { device.setDocument("/TMX/TMX.xml", "<root><TMXInfo/></root>"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.device(m_device);
        chooseDeviceSettings();
        ASSERT_EQ(shownPane(), m_advanced->treeViewController()->tmxUnSupportedView());
        EXPECT_EQ(message(),
            QStringLiteral("This device sent no settings to show. It may not offer them to this program, or "
                           "it did not answer."));
        // Its own web page may hold them.
        auto* web = shownPane()->findChild<QPushButton*>();
        ASSERT_TRUE(web);
        EXPECT_EQ(web->text(), QStringLiteral("Meridox Web Service"));
        EXPECT_TRUE(web->isEnabled());
        // From the second case on, the page held three tabs from the good document, so a count of
        // zero shows that a failed load clears the old ones.
        EXPECT_EQ(page()->settingsTabView()->count(), 0);
        WindowReview::review(m_advanced->window());

        // Chosen again with the document back: the page.
        m_device.setDocument("/TMX/TMX.xml", fixture().toStdString());
        // The window is shared by the cases, so this also brings it back to a filled page for the
        // next one.
        chooseDeviceSettings();
        EXPECT_EQ(shownPane(), page());
        EXPECT_EQ(page()->settingsTabView()->count(), 3);
    }
}

TEST_F(SettingsInWindowTest, ADocumentPastALimitShowsTheMessagePane)
{
    QByteArray deep = "<root><TMXInfo><P STRING=\"P\">";
    // With root, TMXInfo and P this makes 203 levels in only about six kilobytes, so it is the
    // depth that trips the limit and not the size.
    for (int i = 0; i < 200; ++i)
        deep += "<G TYPE=\"GROUP\" STRING=\"G\">";
    // As many closing tags as opening ones keep the document well-formed. A broken one would give
    // the message for a device that sent no settings.
    for (int i = 0; i < 200; ++i)
        deep += "</G>";
    deep += "</P></TMXInfo></root>";
    m_device.setDocument("/TMX/TMX.xml", deep.toStdString());
    chooseDeviceSettings();
    EXPECT_EQ(shownPane(), m_advanced->treeViewController()->tmxUnSupportedView());
    EXPECT_EQ(message(),
        QStringLiteral(
            "The settings of this device cannot be shown: the device describes them in a document "
            "that is too large or too deeply nested."));
    EXPECT_EQ(page()->settingsTabView()->count(), 0);

    // A sound document afterwards shows the page again.
    m_device.setDocument("/TMX/TMX.xml", fixture().toStdString());
    // Loads again without the toolbar, so the wait that chooseDeviceSettings() includes has to be
    // made here.
    m_advanced->upDateDeviceSettingView();
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(shownPane(), page());
    EXPECT_EQ(page()->settingsTabView()->count(), 3);
}

namespace {

class UnsupportedVersionTest : public SettingsInWindowTest
{
protected:
    // The changed info goes through the base constructor because the window is loaded there;
    // setting it in this body would be too late.
    UnsupportedVersionTest() : SettingsInWindowTest(withVersionCheck()) { }
    // Static because it is called before the base class exists, when no member function may be
    // used on the object.
    static QVariantMap withVersionCheck()
    {
        QVariantMap info = ShellTestEnvironment::defaultInfo();
        info.insert(QStringLiteral("CHECK_TMX_XML_VERSION"), 1);
        // The document the fixture serves must carry some other version than 2.0 for the check to
        // turn it away.
        info.insert(QStringLiteral("TMX_XML_VERSIONS_SUPPORTED"), QStringList({"2.0"}));
        return info;
    }
};

} // namespace

TEST_F(UnsupportedVersionTest, AnUnsupportedVersionShowsTheMessagePane)
{
    chooseDeviceSettings();
    EXPECT_EQ(shownPane(), m_advanced->treeViewController()->tmxUnSupportedView());
    EXPECT_EQ(message(),
        QStringLiteral(
            "Current version of Nexolt you installed does not support device setting of this device "
            "properly. Please install Nexolt of this device."));
    // The model was stored in the printer all the same.
    EXPECT_TRUE(m_printers[0]->deviceSetting<TMXDeviceSetting>());
    // Reading the document and showing it are separate steps: the version check stops the second,
    // so the page stays without tabs.
    EXPECT_EQ(page()->settingsTabView()->count(), 0);
}
