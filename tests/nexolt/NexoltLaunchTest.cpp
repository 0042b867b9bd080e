/*
 * Starts the application inside the test process, against a private session bus, a local CUPS
 * scheduler and simulated printers, and checks what its basic and advanced windows show as
 * printers are chosen, refreshed, left or quit. A test's path is: folders and environment
 * variables first, then the launch, then real clicks and keys, then a wait for the worker tasks
 * before the final state is read. Checks placed before that wait look at the window while a device
 * is still being asked. The selected printer, the printer list and the user defaults are
 * process-wide, so the fixtures clear the selection between launches. Some tests also run the
 * built program as a second process, which shares the bus and the folders through the environment.
 */
#include "nexolt/NexoltLaunch.h"
#include "WindowReview.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXTextView.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTreeViewCell.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXDetailInfoView.h"
#include "app/windows/TMXIconVerticalScrollerView.h"
#include "app/windows/TMXNoInformationView.h"
#include "app/windows/TMXOrderSupplyWindow.h"
#include "app/windows/TMXOrderSupplyWindowController.h"
#include "app/windows/TMXOutlineView.h"
#include "app/windows/TMXTonerInformationView.h"
#include "app/windows/TMXTonerLevelView.h"
#include "app/windows/TMXTreeViewController.h"
#include "app/windows/TMXVerticalScrollerView.h"
#include "features/TMXDaemonManagerSettings.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScanProfiles.h"
#include "features/addressbook/TMXAddAddressWindow.h"
#include "features/addressbook/TMXAddressBookView.h"
#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXStepper.h"
#include "settings/TMXStepperControl.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/Bundle.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/NamedImage.h"
#include "tests/fakes/FakeProcesses.h"
#include "tests/support/DemoPrinters.h"
#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/WaitScaledClock.h"
#include "tests/support/WorkerWait.h"

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

using namespace nexolt::testsupport;

namespace {

// Offscreen, as every program of the tests.
ChildProcess::Options offscreen()
{
    // Used for the child processes that open windows: with Qt's offscreen platform they need no
    // display. The options add this one variable, while the folders and the bus address reach the
    // child through the environment that the test process exported.
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    return options;
}

// The macros are string literals that the preprocessor joins into one literal, so each must expand
// to quoted text. A macro that expands to an expression would not compile here.
const QString kBuildApplications = QStringLiteral(NEXOLT_ROOT_DIR "/Applications/" NEXOLT_EDITION);
const QString kScreenshots = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));

// One private session bus for the whole program: the application's bus connection and notification centre
// are made once per process.
class BusEnvironment : public ::testing::Environment
{
public:
    // GoogleTest runs this before the first suite is set up, so the address is in the environment
    // before anything asks for the session bus. Qt opens its session connection on first use and
    // keeps it; an address exported later would not move that connection.
    void SetUp() override
    {
        m_bus = std::make_unique<SessionBus>();
        m_bus->exportAddress();
    }
    // Runs after the last suite was torn down, when no launch is left that could still talk to the
    // bus.
    void TearDown() override { m_bus.reset(); }
    static SessionBus& bus() { return *s_instance->m_bus; }

    static BusEnvironment* s_instance;

private:
    std::unique_ptr<SessionBus> m_bus;
};
// Registered while the program's statics are initialised, before main runs the tests. GoogleTest
// takes ownership of the object and hands back the same pointer as its base type, hence the cast;
// deleting it here would free it twice.
BusEnvironment* BusEnvironment::s_instance
    = static_cast<BusEnvironment*>(::testing::AddGlobalTestEnvironment(new BusEnvironment));

// A system root with the build's application, the sample manual and help, and a home of the test's own.
class Installation
{
public:
    // The environment has to be complete before the application starts or a child process is run,
    // as both take their folders from it. The build's application and language folder are linked
    // rather than copied, while the sample manuals are written into the new root itself.
    Installation()
    {
        const QString applications
            = QString::fromStdString((m_root / "Applications" / NEXOLT_EDITION).string());
        QDir().mkpath(applications);
        QFile::link(kBuildApplications + "/nexolt.app", applications + "/nexolt.app");
        QFile::link(kBuildApplications + "/LANG", applications + "/LANG");
        DemoPrinters::writeSampleManuals(m_root.path(), NEXOLT_EDITION);
        // The last argument makes setenv replace an existing value, which matters because the
        // variables stay set when an Installation goes: the next test's object overwrites them
        // with its own folders.
        setenv("NEXOLT_SYSTEM_ROOT", m_root.path().c_str(), 1);
        setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_home / "cache").c_str(), 1);
        // The test program is not the application's bundle, so the bundle path is set by hand, to
        // the link inside the new root rather than to the build folder.
        Bundle::setMainBundlePath(applications + "/nexolt.app");
    }

private:
    TempFolder m_root{"nexolt-root"};
    TempFolder m_home{"nexolt-home"};
};

// The application as the program starts it, against the printers of the suite.
class LaunchTest : public ::testing::Test
{
protected:
    // GoogleTest calls the fixture class's own static of this name. A derived fixture that
    // declares one replaces this, which is how the suites without the switched-off printer get
    // theirs.
    static void SetUpTestSuite() { startPrinters(true); }
    static void startPrinters(bool withSwitchedOff)
    {
        s_scheduler = new CupsScheduler;
        s_printers = new DemoPrinters(*s_scheduler, NEXOLT_DEVICE_PICTURES_DIR);
        // Every enumeration waits for the switched-off printer's silence: suites that need no such
        // printer do without it.
        if (!withSwitchedOff)
            s_scheduler->deleteQueue(DemoPrinters::kOffQueue);
    }
    static void TearDownTestSuite()
    {
        // The printers were built on a reference to the scheduler, so they go first. Suites run
        // one after the other, so the next one finds both pointers free to set again.
        delete s_printers;
        delete s_scheduler;
    }
    void TearDown() override
    {
        // The launch goes before the selections are cleared, so no window is left to react to the
        // change. Both singletons outlive the launch; without the clearing the next test would
        // start with this test's printer still selected.
        m_launch.reset();
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    }

