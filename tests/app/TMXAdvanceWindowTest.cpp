/*
 * Drives the advanced window as a user would, against simulated printers on loopback addresses,
 * and checks what its list, tree, toolbar and pane area show. The fixture shares the devices
 * across the suite, but gives each test new printer records, a new window and its own shell
 * environment. A typical test chooses a printer, lets the background fetch end, then compares the
 * shown pane and the selected toolbar item. Tests about waiting skip that settling step to look at
 * the window while work is still running. Alerts and opened addresses are recorded by the desktop
 * double and read back from it.
 */
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXDeviceSettingsPane.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/DirectMenuView.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXAppLauncherController.h"
#include "app/windows/TMXDetailInfoView.h"
#include "app/windows/TMXIconScrollerView.h"
#include "app/windows/TMXLogin.h"
#include "app/windows/TMXNoInformationView.h"
#include "app/windows/TMXOutlineView.h"
#include "app/windows/TMXTreeViewController.h"
#include "model/HTTPUpload.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterList.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/PaneProgress.h"
#include "tests/fakes/FakeProcesses.h"
#include "tests/nexolt/WindowReview.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WorkerWait.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <thread>

using namespace nexolt::testsupport;

namespace {

// Waits of seconds run 3 times faster: a silent service is answered by the 15-second watch in 5 s, which
// leaves the services and devices seconds to answer in. The clock outlives every reply watch.
ScaledClock* const gClock = [] {
    // The initializer of this constant installs the clock during static initialization, before a
    // test body or fixture can start a timed wait.
    auto* clock = new ScaledClock(3);
    KorvaneFramework::Common::ISClock::install(clock);
    return clock;
}();

const QString kScreenshots = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));

// A capability document of a network printer whose settings are made on its own web service.
const std::string kWebServiceCapabilities
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<root><DeviceCapability Model=\"KM-1710\"><SoftwareInterfaceInfo>"
      "<PSU><NETWORK isMWSLink=\"TRUE\"/></PSU>"
      "</SoftwareInterfaceInfo></DeviceCapability></root>\n";

// The scan and fax panes answer from the capability document as the feature panes do.
class DocumentScanPane : public TMXScanPane
{
public:
    // The tag is matched without its closing bracket, so an element with attributes counts too.
    // The second argument plays no part in the answer.
    bool isScanPresent(const QByteArray& capXMLData, bool) override
    {
        return capXMLData.contains("<Scan2PC");
    }
    // Keeps the last document handed over, so a test can prove that the chosen printer's
    // capabilities reached the pane.
    void setCapXMLData(const QByteArray& capXMLData) override { givenDocument = capXMLData; }
    QByteArray givenDocument;
};

class DocumentFaxPane : public TMXFaxPane
{
public:
    bool isFaxPresent(const QByteArray& capXMLData, bool) override { return capXMLData.contains("<Fax2PC"); }
};

// Reports a running daemon without looking for a process, so the panes do not depend on what runs
// on the test machine.
class RunningDaemonManager : public TMXDaemonManagerControl
{
public:
    bool checkIfDaemonRunning() override { return true; }
};

// Supplies the document-driven panes in place of the real features. With a parent given, Qt's
// parent-child rule makes that widget the owner of the pane. The daemon manager is handed out by
// reference, so this object has to outlive its users.
class Features : public TMXFeatureServices
{
public:
    TMXScanPane* createPCScanSettingsView(QWidget* parent) override
    {
        auto* pane = new DocumentScanPane;
        pane->setParent(parent);
        return pane;
    }
    TMXFaxPane* createPCFaxSettingsView(QWidget* parent) override
    {
        auto* pane = new DocumentFaxPane;
        pane->setParent(parent);
        return pane;
    }
    TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
    RunningDaemonManager daemonManager;
};

// Three active printers (a multifunction device, a mono printer and a printer whose settings are on its web
// service) and two that are switched off, in the printer list's order.
class AdvanceWindowTest : public ::testing::Test
{
protected:
    // The devices live for the whole suite, so whatever a test changes on them is still there for
    // the next one. A test that sets a login on a device has to clear it again.
    static void SetUpTestSuite()
    {
        s_colour = new SimulatedDevice(KorvaneDeviceProfile::colour());
        s_mono = new SimulatedDevice(KorvaneDeviceProfile::mono());
        s_webService = new SimulatedDevice(KorvaneDeviceProfile::mono("KM1710-WEB"));
        // This device starts as an ordinary mono printer. Replacing its capability document is
        // what turns it into one whose settings are reached by a web link.
        s_webService->setDocument("/tmx/CAP.xml", kWebServiceCapabilities);
        // Just an address is leased here and no simulated device is created for it, which makes it
        // the silent printer of the tests.
        s_off = new LoopbackAddress(LoopbackAddress::leaseIPv4());
    }
    static void TearDownTestSuite()
    {
        delete s_colour;
        delete s_mono;
        delete s_webService;
        delete s_off;
    }

