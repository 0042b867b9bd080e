/*
 * Drives the basic window through a real controller and window on a temporary shell environment,
 * and checks what the user would see. Tests build a printer, put it into both shared selections,
 * then reload a table or update the view and read back cells, labels, tabs and paints. Recorders
 * stand in for the desktop, the daemon manager and the notification center, so outgoing calls can
 * be compared as plain lists or counts. The selections and the changed-printer flag are
 * process-wide, so the fixture clears them after each of its tests.
 */
#include "app/shell/TMXDaemonManagerControl.h"
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXSubviewTableViewCell.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerInformationView.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterList.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/UserFolders.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Member order matters here: the environment is built before the controller and window and
// destroyed after them, and the window goes before the controller it was handed to.
class BasicWindowTest : public ::testing::Test
{
protected:
    // Resources are linked first so that pictures can be found, then the controller is tied to the
    // window, then the tables get their delegates. The window is shown last because several tests
    // read isVisible(), which is false for every child of a hidden window.
    void SetUp() override
    {
        m_environment.linkBuildResources();
        m_controller.awakeFromNib(&m_window);
        m_controller.setTableDelegates();
        m_window.show();
    }
    // These three outlive the fixture. A printer or a raised flag left behind would reach the next
    // test, where the flag alone makes the first toner table reload come out empty.
    void TearDown() override
    {
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
        gIsSelectedPrinterChanged = false;
    }

    // Both selections, as a fetch leaves them, without asking the device (selected while inactive).
    void select(const std::shared_ptr<TMXPrinter>& printer)
    {
        // The real status is put aside while both setters run with the printer marked inactive,
        // then restored, so tests still see the status they passed to makePrinter.
        const int status = printer->printerInfo()->printerStatus();
        printer->printerInfo()->setPrinterStatus(TMXPrinterInfo::kInactive);
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(printer);
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        printer->printerInfo()->setPrinterStatus(status);
    }

    // The cell of a column as the table prepares it for a row.
    TMXTextFieldCell* display(TMXTableView* table, const QString& identifier, int row)
    {
        // Follows the table's own order: value first, then the will-display hook, which may
        // replace text, color or picture. The column has one cell for all its rows, so the
        // returned pointer shows the row asked for last; read it before the next call for the same
        // column.
        const TMXTableColumn& column = *table->tableColumnWithIdentifier(identifier);
        column.dataCell()->setObjectValue(m_controller.objectValueForTableColumnRow(table, column, row));
        m_controller.willDisplayCellForTableColumnRow(table, column.dataCell(), column, row);
        return column.dataCell();
    }

    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
    TMXBasicWindow m_window;
};

// Counts the paints of every widget of a window, and those that reach each row of one of its tables.
class PaintCounter : public QObject
{
public:
    // Filters go onto the window and the children it has at this moment. Widgets created later are
    // not counted, so build this after the table is filled and settled.
    explicit PaintCounter(TMXTableView* table)
        : m_table(table)
    {
        QWidget* window = table->window();
        window->installEventFilter(this);
        for (QWidget* widget : window->findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    // Paints of the window and its widgets together, whereas rows holds only those that touch a
    // row of the table's viewport. Tests may reset rows between phases.
    int all = 0;
    QList<int> rows = QList<int>(4, 0);

protected:
    // Only watches: it returns false on every path, so each widget still handles its own events
    // and painting is unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++all;
        // Cells are drawn on the viewport, not on the table widget itself, so only viewport paints
        // can be assigned to rows.
        if (watched != m_table->viewport())
            return false;
        // The cast holds because the type was checked above. A row counts when the repainted
        // region touches it, so one paint can raise several rows, and a row outside the region
        // stays as it was.
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        for (int row = 0; row < rows.size() && row < m_table->numberOfRows(); ++row)
            if (region.intersects(QRect(0, m_table->rowViewportPosition(row), m_table->viewport()->width(),
                                        m_table->rowHeight(row))))
                ++rows[row];
        return false;
    }

private:
    TMXTableView* m_table;
};

// Delivers what was asked of the window (its paints among it) without running any timer.
void deliverPosted(int rounds = 20)
{
    // Several rounds give updates that are requested while earlier events are handled a chance to
    // arrive too. Timers stay still because sendPostedEvents does not process them, unlike
    // processEvents.
    for (int round = 0; round < rounds; ++round)
        QCoreApplication::sendPostedEvents();
}

} // namespace

