/*
 * Exercises the scrolling strips of buttons: where the buttons lie and how they are paged, which
 * entries a strip offers for the selected printer, and what a click sets off. The tests fill a
 * strip with entries, collect its buttons by position and click them, then read the opened
 * addresses, started programs and alerts from the recording desktop services. The selected printer
 * lives in a shared printer list, so it is set before a strip is refreshed and cleared after each
 * fixture test. Choosing a printer in the printer strip hands work to workers, which must settle
 * before the result is read.
 */
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "tests/support/WorkerWait.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXIconScrollerView.h"
#include "app/windows/TMXIconVerticalScrollerView.h"
#include "app/windows/TMXVerticalScrollerView.h"
#include "model/TMXPrinterList.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/QtDesktopServices.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The default path and icon serve tests that look only at names and layout; tests that click pass
// a path of their own.
std::shared_ptr<TMXUserDirectMenuAppInfo>
app(const QString& name, const QString& path = "/Applications/X.app", const QString& icon = "app.icns")
{
    auto entry = std::make_shared<TMXUserDirectMenuAppInfo>();
    entry->setApplicationName(name);
    entry->setFilePath(path);
    entry->setIconImagePath(icon);
    return entry;
}

// Returns the buttons by column from left to right and, within a column, from top to bottom. The
// container's y axis points up, so the larger y comes first, and last() is the lowest button of a
// vertical strip. The sorting frees the tests from the order in which the buttons were created.
// Only direct children count, which leaves out buttons nested deeper.
QList<TMXButton*> buttonsOf(const TMXClipView& strip)
{
    QList<TMXButton*> buttons
        = strip.iconContainerView()->findChildren<TMXButton*>(Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(), [&strip](TMXButton* a, TMXButton* b) {
        const ClipView* container = strip.iconContainerView();
        const QRectF fa = container->frameOfSubview(a);
        const QRectF fb = container->frameOfSubview(b);
        return fa.x() < fb.x() || (fa.x() == fb.x() && fa.y() > fb.y());
    });
    return buttons;
}

class StripsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_environment.linkBuildResources(); }
    // Clears only the selection; a test that fills the printer list has to empty it itself.
    void TearDown() override { TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr); }

    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
};

// The names of the companion strip's entries, from top to bottom.
QStringList namesOf(const TMXVerticalScrollerView& strip)
{
    QStringList names;
    for (const auto& entry : strip.applications())
        names << entry->mApplicationName();
    return names;
}

} // namespace

TEST_F(StripsTest, HorizontalStripPagesWithoutAButtonAcrossAPage)
{
    TMXIconScrollerView strip(QSizeF(300, 50), nullptr);
    // Of the 300 points, 30 are left free before the page and 15 after it. One shift moves by
    // exactly the visible 255.
    EXPECT_EQ(strip.pageShift(), 255);
    EXPECT_EQ(strip.iconViewFrame(), QRectF(30, 0, 255, 50));
    // Titles wide enough that the pages fill: every button starts on a page or ends before its end.
    TMXAppInfoArray entries;
    for (int i = 0; i < 9; ++i)
        entries << app(QString("Application number %1").arg(i));
    strip.updateViewWithContentArray(entries);
    const QList<TMXButton*> buttons = buttonsOf(strip);
    ASSERT_EQ(buttons.size(), 9);
    for (TMXButton* button : buttons) {
        const QRectF frame = strip.iconContainerView()->frameOfSubview(button);
        // Buttons are placed in one long row, so the division gives the page: a button at x = 300
        // is on page 1 and must end before 510.
        const int page = int(frame.x()) / 255;
        EXPECT_LT(frame.x() + frame.width(), (page + 1) * 255.0) << frame.x();
    }
    EXPECT_TRUE(strip.forwardNavigationButton()->isEnabled());
    EXPECT_FALSE(strip.backNavigationButton()->isEnabled());

    strip.shiftForward(nullptr);
    EXPECT_EQ(strip.backwardPaging(), 255);
    // Paging shows up as a shifted origin of the container's bounds, equal to the paging offset.
    EXPECT_EQ(strip.iconContainerView()->bounds().topLeft(), QPointF(255, 0));
    EXPECT_TRUE(strip.backNavigationButton()->isEnabled());
    strip.shiftBack(nullptr);
    EXPECT_EQ(strip.backwardPaging(), 0);
    EXPECT_FALSE(strip.backNavigationButton()->isEnabled());
    strip.shiftBack(nullptr); // nothing before the first page
    EXPECT_EQ(strip.backwardPaging(), 0);
}

