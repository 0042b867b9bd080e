// Ordering supplies by edition: the order window's link and toner rows from a printer's records, the start
// of the Vorn edition's ordering program (a stand-in at its installed path records how it was started) and
// the pages opened without it, and the basic window's order button and strip entry.
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXOrderSupplyWindow.h"
#include "app/windows/TMXOrderSupplyWindowController.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerInformationView.h"
#include "app/windows/TMXTonerLevelView.h"
#include "app/windows/TMXVerticalScrollerView.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterList.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

const QString kFakeOrdalis = QStringLiteral(NEXOLT_FAKES_BIN_DIR "/nexolt-fake-ordalis");
// Compared whole, query included. An edition that names its own host changes the host and nothing
// else, as a later test shows.
const QString kFallbackPage
    = "https://supplies.vorn.example/sna/printersupplies.aspx?c=us&cs=04&l=en&s=bsd&seg=bsd&step=4";

// Keeps the default application info and replaces only the vendor, so tests differ from the
// default edition in that single value.
QVariantMap edition(const QString& vendor)
{
    QVariantMap info = ShellTestEnvironment::defaultInfo();
    info["Vendor"] = vendor;
    return info;
}

// The fragment goes in without escaping, so a case can pass elements and attributes, and can even
// close the URL element and open a second one.
QByteArray statusDocument(const QString& tonerOrder)
{
    return "<?xml version=\"1.0\"?><StatusMonitorInfo><URL>" + tonerOrder.toUtf8()
        + "</URL></StatusMonitorInfo>";
}

std::shared_ptr<TMXPrinterInfo> infoWithDocument(const QByteArray& document)
{
    auto info = std::make_shared<TMXPrinterInfo>();
    info->setGxXMLData(document);
    return info;
}

} // namespace

// Separates what the window reports from what it opens. getURLString gives the link as the device
// sent it, while performAdd removes blanks and passes on only an http or https address that has a
// host.
TEST(OrderWindowLink, OrderOpensTheDevicesLinkWithoutBlanksWhenItIsAWebAddress)
{
    ShellTestEnvironment korvane;
    RecordingDesktopServices desktop;
    TMXAppController appController;
    TMXOrderSupplyWindowController controller;
    const struct
    {
        QByteArray document;
        // A single blank, not an empty string, stands for "no link". This also holds for a
        // document cut off in the middle, although its link text could have been read.
        QString url; // as the window gives it
        QString opened;
    } cases[] = {
        {statusDocument(
             "<TonerOrder TonerK=\"TK-1\">http://supplies.korvane.example/order?model=KC&amp;lang=en"
             "</TonerOrder>"),
            "http://supplies.korvane.example/order?model=KC&lang=en",
            "http://supplies.korvane.example/order?model=KC&lang=en"},
        // The maker's edition keeps the language placeholder; blanks go.
        {statusDocument(
             "<TonerOrder>https://supplies.korvane.example/ order?lang=[LANGUAGE_CODE]</TonerOrder>"),
            "https://supplies.korvane.example/ order?lang=[LANGUAGE_CODE]",
            "https://supplies.korvane.example/order?lang=[LANGUAGE_CODE]"},
        // Only the first link counts.
        {statusDocument("<TonerOrder>http://first.example/</TonerOrder></URL><URL>"
                        "<TonerOrder>http://second.example/</TonerOrder>"),
            "http://first.example/", "http://first.example/"},
        // No link, no document, a broken one: nothing to open.
        {statusDocument("<TonerOrder/>"), " ", ""},
        {statusDocument(""), " ", ""},
        {QByteArray(), " ", ""},
        {"<StatusMonitorInfo><URL><TonerOrder>http://cut.example/", " ", ""},
        // Links that are no web address are not opened.
        {statusDocument("<TonerOrder>javascript:alert(1)</TonerOrder>"), "javascript:alert(1)", ""},
        {statusDocument("<TonerOrder>file:///etc/passwd</TonerOrder>"), "file:///etc/passwd", ""},
        {statusDocument("<TonerOrder>http:///nohost</TonerOrder>"), "http:///nohost", ""},
    };
    for (const auto& c : cases) {
        // The recorder adds to its list on each opening, so it is emptied to let every case be
        // compared alone.
        desktop.opened.clear();
        controller.setPrinterInfo(infoWithDocument(c.document));
        EXPECT_EQ(controller.getURLString(), c.url) << c.document.toStdString();
        controller.performAdd(nullptr);
        // An empty expected string means that nothing was opened at all, which is an empty list
        // and not a list holding an empty string.
        EXPECT_EQ(desktop.opened, c.opened.isEmpty() ? QStringList() : QStringList {c.opened})
            << c.document.toStdString();
    }
}