    // Starts the application and waits for its launch to end: the printers known, one selected.
    void launch(const QString& queue = {})
    {
        // An empty queue leaves the choice to the application, which then takes the first printer.
        // The ASSERT macros return from this helper and not from the test that called it.
        m_launch = std::make_unique<NexoltLaunch>(NexoltLaunch::Options{queue, {}});
        ASSERT_EQ(m_launch->start(), NexoltLaunch::Start::Running);
        // The launch goes on in the event loop after start() returns, and qWaitFor keeps that loop
        // turning. Two minutes bound the wait, since the enumeration includes a device that does
        // not answer.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return controller().launchState() == TMXAppController::LaunchState::Running; },
            120000));
        // The selected printer's fetch.
        ASSERT_TRUE(settleWorkers());
    }

    TMXAppController& controller() { return *m_launch->controller(); }
    TMXBasicWindow& window() { return *m_launch->basicWindow(); }
    std::shared_ptr<TMXPrinter> shown() { return TMXPrinterList::sharedPrinterList().selectedPrinter(); }
    // The strip's tags are the positions in the controller's printer array, so the index found
    // here serves as a tag. With the three demo printers the colour one is 0, the mono one 1 and
    // the switched-off one 2; an unknown name gives -1.
    int stripIndexOf(const QString& name)
    {
        const TMXPrinterArray printers = controller().mAllPrinters();
        for (int i = 0; i < printers.size(); ++i)
            if (printers[i]->printerName() == name)
                return i;
        return -1;
    }
    // Chooses and waits until the workers are done, so afterwards the window holds the device's
    // answer. Tests that need the moment in between click the item themselves, and a device held
    // silent must not be chosen this way, because the wait would last as long as its silence.
    void choose(const QString& name)
    {
        const int index = stripIndexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        window().mVerticalScrollView->selectItemWithTag(index);
        ASSERT_TRUE(settleWorkers());
        ASSERT_EQ(shown()->printerName(), name);
    }
    // True when an event queued now runs while a device is still being asked: the window takes input
    // meanwhile. Were the main thread held until the device answered, the event would run only after it.
    // With whileAsking false, only that the event runs.
    static bool takesInput(bool whileAsking = true)
    {
        // Owns the timer below: when this function gives up and returns, the context dies and the
        // timer with it, so the lambda cannot write to a local variable that no longer exists.
        QObject context;
        std::optional<bool> asking;
        // The optional tells an event that has not run yet from one that ran and found no task
        // pending. If the loop was blocked until the device answered, the event finds a count of
        // 0, stores false, and the result is false unless whileAsking is false.
        QTimer::singleShot(0, &context, [&asking] { asking = WorkerTask::pendingCount() > 0; });
        return QTest::qWaitFor([&asking] { return asking.has_value(); }, 60000) && (*asking || !whileAsking);
    }
    // Clicks the basic window's mode switch, and returns at once.
    void clickAdvancedMode()
    {
        for (QAction* action : window().basicModetoolbar->actions())
            if (action->objectName() == "SwitchModeToolbarIdentifier")
                action->trigger();
    }
    // Switches to the advanced window as the basic window's toolbar does.
    TMXAdvanceWindowController& switchToAdvanced()
    {
        // The checks here are EXPECT because ASSERT needs a function that returns nothing, and
        // this one returns a reference. The window is built at the first switch, so the pointer is
        // fetched only after the click.
        clickAdvancedMode();
        EXPECT_TRUE(settleWorkers());
        TMXAdvanceWindowController* advanced = m_launch->advanceWindow();
        EXPECT_TRUE(advanced && advanced->window()->isVisible());
        return *advanced;
    }
    // Each printer of the advanced window's overview with its own state and address.
    void overviewRowsAreTheirOwn(TMXTreeViewController& tree)
    {
        // Keyed by name, so the table may list the printers in another order. It holds three
        // printers, which ties this check to the suite that keeps the switched-off one.
        const QMap<QString, QPair<QString, QString>> expected {
            {DemoPrinters::kColourName, {"Active", QString::fromStdString(s_printers->colour().address())}},
            {DemoPrinters::kMonoName, {"Active", QString::fromStdString(s_printers->mono().address())}},
            {DemoPrinters::kOffName, {"Inactive", QString::fromStdString(s_printers->offAddress())}}};
        TMXTableView* overview = tree.mAllPrintersTable();
        ASSERT_EQ(overview->numberOfRows(), expected.size());
        for (int row = 0; row < overview->numberOfRows(); ++row) {
            // Asks the table's data source for the value of a cell, as the table does, instead of
            // reading painted text. The row's name is read first and then decides which state and
            // address the other two columns must hold.
            const auto cell = [&](const char* column) {
                return tree
                    .objectValueForTableColumnRow(
                        overview, *overview->tableColumnWithIdentifier(column), row)
                    .toString();
            };
            const QString name = cell("ModelName");
            ASSERT_TRUE(expected.contains(name)) << name.toStdString();
            EXPECT_EQ(cell("Status"), expected[name].first) << name.toStdString();
            EXPECT_EQ(cell("Port"), expected[name].second) << name.toStdString();
        }
    }
    // The picture of each demo printer's own state, by its name.
    static QString pictureOfOwnState(const QString& name)
    {
        // The colour printer is low on toner, hence the warning picture, and the mono one is
        // ready. A name other than these two gets the switched-off picture.
        if (name == DemoPrinters::kColourName)
            return "icon54_device_single-printer_warning.png";
        if (name == DemoPrinters::kMonoName)
            return "icon54_device_single-printer.png";
        return "icon54_device_single-printer_off_D.png";
    }
    // Every item of the basic window's strip shows its own printer's state (the selected one over the
    // selection backdrop).
    void stripIconsAreTheirOwn()
    {
        TMXIconVerticalScrollerView& strip = *window().mVerticalScrollView;
        const TMXPrinterArray printers = controller().mAllPrinters();
        // The reference picture is loaded at the strip's own side length, because the comparison
        // below is pixel by pixel and a picture of another size would differ even for the right
        // state.
        const QSize side(TMXIconVerticalScrollerView::kImageSide, TMXIconVerticalScrollerView::kImageSide);
        for (int tag = 0; tag < printers.size(); ++tag) {
            const QString name = printers[tag]->printerName();
            const QString picture = pictureOfOwnState(name);
            const TMXButton* item = strip.itemWithTag(tag);
            ASSERT_TRUE(item) << name.toStdString();
            EXPECT_EQ(item->message().toStdString(), picture.toStdString()) << name.toStdString();
            // The selected item's pixmap also holds the backdrop and would not equal the plain
            // picture, so for that item only the picture's name, checked just above, counts.
            if (item != strip.lastSelectedButton()) {
                EXPECT_TRUE(item->image().toImage() == NamedImage::imageNamed(picture, side).toImage())
                    << name.toStdString();
            }
        }
    }
    // Clicks the advanced window's list row of that printer.
    static void clickInList(TMXTreeViewController& tree, const QString& name)
    {
        // Returns straight after the click, while the printer's fetch may still be running;
        // callers choose whether to look at that moment or to wait for the workers.
        TMXTableView* list = tree.mTableView();
        int row = 0;
        // Stops at the row of that name or at the array's size when there is none. The assertion
        // after it catches the second case before a row outside the list is used.
        while (row < tree.mAllPrinters().size() && tree.mAllPrinters().at(row)->printerName() != name)
            ++row;
        ASSERT_LT(row, tree.mAllPrinters().size()) << name.toStdString();
        // A Qt item view takes mouse input on its viewport, and visualRect gives the row's place
        // in the viewport's coordinates, so the event goes there and not to the table itself.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }
    // Every row of the advanced window's list shows its own printer's state.
    void listIconsAreTheirOwn(TMXTreeViewController& tree)
    {
        TMXTableView* list = tree.mTableView();
        const TMXTableColumn& column = *list->tableColumnWithIdentifier(TMXShell::kPrinterListColumn);
        for (int row = 0; row < tree.mAllPrinters().size(); ++row) {
            const QString name = tree.mAllPrinters().at(row)->printerName();
            // The column's one cell is filled anew for the row about to be drawn, so this call has
            // to come right before the picture is read. Left out, the cell would still hold the
            // row handled before.
            tree.willDisplayCellForTableColumnRow(list, column.dataCell(), column, row);
            // The reference is fitted to the size of the picture the cell holds, so the comparison
            // does not depend on the list's row height.
            const QPixmap image = static_cast<TMXTreeViewCell*>(column.dataCell())->mPrinterImage();
            EXPECT_TRUE(image.toImage()
                        == NamedImage::imageNamed(pictureOfOwnState(name), image.size(), NamedImage::Fit::Within)
                               .toImage())
                << name.toStdString();
        }
    }
    // The picture a level cell of the paper table shows, by name.
    QStringList paperLevelPictures()
    {
        QStringList names;
        TMXTableView* table = window().mPaperTableView;
        const TMXTableColumn& level = *table->tableColumnWithIdentifier("3");
        for (int row = 0; row < table->numberOfRows(); ++row) {
            // As in the printer list, one cell serves the whole column and must be filled for the
            // row before its image is read.
            controller().willDisplayCellForTableColumnRow(table, level.dataCell(), level, row);
            // Two pixmaps have the same cache key when they share their data. Comparing it with
            // the named pictures' keys finds which of them the cell was given, without comparing
            // pixels.
            const qint64 key = static_cast<TMXImageAndTextCell*>(level.dataCell())->cellImage().cacheKey();
            for (int picture = 0; picture <= 5; ++picture) {
                // The number is padded to two digits, so 3 gives "ico_paper-level_03.png". The
                // names from 00 to 05 are tried, and a row that shows none of them adds nothing,
                // which makes the result shorter than the table and the caller's comparison fail.
                const QString name = QString("ico_paper-level_%1.png").arg(picture, 2, 10, QChar('0'));
                if (NamedImage::imageNamed(name).cacheKey() == key)
                    names << name;
            }
        }
        return names;
    }
    void screenshot(const QString& name)
    {
        // Saving does not create folders, so the folder is made first; mkpath succeeds too when it
        // already exists.
        QDir().mkpath(kScreenshots);
        EXPECT_TRUE(window().grab().save(kScreenshots + "/" + name + ".png")) << name.toStdString();
    }
    // The pictures that every state of the basic window shows.
    void commonPicturesPresent()
    {
        TMXIconVerticalScrollerView& strip = *window().mVerticalScrollView;
        for (int tag = 0; tag < controller().mAllPrinters().size(); ++tag)
            EXPECT_FALSE(strip.itemWithTag(tag)->image().isNull()) << tag;
        EXPECT_FALSE(strip.backNavigationButton()->icon().isNull());
        for (QAction* action : window().basicModetoolbar->actions()) {
            // Toolbar entries without an object name are passed over; the named ones must have an
            // icon.
            if (!action->objectName().isEmpty()) {
                EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
            }
        }
        // findChildren searches the whole tree under the scroll view, so buttons nested in inner
        // containers are checked as well.
        for (TMXButton* button : window().mApplicationScrollView->findChildren<TMXButton*>())
            EXPECT_FALSE(button->image().isNull()) << button->objectName().toStdString();
    }

    // Plain pointers, because their life is the suite's: the set-up function makes them and the
    // tear-down function deletes them. All tests of a suite share them, so a test that changes the
    // queues or silences a device has to put that back.
    static CupsScheduler* s_scheduler;
    static DemoPrinters* s_printers;
    // Built with the fixture object, before the test body can launch, and declared before the
    // launch so that it is destroyed after it. Each test therefore gets fresh folders, which last
    // longer than the application using them.
    Installation m_installation;
    std::unique_ptr<NexoltLaunch> m_launch;
};
CupsScheduler* LaunchTest::s_scheduler = nullptr;
DemoPrinters* LaunchTest::s_printers = nullptr;

} // namespace

TEST_F(LaunchTest, TheQueueOnTheCommandLineIsShownWithStateTonerAndPaper)
{
    launch(DemoPrinters::kMonoQueue);
    // All three queues must be in the strip, the switched-off printer's too: an unreachable device
    // is listed and not dropped.
    ASSERT_EQ(controller().mAllPrinters().size(), 3);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), "nexolt");

    // The mono printer, as the queue named it (second in the strip).
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kMonoName);
    EXPECT_EQ(window().mVerticalScrollView->lastSelectedTag(), 1);
    EXPECT_EQ(window().mModelNameValueTextField->text(), "Korvane KM-1710");
    EXPECT_EQ(window().mStatusErrorTextField->text(), "Information");
    EXPECT_EQ(window().mIPAddressValueTextField->text(),
              "IP: " + QString::fromStdString(s_printers->mono().address()));
    EXPECT_EQ(window().locationTextField->text(), "Location : Ground floor, reception");
    EXPECT_EQ(window().mDetailStatusTextView->toPlainText(), "Ready");
    EXPECT_FALSE(window().mPrinterImageDisplayView->pixmap().isNull());
    // A mono device has a single toner, so one row and the first bar are in use. Its 70 % lights
    // five segments, the same number as the 80 % of the colour printer's first toner.
    EXPECT_EQ(window().mTonerTableView->numberOfRows(), 1);
    const TMXTonerInformationView* bar = controller().mTonerlevelViewArray().at(0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->tonerPercentageField()->text(), "70%");
    EXPECT_EQ(bar->tonerView()->litSegments(), 5);
    EXPECT_EQ(window().mPaperTableView->numberOfRows(), 1);
    // 120 of 250 is 48 %. It shows the same picture as the colour printer's multi-purpose tray at
    // 40 of 100, while 180 of 250, which is 72 %, shows the next one up.
    EXPECT_EQ(paperLevelPictures(), QStringList{"ico_paper-level_03.png"}); // 120 of 250 sheets
    // A model without a manual: no guide.
    EXPECT_FALSE(window().guideButton->isVisible());
    commonPicturesPresent();
    screenshot("basic-mono");
    WindowReview::review(&window());
}