// Tab reaches buttons on later pages: the strip pages to the one that takes the focus, and back.
TEST_F(StripsTest, AStripItemTakingTheFocusIsPagedIntoView)
{
    TMXIconScrollerView strip(QSizeF(300, 50), nullptr);
    TMXAppInfoArray entries;
    for (int i = 0; i < 9; ++i)
        entries << app(QString("Application number %1").arg(i));
    strip.updateViewWithContentArray(entries);
    strip.show();
    strip.activateWindow();
    // Qt sends a focus event only in the active window. Without this wait setFocus() would merely
    // remember the widget, and the strip would have no reason to page.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    const QList<TMXButton*> buttons = buttonsOf(strip);
    ASSERT_EQ(buttons.size(), 9);
    // Compares the button's real place in the container, which paging changes, and asks for the
    // whole button to be inside.
    const auto shown = [&strip](QWidget* button) {
        return strip.iconContainerView()->rect().contains(button->geometry());
    };
    // Makes sure that the last button starts out of sight; otherwise the jump below would prove
    // nothing.
    ASSERT_FALSE(shown(buttons.last()));

    buttons.last()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(shown(buttons.last()));
    EXPECT_GT(strip.backwardPaging(), 0);
    // The last button lies on the last page, so there is nothing further to page to.
    EXPECT_FALSE(strip.forwardNavigationButton()->isEnabled());
    buttons.first()->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(shown(buttons.first()));
    EXPECT_EQ(strip.backwardPaging(), 0);
}

TEST_F(StripsTest, VerticalCompanionStripOverflowsByItsEntries)
{
    // A container 100 points high: three entries end at 100 - 3 x (42 + 2) = -32.
    TMXVerticalScrollerView strip(QSizeF(140, 130), nullptr);
    strip.updateViewWithContentArray({app("One"), app("Two"), app("Three")});
    EXPECT_EQ(strip.maxScrollAllowed(), -32);
    EXPECT_TRUE(strip.forwardNavigationButton()->isEnabled());
    strip.updateViewWithContentArray({app("One"), app("Two")});
    // Two entries end at 100 - 2 x 44 = 12, still inside the container, so no scrolling is
    // offered.
    EXPECT_EQ(strip.maxScrollAllowed(), 12);
    EXPECT_FALSE(strip.forwardNavigationButton()->isEnabled());
}