// The placeholder stands twice in the link, once in the path and once in the query, and both have
// to be replaced. The test above shows that the default edition leaves it as it is.
TEST(OrderWindowLink, TheEditionWithAnExpandedLanguageNameFillsThePlaceholder)
{
    ShellTestEnvironment pellion(edition("Pellion"));
    // The replacement is looked up in the language's string table under a key that ends with the
    // vendor's name. The table is written before the controllers exist, so they cannot have read
    // it too early.
    ShellTestEnvironment::writeFile(pellion.resourcePath() + "/en.lproj/Localizable.plist",
        PropertyList::toXml(QVariantMap {{"Expanded Language Name Pellion", "en-gb"}}));
    RecordingDesktopServices desktop;
    TMXAppController appController;
    TMXOrderSupplyWindowController controller;
    controller.setPrinterInfo(infoWithDocument(
        statusDocument("<TonerOrder>http://p.example/[LANGUAGE_CODE]/x?l=[LANGUAGE_CODE]</TonerOrder>")));
    controller.performAdd(nullptr);
    EXPECT_EQ(desktop.opened, QStringList {"http://p.example/en-gb/x?l=en-gb"});
}

// Rows follow the toners the device reports and not a fixed list of colours. Here row 0 is black
// and row 1 magenta, so a fixed order with cyan in second place would give row 1 the wrong level
// and codes.
TEST(OrderWindowToners, EachRowShowsTheBarAndCodesOfItsOwnToner)
{
    ShellTestEnvironment korvane;
    korvane.linkBuildResources();
    TMXAppController appController;
    TMXOrderSupplyWindowController controller;
    // A device that reports no cyan: the magenta row shows magenta's level and codes.
    auto printer = makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "127.0.0.9",
        {{"Black", 90, "TK-K"}, {"Magenta", 40, "", true, {"TK-M1", "TK-M2"}}});
    // Listed without being chosen: no device is read.
    controller.setActivePrinters({printer});
    controller.setPrinterInfo(printer->printerInfo());
    TMXTableView* table = controller.window()->mSuppliesInfoTable;
    table->reloadData();
    ASSERT_EQ(table->numberOfRows(), 2);

    const TMXTableColumn& level = *table->tableColumnWithIdentifier("TonerImage");
    // Called by hand, as the table would call it before drawing the row. Row 1 must take magenta's
    // level of 40, not black's 90, and the check below expects three lit segments for it.
    controller.willDisplayCellForTableColumnRow(table, level.dataCell(), level, 1);
    const TMXTonerInformationView* bar = controller.levelViewArray().at(1);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->tonerView()->litSegments(), 3);
    const TMXTableColumn& codes = *table->tableColumnWithIdentifier("TonerID");
    // One cell serves the whole column and is refilled for each row, so its codes are read
    // directly after the call for row 1. The level bars differ in that each row has its own view.
    auto* codeCell = static_cast<TMXTonerIDCell*>(codes.dataCell());
    controller.willDisplayCellForTableColumnRow(table, codeCell, codes, 1);
    EXPECT_EQ(codeCell->tonerArray(), (QStringList {"TK-M1", "TK-M2"}));
    EXPECT_TRUE(codeCell->isMultipleTonerID());
    // The controller has more level views than this printer has toners. With two rows filled, the
    // view at index 2 has to stay hidden.
    EXPECT_TRUE(controller.levelViewArray().at(2)->isHidden());
}