TEST_F(LaunchTest, EveryPrinterOfTheStripInItsOwnLook)
{
    launch();
    // Without a queue the first printer: the colour device, in the warning state.
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kColourName);
    EXPECT_EQ(window().mStatusErrorTextField->text(), "Warning");
    EXPECT_FALSE(window().statusImageView->pixmap().isNull());
    EXPECT_EQ(window().mDetailStatusTextView->toPlainText(), "Toner is low");
    EXPECT_TRUE(window().guideButton->isVisible());
    EXPECT_EQ(window().guideButton->text(), "Troubleshooting Guide");
    EXPECT_EQ(window().mTonerTableView->numberOfRows(), 4);
    QStringList percentages;
    for (const TMXTonerInformationView* bar : controller().mTonerlevelViewArray()) {
        EXPECT_TRUE(bar->isVisible());
        // The bar paints its level with one label per segment, found by object name. A first
        // segment without a pixmap would mean that the bar's pictures were not found.
        EXPECT_FALSE(bar->tonerView()->findChild<QLabel*>("segment0")->pixmap().isNull());
        percentages << bar->tonerPercentageField()->text();
    }
    EXPECT_EQ(percentages, (QStringList{"80%", "55%", "30%", "8%"}));
    // The rows follow the printer's trays, and the pictures are compared as an ordered list, so a
    // tray in the wrong place fails just as a wrong level does.
    EXPECT_EQ(window().mPaperTableView->numberOfRows(), 3);
    // Tray 1 (180 of 250), Tray 2 (full), the multi-purpose tray last (40 of 100).
    EXPECT_EQ(paperLevelPictures(),
              (QStringList{"ico_paper-level_04.png", "ico_paper-level_05.png", "ico_paper-level_03.png"}));
    commonPicturesPresent();
    screenshot("basic-colour");
    WindowReview::review(&window());
    // The trays are on a tab that is not in front after the launch. It is brought forward for its
    // picture and review, and the first tab is restored so that the next steps start from the
    // usual view.
    window().detailedInfoTabView->setCurrentWidget(window().mPaperTabItem);
    screenshot("basic-colour-paper");
    WindowReview::review(&window());
    window().detailedInfoTabView->setCurrentIndex(0);

    // The switched-off printer: no information, no toner, no trays.
    choose(DemoPrinters::kOffName);
    EXPECT_EQ(window().mStatusErrorTextField->text(), "Inactive");
    EXPECT_TRUE(window().statusImageView->pixmap().isNull());
    // The view is looked up by object name at this moment, because it is part of the window only
    // while a printer without information is shown.
    const auto* noInformation = window().contentView()->findChild<QLabel*>("noInformationImageView");
    ASSERT_NE(noInformation, nullptr);
    EXPECT_TRUE(noInformation->isVisible());
    EXPECT_FALSE(noInformation->pixmap().isNull());
    EXPECT_FALSE(window().detailedInfoTabView->isVisible());
    EXPECT_FALSE(window().guideButton->isVisible());
    EXPECT_EQ(window().mTonerTableView->numberOfRows(), 0);
    // Bars left from the colour printer may still be in the array; they have to be hidden, or the
    // old levels would stay on screen over an empty table.
    for (const TMXTonerInformationView* bar : controller().mTonerlevelViewArray())
        EXPECT_FALSE(bar->isVisible());
    commonPicturesPresent();
    screenshot("basic-inactive");
    WindowReview::review(&window());

    // And back: the details return, the no-information view goes.
    choose(DemoPrinters::kMonoName);
    EXPECT_TRUE(window().detailedInfoTabView->isVisible());
    // findChild also finds hidden widgets, so a null result proves that the view was taken out of
    // the window and not merely hidden.
    EXPECT_EQ(window().contentView()->findChild<QLabel*>("noInformationImageView"), nullptr);
}

TEST_F(LaunchTest, TheSwitchedOffPrinterChosenByMouseOrKeyboardShowsAtOnceInTheBasicWindow)
{
    launch();
    // Keyboard focus and key events need an active window, and activation is asynchronous, hence
    // the wait before the first key is sent.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
        // Both rounds start from a printer that answers, with its fetch finished. The fetch seen
        // after the click or key is then the switched-off printer's and not a leftover of the
        // round before.
        choose(DemoPrinters::kMonoName);
        TMXButton* item = window().mVerticalScrollView->itemWithTag(stripIndexOf(DemoPrinters::kOffName));
        ASSERT_TRUE(item);
        if (keyboard) {
            // From the strip's first item Tab reaches the others, and Space chooses one.
            TMXButton* first = window().mVerticalScrollView->itemWithTag(0);
            first->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window().focusWidget() == first; }, 30000));
            // The key goes to whichever widget has the focus now, as the focus moves on with each
            // press. Five presses are the limit, so a broken Tab order ends in the failed
            // assertion below and not in an endless loop.
            for (int press = 0; press < 5 && window().focusWidget() != item; ++press)
                QTest::keyClick(window().focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(window().focusWidget(), item) << window().focusWidget()->objectName().toStdString();
            QTest::keyClick(item, Qt::Key_Space);
        } else {
            QTest::mouseClick(item, Qt::LeftButton);
        }
        // The choice did not wait for the silent device: it is still being asked while the window takes
        // input and shows that printer.
        EXPECT_TRUE(controller().isFetching());
        EXPECT_TRUE(takesInput());
        // The same checks run twice, first while the device is still being asked and then after
        // its silence has ended. The late result must not change what the choice showed at once.
        for (const bool settled : {false, true}) {
            SCOPED_TRACE(settled ? "answered" : "asking");
            if (settled) {
                ASSERT_TRUE(settleWorkers());
            }
            EXPECT_EQ(shown()->printerName(), DemoPrinters::kOffName);
            // The basic window's list and the shared data model keep a selection each, and both
            // have to name the same printer object.
            EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter(), shown());
            EXPECT_EQ(window().mStatusErrorTextField->text(), "Inactive");
            const auto* noInformation = window().contentView()->findChild<QLabel*>("noInformationImageView");
            EXPECT_TRUE(noInformation && noInformation->isVisible());
            EXPECT_FALSE(window().detailedInfoTabView->isVisible());
            EXPECT_EQ(window().mTonerTableView->numberOfRows(), 0);
        }
    }
}

TEST_F(LaunchTest, TheSwitchedOffPrinterChosenByMouseOrKeyboardShowsAtOnceInTheAdvancedWindow)
{
    launch();
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    TMXTableView* list = tree.mTableView();
    // The third printer of the shared list is looked up by object in the tree's own array, whose
    // order is not assumed to be the same. The row found is confirmed by name right after.
    const int off
        = int(tree.mAllPrinters().indexOf(TMXPrinterList::sharedPrinterList().printerList().value(2)));
    ASSERT_EQ(tree.mAllPrinters().value(off)->printerName(), DemoPrinters::kOffName);
    advanced.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(advanced.window()));
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
        // Puts the selection back on the first row from code and calls the controller's selection
        // handler directly. The waiting that follows leaves no fetch running when the real key or
        // click comes.
        list->selectRowIndexes(0, false);
        tree.tableViewSelectionDidChange(list);
        ASSERT_TRUE(settleWorkers());
        if (keyboard) {
            // The arrow keys move the selection row by row; each press leaves the window free.
            list->setFocus(Qt::TabFocusReason);
            for (int press = 0; press < 5 && list->selectedRow() != off; ++press) {
                QTest::keyClick(list, Qt::Key_Down);
                // Only the switched-off printer is asked for long.
                EXPECT_TRUE(takesInput(list->selectedRow() == off)) << press;
            }
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(off, 0)).center());
        }
        ASSERT_EQ(list->selectedRow(), off);
        EXPECT_TRUE(tree.isFetching());
        EXPECT_TRUE(takesInput());
        for (const bool settled : {false, true}) {
            SCOPED_TRACE(settled ? "answered" : "asking");
            if (settled) {
                ASSERT_TRUE(settleWorkers());
            }
            ASSERT_TRUE(TMXDataModel::sharedDataModel().selectedPrinter());
            EXPECT_EQ(
                TMXDataModel::sharedDataModel().selectedPrinter()->printerName(), DemoPrinters::kOffName);
            // Both sides are brought to the same pointer type for the comparison. The pane for an
            // inactive printer has to be in place before the device's silence is over, and still
            // be there afterwards.
            EXPECT_EQ(advanced.baseDisplayView()->widget(),
                static_cast<QWidget*>(tree.inactivePrinterImageView()));
            EXPECT_TRUE(tree.inactivePrinterImageView()->isVisible());
        }
    }

    // And an active printer chosen while the switched-off one is asked: its own header at once, as last
    // read, then as its device tells.
    list->selectRowIndexes(off, false);
    tree.tableViewSelectionDidChange(list);
    const int mono
        = int(tree.mAllPrinters().indexOf(TMXPrinterList::sharedPrinterList().printerList().value(1)));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(mono, 0)).center());
    EXPECT_TRUE(takesInput());
    TMXDetailInfoView& home = *advanced.mTMXDetailInfoView();
    EXPECT_EQ(advanced.baseDisplayView()->widget(), &home);
    const QString address = QString::fromStdString(s_printers->mono().address());
    // The address is checked before and after the workers settle: first from what was read
    // earlier, then from the device's new answer. A header still showing the former printer would
    // fail the first check.
    EXPECT_EQ(home.mIPAddressValueTextField->text(), address);
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(home.mIPAddressValueTextField->text(), address);
    EXPECT_EQ(home.mModelNameValueTextField->text(), "Korvane KM-1710");
}

TEST_F(LaunchTest, EveryIconShowsItsOwnPrintersStateWhicheverWasChosenBefore)
{
    // Colour first (the launch), then mono, switched off and colour again.
    launch();
    stripIconsAreTheirOwn();
    // The rounds go through different states one after another, so an icon that took its picture
    // from the former choice would show up in the next comparison.
    for (const char* name : {DemoPrinters::kMonoName, DemoPrinters::kOffName, DemoPrinters::kColourName}) {
        SCOPED_TRACE(name);
        choose(name);
        stripIconsAreTheirOwn();
    }

    // The same round in the advanced window's list; the basic window's strip keeps its own pictures.
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    // Begins with the printer that the basic window showed last, so choosing the same printer
    // again is covered as well as moving to another one.
    for (const char* name : {DemoPrinters::kColourName, DemoPrinters::kMonoName, DemoPrinters::kOffName,
                             DemoPrinters::kColourName}) {
        SCOPED_TRACE(name);
        clickInList(tree, name);
        ASSERT_TRUE(settleWorkers());
        // The list and the strip are both checked after every choice: the windows live side by
        // side, and a change made in one must not repaint the other's icons wrongly.
        listIconsAreTheirOwn(tree);
        stripIconsAreTheirOwn();
    }
}