    // The order matters. The bus address is exported before the notification centre is made on it,
    // the features are installed before the launch defaults load, and the printer list is filled
    // before the window loads, because loading chooses the first printer. The final wait lets that
    // first fetch end, so a test starts from a settled window.
    void SetUp() override
    {
        m_environment.linkBuildResources();
        m_bus.exportAddress();
        m_center = std::make_unique<InstalledBusCenter>(m_bus, "application");
        TMXFeatureServices::install(&m_features);
        // The launch defaults, among them the toner level bars that both windows' toner tables show.
        m_controller.loadInitials();
        // makePrinter does not touch the support flag of the device configuration, so it is set
        // here for all five records.
        const auto printer = [](const std::string& address, const QString& model, int status) {
            auto record = makePrinter(model, status, QString::fromStdString(address));
            record->deviceConfig()->setIsTMXSupported(true);
            return record;
        };
        // The tests address printers by their index here: 0 is the colour device, 1 the mono one,
        // 2 the web service one, 3 the silent address and 4 a printer without a usable address.
        m_printers = {printer(s_colour->address(), "KC-2860", TMXPrinterInfo::kReady),
            printer(s_mono->address(), "KM-1710", TMXPrinterInfo::kReady),
            printer(s_webService->address(), "KM-1710 Web", TMXPrinterInfo::kReady),
            printer(s_off->text(), "KM-1710 Annex", TMXPrinterInfo::kInactive),
            printer("Unknown", "KC-2860 Basement", TMXPrinterInfo::kInactive)};
        TMXPrinterList::sharedPrinterList().setPrinterList(m_printers);
        m_advanced = std::make_unique<TMXAdvanceWindowController>();
        m_advanced->window()->resize(1188, 820);
        m_advanced->loadAdvanceWindow();
        ASSERT_TRUE(settleWorkers());
    }
    // The window goes first, while the printers and features its views use still exist. Then the
    // shared list and both selections are emptied, because these singletons outlast the fixture.
    // The features are uninstalled last, as the installed pointer refers to a member that is about
    // to be destroyed.
    void TearDown() override
    {
        m_advanced.reset();
        TMXPrinterList::sharedPrinterList().setPrinterList({});
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
        TMXFeatureServices::install(nullptr);
    }

    TMXTreeViewController& tree() { return *m_advanced->treeViewController(); }
    // Chooses the printer in the list as a user would, and waits for the choice to end.
    void choose(int index)
    {
        // The selection handler is called explicitly after the row is selected. The data model
        // must name the new printer at once, before the workers settle; the fetched details follow
        // later.
        tree().mTableView()->selectRowIndexes(index, false);
        tree().tableViewSelectionDidChange(tree().mTableView());
        ASSERT_EQ(TMXDataModel::sharedDataModel().selectedPrinter(), m_printers[index]);
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller's
        // next checks still run.
        ASSERT_TRUE(settleWorkers());
    }
    // settle: waits until the pane's work has ended.
    void clickToolbarItem(const QString& identifier, bool settle = true)
    {
        QAction* item
            = m_advanced->itemForItemIdentifier(m_advanced->mMainWindowToolbar(), identifier, true);
        // The item is looked up first but triggered only if the toolbar currently offers it. A
        // feature the chosen printer lacks therefore fails here instead of opening its pane.
        ASSERT_TRUE(m_advanced->toolbarItemIdentifiers().contains(identifier)) << identifier.toStdString();
        item->trigger();
        if (settle) {
            ASSERT_TRUE(settleWorkers());
        }
    }
    // The pane area is a scroll area holding one widget at a time, so its widget is the pane on
    // show.
    QWidget* shownPane() { return m_advanced->baseDisplayView()->widget(); }
    void screenshot(const QString& name)
    {
        QDir().mkpath(kScreenshots);
        QWidget* window = m_advanced->window();
        EXPECT_TRUE(window->grab().save(kScreenshots + "/" + name + ".png")) << name.toStdString();
        WindowReview::review(window);
    }

    static SimulatedDevice* s_colour;
    static SimulatedDevice* s_mono;
    static SimulatedDevice* s_webService;
    static LoopbackAddress* s_off;
    // Members are built in this order and destroyed in reverse. The environment comes first, so
    // its folders, main bundle and shell services are in place when the controller is constructed,
    // and it goes last. The bus centre is held by pointer because it can be made only after SetUp
    // has exported the bus address.
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    SessionBus m_bus;
    std::unique_ptr<InstalledBusCenter> m_center;
    Features m_features;
    TMXAppController m_controller;
    TMXPrinterArray m_printers;
    std::unique_ptr<TMXAdvanceWindowController> m_advanced;
};
SimulatedDevice* AdvanceWindowTest::s_colour = nullptr;
SimulatedDevice* AdvanceWindowTest::s_mono = nullptr;
SimulatedDevice* AdvanceWindowTest::s_webService = nullptr;
LoopbackAddress* AdvanceWindowTest::s_off = nullptr;

} // namespace