// Needs neither window nor environment, since the picture name is worked out by a static method
// from the two numbers alone.
TEST(PaperLevel, PictureByShareOfTheCapacity)
{
    struct Case
    {
        int level;
        int capacity;
        const char* picture;
    };
    // The first four shares are exactly 0.8, 0.6, 0.4 and 0.2, so a share on a step takes the
    // higher picture. Any paper at all gives at least 01, as 3 of 250 shows. An empty tray, a
    // negative level and a capacity of zero or less give 00, so the share must not be computed by
    // dividing before the capacity is checked.
    const QList<Case> cases{{200, 250, "05"}, {150, 250, "04"}, {100, 250, "03"}, {50, 250, "02"},
                            {3, 250, "01"},   {0, 250, "00"},   {-3, 250, "00"},  {10, 0, "00"},
                            {10, -2, "00"},   {250, 250, "05"}};
    for (const Case& c : cases)
        EXPECT_EQ(TMXAppController::paperLevelImageName(c.level, c.capacity),
                  QString("ico_paper-level_%1.png").arg(c.picture))
            << c.level << " of " << c.capacity;
}

TEST_F(BasicWindowTest, PaperTableShowsTraysAndLevelPicturesOnlyWithTheSensor)
{
    auto printer
        = makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "127.0.0.9", {},
                      {{"Tray 1", 250, 200, "A4", "stationery"}, {"MP Tray", 0, 0, "Not Available", ""}});
    select(printer);
    // The columns go by number: 0 is the tray name, 1 the capacity, 2 the size, 3 the level and 4
    // the paper type. The second tray's empty type has to come out as "Not Available".
    TMXTableView* table = m_window.mPaperTableView;
    EXPECT_EQ(m_controller.numberOfRowsInTableView(table), 2);
    EXPECT_EQ(display(table, "0", 0)->stringValue(), "Tray 1");
    EXPECT_EQ(display(table, "1", 0)->stringValue(), "250");
    EXPECT_EQ(display(table, "2", 1)->stringValue(), "Not Available");
    EXPECT_EQ(display(table, "4", 1)->stringValue(), "Not Available");
    auto* level = static_cast<TMXImageAndTextCell*>(display(table, "3", 0));
    // Equal cache keys mean the same shared pixmap, so this holds only while the picture comes
    // from the named image cache; a fresh load of the same file would have another key.
    EXPECT_EQ(level->cellImage().cacheKey(), NamedImage::imageNamed("ico_paper-level_05.png").cacheKey());
    EXPECT_TRUE(level->stringValue().isEmpty());
    level = static_cast<TMXImageAndTextCell*>(display(table, "3", 1)); // capacity 0
    EXPECT_EQ(level->cellImage().cacheKey(), NamedImage::imageNamed("ico_paper-level_00.png").cacheKey());

    // The sensor is switched off on the printer already selected. The same cell showed a picture
    // before, so this also proves that the old picture is cleared when the text takes its place.
    printer->printerInfo()->setTraySensorAvailable(false);
    level = static_cast<TMXImageAndTextCell*>(display(table, "3", 0));
    EXPECT_TRUE(level->cellImage().isNull());
    EXPECT_EQ(level->stringValue(), "Not Available");
}