TEST_F(LaunchTest, AChoiceMadeWhileASilentDevicesFetchRunsFillsWithoutWaitingForIt)
{
    launch();
    // Belongs to the whole suite, so its silence has to end with this test, whichever way the test
    // ends.
    SimulatedDevice& colour = s_printers->colour();
    // Lifted however the test ends, so that the held fetch ends too.
    const std::shared_ptr<void> lifted(nullptr, [&colour](void*) { colour.setHttpSilent(false); });
    // Clicks without waiting. The helper that waits for the workers cannot be used here, because
    // the silent device keeps one of them busy.
    const auto chooseInStrip = [this](const char* name) {
        QTest::mouseClick(window().mVerticalScrollView->itemWithTag(stripIndexOf(name)), Qt::LeftButton);
    };

    // The basic window: the colour printer's status document never comes while the mono one is chosen.
    choose(DemoPrinters::kMonoName);
    // Silenced only after the mono printer was read in full, so just the colour printer's fetch
    // hangs from here on.
    colour.setHttpSilent(true);
    chooseInStrip(DemoPrinters::kColourName);
    EXPECT_TRUE(controller().isFetching());
    chooseInStrip(DemoPrinters::kMonoName);
    // isFetching() follows the fetch of the present choice, while pendingCount() also counts the
    // abandoned one. The first must become false while the second stays above zero, which shows
    // that the two fetches do not queue behind each other.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller().isFetching(); }, 60000));
    // Filled as its device told, while the colour printer's fetch still waits.
    EXPECT_GT(WorkerTask::pendingCount(), 0);
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kMonoName);
    EXPECT_EQ(window().mModelNameValueTextField->text(), "Korvane KM-1710");
    EXPECT_EQ(window().mDetailStatusTextView->toPlainText(), "Ready");
    EXPECT_EQ(window().mTonerTableView->numberOfRows(), 1);
    // The colour printer's late answer is dropped: the mono one stays.
    colour.setHttpSilent(false);
    // With the silence lifted the abandoned fetch completes at last. The checks are then repeated,
    // because this is the moment when a late answer could overwrite the mono printer's data.
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kMonoName);
    EXPECT_EQ(window().mModelNameValueTextField->text(), "Korvane KM-1710");
    stripIconsAreTheirOwn();

    // The advanced window's list, the same way.
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    clickInList(tree, DemoPrinters::kMonoName);
    ASSERT_TRUE(settleWorkers());
    colour.setHttpSilent(true);
    clickInList(tree, DemoPrinters::kColourName);
    EXPECT_TRUE(tree.isFetching());
    clickInList(tree, DemoPrinters::kMonoName);
    TMXDetailInfoView& home = *advanced.mTMXDetailInfoView();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Three conditions together: the fetch has ended, the model name has been filled in,
            // and the home pane is the one on display. Waiting for just one could catch the pane
            // halfway through the change.
            return !tree.isFetching() && home.mModelNameValueTextField->text() == "Korvane KM-1710"
                && advanced.baseDisplayView()->widget() == &home;
        },
        60000));
    EXPECT_GT(WorkerTask::pendingCount(), 0);
    ASSERT_TRUE(TMXDataModel::sharedDataModel().selectedPrinter());
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter()->printerName(), DemoPrinters::kMonoName);
    EXPECT_EQ(home.mIPAddressValueTextField->text(), QString::fromStdString(s_printers->mono().address()));
    colour.setHttpSilent(false);
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter()->printerName(), DemoPrinters::kMonoName);
    EXPECT_EQ(home.mModelNameValueTextField->text(), "Korvane KM-1710");
    listIconsAreTheirOwn(tree);
}

TEST_F(LaunchTest, ARefreshOfAllPrintersWhileTheSelectionMovesShowsEachRowsOwnData)
{
    launch();
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    TMXTableView* list = tree.mTableView();
    // The toolbar's own action is triggered, so the refresh takes the same path as the user's
    // click.
    QAction* refresh
        = advanced.itemForItemIdentifier(advanced.mMainWindowToolbar(), "Refresh Item Identifier", true);
    // Each choice is still being read when the refresh starts.
    for (const char* name : {DemoPrinters::kOffName, DemoPrinters::kMonoName}) {
        SCOPED_TRACE(name);
        clickInList(tree, name);
        EXPECT_TRUE(tree.isFetching());
        // Two reads now overlap, the chosen printer's and that of the whole list. Settling first
        // would leave nothing for the refresh to collide with.
        refresh->trigger();
        EXPECT_TRUE(takesInput());
        ASSERT_TRUE(settleWorkers());
        overviewRowsAreTheirOwn(tree);
        // The pane shows the selected row's printer, read for it.
        const auto selected = TMXDataModel::sharedDataModel().selectedPrinter();
        ASSERT_TRUE(selected && selected->printerInfo());
        ASSERT_GE(list->selectedRow(), 0);
        // Compares objects and not names: the row, the data model and the printer list must hold
        // the very same printer, or later changes would reach just one of them.
        EXPECT_EQ(tree.mAllPrinters().at(list->selectedRow()), selected);
        EXPECT_EQ(TMXPrinterList::sharedPrinterList().selectedPrinter(), selected);
        // A switched-off printer has no header to compare, so its pane is checked and the round
        // ends. The mono round goes on to the model name and address.
        if (!selected->printerInfo()->isPrinterActive()) {
            EXPECT_EQ(advanced.baseDisplayView()->widget(),
                static_cast<QWidget*>(tree.inactivePrinterImageView()));
            continue;
        }
        EXPECT_EQ(advanced.baseDisplayView()->widget(), advanced.mTMXDetailInfoView());
        EXPECT_EQ(advanced.mTMXDetailInfoView()->mModelNameValueTextField->text(),
                  selected->printerInfo()->modelName());
        EXPECT_EQ(advanced.mTMXDetailInfoView()->mIPAddressValueTextField->text(),
                  selected->printerInfo()->primaryIPAddress());
    }
}

TEST_F(LaunchTest, RefreshWithTheLastItemBeyondTheNewListSelectsTheFirst)
{
    launch(DemoPrinters::kOffQueue);
    EXPECT_EQ(window().mVerticalScrollView->lastSelectedTag(), 2);
    // The queue goes while its printer is the selected one. The new list has the tags 0 and 1, so
    // the remembered tag 2 no longer exists and the first item has to take over.
    s_scheduler->deleteQueue(DemoPrinters::kOffQueue);
    controller().refresh();
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(controller().mAllPrinters().size(), 2);
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kColourName);
    EXPECT_EQ(window().mVerticalScrollView->lastSelectedTag(), 0);
    EXPECT_EQ(window().contentView()->findChild<QLabel*>("noInformationImageView"), nullptr);

    // The same item is chosen again when it is still there.
    choose(DemoPrinters::kMonoName);
    controller().refresh();
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kMonoName);
    // The scheduler is shared by the suite, and other tests count three printers, so the deleted
    // queue is put back under its own name and description.
    s_scheduler->addQueue({DemoPrinters::kOffQueue,
                           "lpd://" + s_printers->offAddress() + "/korvane-km1710-annex",
                           {},
                           DemoPrinters::kOffName});
}

namespace {

// Records the addresses opened in the browser; the rest is the desktop's.
class OpenedAddresses : public DesktopServices
{
public:
    // Puts itself in place for as long as it lives, and the destructor takes it out again. Two of
    // them at once would not work: the one that goes first would also remove the other.
    OpenedAddresses() { DesktopServices::install(this); }
    ~OpenedAddresses() override { DesktopServices::install(nullptr); }

    // Answers at once with the default button, so an alert does not stop the test waiting for a
    // click.
    int runAlert(const Alert&) override { return kDefaultButton; }
    // The remaining requests start nothing and report failure. Web addresses are the exception:
    // they are recorded and reported as opened.
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }

    QStringList opened;
};

} // namespace

TEST_F(LaunchTest, TheOrderButtonOpensTheOrderWindowOnThePrintersThatAnswer)
{
    if (QStringLiteral(NEXOLT_EDITION) != QLatin1String("Korvane"))
        GTEST_SKIP() << "the order window belongs to the maker's edition";
    launch();
    OpenedAddresses browser;
    window().orderSuppliesButton->click();
    // The order window's controller is shared by the whole process, so the window is closed again
    // at the end of the test and not destroyed with it.
    TMXOrderSupplyWindowController& order
        = TMXOrderSupplyWindowController::sharedOrdeSupplyWindowController();
    TMXOrderSupplyWindow& orderWindow = *order.window();
    ASSERT_TRUE(orderWindow.isVisible());
    // The window is visible at once, but its printers come from worker tasks, so the contents are
    // read only after these have ended.
    ASSERT_TRUE(settleWorkers());

    // The switched-off printer is not offered; the first by name is shown.
    const auto names = [&order] {
        QStringList shown;
        for (const auto& printer : order.activePrinters())
            shown << printer->printerName();
        return shown;
    };
    EXPECT_EQ(names(), (QStringList{DemoPrinters::kColourName, DemoPrinters::kMonoName}));
    EXPECT_EQ(orderWindow.mModelName->text(), "Korvane KC-2860 MFP");
    EXPECT_FALSE(orderWindow.mPrinterImage->pixmap().isNull());
    EXPECT_EQ(orderWindow.mSuppliesInfoTable->numberOfRows(), 4);
    QStringList levels;
    for (const TMXTonerInformationView* bar : order.levelViewArray()) {
        EXPECT_TRUE(bar->isVisible());
        levels << QString::number(bar->tonerView()->litSegments());
    }
    EXPECT_EQ(levels, (QStringList{"5", "4", "2", "1"})); // 80, 55, 30 and 8 %
    EXPECT_TRUE(orderWindow.percentageLabel->text().startsWith("* % "));
    QDir().mkpath(kScreenshots);
    EXPECT_TRUE(orderWindow.grab().save(kScreenshots + "/order-supplies.png"));
    WindowReview::review(&orderWindow);

    // By toner the mono printer (70 %: 17) comes before the colour one (80, 55, 30, 8 %: 43).
    orderWindow.sortPopupButton->setCurrentIndex(TMXOrderSupplyWindowController::kSortByTonerLevel);
    order.popUpButtonSelectionDidChange(orderWindow.sortPopupButton);
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(names(), (QStringList{DemoPrinters::kMonoName, DemoPrinters::kColourName}));
    EXPECT_EQ(orderWindow.mModelName->text(), "Korvane KM-1710");
    EXPECT_EQ(orderWindow.mSuppliesInfoTable->numberOfRows(), 1);

    orderWindow.orderButton->click();
    // The address carries the model of the printer now shown and the language. The one-element
    // list also proves that one click opened one page.
    EXPECT_EQ(browser.opened, QStringList{"http://supplies.korvane.example/order?model=KM-1710&lang=en"});
    orderWindow.cancelButton->click();
    EXPECT_FALSE(orderWindow.isVisible());
}