namespace {

// The ordering program's stand-in installed where the Vorn edition looks for it; each start records its
// process id and arguments into a file of its own.
class VornOrderingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString program
            = m_environment.systemRoot() + "/Applications/Vorn/ordalis.app/Contents/MacOS/ordalis";
        // QFile::copy does not create missing folders, so the path down to the program is made
        // first.
        QDir().mkpath(QFileInfo(program).path());
        ASSERT_TRUE(QFile::copy(kFakeOrdalis, program));
        // The copy has to be executable for its owner, or the edition could not start it.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        // The programs are meant to outlive the order that started them, so nothing else in the
        // test ends them.
        for (pid_t pid : m_started)
            kill(pid, SIGTERM);
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
        // The environment belongs to the whole test process, and a value left behind would reach
        // programs started by later tests.
        unsetenv("NEXOLT_FAKE_ORDALIS_RECORD");
    }

    // Orders for the printer and gives the arguments the program received; checks that the order returned
    // while the program still runs.
    QStringList order(const std::shared_ptr<TMXPrinter>& printer)
    {
        // Counts failed starts as well, so a name is never used twice. After one start and one
        // failure the next record is launch-2; without the failures it would be launch-1 again,
        // which a slow program might still write.
        const QString record = m_environment.path(QString("launch-%1").arg(m_started.size() + m_failed));
        // Set before the order, because a started program inherits the environment as it is at
        // that moment.
        setenv("NEXOLT_FAKE_ORDALIS_RECORD", record.toUtf8().constData(), 1);
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        m_controller.openOrderSupplyForVorn();
        // The order does not wait for the program, so the appearance of its record is the sign
        // that it has started.
        if (!QTest::qWaitFor([&] { return QFile::exists(record); }, 20000)) {
            ++m_failed;
            ADD_FAILURE() << "the program was not started";
            return {};
        }
        QFile file(record);
        file.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        // The record ends with a line break, so splitting leaves one empty entry too many. Only
        // that one is dropped: an empty last argument has a line of its own and must survive, so
        // "-modelName", "", "" becomes "-modelName", "".
        lines.removeLast();
        const pid_t pid = pid_t(lines.takeFirst().toInt());
        m_started << pid;
        // Signal 0 delivers nothing and only asks whether the process exists, which shows that the
        // order returned without waiting for the program's end.
        EXPECT_EQ(kill(pid, 0), 0) << "the program ended before it was told to";
        return lines;
    }

    // Declared before the controller, so the edition is already in force when the controller is
    // constructed.
    ShellTestEnvironment m_environment {edition("Vorn")};
    TMXAppController m_controller;
    QList<pid_t> m_started;
    int m_failed = 0;
};

// Both the device configuration and the port name say USB. The two identifiers are passed through
// as given, so a test can also use 0 and -1.
std::shared_ptr<TMXPrinter> usbPrinter(int vendorID, int productID)
{
    auto printer = makePrinter("MF-4200", TMXPrinterInfo::kReady, "PORT:USB");
    printer->deviceConfig()->setIsUSB(true);
    printer->printerInfo()->setVID(vendorID);
    printer->printerInfo()->setPID(productID);
    return printer;
}

} // namespace

// A USB printer is described by vendor, product and model, a network printer by address and model.
// The whole list is compared, so order, spelling and decimal form all count.
TEST_F(VornOrderingTest, TheProgramGetsThePrintersExactArgumentsAndIsNotWaitedFor)
{
    EXPECT_EQ(order(usbPrinter(1234, 13)),
        (QStringList {"-port", "USB", "-vendorID", "1234", "-productID", "13", "-modelName", "MF-4200"}));
    // Identifiers never read, and identifiers the discovery did not find.
    EXPECT_EQ(order(usbPrinter(0, 0)),
        (QStringList {"-port", "USB", "-vendorID", "0", "-productID", "0", "-modelName", "MF-4200"}));
    EXPECT_EQ(order(usbPrinter(-1, -1)),
        (QStringList {"-port", "USB", "-vendorID", "-1", "-productID", "-1", "-modelName", "MF-4200"}));
    EXPECT_EQ(order(makePrinter("MF-5600", TMXPrinterInfo::kReady, "127.0.0.9")),
        (QStringList {"-port", "Network", "-ipAddress", "127.0.0.9", "-modelName", "MF-5600"}));
    // A printer whose model is not known yet passes an empty name; without a printer the program chooses.
    auto unknown = makePrinter("", TMXPrinterInfo::kInactive, "Unknown");
    unknown->printerInfo()->setModelName(QString());
    // An unknown model still passes its option with an empty value, so the option is never left
    // without one.
    EXPECT_EQ(order(unknown), (QStringList {"-port", "Network", "-ipAddress", "Unknown", "-modelName", ""}));
    // Without a printer the list stops after "-ipAddress", with neither a value nor a model name
    // behind it.
    EXPECT_EQ(order(nullptr), (QStringList {"-port", "Network", "-ipAddress"}));
}