TEST_F(BasicWindowTest, TonerTableBarsCodesAndTheChangedSelection)
{
    auto printer = makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "127.0.0.9",
                               {{"Black", 80, "TK-K"},
                                {"Cyan", 0, "TK-C", false},
                                {"Magenta", 30, ""},
                                {"Yellow", 8, "", true, {"TK-Y1", "TK-Y2"}}});
    select(printer);
    TMXTableView* table = m_window.mTonerTableView;
    const QList<TMXTonerInformationView*> bars = m_controller.mTonerlevelViewArray();

    // The raised flag makes the next reload show no rows and hide the bars, and that reload lowers
    // the flag itself. Only the second reload brings the new printer's four toners, so a change of
    // printer needs two.
    gIsSelectedPrinterChanged = true;
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_FALSE(gIsSelectedPrinterChanged);
    for (TMXTonerInformationView* bar : bars)
        EXPECT_TRUE(bar->isHidden());

    table->reloadData();
    EXPECT_EQ(table->numberOfRows(), 4);
    EXPECT_TRUE(table->isVisible());
    // Rows keep the order of the toners given above: row 1 is the one marked not installed, row 3
    // the one with a list of codes.
    EXPECT_EQ(display(table, "TonerName", 0)->stringValue(), "Black");
    EXPECT_FALSE(bars[0]->isHidden());
    EXPECT_EQ(bars[0]->tonerPercentageField()->text(), "80%");
    // Not installed: "Not Available" in red, no bar, the code in red.
    auto* image = static_cast<TMXSubviewTableViewCell*>(display(table, "TonerImage", 1));
    EXPECT_EQ(image->stringValue(), "Not Available");
    EXPECT_TRUE(image->textOnly());
    EXPECT_EQ(image->textColor(), PaletteColors::alertText());
    EXPECT_TRUE(bars[1]->isHidden());
    auto* code = static_cast<TMXTonerIDCell*>(display(table, "TonerID", 1));
    EXPECT_EQ(code->tonerString(), "TK-C");
    EXPECT_EQ(code->idTextColor(), PaletteColors::alertText());
    // A toner with several codes shows one of them.
    code = static_cast<TMXTonerIDCell*>(display(table, "TonerID", 3));
    EXPECT_TRUE(code->isMultipleTonerID());
    EXPECT_EQ(code->tonerArray(), (QStringList{"TK-Y1", "TK-Y2"}));
    // Only the prefix is checked, because which of the two codes is on show depends on how far the
    // rolling has come.
    EXPECT_TRUE(code->tonerString().startsWith("TK-Y"));

    // An inactive printer has no toner rows, and the table itself disappears rather than staying
    // as an empty frame.
    select(makePrinter("KM-1710", TMXPrinterInfo::kInactive, "127.0.0.9"));
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_FALSE(table->isVisible());
}

TEST_F(BasicWindowTest, EachTonerRowRollsThroughItsOwnCodesAndAnIdleTablePaintsNothing)
{
    // On screen before any code rolls, so that no tick of the cell's own timer comes in between.
    for (int round = 0; round < 20 && !m_window.windowHandle()->isExposed(); ++round)
        QCoreApplication::processEvents();
    // Qt does not paint a window that is not exposed. Without this stop the counts of zero further
    // down would pass for the wrong reason.
    ASSERT_TRUE(m_window.windowHandle()->isExposed());
    select(makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "127.0.0.9",
                       {{"Black", 80, "", true, {"K-1", "K-2", "K-3"}},
                        {"Cyan", 55, "", true, {"C-1", "C-2"}},
                        {"Magenta", 30, "M-1"}}));
    TMXTableView* table = m_window.mTonerTableView;
    table->reloadData();
    deliverPosted();
    ASSERT_TRUE(table->isVisible());
    // One cell draws the codes of all rows, so it must keep the rolling position per row; a shared
    // position would mix the codes of the three toners.
    auto* codes = static_cast<TMXTonerIDCell*>(table->tableColumnWithIdentifier("TonerID")->dataCell());
    EXPECT_TRUE(codes->isRolling());

    // Drawn once, the window asks for nothing more: no paint brings about another.
    PaintCounter paints(table);
    deliverPosted();
    // The total is checked, not the rows, so that a repaint loop in any other widget of the window
    // shows up as well.
    EXPECT_EQ(paints.all, 0);
    table->viewport()->update();
    deliverPosted();
    // A full update paints each of the three rows once, which proves the counter works before
    // zeros are relied on. The fourth entry stays 0 because there are only three toners.
    EXPECT_EQ(paints.rows, (QList<int>{1, 1, 1, 0}));
    // Cleared so that the counts below come from ticks alone.
    paints.rows = QList<int>(4, 0);

    // Ticks by hand: the first change comes at tick 11, then one every 21.
    constexpr int kTicks = 11 + 21 * 2;
    // kTicks is 53, with changes at ticks 11, 32 and 53. Row 0 has three codes and goes K-1, K-2,
    // K-3 and back to K-1; row 1 has two and goes C-1, C-2, C-1, C-2.
    QList<QStringList> shown(3);
    // Tick 0 fires nothing and only notes the code each row starts with.
    for (int tick = 0; tick <= kTicks; ++tick) {
        if (tick > 0) {
            codes->rollingTimerFired();
            // Delivered after every tick, because updates waiting together are merged into one
            // paint and the count per tick would be lost.
            deliverPosted(1);
        }
        for (int row = 0; row < shown.size(); ++row) {
            const QString code = static_cast<TMXTonerIDCell*>(display(table, "TonerID", row))->tonerString();
            // A code is added only when it differs from the last one noted, so each list holds the
            // changes and not 54 samples.
            if (shown[row].isEmpty() || shown[row].last() != code)
                shown[row] << code;
        }
    }
    EXPECT_EQ(shown[0], (QStringList{"K-1", "K-2", "K-3", "K-1"}));
    EXPECT_EQ(shown[1], (QStringList{"C-1", "C-2", "C-1", "C-2"}));
    EXPECT_EQ(shown[2], QStringList{"M-1"});
    // Each rolling row at most once a tick; the row with one code is not drawn again at all.
    EXPECT_GT(paints.rows[0], 0);
    // The upper bound allows for one paint on every tick; a second repaint of the row per tick
    // would exceed it.
    EXPECT_LE(paints.rows[0], kTicks);
    EXPECT_LE(paints.rows[1], kTicks);
    EXPECT_EQ(paints.rows[2], 0);

    // No ticks for a table out of sight, nor for one whose toners have a code each.
    m_window.hide();
    // Hiding the window is enough to stop the cell's timer and showing it starts it again, with no
    // reload in between.
    EXPECT_FALSE(codes->isRolling());
    m_window.show();
    EXPECT_TRUE(codes->isRolling());
    select(makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "127.0.0.9",
                       {{"Black", 80, "K-1"}, {"Cyan", 55, "", true, {"C-1"}}}));
    // Cyan carries its code in a list of one entry. Rolling depends on having more than one code,
    // not on having a list.
    table->reloadData();
    EXPECT_FALSE(codes->isRolling());
}