TEST_F(AdvanceWindowTest, TreeGroupsThePrintersAndTheOverviewListsTheirStates)
{
    TMXOutlineView* outline = tree().mOutLineView();
    tree().setViewType(1);
    // All groups are open: "All Printers", "Active Printers" and its 3 printers, then the inactive
    // group and its 2, which makes 1 + 1 + 3 + 1 + 2 = 8 rows. The inactive heading is therefore
    // row 5.
    ASSERT_EQ(outline->numberOfRows(), 8);
    const QStringList groups {"All Printers", "Active Printers"};
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(tree().objectValueForTableColumnByItem(
                      outline, outline->outlineTableColumn(), outline->itemAtRow(row)),
            groups[row]);
    EXPECT_EQ(outline->itemAtRow(2), m_printers[0].get());
    EXPECT_EQ(outline->itemAtRow(5), tree().inactivePrintersItem());
    EXPECT_EQ(tree().childOfItem(outline, 1, tree().inactivePrintersItem()), m_printers[4].get());
    EXPECT_TRUE(tree().shouldSelectItem(outline, tree().allPrintersItem()));
    // Rows 1 and 5 are the headings of the active and inactive groups. Unlike "All Printers" they
    // stand for no view, so they refuse selection.
    for (int row : {1, 5})
        EXPECT_FALSE(tree().shouldSelectItem(outline, outline->itemAtRow(row))) << row;
    EXPECT_EQ(outline->rectOfRow(1).height(), 20);
    EXPECT_EQ(outline->rectOfRow(2).height(), 40);

    // A user's expansion stays when the view is shown again.
    outline->collapse(outline->model()->index(1, 0, outline->model()->index(0, 0)));
    // Switching to the list and back must not rebuild the tree fully expanded. The index above is
    // the second child of the root row, the inactive group; with its 2 printers hidden, 8 rows
    // become 6.
    tree().setViewType(2);
    tree().setViewType(1);
    EXPECT_EQ(outline->numberOfRows(), 6);

    // A click on another group row chooses nothing; one on "All Printers" shows the overview, with the
    // states untranslated.
    const auto click = [outline](int row) {
        // The event goes to the viewport, since that is the widget of a Qt item view that receives
        // mouse input.
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->rectOfRow(row).center());
    };
    // Row 2 is selected first so that the click on heading row 1 has something to disturb: the
    // selection and the shown pane must both stay.
    outline->selectRowIndexes(2, false);
    click(1);
    EXPECT_EQ(outline->selectedRow(), 2);
    EXPECT_EQ(m_advanced->mLastVisibleView(), m_advanced->mTMXDetailInfoView());
    click(0);
    EXPECT_EQ(outline->selectedRow(), 0);
    EXPECT_EQ(m_advanced->mLastVisibleView(), m_advanced->mTMXAllPrintersView());
    EXPECT_TRUE(m_advanced->mTMXAllPrintersView()->isVisible());
    TMXTableView* overview = tree().mAllPrintersTable();
    QStringList states;
    // The overview's rows follow the printer list, so the three ready printers come before the two
    // inactive ones.
    for (int row = 0; row < overview->numberOfRows(); ++row)
        states << tree()
                      .objectValueForTableColumnRow(
                          overview, *overview->tableColumnWithIdentifier("Status"), row)
                      .toString();
    EXPECT_EQ(states, (QStringList {"Active", "Active", "Active", "Inactive", "Inactive"}));
    screenshot("advanced-window-all-printers");

    // From the overview a printer's row brings its Home pane back.
    click(2);
    ASSERT_TRUE(settleWorkers());
    EXPECT_FALSE(m_advanced->mTMXAllPrintersView()->isVisible());
    EXPECT_EQ(shownPane(), m_advanced->mTMXDetailInfoView());
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter(), m_printers[0]);
}