TEST_F(LaunchTest, EveryWindowAndPanePassesTheReview)
{
    // The pair keeps both fake services running until the test ends. They are started before the
    // launch, so the application finds them when it first looks.
    const auto services = std::make_pair(startFake(kFakeScanFaxService), startFake(kFakeScreenPrintService));
    launch();
    OpenedAddresses desktop; // answers every alert with its default button
    // Named controls, Tab in reading order, readable texts. The basic window with each printer; the strip's
    // pictures say the printer's name and state.
    const TMXPrinterArray printers = controller().mAllPrinters();
    // Goes through the whole strip, including the switched-off printer, whose view has other
    // controls than the two that answer.
    for (int tag = 0; tag < printers.size(); ++tag) {
        window().mVerticalScrollView->selectItemWithTag(tag);
        ASSERT_TRUE(settleWorkers());
        SCOPED_TRACE(printers.at(tag)->printerName().toStdString());
        WindowReview::reviewControls(&window());
        const TMXButton* item = window().mVerticalScrollView->itemWithTag(tag);
        EXPECT_EQ(item->accessibleName(), printers.at(tag)->printerName());
        EXPECT_FALSE(item->accessibleDescription().isEmpty());
    }
    if (QStringLiteral(NEXOLT_EDITION) == QLatin1String("Korvane")) {
        window().orderSuppliesButton->click();
        ASSERT_TRUE(settleWorkers());
        TMXOrderSupplyWindowController& order
            = TMXOrderSupplyWindowController::sharedOrdeSupplyWindowController();
        WindowReview::reviewControls(order.window());
        order.window()->cancelButton->click();
    }
    // The advanced window's views and every pane that the first printer offers.
    controller().showAdvanceMode(nullptr);
    ASSERT_TRUE(settleWorkers());
    TMXAdvanceWindowController& advanced = *m_launch->advanceWindow();
    WindowReview::reviewControls(advanced.window());
    // The home item comes last, so the walk ends on the pane that the advanced window opens with.
    for (const QLatin1String identifier :
         {TMXShell::kDeviceSettingsItemIdentifier, TMXShell::kPCScanSettingsItemIdentifier,
          TMXShell::kPCFaxSettingsItemIdentifier, TMXShell::kJobAccountingItemIdentifier,
          TMXShell::kScreePrintItemIdentifier, TMXShell::kHomeItemIdentifier}) {
        QAction* item = advanced.itemForItemIdentifier(advanced.mMainWindowToolbar(), identifier, true);
        // A pane is skipped when the toolbar does not list it, when no item was made for it or
        // when the item is disabled. The null test stands before isEnabled() because the
        // conditions are evaluated from left to right.
        if (!advanced.toolbarItemIdentifiers().contains(identifier) || !item || !item->isEnabled())
            continue;
        SCOPED_TRACE(std::string(identifier.data()));
        item->trigger();
        ASSERT_TRUE(settleWorkers());
        WindowReview::reviewControls(advanced.window());
    }
}

namespace {

// The two printers that answer.
class LiveLaunchTest : public LaunchTest
{
protected:
    // Hides the base fixture's function of the same name. These tests wait for the workers many
    // times, and without the switched-off queue no wait includes a device's silence. The strip
    // then holds the colour printer as 0 and the mono one as 1.
    static void SetUpTestSuite() { startPrinters(false); }
};

} // namespace

TEST_F(LiveLaunchTest, AQueueThatNoPrinterHasSelectsTheFirst)
{
    launch("Nobody");
    // An unknown queue must not leave a device address behind, although the window falls back to
    // the first printer.
    EXPECT_TRUE(controller().sProxyPrinterDeviceURI().isEmpty());
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kColourName);
}

TEST_F(LiveLaunchTest, TheUserDefaultsAreWrittenOffTheMainThread)
{
    launch();
    // A pane that sets several as it opens never waits for the disk: each change is seen at once and its
    // file written by a worker.
    const int running = WorkerTask::pendingCount();
    UserDefaults::standard().setObject(QStringLiteral("written later"), QStringLiteral("NexoltLaunchTest"));
    EXPECT_EQ(WorkerTask::pendingCount(), running + 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("NexoltLaunchTest")), "written later");
    ASSERT_TRUE(settleWorkers());
    // A second object on the same file reads what is on the disk. The shared one would answer from
    // memory and prove nothing about the write.
    EXPECT_EQ(
        UserDefaults(UserDefaults::standard().filePath()).stringForKey(QStringLiteral("NexoltLaunchTest")),
        "written later");
    UserDefaults::standard().removeObjectForKey(QStringLiteral("NexoltLaunchTest"));
}

TEST_F(LiveLaunchTest, AdvancedModeOpensTheAdvancedWindowAndTheNextLaunchStartsInIt)
{
    launch();
    QAction* advancedMode = nullptr;
    for (QAction* action : window().basicModetoolbar->actions())
        if (action->objectName() == "SwitchModeToolbarIdentifier")
            advancedMode = action;
    ASSERT_TRUE(advancedMode);
    ASSERT_TRUE(advancedMode->isEnabled());
    // Built only when first chosen: a session in the basic window never holds its widgets.
    EXPECT_EQ(m_launch->advanceWindow(), nullptr);
    advancedMode->trigger();
    ASSERT_TRUE(settleWorkers());
    TMXAdvanceWindowController* advanced = m_launch->advanceWindow();
    EXPECT_TRUE(advanced->window()->isVisible());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(advanced->mTMXDetailInfoView()->mModelNameValueTextField->text(), "Korvane KC-2860 MFP");
    EXPECT_EQ(advanced->treeViewController()->mTableView()->selectedRow(), 0);

    // And back: the basic window shows the printer chosen in the advanced one.
    TMXTableView* list = advanced->treeViewController()->mTableView();
    // Chooses the second printer from code and reports the change by a direct call to the handler,
    // so that the basic window has something other than its own last choice to show.
    list->selectRowIndexes(1, false);
    advanced->treeViewController()->tableViewSelectionDidChange(list);
    ASSERT_TRUE(settleWorkers());
    advanced->itemForItemIdentifier(advanced->mMainWindowToolbar(), "ApplicationMode Item Identifier", true)
        ->trigger();
    ASSERT_TRUE(settleWorkers());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(advanced->window()->isVisible());
    EXPECT_EQ(shown()->printerName(), DemoPrinters::kMonoName);
    EXPECT_EQ(window().mVerticalScrollView->lastSelectedTag(), 1);
    // Returns to the advanced window, because the mode in use when the launch ends is the one that
    // the next launch opens with.
    advancedMode->trigger();

    // Does by hand what the tear-down does, so that a second launch can follow in the same test
    // and the same folders. The remembered mode is then the main thing that carries over, and the
    // queue given below overrides the mono printer chosen before.
    m_launch.reset();
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    launch(DemoPrinters::kColourQueue);
    advanced = m_launch->advanceWindow();
    EXPECT_TRUE(advanced->window()->isVisible());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(advanced->treeViewController()->mTableView()->selectedRow(), 0);
    ASSERT_TRUE(TMXDataModel::sharedDataModel().selectedPrinter());
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter()->printerName(), DemoPrinters::kColourName);

    // Refresh reads the queues again and chooses the selected row anew, on the Home pane.
    const auto before = TMXDataModel::sharedDataModel().selectedPrinter();
    advanced->itemForItemIdentifier(advanced->mMainWindowToolbar(), "Refresh Item Identifier", true)
        ->trigger();
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(advanced->treeViewController()->mAllPrinters().size(), 2);
    ASSERT_TRUE(TMXDataModel::sharedDataModel().selectedPrinter());
    EXPECT_NE(TMXDataModel::sharedDataModel().selectedPrinter(), before);
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter()->printerName(), DemoPrinters::kColourName);
    EXPECT_EQ(advanced->mLastVisibleView(), advanced->mTMXDetailInfoView());
}

namespace {

// Holds the colour device's first request for its capability document until released (or the holder goes);
// every later one is answered at once.
class HeldCapabilityDocument
{
public:
    explicit HeldCapabilityDocument(SimulatedDevice& device)
        : m_device(device)
    {
        // Built once and copied into the handler, so a reply needs nothing of the test's stack.
        const std::string document = KorvaneDeviceDocuments::capabilityDocument("KC-2860 MFP", true);
        m_device.setHttpHandler("GET", "/tmx/CAP.xml", [this, document](const DeviceWebServer::Request&) {
            std::unique_lock lock(m_mutex);
            // The post-increment lets exactly one request in: the first sees 0 and waits, the next
            // sees 1 and passes. Both count under the mutex, so two requests arriving together
            // cannot both be first.
            if (m_asked++ == 0) {
                m_changed.notify_all();
                // Waiting gives up the mutex, so isHolding(), release() and later requests can
                // take it meanwhile. The handler blocks the thread it runs on, which therefore
                // must not be the thread that calls release().
                m_changed.wait(lock, [this] { return m_released; });
            }
            return DeviceWebServer::Reply {200, document, "text/xml", {}};
        });
    }
    ~HeldCapabilityDocument()
    {
        // The release comes first, so that a request still waiting can finish before its handler
        // is taken away. The handler uses this object's members, so it may not stay registered
        // once they are gone.
        release();
        m_device.setHttpHandler("GET", "/tmx/CAP.xml", nullptr);
    }
    // True once the first request waits.
    bool isHolding()
    {
        std::lock_guard lock(m_mutex);
        return m_asked > 0 && !m_released;
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    SimulatedDevice& m_device;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_asked = 0;
    bool m_released = false;
};

// The items of the advanced window's toolbar that a printer's features decide, in their order.
std::string featureItems(TMXAdvanceWindowController& advanced)
{
    // Includes the screen-print item although the expected list for the colour printer lacks it:
    // if that item appeared in the toolbar, the comparison would fail.
    const QStringList features {"DeviceSettings Item Identifier", "PCScanSettings Item Identifier",
        "PCFaxSettings Item Identifier", "JobAccounting Item Identifier", "ScreePrint Item Identifier"};
    // A copy of the toolbar's list that is then thinned out, so the remaining items keep the
    // toolbar's order. Joining them makes one text that a failed comparison prints in full.
    QStringList shown = advanced.toolbarItemIdentifiers();
    shown.removeIf([&features](const QString& item) { return !features.contains(item); });
    return shown.join(", ").toStdString();
}

const std::string kColourFeatures = "DeviceSettings Item Identifier, PCScanSettings Item Identifier, "
                                    "PCFaxSettings Item Identifier, JobAccounting Item Identifier";

} // namespace

TEST_F(LiveLaunchTest, EachWindowShowsTheColourPrintersFeaturesWheneverTheModeIsSwitched)
{
    // Switched while the launch's read of the colour printer is under way: the advanced window reads the
    // printer itself, and the basic window's late answer changes nothing.
    auto held = std::make_unique<HeldCapabilityDocument>(s_printers->colour());
    m_launch = std::make_unique<NexoltLaunch>(NexoltLaunch::Options {{}, {}});
    ASSERT_EQ(m_launch->start(), NexoltLaunch::Start::Running);
    // The usual launch helper would not return here, as it waits for every worker and one of them
    // is being held. Waiting for the held request shows that the launch's read has really begun.
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held->isHolding(); }, 120000));
    clickAdvancedMode();
    TMXAdvanceWindowController* advanced = m_launch->advanceWindow();
    ASSERT_TRUE(advanced);
    TMXTreeViewController& tree = *advanced->treeViewController();
    TMXTableView* toners = advanced->mTMXDetailInfoView()->mTonerTableView();
    // Waits for the advanced window's own fetch and not for the workers, since the basic window's
    // read is still held. Its second request for the document is answered at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isFetching(); }, 120000));
    EXPECT_EQ(featureItems(*advanced), kColourFeatures);
    EXPECT_EQ(toners->numberOfRows(), 4);
    held->release();
    ASSERT_TRUE(settleWorkers());
    // Repeats the checks after the held read has come through, when a late answer could remove
    // toolbar items or toner rows.
    EXPECT_EQ(featureItems(*advanced), kColourFeatures);
    EXPECT_EQ(toners->numberOfRows(), 4);
    held.reset();

    // Back and forth, each window with what the other read.
    QAction* basicMode = advanced->itemForItemIdentifier(
        advanced->mMainWindowToolbar(), "ApplicationMode Item Identifier", true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        basicMode->trigger();
        ASSERT_TRUE(settleWorkers());
        ASSERT_TRUE(window().isVisible());
        EXPECT_EQ(shown()->printerName(), DemoPrinters::kColourName);
        EXPECT_EQ(window().mTonerTableView->numberOfRows(), 4);
        // The stored default tells the application that the printer can scan. It must survive the
        // way back to the basic window, which is checked in both rounds.
        EXPECT_TRUE(UserDefaults::standard().objectForKey(TMXShell::kIsScanPresentDefault).toBool());
        switchToAdvanced();
        EXPECT_EQ(featureItems(*advanced), kColourFeatures);
        EXPECT_EQ(toners->numberOfRows(), 4);
    }

    // Switched as the launch starts to look for the printers: the printer chosen then is read in full.
    basicMode->trigger();
    ASSERT_TRUE(settleWorkers());
    m_launch.reset();
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    // As in a new process: no printer known yet.
    TMXPrinterList::sharedPrinterList().setPrinterList({});
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    m_launch = std::make_unique<NexoltLaunch>(NexoltLaunch::Options {{}, {}});
    ASSERT_EQ(m_launch->start(), NexoltLaunch::Start::Running);
    // Queued behind the launch's own start, so it comes while the printers are being looked for.
    QTimer::singleShot(0, [this] {
        // Confirms the moment: the application has finished starting but does not yet count as
        // running, so no printer has been chosen when the switch comes.
        EXPECT_EQ(controller().launchState(), TMXAppController::LaunchState::DidFinish);
        clickAdvancedMode();
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return controller().launchState() == TMXAppController::LaunchState::Running; }, 120000));
    ASSERT_TRUE(settleWorkers());
    // The earlier pointer died with the first launch, so it is fetched again before use.
    advanced = m_launch->advanceWindow();
    ASSERT_TRUE(advanced && advanced->window()->isVisible());
    ASSERT_TRUE(TMXDataModel::sharedDataModel().selectedPrinter());
    EXPECT_EQ(TMXDataModel::sharedDataModel().selectedPrinter()->printerName(), DemoPrinters::kColourName);
    EXPECT_EQ(featureItems(*advanced), kColourFeatures);
    EXPECT_EQ(advanced->mTMXDetailInfoView()->mTonerTableView()->numberOfRows(), 4);
}