TEST_F(BasicWindowTest, ShownPrinterGuideAndPaperTab)
{
    // The guide button appears only if a folder named after the model exists, so it is made before
    // the first update. KM-1710 gets none and serves as the opposite case at the end.
    QDir().mkpath(m_environment.systemRoot() + "/Library/Printers/Korvane/Manual/KC-2860 MFP");
    auto printer = makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "127.0.0.9", {{"Black", 80, "TK-K"}},
                               {{"Tray 1", 250, 200}});
    printer->printerInfo()->setLocation("Copy room");
    printer->printerInfo()->setDetailStatus("Ready");
    select(printer);
    // Brings back the normal view first; updatingPrinterInformation then fills in the selected
    // printer's values.
    m_controller.setShouldResetViewIfPrinterInActive(false);
    m_controller.updatingPrinterInformation();
    EXPECT_EQ(m_window.mStatusErrorTextField->text(), "Information");
    EXPECT_EQ(m_window.mStatusErrorTextField->x(), m_window.statusImageView->x()); // no gap for an icon
    EXPECT_EQ(m_window.mModelNameValueTextField->text(), "KC-2860 MFP");
    EXPECT_EQ(m_window.mIPAddressValueTextField->text(), "IP: 127.0.0.9");
    EXPECT_EQ(m_window.locationTextField->text(), "Location : Copy room");
    EXPECT_EQ(m_window.mDetailStatusTextView->toPlainText(), "Ready");
    EXPECT_TRUE(m_window.guideButton->isVisible());
    EXPECT_EQ(m_window.guideButton->text(), "User's Guide");
    EXPECT_EQ(m_window.detailedInfoTabView->count(), 2);
    EXPECT_FALSE(m_window.mPrinterImageDisplayView->pixmap().isNull()); // the default picture

    // A warning in the Korvane edition; a USB printer has no address label; no trays: no paper tab.
    auto usb = makePrinter("KC-2860 MFP", TMXPrinterInfo::kWarning, "PORT:USB");
    select(usb);
    m_controller.updatingPrinterInformation();
    EXPECT_EQ(m_window.guideButton->text(), "Troubleshooting Guide");
    EXPECT_EQ(m_window.mIPAddressValueTextField->text(), "PORT:USB");
    EXPECT_EQ(m_window.locationTextField->text(), "Location : Not Available");
    // Only the toner tab is left, since the printer was made without trays.
    EXPECT_EQ(m_window.detailedInfoTabView->count(), 1);

    // The next printer with trays gets the paper tab back, second.
    select(printer);
    m_controller.updatingPrinterInformation();
    ASSERT_EQ(m_window.detailedInfoTabView->count(), 2);
    // Compares the widget itself: the tab's page has to survive its removal and be inserted again
    // at index 1, not built anew.
    EXPECT_EQ(m_window.detailedInfoTabView->widget(1), m_window.mPaperTabItem);

    // A model without a manual folder hides the button.
    select(makePrinter("KM-1710", TMXPrinterInfo::kReady, "127.0.0.9"));
    m_controller.updatingPrinterInformation();
    EXPECT_FALSE(m_window.guideButton->isVisible());
}