TEST_F(AdvanceWindowTest, TheApplicationStripFollowsTheWindowAndReachesEveryEntry)
{
    TMXIconScrollerView* strip = TMXAppLauncherController::sharedController()->mIconScrollView();
    TMXAppInfoArray entries;
    QSet<QString> names;
    // Sixteen entries are meant to overflow the strip at both widths below, so that paging is
    // needed. Distinct names allow a set comparison at the end to reveal an entry that was
    // skipped.
    for (int i = 0; i < 16; ++i) {
        auto entry = std::make_shared<TMXUserDirectMenuAppInfo>();
        entry->setApplicationName(QString("Application %1").arg(i));
        entry->setFilePath("/Applications/X.app");
        entry->setIconImagePath("app.icns");
        entries << entry;
        names << entry->mApplicationName();
    }
    strip->updateViewWithContentArray(entries);
    QWidget* window = m_advanced->window();
    for (const int width : {900, 1600}) {
        SCOPED_TRACE(width);
        window->resize(width, 820);
        // The strip takes on the window's width through the event loop, not inside resize(), so
        // the test waits for it and then handles the remaining layout events before measuring.
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == window->width(); }, 30000));
        QCoreApplication::processEvents();
        QPushButton* forward = strip->forwardNavigationButton();
        ASSERT_TRUE(forward && forward->isVisibleTo(window));
        EXPECT_LE(forward->mapTo(window, QPoint(forward->width(), 0)).x(), window->width())
            << "the forward arrow lies inside the window";
        const ClipView* container = strip->iconContainerView();
        // 45 pixels of the width are not the container's: a 900 pixel window gives 855, a 1600
        // pixel one 1555.
        EXPECT_EQ(container->width(), width - 45) << "the bar is used to its end";

        // Page by page, every entry is once wholly shown.
        QSet<QString> seen;
        // The limit of 20 pages ends the loop even if the forward button stayed enabled. Sixteen
        // entries need fewer pages as long as each step brings at least one new entry.
        for (int page = 0; page < 20; ++page) {
            const qreal offset = strip->backwardPaging();
            for (TMXButton* button : container->findChildren<TMXButton*>(Qt::FindDirectChildrenOnly)) {
                // A button counts as seen when its whole frame lies within the page. With a width
                // of 855 at offset 0, a button from 800 to 880 is cut off and has to appear whole
                // on a later page.
                const QRectF frame = container->frameOfSubview(button);
                if (frame.left() >= offset && frame.right() <= offset + container->width())
                    seen << button->text();
            }
            if (!forward->isEnabled())
                break;
            strip->shiftForward(nullptr);
        }
        EXPECT_EQ(seen, names);
    }
}