namespace {

// Runs the step, answering each question it asks as a user would: with Escape, or with the button of that
// title. Returns the questions' texts.
QStringList answering(const std::function<void()>& step, const QString& button = {})
{
    QStringList asked;
    // A modal question runs an event loop of its own inside step(), which does not return until
    // the question is closed. The timer fires in that inner loop and so can answer it; code placed
    // after step() would come too late.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null when no modal widget is open or when it is another kind of dialog,
        // and such dialogs are left alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The text is noted at the tick that answers the box, so one question gives one entry and
        // a second question shows as a second. A button title that the box does not have would
        // leave it open and add its text again every 10 ms.
        asked << box->text();
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* choice : box->buttons())
            if (choice->text() == button)
                choice->click();
    });
    poll.start();
    step();
    poll.stop();
    return asked;
}

const QString kNotSaved
    = "There are some changes on this page which have not been saved. Do you want to continue?";

} // namespace

TEST_F(LiveLaunchTest, EveryWayOfLeavingAChangedPageAsksAndEscapeKeepsTheChange)
{
    const auto services = std::make_pair(startFake(kFakeScanFaxService), startFake(kFakeScreenPrintService));
    // The scan pane takes changes only while the daemon manager runs.
    const auto daemonManager
        = startFake(kFakeDaemonManager, {"--bus-name", "com.Korvane.NXM.DaemonManager"});
    launch(DemoPrinters::kColourQueue);
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    auto* page = static_cast<TMXDeviceSettingsView*>(advanced.mTMXDeviceSettingsView());
    auto* scan = static_cast<TMXPCScanSettingsView*>(advanced.mTMXPCScanSettingsView());
    // Triggers a toolbar item and waits for its pane. When the trigger raises the question, the
    // wait starts after the answer, because the trigger returns only then.
    const auto chooseItem = [&advanced](const QString& identifier) {
        advanced.itemForItemIdentifier(advanced.mMainWindowToolbar(), identifier, true)->trigger();
        ASSERT_TRUE(settleWorkers());
    };
    // Goes through the toolbar first, so it works from whichever pane is open. The closing
    // assertion catches a label that no tab has, as the loop alone would silently leave the former
    // tab in front.
    const auto showTab = [&](const QString& label) {
        chooseItem(TMXShell::kDeviceSettingsItemIdentifier);
        QTabBar* tabs = page->settingsTabView();
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->tabText(tab) == label)
                tabs->setCurrentIndex(tab);
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), label);
    };
    const auto typeInto = [page](const QString& control, const QString& text) {
        auto* field = page->registry().value(control)->findChild<QLineEdit*>();
        field->setFocus();
        // The old text is selected so that typing replaces it; without this the new address would
        // be inserted into the old one.
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    const auto shownText = [page](const QString& control) {
        // A control that the page no longer has gives an empty text, so a lost change is reported
        // as a failed check and not as a crash.
        TMXView* view = page->registry().value(control);
        return view ? view->findChild<QLineEdit*>()->text() : QString();
    };
    // Searched anew at each call and not kept, so the result is null when the page has no address
    // book at that moment.
    const auto addressBook = [page]() -> TMXAddressBookView* {
        for (QWidget* view : page->findChildren<QWidget*>())
            if (auto* book = dynamic_cast<TMXAddressBookView*>(view))
                return book;
        return nullptr;
    };

    // Pairs an action that leaves the page unsaved with a test of whether it is still so. The test
    // asks for two things, the new value on display and the save button enabled, because one could
    // survive without the other.
    struct Change
    {
        const char* what;
        std::function<void()> make;
        // The change is still shown, and still unsaved.
        std::function<bool()> kept;
    };
    const Change changes[] = {
        {"Print Density",
            [&] {
                showTab("General");
                auto* density = dynamic_cast<TMXStepperControl*>(page->registry().value("Density"));
                ASSERT_TRUE(density);
                // One step up; the value that has to be kept afterwards is 4.
                QTest::keyClick(density->stepper(), Qt::Key_Up);
            },
            [&] { return shownText("Density") == "4" && page->saveSettingsButton()->isEnabled(); }},
        {"the primary DNS server",
            [&] {
                showTab("Network");
                typeInto("PrimaryDNSServer", "192.168.10.3");
            },
            [&] {
                return shownText("PrimaryDNSServer") == "192.168.10.3"
                    && page->saveSettingsButton()->isEnabled();
            }},
        {"a new address-book entry",
            [&] {
                showTab("Directory");
                TMXAddAddressWindow* dialog = addressBook()->addAddressWindow;
                // Queued before the entry is added, so that it runs once the dialog is open and
                // its event loop turns. Filling in the dialog after addItemAtRow() returned would
                // be too late.
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->setName("New Entry");
                    dialog->setFaxNumber("12345");
                    dialog->addButtonClicked();
                });
                addressBook()->addItemAtRow(3);
            },
            [&] {
                return addressBook() && addressBook()->addressBookEntryArray()->at(3)->name() == "New Entry"
                    && page->saveSettingsButton()->isEnabled();
            }},
        {"a new scan profile",
            [&] {
                chooseItem(TMXShell::kPCScanSettingsItemIdentifier);
                // The same order as with the address book: the typing is queued first and carried
                // out while the new profile's name is being edited.
                QTimer::singleShot(0, scan, [scan] {
                    QTest::keyClicks(scan->profiles().profileNameView(), "AAA");
                    QTest::keyClick(scan->profiles().profileNameView(), Qt::Key_Return);
                });
                scan->profiles().addprofile();
            },
            [&] { return scan->profiles().profileList().contains("AAA") && scan->isSaveButtonEnabled(); }},
    };
    struct Way
    {
        const char* how;
        std::function<void()> leave;
        // Only the address book has it.
        bool directoryOnly = false;
    };
    // Each entry leaves the page by another path through the application, and all of them must end
    // at the same question. They only start the leaving; the loop below answers and checks.
    const Way ways[] = {
        {"choosing another printer", [&] { clickInList(tree, DemoPrinters::kMonoName); }},
        {"choosing another printer by key",
            [&] {
                tree.mTableView()->setFocus();
                QTest::keyClick(tree.mTableView(), Qt::Key_Down);
            }},
        {"Switch to basic mode", [&] { chooseItem(TMXShell::kApplicationModeItemIdentifier); }},
        {"Refresh", [&] { chooseItem(TMXShell::kRefreshItemIdentifier); }},
        {"the Directory's Refresh", [&] { addressBook()->refreshButton->click(); }, true},
        {"closing the window", [&] { advanced.window()->close(); }},
        {"quitting", [&] { controller().terminate(); }},
        {"Ctrl+Q",
            [&] {
                QWidget* window = advanced.window();
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_Q));
            }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        ASSERT_TRUE(change.kept());
        // Remembered before the attempts, because the changes are made on two different panes and
        // each must still be in front after Escape.
        QWidget* pane = advanced.mLastVisibleView();
        for (const Way& way : ways) {
            // The directory's own button can be pressed only while the address book is on screen.
            // The second part is evaluated only for that entry, and asks for the book before
            // asking whether it is visible.
            if (way.directoryOnly && !(addressBook() && addressBook()->isVisible()))
                continue;
            SCOPED_TRACE(way.how);
            const QStringList asked = answering(way.leave);
            ASSERT_TRUE(settleWorkers());
            // Comparing with a list of exactly one text catches a path that does not ask, one that
            // asks twice and one that asks something else.
            EXPECT_EQ(asked, QStringList {kNotSaved});
            EXPECT_TRUE(advanced.window()->isVisible());
            EXPECT_FALSE(controller().isQuitting());
            EXPECT_EQ(advanced.mLastVisibleView(), pane);
            EXPECT_EQ(shown()->printerName(), DemoPrinters::kColourName);
            // A click or key may have moved the highlight before the question came, so the row
            // must have gone back to the colour printer.
            EXPECT_EQ(tree.mTableView()->selectedRow(), 0);
            EXPECT_TRUE(change.kept());
        }
        // Yes gives the change up, asked once.
        EXPECT_EQ(answering([&] { clickInList(tree, DemoPrinters::kMonoName); }, "Yes"),
            QStringList {kNotSaved});
        ASSERT_TRUE(settleWorkers());
        EXPECT_EQ(shown()->printerName(), DemoPrinters::kMonoName);
        EXPECT_TRUE(answering([&] { clickInList(tree, DemoPrinters::kColourName); }).isEmpty());
        ASSERT_TRUE(settleWorkers());
    }
    // Yes to the basic mode closes the window without asking again.
    changes[0].make();
    EXPECT_EQ(answering([&] { chooseItem(TMXShell::kApplicationModeItemIdentifier); }, "Yes"),
        QStringList {kNotSaved});
    EXPECT_FALSE(advanced.window()->isVisible());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(LiveLaunchTest, PreferencesAboutAndHelpOpenOverAChangedPageAndKeepItsChange)
{
    launch(DemoPrinters::kColourQueue);
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    auto* page = static_cast<TMXDeviceSettingsView*>(advanced.mTMXDeviceSettingsView());
    const auto chooseItem = [&advanced](const QString& identifier) {
        advanced.itemForItemIdentifier(advanced.mMainWindowToolbar(), identifier, true)->trigger();
        ASSERT_TRUE(settleWorkers());
    };
    chooseItem(TMXShell::kDeviceSettingsItemIdentifier);
    QTabBar* tabs = page->settingsTabView();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == "General")
            tabs->setCurrentIndex(tab);
    // The stepper is fetched after the tab was opened, and the cast makes sure that the control
    // really is one before its key is pressed.
    auto* density = dynamic_cast<TMXStepperControl*>(page->registry().value("Density"));
    ASSERT_TRUE(density);
    QTest::keyClick(density->stepper(), Qt::Key_Up);

    for (const QString item : {TMXShell::kPreferencesItemIdentifier, TMXShell::kAboutItemIdentifier,
             TMXShell::kHelpItemIdentifier}) {
        SCOPED_TRACE(item.toStdString());
        {
            // About and Help go to the desktop; the preferences close as the user closes them.
            OpenedAddresses desktop;
            // Closes whatever modal dialog is open, every 10 ms. It lives in the inner block and
            // so ends before the next question is asked; otherwise it would close that box in
            // place of the Escape key.
            QTimer closer;
            closer.setInterval(10);
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
            closer.start();
            chooseItem(item);
        }
        EXPECT_EQ(advanced.mLastVisibleView(), page);
        // The change is still asked about when the page is left; Escape keeps it.
        EXPECT_EQ(answering([&] { clickInList(tree, DemoPrinters::kMonoName); }), QStringList {kNotSaved});
        ASSERT_TRUE(settleWorkers());
        EXPECT_EQ(shown()->printerName(), DemoPrinters::kColourName);
        EXPECT_TRUE(page->saveSettingsButton()->isEnabled());
    }
}