TEST_F(StripsTest, CompanionEntriesFollowThePrinterAndTheEdition)
{
    m_controller.loadInitailApplications(); // the list file with its two entries
    QDir().mkpath(m_environment.systemRoot() + "/Applications/Korvane/Pictora.app");
    TMXVerticalScrollerView strip(QSizeF(140, 400), nullptr);
    strip.loadViewApplications();
    EXPECT_EQ(namesOf(strip), (QStringList{"Meridox Web Service", "Pictora", "Korvane Printer"}));
    ASSERT_TRUE(strip.mwsToMacButton());
    EXPECT_EQ(strip.mwsToMacButton()->tag(), 1003);
    EXPECT_EQ(strip.tessaryButton()->tag(), 1000);

    auto usb = makePrinter("KC-2860 MFP", TMXPrinterInfo::kInactive, "PORT:USB");
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(usb);
    strip.upadateAppsScrollView(false);
    // A printer on USB has no network address for the web service to open, so that entry goes, and
    // with false as the argument Pictora is gone too.
    EXPECT_EQ(namesOf(strip), QStringList{"Korvane Printer"});
    strip.disableAllDirectMenuAppButtons();
    // Disabling the buttons leaves the list of entries as it was.
    EXPECT_EQ(namesOf(strip), QStringList{"Korvane Printer"});

    // A click on the web button launches through the controller by its tag; one on the vendor's entry opens
    // its web address.
    auto network = makePrinter("KC-2860 MFP", TMXPrinterInfo::kInactive, "127.0.0.9");
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(network);
    strip.upadateAppsScrollView(true);
    strip.mwsToMacButton()->click();
    buttonsOf(strip).last()->click(); // the lowest button: the vendor's entry
    // The first address is built from the printer's own, the second belongs to the entry, so the
    // order also shows which click opened which.
    EXPECT_EQ(m_desktop.opened, (QStringList{"http://127.0.0.9/", "https://printers.example/"}));
}

TEST(StripsVorn, TheWebServiceEntryIsTheEmbeddedOneAndStillLaunchesByTag)
{
    // A plain test without the fixture, because the settings of this vendor have to be in place
    // before the controller is built, and the fixture would already have built one with its own
    // environment.
    ShellTestEnvironment vorn(QVariantMap{{"Vendor", "Vorn"}, {"CFBundleName", "nexolt"}});
    TMXAppController controller;
    controller.loadInitailApplications();
    TMXVerticalScrollerView strip(QSizeF(140, 400), nullptr);
    strip.loadViewApplications();
    EXPECT_EQ(namesOf(strip), QStringList{"Embedded Web Service"});
    ASSERT_TRUE(strip.mwsToMacButton());
    // The label differs from the "Meridox Web Service" of the other edition but the tag is the
    // same, so launching by tag does not depend on the wording.
    EXPECT_EQ(strip.mwsToMacButton()->tag(), 1003);
}

TEST_F(StripsTest, EntriesWithoutAnApplicationSayItCannotBeFound)
{
    TMXVerticalScrollerView strip(QSizeF(140, 400), nullptr);
    const QString existing = m_environment.path("Documents/readme.txt");
    ShellTestEnvironment::writeFile(existing, "x");
    strip.updateViewWithContentArray({app("Gone", "/Applications/Gone.app"), app("Readme", existing)});
    const QList<TMXButton*> buttons = buttonsOf(strip);
    ASSERT_EQ(buttons.size(), 2);
    for (TMXButton* button : buttons) {
        EXPECT_EQ(button->tag(), 0); // labels that name no known entry get no tag
        button->click();
    }
    // One click opens the file and the other raises the alert. Any existing file will do for the
    // path, here a plain text file and not an application.
    EXPECT_EQ(m_desktop.opened, QStringList{existing});
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts[0].message, "Application at this path cannot be found.");

    // In the advanced window's strip, an entry without a path orders supplies only where an edition can.
    TMXIconScrollerView horizontal(QSizeF(300, 50), nullptr);
    horizontal.updateViewWithContentArray({app("Order Supplies", "", "")});
    // Put in place after the strip was filled and before the click. The one click brings the
    // number of alerts from 1 to 2.
    ShellTestEnvironment pellion(QVariantMap{{"Vendor", "Pellion"}, {"CFBundleName", "nexolt"}});
    buttonsOf(horizontal).first()->click();
    EXPECT_EQ(m_desktop.alerts.size(), 2);
}

