#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/TMXAppController.h"
#include "app/TMXBasicWindow.h"
#include "app/TMXIconScrollerView.h"
#include "app/TMXIconVerticalScrollerView.h"
#include "app/TMXVerticalScrollerView.h"
#include "model/TMXPrinterList.h"
#include "platform/gui/ClipView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TMXUserDirectMenuAppInfo>
app(const QString& name, const QString& path = "/Applications/X.app", const QString& icon = "app.icns")
{
    auto entry = std::make_shared<TMXUserDirectMenuAppInfo>();
    entry->setApplicationName(name);
    entry->setFilePath(path);
    entry->setIconImagePath(icon);
    return entry;
}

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
        const int page = int(frame.x()) / 255;
        EXPECT_LT(frame.x() + frame.width(), (page + 1) * 255.0) << frame.x();
    }
    EXPECT_TRUE(strip.forwardNavigationButton()->isEnabled());
    EXPECT_FALSE(strip.backNavigationButton()->isEnabled());

    strip.shiftForward(nullptr);
    EXPECT_EQ(strip.backwardPaging(), 255);
    EXPECT_EQ(strip.iconContainerView()->bounds().topLeft(), QPointF(255, 0));
    EXPECT_TRUE(strip.backNavigationButton()->isEnabled());
    strip.shiftBack(nullptr);
    EXPECT_EQ(strip.backwardPaging(), 0);
    EXPECT_FALSE(strip.backNavigationButton()->isEnabled());
    strip.shiftBack(nullptr); // nothing before the first page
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
    EXPECT_EQ(namesOf(strip), QStringList{"Korvane Printer"});
    strip.disableAllDirectMenuAppButtons();
    EXPECT_EQ(namesOf(strip), QStringList{"Korvane Printer"});

    // A click on the web button launches through the controller by its tag; one on the vendor's entry opens
    // its web address.
    auto network = makePrinter("KC-2860 MFP", TMXPrinterInfo::kInactive, "127.0.0.9");
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(network);
    strip.upadateAppsScrollView(true);
    strip.mwsToMacButton()->click();
    buttonsOf(strip).last()->click(); // the lowest button: the vendor's entry
    EXPECT_EQ(m_desktop.opened, (QStringList{"http://127.0.0.9/", "https://printers.example/"}));
}

TEST(StripsVorn, TheWebServiceEntryIsTheEmbeddedOneAndStillLaunchesByTag)
{
    ShellTestEnvironment vorn(QVariantMap{{"Vendor", "Vorn"}, {"CFBundleName", "nexolt"}});
    TMXAppController controller;
    controller.loadInitailApplications();
    TMXVerticalScrollerView strip(QSizeF(140, 400), nullptr);
    strip.loadViewApplications();
    EXPECT_EQ(namesOf(strip), QStringList{"Embedded Web Service"});
    ASSERT_TRUE(strip.mwsToMacButton());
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
    EXPECT_EQ(m_desktop.opened, QStringList{existing});
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts[0].message, "Application at this path cannot be found.");

    // In the advanced window's strip, an entry without a path orders supplies only where an edition can.
    TMXIconScrollerView horizontal(QSizeF(300, 50), nullptr);
    horizontal.updateViewWithContentArray({app("Order Supplies", "", "")});
    ShellTestEnvironment pellion(QVariantMap{{"Vendor", "Pellion"}, {"CFBundleName", "nexolt"}});
    buttonsOf(horizontal).first()->click();
    EXPECT_EQ(m_desktop.alerts.size(), 2);
}

TEST_F(StripsTest, PrinterStripSelectsByClickOnceUnlessTheModeChanged)
{
    TMXBasicWindow window;
    m_controller.awakeFromNib(&window);
    TMXIconVerticalScrollerView& strip = *window.mVerticalScrollView;
    // Two inactive printers without an address: choosing one reaches no device.
    const TMXPrinterArray printers{makePrinter("<b>A</b>", 0, ""), makePrinter("B", 0, "")};
    TMXPrinterList::sharedPrinterList().setPrinterList(printers);
    m_controller.setAllPrinters(printers);
    m_controller.initializeAllViews();
    ASSERT_TRUE(strip.itemWithTag(1));
    EXPECT_EQ(strip.itemWithTag(1)->toolTip(), "<qt>B queue</qt>");
    EXPECT_EQ(strip.itemWithTag(0)->message(), "icon54_device_single-printer_off_D.png");
    EXPECT_EQ(strip.itemWithTag(0)->toolTip(), "<qt>&lt;b&gt;A&lt;/b&gt; queue</qt>"); // never markup

    const auto fetched = [&] { return TMXPrinterList::sharedPrinterList().selectedPrinter(); };
    strip.selectItemWithTag(1);
    EXPECT_EQ(fetched(), printers[1]);
    EXPECT_EQ(strip.lastSelectedButton(), strip.itemWithTag(1));
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    strip.selectItemWithTag(1); // already chosen: nothing
    EXPECT_EQ(fetched(), nullptr);
    m_controller.setIsModeChanged(true);
    strip.selectItemWithTag(1); // after a mode switch it is fetched again (keeping the selections)
    EXPECT_FALSE(m_controller.isModeChanged());
    strip.selectItemWithTag(0);
    EXPECT_EQ(fetched(), printers[0]);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    strip.selectItemWithTag(0); // the first printer is chosen again every time
    EXPECT_EQ(fetched(), printers[0]);
    TMXPrinterList::sharedPrinterList().setPrinterList({});
}