TEST_F(AdvanceWindowTest, ChoosingAPrinterFillsTheDetailPaneAndOffersItsFeatures)
{
    const QStringList trailing {"Trailing FlexibleSpace Item Identifier", "ApplicationMode Item Identifier",
        "Refresh Item Identifier", "Preferences Item Identifier", "Help Item Identifier",
        "About Item Identifier"};
    const QStringList front {"Views Item Identifier", "FlexibleSpace Item Identifier",
        "Space Item Identifier", "Home Item Identifier"};
    // The launch chose the first printer: the colour device offers device settings, scanning and faxing.
    const QStringList colourFeatures {
        "DeviceSettings Item Identifier", "PCScanSettings Item Identifier", "PCFaxSettings Item Identifier"};
    // The whole list is compared, so the order and the absence of further items are checked as
    // well as the presence of the features.
    EXPECT_EQ(m_advanced->toolbarItemIdentifiers(), front + colourFeatures + trailing);
    EXPECT_EQ(shownPane(), m_advanced->mTMXDetailInfoView());
    EXPECT_EQ(m_advanced->mTMXDetailInfoView()->mModelNameValueTextField->text(), "Korvane KC-2860 MFP");
    // The cast is valid because the installed Features object creates the scan pane as a
    // DocumentScanPane. The check shows that the first printer's document arrived during launch.
    EXPECT_TRUE(static_cast<DocumentScanPane*>(m_advanced->mTMXPCScanSettingsView())
                    ->givenDocument.contains("<Scan2PC"));
    screenshot("advanced-window-list-view");

    choose(1);
    EXPECT_EQ(m_advanced->toolbarItemIdentifiers(),
        front + QStringList {"DeviceSettings Item Identifier"} + trailing);
    EXPECT_EQ(m_advanced->mTMXDetailInfoView()->mModelNameValueTextField->text(), "Korvane KM-1710");

    // The web-service printer's settings page is a message with a button to its web page.
    choose(2);
    clickToolbarItem("DeviceSettings Item Identifier");
    ASSERT_TRUE(tree().tmxUnSupportedView());
    EXPECT_EQ(shownPane(), tree().tmxUnSupportedView());
    auto* button = tree().tmxUnSupportedView()->findChild<QPushButton*>("linkToProgramButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    screenshot("advanced-window-web-service-message");
    button->click();
    // Exactly one opened address proves that it came from this click. Only its start is compared,
    // which ties it to the right device and leaves the page path open.
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_TRUE(m_desktop.opened[0].startsWith(QString::fromStdString("http://" + s_webService->address())))
        << m_desktop.opened[0].toStdString();
    EXPECT_EQ(tree().getPrinterFeature(), TMXTreeViewController::kWebServiceSettings);

    // An inactive printer shows the no-information pane and keeps the toolbar's item; an active one its
    // pane.
    choose(3);
    // The pane changes while the selected toolbar item does not. That remembered item is what
    // brings the settings pane back when an active printer is chosen next, and the web service
    // message must be gone by then.
    EXPECT_EQ(shownPane(), static_cast<QWidget*>(tree().inactivePrinterImageView()));
    EXPECT_EQ(m_advanced->getSelectedToolBarItemIdentifier(), "DeviceSettings Item Identifier");
    choose(1);
    EXPECT_EQ(m_advanced->mLastVisibleView(), m_advanced->mTMXDeviceSettingsView());
    EXPECT_FALSE(tree().tmxUnSupportedView());

    // With all five features off only Views, the spaces, Home and the commands stay.
    m_advanced->refreshToolbarItems(false, false, false, false, false);
    EXPECT_EQ(m_advanced->toolbarItemIdentifiers(), front + trailing);
}

TEST_F(AdvanceWindowTest, TheTreeShowsTheChosenPrinterAndTheListActionPostsOnlyFromRowOne)
{
    choose(1);
    // Menu entry 0 is the tree, stored as view type 1, and entry 1 is the list. Switching in
    // either direction has to carry the chosen printer over to the other view.
    m_advanced->showTMXViews(m_advanced->mPopUpButton()->menu()->actions().at(0));
    EXPECT_TRUE(tree().mTableView()->isHidden());
    EXPECT_EQ(tree().mOutLineView()->selectedItem(), m_printers[1].get());
    EXPECT_EQ(UserDefaults::standard().integerForKey("VIEW_TYPE"), 1);
    screenshot("advanced-window-tree-view");
    m_advanced->showTMXViews(m_advanced->mPopUpButton()->menu()->actions().at(1));
    EXPECT_EQ(tree().mTableView()->selectedRow(), 1);

    int posted = 0;
    // The observer captures a local counter by reference, so it is removed again before the
    // counter goes out of scope.
    NotificationCenter::defaultCenter().addObserver(
        this, TMXShell::TMXLoadHomeViewNotification, nullptr,
        [&](const Notification<TMXTreeViewController>&) { ++posted; });
    for (int row : {0, 2}) {
        tree().mTableView()->selectRowIndexes(row, false);
        tree().printerSelectedInTableView(tree().mTableView());
    }
    NotificationCenter::defaultCenter().removeObserver(this);
    // Two rows were tried and one post is expected: row 0 lies below row one and stays silent, row
    // 2 posts.
    EXPECT_EQ(posted, 1);
}

TEST_F(AdvanceWindowTest, ARefreshInTheTreeKeepsTheChosenPrinter)
{
    m_advanced->showTMXViews(m_advanced->mPopUpButton()->menu()->actions().at(0));
    TMXOutlineView* outline = tree().mOutLineView();
    // The row is found through the printer and not by a fixed number, since headings shift the
    // rows of the tree.
    outline->selectRowIndexes(outline->rowForItem(m_printers[1].get()), false);
    tree().outlineViewSelectionDidChange(outline);
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(TMXDataModel::sharedDataModel().selectedPrinter(), m_printers[1]);
    // The refresh reads every queue again into new records, as the enumeration does.
    TMXPrinterArray refreshed;
    for (const auto& old : m_printers) {
        auto record = makePrinter(old->printerInfo()->modelName(), old->printerInfo()->printerStatus(),
            old->printerInfo()->ipAddressArray().value(0));
        // The queue name is carried over, so each new record describes the same queue as the old
        // one although its pointer differs.
        record->setPrinterName(old->printerName());
        record->deviceConfig()->setIsTMXSupported(true);
        refreshed.append(record);
    }
    // The new list is put in place before the tree reloads from it, and the selection is restored
    // last, when the new rows exist.
    TMXPrinterList::sharedPrinterList().setPrinterList(refreshed);
    tree().reloadTableDatasource();
    m_advanced->resetFirstPrinter();
    ASSERT_TRUE(settleWorkers());
    // The fixture still holds the old records, so a new one cannot reuse an old address. A
    // selection left on a stale record would therefore fail this comparison.
    EXPECT_EQ(outline->selectedItem(), refreshed[1].get());
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter(), refreshed[1]);
}

