// The maker's edition's order-supplies window against simulated devices: the list and its two sorts, the
// toner table with its level bars and codes, and one refresh at a time.
#include "app/shell/TMXSubviewTableViewCell.h"
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXOrderSupplyWindow.h"
#include "app/windows/TMXOrderSupplyWindowController.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerInformationView.h"
#include "app/windows/TMXTonerLevelView.h"
#include "model/TMXPrinterList.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WorkerWait.h"
#include "platform/gui/PaletteColors.h"

#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

namespace {

// Status bytes of a ready device with these four toner bytes.
SnmpValue status(uint8_t black, uint8_t cyan, uint8_t magenta, uint8_t yellow)
{
    return SnmpValue::bytes({0, 0, 0, 0, black, cyan, magenta, yellow});
}

class OrderWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_colour = new SimulatedDevice(KorvaneDeviceProfile::colour());
        s_mono = new SimulatedDevice(KorvaneDeviceProfile::mono());
    }
    static void TearDownTestSuite()
    {
        delete s_colour;
        delete s_mono;
    }
    void SetUp() override
    {
        m_environment.linkBuildResources();
        s_colour->setSnmpValue(oids::kStatus, status(100, 0, 0, 0));
        s_mono->setSnmpValue(oids::kStatus, status(80, 0x7F, 0x7F, 0x7F));
        s_colour->clearHttpRequests();
        s_mono->clearHttpRequests();
    }
    void TearDown() override { TMXPrinterList::sharedPrinterList().setPrinterList({}); }

    // A ready printer of the list, named so, whose records were never refreshed: its toner comes from the
    // device.
    static std::shared_ptr<TMXPrinter> printerAt(
        const SimulatedDevice& device, const QString& name, const QString& model)
    {
        auto printer = makePrinter(model, TMXPrinterInfo::kReady, QString::fromStdString(device.address()));
        printer->setPrinterName(name);
        return printer;
    }
    static void list(const TMXPrinterArray& printers)
    {
        TMXPrinterList::sharedPrinterList().setPrinterList(printers);
    }
    static QStringList names(const TMXOrderSupplyWindowController& controller)
    {
        QStringList shown;
        for (const auto& printer : controller.activePrinters())
            shown << printer->printerName();
        return shown;
    }
    static void chooseSort(TMXOrderSupplyWindowController& controller, int index)
    {
        QComboBox* popUp = controller.window()->sortPopupButton;
        popUp->setCurrentIndex(index);
        controller.popUpButtonSelectionDidChange(popUp);
        EXPECT_TRUE(settleWorkers());
    }
    static int selectedRow(const TMXOrderSupplyWindowController& controller)
    {
        const QModelIndexList rows = controller.window()->mPrinterTable->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    static size_t statusDocumentReads(const SimulatedDevice& device)
    {
        size_t reads = 0;
        for (const auto& request : device.httpRequests())
            reads += request.path == "/Glimra/gx.xml";
        return reads;
    }
    // The value and the prepared cell of a toner-table cell, as the table draws it.
    struct Cell
    {
        QVariant value;
        TMXTextFieldCell* cell;
    };
    static Cell tonerCell(TMXOrderSupplyWindowController& controller, const QString& column, int row)
    {
        TMXTableView* table = controller.window()->mSuppliesInfoTable;
        const TMXTableColumn& tableColumn = *table->tableColumnWithIdentifier(column);
        TMXTextFieldCell* cell = tableColumn.dataCell();
        const QVariant value = controller.objectValueForTableColumnRow(table, tableColumn, row);
        cell->setObjectValue(value);
        controller.willDisplayCellForTableColumnRow(table, cell, tableColumn, row);
        return {value, cell};
    }

    static SimulatedDevice* s_colour;
    static SimulatedDevice* s_mono;
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
};
SimulatedDevice* OrderWindowTest::s_colour = nullptr;
SimulatedDevice* OrderWindowTest::s_mono = nullptr;

} // namespace