TEST_F(LiveLaunchTest, ASecondLaunchHandsItsQueueToTheRunningOneInEitherWindow)
{
    launch(DemoPrinters::kMonoQueue);
    // A second start with --queue: its exit status and what it said. The running application answers while
    // its loop turns.
    const auto startSecond = [](const char* queue) {
        ChildProcess second({NEXOLT_PROGRAM, "--queue", queue}, offscreen());
        std::optional<int> ended;
        // Asking with a zero timeout does not block, so the event loop keeps turning and can
        // answer the second process over the bus. A blocking wait here would hold up the very
        // answer that the child is waiting for.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (ended = second.wait(std::chrono::milliseconds(0))).has_value(); }, 60000))
            << second.output();
        // The value -1 stands for a process that did not end in time, so it cannot be taken for
        // the exit status 0 of a successful hand-over.
        return std::make_pair(ended.value_or(-1), second.output());
    };
    EXPECT_EQ(startSecond(DemoPrinters::kColourQueue).first, 0);
    // The child ends as soon as its call is taken, which may be before the window has changed, so
    // the new selection is waited for separately.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return shown()->printerName() == DemoPrinters::kColourName; }, 60000));
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(window().mModelNameValueTextField->text(), "Korvane KC-2860 MFP");
    EXPECT_EQ(controller().sProxyPrinterDeviceURI(),
              "socket://" + QString::fromStdString(s_printers->colour().address()));

    // The advanced window chooses the printer in its list, in either presentation.
    TMXAdvanceWindowController& advanced = switchToAdvanced();
    TMXTreeViewController& tree = *advanced.treeViewController();
    const auto chosenIn = [&tree](const QString& name) {
        const auto chosen = TMXDataModel::sharedDataModel().selectedPrinter();
        // The row's printer and the data model's must be the same object and carry the wanted
        // name, so a half-finished choice does not count.
        return chosen && chosen->printerName() == name && tree.mSelectedOfTable() == chosen;
    };
    ASSERT_TRUE(chosenIn(DemoPrinters::kColourName));
    EXPECT_EQ(startSecond(DemoPrinters::kMonoQueue).first, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosenIn(DemoPrinters::kMonoName); }, 60000));
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(tree.mTableView()->selectedRow(), stripIndexOf(DemoPrinters::kMonoName));
    EXPECT_EQ(advanced.mTMXDetailInfoView()->mModelNameValueTextField->text(), "Korvane KM-1710");
    // Repeats the hand-over with the tree in place of the table. The outline view has a selection
    // of its own, which is compared with the model's printer by address.
    tree.setViewType(TMXShell::kViewTypeTree);
    EXPECT_EQ(startSecond(DemoPrinters::kColourQueue).first, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosenIn(DemoPrinters::kColourName); }, 60000));
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(tree.mOutLineView()->selectedItem(), TMXDataModel::sharedDataModel().selectedPrinter().get());

    // A queue that the scheduler does not know is said so, and the choice stays.
    const auto [status, said] = startSecond("NoSuchQueue");
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("no queue named \"NoSuchQueue\""), std::string::npos) << said;
    // The running one took the start's call before the start ended.
    EXPECT_FALSE(tree.isFetching());
    EXPECT_TRUE(chosenIn(DemoPrinters::kColourName));
}

TEST_F(LiveLaunchTest, AScreenshotRunBesideARunningInstanceSavesItsOwnPictures)
{
    launch(DemoPrinters::kMonoQueue);
    TempFolder shots("nexolt-shots");
    ChildProcess tour({NEXOLT_PROGRAM, "--screenshots", (shots / "pictures").string()}, offscreen());
    std::optional<int> ended;
    // The running instance keeps its loop turning meanwhile; the tour neither hands over nor waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (ended = tour.wait(std::chrono::milliseconds(0))).has_value(); },
                                600000))
        << tour.output();
    EXPECT_EQ(*ended, 0) << tour.output();
    // Asserted before the folder is read, because the directory iterator throws when the folder
    // does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(shots / "pictures")) << tour.output();
    int basicWindows = 0;
    // The comparison gives true or false, which add 1 or 0, so the sum is the number of files
    // whose name begins that way.
    for (const auto& entry : std::filesystem::directory_iterator(shots / "pictures"))
        basicWindows += entry.path().filename().string().starts_with("basic-window-");
    EXPECT_GE(basicWindows, 3) << tour.output();
}

namespace {

// The daemon-manager control of one test: the process's shared one keeps its quit decided.
class Features : public FeatureServices
{
public:
    // Hands out the member below, so what the quit does to the control can be read from the test
    // and each test starts with a fresh one.
    TMXDaemonManagerControl& sharedDaemonManager() override { return m_settings; }
    TMXDaemonManagerSettings m_settings;
};

// Once the launch is over, waits run twice as fast while the main thread waits too; its own work counts at
// real speed, so the bounds below leave a busy machine seconds. The clock outlives every worker.
WaitScaledClock* const gQuitClock = new WaitScaledClock(2);

// A clock whose waits last until it is let go: on it the quit guard ends nothing before the test says so.
class HeldClock final : public KorvaneFramework::Common::ISClock
{
public:
    // Time itself goes on as usual, only the waiting is held. Durations measured on this clock are
    // therefore real ones.
    std::chrono::milliseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleepFor(std::chrono::milliseconds) override
    {
        std::unique_lock lock(m_mutex);
        // The asked length is ignored: a sleeper stays until letGo(), or returns at once when the
        // clock is not held. The condition is tested under the mutex, so a release that comes
        // before the wait is not missed.
        m_changed.wait(lock, [this] { return !m_held; });
    }
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void letGo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
};
// Outlives the guard threads that wait on it.
HeldClock* const gHeldClock = new HeldClock;

class QuitTest : public LiveLaunchTest
{
protected:
    // Done for each test of the suite, also for those that use the other clock; it has an effect
    // only where the held clock is installed.
    void SetUp() override { gHeldClock->hold(); }
    void TearDown() override
    {
        // A guard still held ends before the application's pieces go.
        gHeldClock->letGo();
        EXPECT_TRUE(settleWorkers());
        LiveLaunchTest::TearDown();
    }

    // Launches with the test's own daemon-manager control and waits until the printers are known and the
    // first one fetched.
    bool launched()
    {
        m_launch = std::make_unique<NexoltLaunch>(NexoltLaunch::Options{});
        EXPECT_EQ(m_launch->start(), NexoltLaunch::Start::Running);
        // Replaces the feature services with the test's own, so the quit talks to this fixture's
        // daemon-manager control.
        TMXFeatureServices::install(&m_features);
        return QTest::qWaitFor(
                   [this] { return controller().launchState() == TMXAppController::LaunchState::Running; },
                   120000)
            // No worker waits on the clock while it is changed.
            && settleWorkers();
    }
    // With the clock installed, quits in the main loop as `how` does (by default closing the last window),
    // runs `meanwhile` right after, and runs the loop until the application ends (true) or two minutes
    // pass.
    bool quit(KorvaneFramework::Common::ISClock& clock, std::function<void()> how = {},
              std::function<void()> meanwhile = {})
    {
        // Installed for this call, after launched() has waited for the workers, so no thread is
        // sleeping on one clock when it is exchanged for the other.
        ScopedClock scoped(clock);
        m_quitAt = clock.now();
        // Owner of both timers. When the function returns, the two-minute timer goes with it and
        // cannot end the event loop of a later test.
        QObject scope;
        // Queued so that it runs inside exec(). A request to exit made before the loop runs has no
        // effect in Qt, and the test would then wait for the two-minute limit.
        QTimer::singleShot(0, &scope, [&] {
            if (how)
                how();
            else
                window().close(); // the last window: the quit
            if (meanwhile)
                meanwhile();
        });
        // The exit code tells the two endings apart: the application's own quit gives 0, this
        // limit gives 1.
        QTimer::singleShot(120000, &scope, [] { QCoreApplication::exit(1); });
        const int code = QApplication::exec();
        // Measured on the clock in use and not in real time, so the tests compare it with the
        // guard's length whatever the clock's speed.
        m_quitTook = clock.now() - m_quitAt;
        return code == 0;
    }
    bool launchAndQuit() { return launched() && quit(*gQuitClock); }