// Nothing is installed at the program's path here, so ordering falls back to a page. The OEM
// attribute decides which: with the edition's own mark the device's link is used or nothing opens,
// and with another mark or none the supplies page opens.
TEST(VornOrderingWithoutProgram, TheDevicesVornLinkOrElseTheSuppliesPageOpens)
{
    ShellTestEnvironment vorn(edition("Vorn"));
    RecordingDesktopServices desktop;
    TMXAppController controller;
    const struct
    {
        QString tonerOrder;
        QString opened;
    } cases[] = {
        {"<TonerOrder OEM=\"VORN\">https://order.vorn.example/ink?model= MF</TonerOrder>",
            "https://order.vorn.example/ink?model=MF"},
        // The edition's mark, but no link: nothing opens.
        {"<TonerOrder OEM=\"VORN\"/>", ""},
        {"<TonerOrder OEM=\"VORN\">javascript:alert(1)</TonerOrder>", ""},
        {"<TonerOrder OEM=\"KORVANE\">https://order.korvane.example/</TonerOrder>", kFallbackPage},
        {"<TonerOrder>https://order.korvane.example/</TonerOrder>", kFallbackPage},
        {"", kFallbackPage},
    };
    auto printer = makePrinter("MF-5600", TMXPrinterInfo::kReady, "127.0.0.9");
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    for (const auto& c : cases) {
        desktop.opened.clear();
        // The same selected printer gets a new document in each round, so the link has to be read
        // afresh at every order.
        printer->printerInfo()->setGxXMLData(statusDocument(c.tonerOrder));
        controller.openOrderSupplyForVorn();
        EXPECT_EQ(desktop.opened, c.opened.isEmpty() ? QStringList() : QStringList {c.opened})
            << c.tonerOrder.toStdString();
    }
    // With the program absent, not even an attempt to launch something was recorded.
    EXPECT_TRUE(desktop.launches.isEmpty());

    // No printer at all: the supplies page; its host is the Info.plist's when it names one.
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    // Cleared once for the two orders that follow, so the final list shows both pages in order.
    desktop.opened.clear();
    controller.openOrderSupplyForVorn();
    // The newest environment is the one in force, so the same controller now finds the host named
    // here.
    ShellTestEnvironment hosted(
        QVariantMap {{"Vendor", "Vorn"}, {"SuppliesOrderHost", "shop.vorn.example"}});
    controller.openOrderSupplyForVorn();
    // The constant is copied first because replace() changes the string it is called on.
    EXPECT_EQ(desktop.opened,
        (QStringList {kFallbackPage, QString(kFallbackPage).replace("supplies.vorn", "shop.vorn")}));
}

// Takes one window and one controller through three editions. The button opens the order window in
// the first, starts ordering in the second and is disabled in the third.
TEST(OrderButton, OpensTheWindowOrStartsOrderingByEdition)
{
    ShellTestEnvironment korvane;
    korvane.linkBuildResources();
    RecordingDesktopServices desktop;
    TMXAppController controller;
    TMXBasicWindow window;
    controller.awakeFromNib(&window);
    controller.showBasicWindowMode(false);
    ASSERT_TRUE(window.orderSuppliesButton->isEnabled());
    window.orderSuppliesButton->click();
    // The shared controller is the one the button acts on, so its window shows what the click did.
    TMXOrderSupplyWindowController& orderWindow
        = TMXOrderSupplyWindowController::sharedOrdeSupplyWindowController();
    EXPECT_TRUE(orderWindow.window()->isVisible());
    // Closes the window again, so that the next entry point has to open it itself.
    orderWindow.performCancel(nullptr);
    EXPECT_FALSE(orderWindow.window()->isVisible());

    // The companion strip's order entry opens the same window.
    window.mApplicationScrollView->updateViewWithContentArray({TMXApplicationData::getOrderSuppliesApp()});
    const QList<TMXButton*> entries = window.mApplicationScrollView->findChildren<TMXButton*>();
    // The order entry is recognised by its empty message. Should none be found, the assertion
    // below stops the test before the end iterator is used.
    const auto entry = std::find_if(
        entries.begin(), entries.end(), [](TMXButton* button) { return button->message().isEmpty(); });
    ASSERT_NE(entry, entries.end());
    (*entry)->click();
    EXPECT_TRUE(orderWindow.window()->isVisible());
    orderWindow.performCancel(nullptr);

    // The Vorn edition without its program opens the supplies page; other editions offer nothing.
    ShellTestEnvironment vorn(edition("Vorn"));
    // The button follows the edition only when the mode is shown again, so this call comes after
    // each change of environment.
    controller.showBasicWindowMode(false);
    window.orderSuppliesButton->click();
    // A list with one page also shows that the order window, opened twice before, has opened no
    // page of its own.
    EXPECT_EQ(desktop.opened, QStringList {kFallbackPage});
    ShellTestEnvironment pellion(edition("Pellion"));
    controller.showBasicWindowMode(false);
    EXPECT_FALSE(window.orderSuppliesButton->isEnabled());
    // Bypasses the disabled button: the action must do nothing in this edition either. The count
    // stays at the one page opened before, and the window stays hidden.
    controller.orderFrontOrderSuppyWindow(nullptr);
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_FALSE(orderWindow.window()->isVisible());
}