TEST_F(OrderWindowTest, OpensOnTheActivePrintersByNameWithTheFirstOnesToner)
{
    auto off = makePrinter("KM-1710", TMXPrinterInfo::kInactive, "Unknown");
    off->setPrinterName("0 switched off");
    list({printerAt(*s_colour, "b", "KC-2860 MFP"), printerAt(*s_mono, "A", "KM-1710"),
        printerAt(*s_colour, "a", "KC-2860 MFP"), off});

    TMXOrderSupplyWindowController controller;
    controller.showWindow(nullptr);
    ASSERT_TRUE(settleWorkers());
    TMXOrderSupplyWindow& window = *controller.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);

    // Literal, case-sensitive order; the first is chosen and its toner shown.
    EXPECT_EQ(names(controller), (QStringList {"A", "a", "b"}));
    EXPECT_EQ(controller.sortTag(), TMXOrderSupplyWindowController::kSortByName);
    EXPECT_EQ(selectedRow(controller), 0);
    EXPECT_EQ(window.mPrinterTable->numberOfRows(), 3);
    const TMXTableColumn& printers = *window.mPrinterTable->tableColumnWithIdentifier("PrinterList");
    EXPECT_EQ(controller.objectValueForTableColumnRow(window.mPrinterTable, printers, 0).toString(),
        "A - " + QString::fromStdString(s_mono->address()));
    EXPECT_TRUE(window.sortPopupButton->isEnabled());
    EXPECT_TRUE(window.orderButton->isEnabled());
    EXPECT_EQ(window.mModelName->text(), "KM-1710");

    // A single toner: one row, its bar alone shown.
    EXPECT_EQ(window.mSuppliesInfoTable->numberOfRows(), 1);
    EXPECT_TRUE(window.mSuppliesInfoTable->isVisible());
    ASSERT_EQ(controller.levelViewArray().size(), 4);
    EXPECT_TRUE(controller.levelViewArray().at(0)->isVisible());
    EXPECT_EQ(controller.levelViewArray().at(0)->tonerView()->litSegments(), 5);
    for (int row = 1; row < 4; ++row)
        EXPECT_FALSE(controller.levelViewArray().at(row)->isVisible()) << row;
    EXPECT_EQ(tonerCell(controller, "TonerName", 0).value, "Black");
    EXPECT_EQ(tonerCell(controller, "TonerPercentage", 0).value, "80%");
    EXPECT_EQ(
        static_cast<TMXTonerIDCell*>(tonerCell(controller, "TonerID", 0).cell)->tonerString(), "TK-1710K");

    // The window's loading pass and its opening asked for the same printer: its device was read once.
    EXPECT_EQ(statusDocumentReads(*s_mono), 1u);
    EXPECT_EQ(statusDocumentReads(*s_colour), 0u);

    controller.performCancel(window.cancelButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(controller.levelViewArray().isEmpty());
}

TEST_F(OrderWindowTest, AWindowLoadedWithoutPrintersOpensOnceTheFirstOnesTonerIsRead)
{
    // Its loading pass chose nothing, so the first choice comes with the opening.
    TMXOrderSupplyWindowController controller;
    list({printerAt(*s_mono, "Mono", "KM-1710")});
    controller.showWindow(nullptr);
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(controller.window()->mModelName->text(), "KM-1710");
    EXPECT_EQ(controller.window()->mSuppliesInfoTable->numberOfRows(), 1);
    controller.performCancel(nullptr);
}

TEST_F(OrderWindowTest, TheTonerSortPutsTheLeastTonerFirstAndASecondChoiceOfItDoesNothing)
{
    // By name the colour printer comes first; by toner the mono one at 80 % (value 20) comes before the
    // colour one at 100, 0, 0, 0 % (value 25): the sum is divided by 4 whatever the number of toners.
    list({printerAt(*s_mono, "Mono", "KM-1710"), printerAt(*s_colour, "Colour", "KC-2860 MFP")});
    TMXOrderSupplyWindowController controller;
    controller.showWindow(nullptr);
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(names(controller), (QStringList {"Colour", "Mono"}));

    chooseSort(controller, TMXOrderSupplyWindowController::kSortByTonerLevel);
    EXPECT_EQ(names(controller), (QStringList {"Mono", "Colour"}));
    EXPECT_EQ(controller.sortTag(), TMXOrderSupplyWindowController::kSortByTonerLevel);
    // The list's new first printer is chosen and shown.
    EXPECT_EQ(selectedRow(controller), 0);
    EXPECT_EQ(controller.window()->mModelName->text(), "KM-1710");

    // The colour printer is now empty, but the same choice again sorts nothing.
    s_colour->setSnmpValue(oids::kStatus, status(0, 0, 0, 0));
    chooseSort(controller, TMXOrderSupplyWindowController::kSortByTonerLevel);
    EXPECT_EQ(names(controller), (QStringList {"Mono", "Colour"}));

    chooseSort(controller, TMXOrderSupplyWindowController::kSortByName);
    EXPECT_EQ(names(controller), (QStringList {"Colour", "Mono"}));
    chooseSort(controller, TMXOrderSupplyWindowController::kSortByTonerLevel);
    EXPECT_EQ(names(controller), (QStringList {"Colour", "Mono"}));
    EXPECT_EQ(controller.window()->mModelName->text(), "KC-2860 MFP");

    // Every opening starts by name again.
    controller.performCancel(nullptr);
    controller.showWindow(nullptr);
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(controller.window()->sortPopupButton->currentIndex(), 0);
    EXPECT_EQ(names(controller), (QStringList {"Colour", "Mono"}));
    controller.performCancel(nullptr);
}