TEST_F(AdvanceWindowTest, PanesSurviveRepeatedSwapsAndKeepTheirBounds)
{
    const QList<QWidget*> shown {m_advanced->mTMXDetailInfoView(), m_advanced->mTMXDeviceSettingsView(),
        m_advanced->mTMXPCScanSettingsView(), m_advanced->mTMXPCFaxSettingsView(),
        m_advanced->screenPrintView(), tree().inactivePrinterImageView()};
    // QScrollArea deletes its current widget when another one is set, unless it was taken out
    // first. QPointer turns null when its widget dies, so a pane destroyed by a swap is noticed
    // without touching freed memory. Repeated rounds bring each pane back after the others have
    // replaced it.
    QList<QPointer<QWidget>> panes;
    for (QWidget* pane : shown)
        panes << pane;
    for (int round = 0; round < 3; ++round)
        for (const QPointer<QWidget>& pane : panes) {
            ASSERT_TRUE(pane);
            m_advanced->displayView(pane);
            EXPECT_EQ(shownPane(), pane.data());
        }
    for (const QPointer<QWidget>& pane : panes)
        EXPECT_TRUE(pane);

    QScrollArea* area = m_advanced->baseDisplayView();
    // This is the viewport's size without scroll bars, so the measure does not depend on whether a
    // bar happens to be shown.
    const QSize visible = area->maximumViewportSize();
    m_advanced->displayView(m_advanced->mTMXDeviceSettingsView());
    // The settings pane is fitted to the area exactly and needs no scroller, while the screen
    // print pane brings the policy back to showing one when needed.
    EXPECT_EQ(m_advanced->mTMXDeviceSettingsView()->size(), visible);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    m_advanced->displayView(m_advanced->screenPrintView());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // The detail pane is never under 934 x 622: a lower area scrolls it, and the scroller leaves it whole
    // sideways; an area that holds it shows no scroller.
    QMainWindow* window = m_advanced->window();
    m_advanced->displayView(m_advanced->mTMXDetailInfoView());
    // The window's own width: the pane and a scroller beside it.
    const int width = window->width() + 934 + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        - area->maximumViewportSize().width();
    for (const int height : {700, 622, 621, 435}) {
        // The height is reached by the same difference: going from a 650 pixel area to 621 makes
        // the window 29 pixels lower. The heights 622 and 621 lie on either side of the limit, so
        // the bar must appear exactly between them.
        window->resize(width, window->height() + height - area->maximumViewportSize().height());
        QCoreApplication::processEvents();
        ASSERT_EQ(area->maximumViewportSize().height(), height);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), height < 622) << height;
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << height;
        EXPECT_GE(m_advanced->mTMXDetailInfoView()->width(), 934);
        EXPECT_GE(m_advanced->mTMXDetailInfoView()->height(), 622);
    }
}

TEST_F(AdvanceWindowTest, AtItsSmallestTheWindowShowsItsBarsWhole)
{
    // The window asks for no less than its content needs: the companion buttons whole, and a pane area
    // that holds the settings page with its buttons (the larger panes scroll in it).
    QMainWindow* window = m_advanced->window();
    window->show();
    // Qt does not let a window shrink below its minimum size, so asking for 1 x 1 ends at the
    // smallest size the window allows.
    window->resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), window->minimumSize());
    for (const TMXButton* button : tree().mDirectMenuView()->findChildren<TMXButton*>()) {
        // Hidden buttons are left out because they take no part in the layout. For the others the
        // right edge, mapped into window coordinates, must not pass the window's width.
        if (button->isVisibleTo(window)) {
            EXPECT_LE(button->mapTo(window, QPoint(button->width(), 0)).x(), window->width())
                << button->text().toStdString();
        }
    }
    const QSize paneArea = m_advanced->baseDisplayView()->maximumViewportSize();
    EXPECT_GE(paneArea.width(), TMXAdvanceWindowController::kPaneAreaMinimumWidth);
    EXPECT_GE(paneArea.height(), TMXAdvanceWindowController::kPaneAreaMinimumHeight);
}