TEST_F(BasicWindowTest, NoInformationLookComesOnceAndGoes)
{
    // Called twice on purpose: a repeated reset must reuse the picture view and not stack a second
    // one on top.
    m_controller.setShouldResetViewIfPrinterInActive(true);
    m_controller.setShouldResetViewIfPrinterInActive(true);
    const QList<QLabel*> views = m_window.contentView()->findChildren<QLabel*>("noInformationImageView");
    ASSERT_EQ(views.size(), 1);
    // A square inside the content, nearer its lower left corner than the other sides.
    const QRect content = m_window.contentView()->rect();
    // Compares margins instead of fixed positions, so the check does not depend on the window's
    // size: the left gap is smaller than the right, and the bottom gap smaller than the top.
    const QRect look = views[0]->geometry();
    EXPECT_EQ(look.width(), look.height());
    EXPECT_TRUE(content.contains(look));
    EXPECT_LT(look.left() - content.left(), content.right() - look.right());
    EXPECT_LT(content.bottom() - look.bottom(), look.top() - content.top());
    EXPECT_EQ(views[0]->findChild<QLabel*>("noInformationTextField")->text(), "No Information");
    EXPECT_FALSE(views[0]->pixmap().isNull());
    EXPECT_FALSE(m_window.detailedInfoTabView->isVisible());
    EXPECT_FALSE(m_window.guideButton->isVisible());

    m_controller.setShouldResetViewIfPrinterInActive(false);
    EXPECT_TRUE(m_window.detailedInfoTabView->isVisible());
    // The pointer found earlier is still read here, so leaving this look must hide the view and
    // not delete it on the spot.
    EXPECT_FALSE(views[0]->isVisible());
}

TEST_F(BasicWindowTest, ToolbarItemsByTag)
{
    struct Item
    {
        const char* identifier;
        const char* label;
        int tag;
    };
    // In toolbar order, which is not tag order: Help with 12 stands before About with 11. The
    // calls below pick actions by their place in this list.
    const QList<Item> items{{"SwitchModeToolbarIdentifier", "Advanced Mode", 8},
                            {"RefreshToolbarIdentifier", "Refresh", 9},
                            {"PreferencesToolbarIdentifier", "Preferences", 10},
                            {"HelpToolbarIdentifier", "Help", 12},
                            {"AboutToolbarIdentifier", "About", 11}};
    QList<QAction*> actions;
    // Entries without an object name are not items of the list and are skipped, so the indexes
    // line up with it.
    for (QAction* action : m_window.basicModetoolbar->actions())
        if (!action->objectName().isEmpty())
            actions << action;
    ASSERT_EQ(actions.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(actions[i]->objectName(), items[i].identifier);
        EXPECT_EQ(actions[i]->text(), items[i].label);
        EXPECT_EQ(actions[i]->data().toInt(), items[i].tag);
        EXPECT_FALSE(actions[i]->icon().isNull());
    }
    // Without the advanced window there is no mode to switch to.
    EXPECT_FALSE(actions[0]->isEnabled());

    m_controller.toolbarSelectionDidChange(actions[4]); // About
    EXPECT_EQ(m_desktop.opened, QStringList{"Printer Utility1.0"});
    m_controller.toolbarSelectionDidChange(actions[3]); // Help, none installed
    // Exactly one alert also shows that About raised none before it.
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts[0].message, "Help guide is unavailable.");
}

TEST_F(BasicWindowTest, WakingEmptiesThePictureCacheButKeepsTheAddressTable)
{
    const QString folder = UserFolders::applicationSupport() + "/Korvane/Printer Utility";
    // A file directly in the folder must survive, while the model's subfolder with its picture
    // must go, even though it is not empty.
    ShellTestEnvironment::writeFile(folder + "/PrinterIPTable.plist", "<plist/>");
    ShellTestEnvironment::writeFile(folder + "/KC-2860 MFP/printerImage.png", "png");
    m_controller.removePrinterImageFolders();
    // The companion list file that the application keeps there stays too.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"DirectApplication.plist", "PrinterIPTable.plist"}));
}