TEST_F(OrderWindowTest, AnUninstalledTonerShowsNotAvailableInRedWithoutBarOrPercentage)
{
    s_colour->setSnmpValue(oids::kStatus, status(60, 0xFF, 40, 20));
    list({printerAt(*s_colour, "Colour", "KC-2860 MFP")});
    TMXOrderSupplyWindowController controller;
    controller.showWindow(nullptr);
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(controller.window()->mSuppliesInfoTable->numberOfRows(), 4);
    EXPECT_FALSE(controller.window()->sortPopupButton->isEnabled()); // one printer: nothing to sort

    const Cell level = tonerCell(controller, "TonerImage", 1);
    EXPECT_EQ(level.value, "Not Available");
    auto* levelCell = static_cast<TMXSubviewTableViewCell*>(level.cell);
    EXPECT_TRUE(levelCell->textOnly());
    EXPECT_EQ(levelCell->textColor(), PaletteColors::alertText());
    EXPECT_EQ(levelCell->view(), nullptr);
    EXPECT_FALSE(tonerCell(controller, "TonerPercentage", 1).value.isValid());
    auto* codes = static_cast<TMXTonerIDCell*>(tonerCell(controller, "TonerID", 1).cell);
    EXPECT_EQ(codes->tonerString(), "TK-2860C");
    EXPECT_EQ(codes->idTextColor(), PaletteColors::alertText());

    // The installed ones: their bars, their percentages, codes in black.
    const QStringList percentages {"60%", "", "40%", "20%"};
    for (int row : {0, 2, 3}) {
        const Cell installed = tonerCell(controller, "TonerImage", row);
        EXPECT_FALSE(installed.value.isValid()) << row;
        EXPECT_EQ(static_cast<TMXSubviewTableViewCell*>(installed.cell)->view(),
            controller.levelViewArray().at(row));
        EXPECT_TRUE(controller.levelViewArray().at(row)->isVisible()) << row;
        EXPECT_EQ(tonerCell(controller, "TonerPercentage", row).value, percentages[row]);
        EXPECT_EQ(static_cast<TMXTonerIDCell*>(tonerCell(controller, "TonerID", row).cell)->idTextColor(),
            QColor(Qt::black));
    }
    EXPECT_FALSE(controller.levelViewArray().at(1)->isVisible());
    controller.performCancel(nullptr);
}

TEST_F(OrderWindowTest, WithoutActivePrintersNothingIsListedAndOrderIsDisabled)
{
    list({makePrinter("KM-1710", TMXPrinterInfo::kInactive, "Unknown")});
    TMXOrderSupplyWindowController controller;
    controller.showWindow(nullptr);
    ASSERT_TRUE(settleWorkers());
    const TMXOrderSupplyWindow& window = *controller.window();
    EXPECT_EQ(window.mPrinterTable->numberOfRows(), 0);
    EXPECT_FALSE(window.orderButton->isEnabled());
    EXPECT_FALSE(window.sortPopupButton->isEnabled());
    EXPECT_FALSE(window.mPrinterImage->isVisible());
    EXPECT_EQ(window.mSuppliesInfoTable->numberOfRows(), 0);
    controller.performCancel(nullptr);
}

// The chosen printer's picture from its device, when it can be read and is no larger than a window shows:
// a few KiB that declare thousands of pixels a side are not decoded on the way to the window.
TEST_F(OrderWindowTest, ThePrintersPictureShowsWhenItIsReadWithinItsBound)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        QSize size;
        bool shown;
    } cases[] = {
        {"device.png", {240, 120}, true},
        {"huge.png", {3000, 2000}, false},
    };
    for (const auto& c : cases) {
        QImage picture(c.size, QImage::Format_Grayscale8);
        picture.fill(0);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(picture.save(path, "PNG")) << c.name;
        auto printer = printerAt(*s_mono, "A", "KM-1710");
        printer->printerInfo()->setPrinterImagePath(path);
        list({printer});
        TMXOrderSupplyWindowController controller;
        controller.showWindow(nullptr);
        ASSERT_TRUE(settleWorkers());
        EXPECT_EQ(controller.window()->mPrinterImage->isVisible(), c.shown) << c.name;
        controller.performCancel(nullptr);
    }
}