TEST_F(AdvanceWindowTest, ChoosingASilentPrinterLeavesTheWindowResponsiveAndTheLatestChoiceShows)
{
    // The selection is made by hand because choose() would wait for the fetch to end, and this
    // test has to look at the window while it is running.
    tree().mTableView()->selectRowIndexes(3, false);
    tree().tableViewSelectionDidChange(tree().mTableView());
    // The choice returned at once: its fetch runs while the pane area waits and the list takes input.
    EXPECT_TRUE(tree().isFetching());
    EXPECT_TRUE(PaneProgress::isShown(m_advanced->baseDisplayView()));
    EXPECT_TRUE(tree().mTableView()->isEnabled());
    bool turned = false;
    // A timer of zero runs at the next turn of the event loop. If the choice had left that loop
    // blocked, the flag would stay false.
    QTimer::singleShot(0, [&turned] { turned = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(turned);

    // The user moves on before the silent printer answers: the printer chosen last is shown.
    choose(1);
    EXPECT_FALSE(tree().isFetching());
    EXPECT_FALSE(PaneProgress::isShown(m_advanced->baseDisplayView()));
    EXPECT_EQ(shownPane(), m_advanced->mTMXDetailInfoView());
    EXPECT_EQ(m_advanced->mTMXDetailInfoView()->mModelNameValueTextField->text(), "Korvane KM-1710");

    // Chosen on another pane, a printer waits in a plain pane: nothing of the colour device's scan pane
    // shows for it. It offers no scanning, so its Home pane follows.
    const auto service = startFake(kFakeScanFaxService);
    choose(0);
    clickToolbarItem("PCScanSettings Item Identifier");
    ASSERT_EQ(shownPane(), m_advanced->mTMXPCScanSettingsView());
    tree().mTableView()->selectRowIndexes(1, false);
    tree().tableViewSelectionDidChange(tree().mTableView());
    // The pane for inactive printers doubles as the plain waiting pane here, even though printer 1
    // is active. The wait indicator sits on the surrounding pane area.
    EXPECT_EQ(shownPane(), static_cast<QWidget*>(tree().inactivePrinterImageView()));
    EXPECT_TRUE(PaneProgress::isShown(m_advanced->baseDisplayView()));
    ASSERT_TRUE(settleWorkers());
    // Once the capabilities are known, the scan item is not available for the mono device, so both
    // the selected item and the pane fall back to Home.
    EXPECT_EQ(m_advanced->getSelectedToolBarItemIdentifier(), "Home Item Identifier");
    EXPECT_EQ(shownPane(), m_advanced->mTMXDetailInfoView());
    EXPECT_EQ(m_advanced->mTMXDetailInfoView()->mModelNameValueTextField->text(), "Korvane KM-1710");
}

TEST_F(AdvanceWindowTest, ASwitchedOffPrinterSaysSoAndTheChosenPaneComesBackAfterIt)
{
    const auto service = startFake(kFakeScanFaxService);
    clickToolbarItem("PCScanSettings Item Identifier");
    ASSERT_EQ(shownPane(), m_advanced->mTMXPCScanSettingsView());

    // A switched-off printer that offers no scanning: its pane says so, through a resize too.
    choose(4);
    QWidget* noInformation = tree().inactivePrinterImageView();
    EXPECT_EQ(shownPane(), noInformation);
    auto* caption = noInformation->findChild<QLabel*>("noInformation");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->isVisibleTo(noInformation));
    EXPECT_EQ(caption->text(), "No Information");
    EXPECT_TRUE(noInformation->rect().contains(caption->geometry()));
    // The end of a resize lays the pane out anew. It must work on the pane being shown and not
    // bring back the one belonging to the selected toolbar item.
    m_advanced->windowDidEndResize();
    EXPECT_EQ(shownPane(), noInformation);

    // The scan pane was left for that printer only.
    choose(0);
    // The window remembered the scan item while the switched-off printer was chosen, so returning
    // to the colour device restores both the item and its pane without another click.
    EXPECT_EQ(m_advanced->getSelectedToolBarItemIdentifier(), "PCScanSettings Item Identifier");
    EXPECT_EQ(shownPane(), m_advanced->mTMXPCScanSettingsView());

    // On Home, a resize keeps the no-information pane as well.
    clickToolbarItem("Home Item Identifier");
    choose(3);
    m_advanced->windowDidEndResize();
    EXPECT_EQ(shownPane(), noInformation);
}

TEST_F(AdvanceWindowTest, SilentScanServiceGivesOneCommunicationErrorAndHome)
{
    const auto service = startFake(kFakeScanFaxService, {"--silent"});
    // The helper is told not to settle, because the pane and its wait indicator have to be checked
    // while the request is still unanswered.
    clickToolbarItem("PCScanSettings Item Identifier", false);
    EXPECT_EQ(shownPane(), m_advanced->mTMXPCScanSettingsView());
    // The scan pane waits for the service; the printer list does not.
    EXPECT_TRUE(PaneProgress::isShown(m_advanced->mTMXPCScanSettingsView()));
    EXPECT_TRUE(tree().mTableView()->isEnabled());

    // With the scaled clock the watch answers after 15 / 3 = 5 seconds, so the limit of 30 seconds
    // leaves a wide margin on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 30000));
    // No watch is left to give a second one.
    const TMXServiceReplyRouter& router = m_controller.serviceReplyRouter();
    // Counting the alerts right after the first one could miss a later one. The count is taken
    // only when the router no longer watches for a reply.
    ASSERT_TRUE(QTest::qWaitFor([&router] { return !router.isWatchingForReply(); }, 30000));
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(
        m_desktop.alerts[0].message, "Communication error : Please close and open again this application.");
    EXPECT_EQ(m_advanced->getSelectedToolBarItemIdentifier(), "Home Item Identifier");
    EXPECT_EQ(shownPane(), m_advanced->mTMXDetailInfoView());
}

TEST_F(AdvanceWindowTest, LoginDialogAsksOnceForARefusedUploadAndTheRetrySendsTheLogin)
{
    s_colour->settingsUpload().setLogin("admin", "s3cret");
    // Drops the requests of earlier work, as the device is shared by the suite and the last
    // request is examined below.
    s_colour->clearHttpRequests();
    choose(0);
    clickToolbarItem("DeviceSettings Item Identifier");
    ASSERT_EQ(m_advanced->mLastVisibleView(), m_advanced->mTMXDeviceSettingsView());

    const std::shared_ptr<TMXPrinter> printer = m_printers[0];
    HTTPUpload upload(
        QString::fromStdString("http://" + s_colour->address() + "/TMX/StoreTMX.cgi"), printer);
    upload.setDataToSend("<Settings/>");
    // Runs one upload on its own thread and joins it, so the caller gets a finished result. The
    // state is put back to running first; otherwise a refusal from the previous attempt would
    // still be stored when the next one starts.
    const auto attempt = [&upload] {
        upload.setHttpState(HTTPUpload::kRunning);
        std::thread worker([&upload] { upload.startUpload(); });
        worker.join();
        return upload.nHttpState();
    };
    // The device now demands a login and the upload has none, so the first attempt has to be
    // refused.
    ASSERT_EQ(attempt(), HTTPUpload::kAuthorizationError);

    // The settings page's loop: ask, then send again with the login.
    int asked = 0;
    QString title;
    upload.setBAuthorization(true);
    // The limit of three ends the loop if the login is not accepted, so the test fails on its
    // counts instead of hanging.
    while (upload.nHttpState() != HTTPUpload::kComplete && asked < 3) {
        // The dialog blocks inside loadLoginWindow, so the input is queued beforehand and runs in
        // the dialog's own event loop. The locals captured by reference are still alive then,
        // because that call returns after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = static_cast<TMXLogin&>(m_controller.loginPrompt()).loginWindow();
            ++asked;
            title = dialog->windowTitle();
            EXPECT_EQ(dialog->findChild<QLabel*>("ipAddress")->text().toStdString(), s_colour->address());
            dialog->findChild<QLineEdit*>("loginID")->setText("admin");
            dialog->findChild<QLineEdit*>("loginPassword")->setText("s3cret");
            dialog->findChild<QPushButton*>("loginButton")->click();
        });
        m_controller.loadLoginWindow();
        // A cancelled dialog would leave the loop without a login to send, so the test stops here
        // rather than trying again.
        ASSERT_FALSE(printer->deviceConfig()->isLoginCancelled());
        attempt();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title, "Device Settings");
    // One question was enough: the retry took the login from the printer's configuration, which
    // the dialog had filled in.
    EXPECT_EQ(upload.nHttpState(), HTTPUpload::kComplete);
    const auto requests = s_colour->httpRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(
        requests.back().header("Authorization"), SettingsUploadCgi::basicAuthorization("admin", "s3cret"));
    // Two attempts were made but one document is stored, so the refused upload left nothing on the
    // device.
    EXPECT_EQ(s_colour->settingsUpload().documents().size(), 1u);
    // Takes the login off the shared device again; otherwise it would stay in force for later
    // tests of the suite.
    s_colour->settingsUpload().clearLogin();
}