    // While the quit waits for the silent services, the window is gone and a new start opens its own.
    void quitAndStartAgain(std::function<void()> how)
    {
        // The services accept the quit's requests but do not answer, which keeps the quit under
        // way long enough to start a second process beside it.
        const auto services = std::make_pair(startFake(kFakeScanFaxService, {"--silent"}),
                                             startFake(kFakeScreenPrintService, {"--silent"}));
        const auto daemonManager
            = startFake(kFakeDaemonManager, {"--bus-name", "com.Korvane.NXM.DaemonManager"});
        ASSERT_TRUE(launched());
        const QString busName
            = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")).toString();
        QDBusConnectionInterface& bus = *QDBusConnection::sessionBus().interface();
        // The connection's unique name on the bus. Comparing owners with it tells this process
        // from the second one, since both claim the same well-known name.
        const QString self = QDBusConnection::sessionBus().baseService();
        ASSERT_EQ(bus.serviceOwner(busName).value(), self);
        std::optional<int> secondEnded;
        std::string secondOutput;
        // This part runs right after the quit was asked for, in the same timer call. The window
        // and the bus name must be given up by then, not when the process finally ends.
        EXPECT_TRUE(quit(*gHeldClock, std::move(how), [&] {
            EXPECT_TRUE(controller().isQuitting());
            EXPECT_FALSE(window().isVisible());
            EXPECT_FALSE(bus.isServiceRegistered(busName));
            ChildProcess second({NEXOLT_PROGRAM}, offscreen());
            // The name is the new one's, and it runs on: no hand-over.
            const auto ownedByAnother = [&] {
                const QString owner = bus.serviceOwner(busName).value();
                return !owner.isEmpty() && owner != self;
            };
            // Also stops when the child has ended, so a start that wrongly hands over and exits is
            // noticed at once and not after a minute.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return ownedByAnother() || second.wait(std::chrono::milliseconds(0)).has_value(); },
                60000));
            EXPECT_TRUE(ownedByAnother());
            // Taken before the child is stopped, as afterwards it would have ended in either case.
            // An empty value means that it was still running.
            secondEnded = second.wait(std::chrono::milliseconds(0));
            secondOutput = second.output();
            second.stop();
            // The quit still ends, by its guard.
            gHeldClock->letGo();
        })) << secondOutput;
        EXPECT_FALSE(secondEnded.has_value()) << secondOutput;
    }

    Features m_features;
    std::chrono::milliseconds m_quitAt{0};
    std::chrono::milliseconds m_quitTook{0};
};

} // namespace

TEST_F(QuitTest, WithoutADaemonManagerTheApplicationEndsAtOnce)
{
    const auto services = std::make_pair(startFake(kFakeScanFaxService), startFake(kFakeScreenPrintService));
    ASSERT_TRUE(launchAndQuit());
    // Below the guard's eight seconds, so the guard was not what ended the quit. The services must
    // not have been asked for their state either, as there is no manager to tell.
    EXPECT_LT(m_quitTook, std::chrono::seconds(8));
    EXPECT_EQ(countLines(*services.first, "request ENABLE_STATE"), 0);
}

TEST_F(QuitTest, BothServicesDisabledTellTheDaemonManagerToExitAndItsAnswerEndsTheQuit)
{
    const auto services = std::make_pair(startFake(kFakeScanFaxService), startFake(kFakeScreenPrintService));
    // As the demo's world starts it: it answers as it leaves.
    const auto daemonManager = startFake(
        kFakeDaemonManager, {"--bus-name", "com.Korvane.NXM.DaemonManager", "--exit-answer", "EXITED"});
    ASSERT_TRUE(launched());
    // On the held clock the guard cannot end it: the daemon manager's answer does.
    ASSERT_TRUE(quit(*gHeldClock));
    // A fake's lines reach the test through a pipe, after the answers that ended the quit.
    for (ChildProcess* service : {services.first.get(), services.second.get()}) {
        EXPECT_TRUE(service->waitForOutput("request ENABLE_STATE", std::chrono::seconds(30)));
        EXPECT_EQ(countLines(*service, "request ENABLE_STATE"), 1);
    }
    EXPECT_TRUE(daemonManager->waitForOutput("notice EXIT", std::chrono::seconds(10)));
    // The control's own view of the exchange must be finished as well, so the answers were taken
    // in and the application did not just exit.
    EXPECT_TRUE(m_features.m_settings.isQueryComplete());
}

TEST_F(QuitTest, SilentServicesLeaveTheEndToTheEightSecondGuard)
{
    const auto services = std::make_pair(startFake(kFakeScanFaxService, {"--silent"}),
                                         startFake(kFakeScreenPrintService, {"--silent"}));
    const auto daemonManager
        = startFake(kFakeDaemonManager, {"--bus-name", "com.Korvane.NXM.DaemonManager"});
    ASSERT_TRUE(launchAndQuit());
    // Not below eight, so the quit did wait for the answers, and far below the two-minute limit,
    // so it was the guard that ended it.
    EXPECT_GE(m_quitTook, std::chrono::seconds(8));
    EXPECT_LT(m_quitTook, std::chrono::seconds(30)); // well before the exit exchange's 32 slices
    // A zero timeout looks just at what has already arrived: with no answer from the services the
    // manager must not have been told to exit.
    EXPECT_FALSE(daemonManager->waitForOutput("notice EXIT", std::chrono::milliseconds(0)));
}

TEST_F(QuitTest, ClosingTheWindowLetsASecondStartRightAfterOpenItsOwn)
{
    // With no action given, the quit is the closing of the last window.
    quitAndStartAgain({});
}

TEST_F(QuitTest, QuitFromTheMenuHidesTheWindowAndLetsASecondStartOpenItsOwn)
{
    // Triggers the menu's action, which does not close the window by itself: that it disappears is
    // up to the quit.
    quitAndStartAgain([this] {
        for (QAction* action : window().appMenu->actions())
            if (action->objectName() == "quitItem")
                action->trigger();
    });
}

TEST_F(QuitTest, TheQuitKeysEndTheApplicationFromEitherWindow)
{
    ASSERT_TRUE(launched());
    const auto pressQuit = [](QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_Q));
    };
    // The basic window's menu item carries them; the advanced window, without a menu, takes them itself.
    QAction* quitItem = nullptr;
    for (QAction* action : window().appMenu->actions())
        if (action->objectName() == "quitItem")
            quitItem = action;
    ASSERT_TRUE(quitItem);
    // Only the key binding is checked for the basic window, because the application can be quit
    // once per test and the real key press is kept for the advanced window.
    EXPECT_EQ(quitItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    clickAdvancedMode();
    ASSERT_TRUE(settleWorkers());
    QWidget* advanced = m_launch->advanceWindow()->window();
    EXPECT_TRUE(quit(*gQuitClock, [&] { pressQuit(advanced); }));
    EXPECT_TRUE(controller().isQuitting());
}

TEST(Program, StartsAndEndsCleanlyWithoutPrinters)
{
    // A scheduler without queues, so the program finds no printers. It and the installation come
    // before the child process, which takes their addresses and folders from the environment.
    CupsScheduler scheduler;
    Installation installation;
    TempFolder shots("nexolt-shots");
    const ChildProcess::Result result = ChildProcess::run(
        {NEXOLT_PROGRAM, "--screenshots", shots.path().string()}, std::chrono::seconds(120), offscreen());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(shots / "basic-window-0-no-printers.png")) << result.output;
    // An unknown option has an exit code of its own, apart from the 0 of a finished run and the 1
    // of a failed one.
    EXPECT_EQ(ChildProcess::run({NEXOLT_PROGRAM, "--bogus"}).exitCode, 2);
}

namespace {

// Every file under the folder, by its path, with what it holds.
std::map<std::string, std::string> contentsOf(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    // With the error code the iteration does not throw: a folder that cannot be opened gives an
    // empty map, and an error on the way ends the loop.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Directories are stepped into but not recorded, so two maps are equal when the same files
        // hold the same bytes.
        if (entry->is_regular_file()) {
            std::ifstream file(entry->path(), std::ios::binary);
            files[entry->path().string()] = std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return files;
}

} // namespace

TEST(Program, AScreenshotRunLeavesThePreferencesAsTheyWereAndFailsWhenItCannotWrite)
{
    CupsScheduler scheduler;
    Installation installation;
    // The user last used the basic window, and a view type of their own; the tour shows both windows.
    ASSERT_TRUE(TMXPreferenceFile::saveValue(QString(TMXShell::kLastModeBasic), TMXShell::kLastModeUsedKey));
    ASSERT_TRUE(UserDefaults(UserDefaults::standardFilePath()).setObject(1, TMXShell::kViewTypeDefault));
    const std::filesystem::path configuration = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    const std::map<std::string, std::string> before = contentsOf(configuration);
    // Makes sure that both files are on the disk before the runs. Two empty maps would compare as
    // equal and prove nothing.
    ASSERT_EQ(before.size(), 2u);

    TempFolder shots("nexolt-shots");
    // The temporary stream is closed at the end of the statement, so the file exists by the next
    // line. No folder can be made below a regular file, which makes the second run fail whatever
    // the user's rights are.
    std::ofstream(shots / "file") << "a file where the folder would be";
    struct Run
    {
        const char* what;
        std::filesystem::path folder;
        int exitCode;
        std::string says;
    };
    const Run runs[] = {
        {"into a folder it can write", shots / "pictures", 0, "nexolt: no-printers: "},
        {"into a folder it cannot make", shots / "file" / "pictures", 1, "nexolt: cannot write screenshots"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const ChildProcess::Result result = ChildProcess::run(
            {NEXOLT_PROGRAM, "--screenshots", run.folder.string()}, std::chrono::seconds(120), offscreen());
        EXPECT_EQ(result.exitCode, run.exitCode) << result.output;
        EXPECT_NE(result.output.find(run.says), std::string::npos) << result.output;
        // Both runs are compared with the state before the first, so the failed run has to leave
        // the settings alone just as the successful one does.
        EXPECT_EQ(contentsOf(configuration), before);
    }
}