TEST(BasicWindowCache, AnEditionWithoutASafeNameClearsNothing)
{
    // Each of these would spoil a path made from the vendor name: ".." climbs out of application
    // support and "a/b" slips in an extra level. Clearing has to be refused altogether, as the two
    // files left in place show.
    for (const QString& vendor : {QString(), QString(".."), QString("a/b")}) {
        // Created afresh for every vendor and before the controller, so the controller works with
        // this edition's settings.
        ShellTestEnvironment environment(QVariantMap{{"Vendor", vendor}, {"CFBundleName", "nexolt"}});
        const QString kept = UserFolders::applicationSupport() + "/nexolt/kept.txt";
        ShellTestEnvironment::writeFile(kept, "x");
        ShellTestEnvironment::writeFile(UserFolders::applicationSupport() + "/other.txt", "x");
        TMXAppController controller;
        controller.removePrinterImageFolders();
        EXPECT_TRUE(QFileInfo::exists(kept)) << vendor.toStdString();
        EXPECT_TRUE(QFileInfo::exists(UserFolders::applicationSupport() + "/other.txt"));
    }
}

namespace {

// Records whether the basic window's way of hearing the outside services was asked for.
class RecordingDaemonManager : public TMXDaemonManagerControl
{
public:
    void addObserverIfBasicMode() override { ++listens; }
    int listens = 0;
};

// Installs itself for as long as it lives. The pointer handed over is this object, so the
// destructor has to take it back before the daemon manager member is gone.
class Features : public TMXFeatureServices
{
public:
    Features() { TMXFeatureServices::install(this); }
    ~Features() override { TMXFeatureServices::install(nullptr); }
    TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
    RecordingDaemonManager daemonManager;
};

// Keeps only the wire name of each notice and passes nothing on, so nothing leaves the process
// during a test.
class RecordingCenter : public DistributedNotificationCenter
{
public:
    RecordingCenter() { DistributedNotificationCenter::install(this); }
    ~RecordingCenter() override { DistributedNotificationCenter::install(nullptr); }
    void postNotificationName(const DistributedNotificationName& name, const QString&,
                              const QVariantMap&) override
    {
        names << name.wireName();
    }
    QStringList names;
};

} // namespace

TEST_F(BasicWindowTest, TheModeOfThePreferencesOpensTheBasicWindowUntilThereIsAnAdvancedOne)
{
    struct Case
    {
        QVariant viewMode;
        QVariant lastMode;
        bool opens;
        int listens; // the basic window stands in for the advanced one
    };
    // A mode this version does not know counts as 0: a launch must never end without a window.
    const QList<Case> cases{{1, "Advanced", true, 0}, {2, QVariant(), true, 1}, {0, "Advanced", true, 1},
                            {0, "Basic", true, 0},    {0, QVariant(), true, 0}, {5, "Basic", true, 0},
                            {5, "Advanced", true, 1}, {-1, QVariant(), true, 0}, {"x", "Advanced", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMode.toString().toStdString() + " " + c.lastMode.toString().toStdString());
        // Made anew in each pass, so the count of listens starts from 0 for every case.
        Features features;
        // Hidden first, otherwise the window left open by the previous case would satisfy the
        // check.
        m_window.hide();
        m_controller.saveToPreferences(c.viewMode, "TMXViewMode");
        // A case without a last mode still writes an empty value, because the one saved by the
        // previous case would otherwise stay in the preferences.
        if (c.lastMode.isValid())
            m_controller.saveToPreferences(c.lastMode, "LastModeUsed");
        else
            m_controller.saveToPreferences(QString(), "LastModeUsed");
        m_controller.fetchViewInformation(false);
        EXPECT_EQ(m_window.isVisible(), c.opens);
        EXPECT_EQ(features.daemonManager.listens, c.listens);
    }
}

TEST_F(BasicWindowTest, TheRefreshNoticeNamesTheVendor)
{
    RecordingCenter center;
    TMXAppController::sendRefreshNotification();
    EXPECT_EQ(center.names, QStringList{"com.Korvane.NXMRefresh"});
    // Takes over from the fixture's environment with settings that have no vendor. The count
    // staying at 1 shows that no notice goes out under an incomplete name.
    ShellTestEnvironment noVendor(QVariantMap{{"CFBundleName", "nexolt"}});
    TMXAppController::sendRefreshNotification();
    EXPECT_EQ(center.names.size(), 1);
}