TEST_F(AdvanceWindowTest, ALoginThatDoesNotSuitTheShownPaneIsRefusedAndForgotten)
{
    // A reference into the record that launch selected, so the changes made by the window and the
    // dialog can be read here directly.
    TMXDeviceConfig& config = *m_printers[0]->deviceConfig();
    m_advanced->setLastVisibleView(m_advanced->screenPrintView());
    config.setUserID("admin");
    config.setUserPassword("s3cret");
    // The call does more than answer: on refusal it also empties the stored user and password, so
    // the rejected entries are not used for a later request.
    EXPECT_FALSE(m_advanced->isLoginValid());
    EXPECT_TRUE(config.userID().isEmpty());
    EXPECT_TRUE(config.userPassword().isEmpty());

    // The dialog stays open with its message until the user cancels.
    TMXLogin login;
    QString message;
    // Queued before the blocking call below, as in the upload test. Only the user name is typed.
    // The message is read while the dialog is still open, and the click on cancel is what lets
    // loadLoginWindow return.
    QTimer::singleShot(0, [&] {
        QDialog* dialog = login.loginWindow();
        dialog->findChild<QLineEdit*>("loginID")->setText("admin");
        dialog->findChild<QPushButton*>("loginButton")->click();
        message = dialog->findChild<QLabel*>("message")->text();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    login.loadLoginWindow(*m_printers[0]);
    EXPECT_EQ(message, "Invalid Entry!");
    EXPECT_TRUE(config.isLoginCancelled());
    // The title depends on the pane in view: the settings pane gave "Device Settings" in the
    // upload test, while the screen print pane gives this general one.
    EXPECT_EQ(login.loginWindow()->windowTitle(), "Login Window");
}