// Starts programs for real; web addresses find no browser.
class LaunchingDesktopServices : public RecordingDesktopServices
{
public:
    // Records the call first and then really starts the program, so the test can check both the
    // recorded command and what the program received. The result is that of the real start.
    bool launchProgram(const QString& program, const QStringList& arguments) override
    {
        RecordingDesktopServices::launchProgram(program, arguments);
        return QtDesktopServices().launchProgram(program, arguments);
    }
    bool openUrl(const QUrl& url) override
    {
        RecordingDesktopServices::openUrl(url);
        return false;
    }
};

TEST_F(StripsTest, DesktopEntriesStartTheirExecLineAndWebEntriesAreNotChecked)
{
    // Created after the fixture's m_desktop, and the one that records the clicks of this test.
    LaunchingDesktopServices desktop;
    // A fake program that writes its arguments, one a line, beside itself.
    const QString folder = m_environment.path("tools with blanks");
    // Blanks in both the folder and the file name make the quotes in the Exec line necessary.
    const QString program = folder + "/fake tool";
    // The script writes to a .part file and renames it when done, so as soon as the final name
    // exists its contents are complete.
    ShellTestEnvironment::writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.part\"\n"
                                             "mv \"$0.args.part\" \"$0.args\"\n");
    // The owner needs the execute bit, or the script could not be started.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString entry = m_environment.path("Sketch.desktop");
    // In the file the inner quotes read \\" because two layers of escaping apply: the value's own
    // rule turns the two backslashes into one, and the quoting rule then turns \" into a plain
    // quote. The program thus receives say "hi" $HOME as a single argument.
    ShellTestEnvironment::writeFile(entry,
        ("[Desktop Entry]\nType=Application\nName=Sketch Pad\nIcon=sketch\n"
         "Exec=\"" + program + "\" --title %c \"say \\\\\"hi\\\\\" $HOME\" %U 100%% %i \";rm\"\n")
            .toUtf8());

    TMXIconScrollerView horizontal(QSizeF(600, 50), nullptr);
    horizontal.updateViewWithContentArray({app("Sketch", entry), app("Web", "https://printers.example/")});
    for (TMXButton* button : buttonsOf(horizontal))
        button->click();
    TMXVerticalScrollerView vertical(QSizeF(140, 400), nullptr);
    vertical.updateViewWithContentArray({app("Web", "https://printers.example/")});
    buttonsOf(vertical).first()->click();

    // openUrl() returned false for both web clicks, so the empty list also shows that a web entry
    // which does not open raises no alert.
    EXPECT_TRUE(desktop.alerts.isEmpty()) << desktop.alerts.value(0).message.toStdString();
    EXPECT_EQ(desktop.opened, QStringList({"https://printers.example/", "https://printers.example/"}));
    ASSERT_EQ(desktop.launches.size(), 1);
    EXPECT_EQ(desktop.launches.at(0).first(), program);
    QFile arguments(program + ".args");
    // The started program runs on its own, so its output may appear some time after the click; ten
    // seconds is the upper bound.
    ASSERT_TRUE(QTest::qWaitFor([&arguments] { return arguments.exists(); }, 10000));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // No shell saw the line: "$HOME" and ";rm" stay text; %U has no file to give.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split('\n', Qt::SkipEmptyParts),
        QStringList({"--title", "Sketch Pad", "say \"hi\" $HOME", "100%", "--icon", "sketch", ";rm"}));

    // Entries whose Exec line cannot be followed are not found.
    for (const QByteArray& exec : {QByteArray("Exec=\"open quote"), QByteArray("Exec=tool %z"),
             QByteArray("Exec=no-such-program-anywhere"), QByteArray("Name=No Exec")}) {
        // The rounds cover an unclosed quote, an unknown field code, a program that does not exist
        // and an entry without an Exec key. Clearing the alerts lets each round count only its
        // own.
        desktop.alerts.clear();
        ShellTestEnvironment::writeFile(entry, "[Desktop Entry]\n" + exec + "\n");
        TMXIconScrollerView strip(QSizeF(300, 50), nullptr);
        strip.updateViewWithContentArray({app("Broken", entry)});
        buttonsOf(strip).first()->click();
        ASSERT_EQ(desktop.alerts.size(), 1) << exec.constData();
        EXPECT_EQ(desktop.alerts[0].message, "Application at this path cannot be found.");
    }
    // Still the one launch from before: none of the broken entries got as far as starting a
    // program.
    EXPECT_EQ(desktop.launches.size(), 1);
}

TEST_F(StripsTest, PrinterStripSelectsByClickOnceUnlessTheModeChanged)
{
    TMXBasicWindow window;
    m_controller.awakeFromNib(&window);
    TMXIconVerticalScrollerView& strip = *window.mVerticalScrollView;
    // Two inactive printers without an address: choosing one reaches no device.
    const TMXPrinterArray printers{makePrinter("<b>A</b>", 0, ""), makePrinter("B", 0, "")};
    // The printers go into both the shared list and the controller before the views are set up,
    // because the strip's items are checked right after that. An item's tag is the printer's place
    // in this array.
    TMXPrinterList::sharedPrinterList().setPrinterList(printers);
    m_controller.setAllPrinters(printers);
    m_controller.initializeAllViews();
    ASSERT_TRUE(strip.itemWithTag(1));
    EXPECT_EQ(strip.itemWithTag(1)->toolTip(), "<qt>B queue</qt>");
    EXPECT_EQ(strip.itemWithTag(0)->message(), "icon54_device_single-printer_off_D.png");
    EXPECT_EQ(strip.itemWithTag(0)->toolTip(), "<qt>&lt;b&gt;A&lt;/b&gt; queue</qt>"); // never markup

    // Tells whether a selection really fetched its printer: the tests below set the shared
    // selection to null and see whether it is filled again.
    const auto fetched = [&] { return TMXPrinterList::sharedPrinterList().selectedPrinter(); };
    strip.selectItemWithTag(1);
    // The selection is carried out by workers, so reading it at once could still give the old
    // value.
    ASSERT_TRUE(nexolt::testsupport::settleWorkers());
    EXPECT_EQ(fetched(), printers[1]);
    EXPECT_EQ(strip.lastSelectedButton(), strip.itemWithTag(1));
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    strip.selectItemWithTag(1); // already chosen: nothing
    ASSERT_TRUE(nexolt::testsupport::settleWorkers());
    EXPECT_EQ(fetched(), nullptr);
    // The flag allows one more fetch of the printer already chosen and is used up by it, as the
    // check after the selection shows.
    m_controller.setIsModeChanged(true);
    strip.selectItemWithTag(1); // after a mode switch it is fetched again (keeping the selections)
    ASSERT_TRUE(nexolt::testsupport::settleWorkers());
    EXPECT_FALSE(m_controller.isModeChanged());
    // Copies of a picture share its cache key, while a newly drawn one gets another. Equal keys
    // therefore prove that the picture was reused and not merely that it looks the same.
    const qint64 selectedPicture = strip.itemWithTag(1)->image().cacheKey();
    strip.selectItemWithTag(0);
    ASSERT_TRUE(nexolt::testsupport::settleWorkers());
    EXPECT_EQ(fetched(), printers[0]);
    // The same state's selected picture is composed once, and the button left goes back to its plain one:
    // the icons' shared cache keeps every picture drawn, so a composition per selection would pile up there.
    EXPECT_EQ(strip.itemWithTag(0)->image().cacheKey(), selectedPicture);
    EXPECT_NE(strip.itemWithTag(1)->image().cacheKey(), selectedPicture);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    strip.selectItemWithTag(0); // the first printer is chosen again every time
    ASSERT_TRUE(nexolt::testsupport::settleWorkers());
    EXPECT_EQ(fetched(), printers[0]);
    // The list is shared by the process and TearDown() resets only the selection, so the two
    // printers have to be removed here.
    TMXPrinterList::sharedPrinterList().setPrinterList({});
}
