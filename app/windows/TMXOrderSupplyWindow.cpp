/*
 * Builds the fixed-size order window with absolute positions; no layout manager is involved, so a
 * new width or height has to work out through the constants. The constructor makes the printer
 * list, then the details, then the buttons, and sets the focus order last. The literal texts are
 * the starting point for the controller's localization, which runs after construction. No data is
 * loaded and no signal is connected here.
 */
#include "app/windows/TMXOrderSupplyWindow.h"

#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSubviewTableViewCell.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXTonerIDCell.h"
#include "platform/gui/FocusOrder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

// The printer list on the left, the chosen printer on the right.
constexpr int kMargin = 16;
constexpr int kListWidth = 290;
// 16 + 290 + 20 = 326; the detail column then takes 760 - 326 - 16 = 418 pixels.
constexpr int kDetailX = kMargin + kListWidth + 20;
constexpr int kDetailWidth = TMXOrderSupplyWindow::kWidth - kDetailX - kMargin;
constexpr int kFieldHeight = 22;
constexpr int kPictureWidth = 150;
constexpr int kPictureHeight = 112;
// Toner columns: colour, level bar (the bar alone: the percentage has its own column), percentage, codes.
constexpr int kTonerNameWidth = 80;
constexpr int kTonerLevelWidth = 106;
constexpr int kTonerPercentageWidth = 50;
// Takes what the other columns leave, 418 - 80 - 106 - 50 = 182, so the four together fill the
// table's width.
constexpr int kTonerIDWidth = kDetailWidth - kTonerNameWidth - kTonerLevelWidth - kTonerPercentageWidth;
constexpr int kTonerRows = 4;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;

template <typename T> T* outlet(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QLabel* textField(QWidget* parent, const char* name, const QString& text = {})
{
    auto* field = outlet(new QLabel(text, parent), name);
    field->setTextFormat(Qt::PlainText);
    return field;
}

std::unique_ptr<TMXTableColumn> column(const QString& identifier, const QString& title, int width,
    std::unique_ptr<TMXTextFieldCell> cell = nullptr)
{
    return std::make_unique<TMXTableColumn>(identifier, title, width, std::move(cell));
}

} // namespace

TMXOrderSupplyWindow::TMXOrderSupplyWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mOrderSupplyWindow"));
    setWindowTitle(QStringLiteral("Order Supplies"));
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    setFixedSize(kWidth, kHeight);
    buildPrinterList();
    buildPrinterDetails();

    cancelButton = outlet(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");
    // Push buttons in a dialog are auto-default unless told otherwise: the focus would make Cancel
    // the default button in place of Order.
    cancelButton->setAutoDefault(false);
    // Cancel starts at 760 - 16 - 192 - 10 = 542 and ends at 638, 10 pixels short of Order at 648.
    cancelButton->setGeometry(kWidth - kMargin - 2 * kButtonWidth - 10, kHeight - kMargin - kButtonHeight,
        kButtonWidth, kButtonHeight);
    orderButton = outlet(new QPushButton(QStringLiteral("Order"), this), "orderButton");
    orderButton->setDefault(true);
    orderButton->setGeometry(
        kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    // Runs once all the child widgets exist.
    FocusOrder::followLayout(this);
}

void TMXOrderSupplyWindow::buildPrinterList()
{
    filterLabel = textField(this, "filterLabel", QStringLiteral("Sort by :"));
    filterLabel->setGeometry(kMargin, 14, 80, kFieldHeight);
    sortPopupButton = outlet(new QComboBox(this), "sortPopupButton");
    // The item order is a contract: the controller compares the current index with its sort tags.
    sortPopupButton->addItems({QStringLiteral("Printer Name"), QStringLiteral("Toner Level")});
    sortPopupButton->setGeometry(kMargin + 86, 12, kListWidth - 86, 26);

    mPrinterTable = outlet(new TMXTableView(this), "mPrinterTable");
    mPrinterTable->setRowHeight(kPrinterRowHeight);
    // The controller answers only for the identifier "PrinterList"; renaming it here alone would
    // leave the rows without text.
    mPrinterTable->addTableColumn(column(QStringLiteral("PrinterList"), QStringLiteral("Printers"),
        kListWidth - 2, std::make_unique<TMXImageAndTextCell>()));
    // The height is 430 - 48 - 16 - 30 - 14 = 322: the list ends at 370, 14 pixels above the
    // buttons at 384.
    mPrinterTable->setGeometry(kMargin, 48, kListWidth, kHeight - 48 - kMargin - kButtonHeight - 14);
}

void TMXOrderSupplyWindow::buildPrinterDetails()
{
    deviceImageLabel = textField(this, "deviceImageLabel", QStringLiteral("Selected Printer"));
    deviceImageLabel->setFont(TMXSystemFont::boldSystemFontOfSize(TMXSystemFont::kDefaultSize));
    deviceImageLabel->setGeometry(kDetailX, 14, kDetailWidth, kFieldHeight);
    mPrinterImage = outlet(new QLabel(this), "mPrinterImage");
    mPrinterImage->setAlignment(Qt::AlignCenter);
    mPrinterImage->setGeometry(kDetailX, 44, kPictureWidth, kPictureHeight);
    // 326 + 150 + 16 = 492, which leaves 326 + 418 - 492 = 252 pixels for the name.
    const int nameX = kDetailX + kPictureWidth + 16;
    deviceNameLabel = textField(this, "deviceNameLabel", QStringLiteral("Model Name :"));
    deviceNameLabel->setGeometry(nameX, 66, kDetailX + kDetailWidth - nameX, kFieldHeight);
    mModelName = textField(this, "mModelName");
    mModelName->setFont(TMXSystemFont::boldSystemFontOfSize(15));
    mModelName->setGeometry(nameX, 92, kDetailX + kDetailWidth - nameX, 26);

    // The toner table draws no header: the two labels above it name its parts.
    const int tonerTop = 176;
    tonerLabel = textField(this, "tonerLabel", QStringLiteral("Toner Level"));
    tonerLabel->setGeometry(
        kDetailX, tonerTop, kTonerNameWidth + kTonerLevelWidth + kTonerPercentageWidth, kFieldHeight);
    // Starts at 326 + 418 - 182 = 562, the left edge of the toner ID column, and has to move with
    // it.
    tonerIDLabel = textField(this, "tonerIDLabel", QStringLiteral("Toner ID"));
    tonerIDLabel->setGeometry(
        kDetailX + kDetailWidth - kTonerIDWidth, tonerTop, kTonerIDWidth, kFieldHeight);

    mSuppliesInfoTable = outlet(new TMXTableView(this), "mSuppliesInfoTable");
    mSuppliesInfoTable->horizontalHeader()->hide();
    // The controller passes these identifiers on to TMXTonerTableCells, both for the values and
    // for drawing, so they decide what a column holds.
    mSuppliesInfoTable->addTableColumn(
        column(TMXShell::kTonerNameColumn, QStringLiteral("Color"), kTonerNameWidth));
    mSuppliesInfoTable->addTableColumn(column(TMXShell::kTonerImageColumn, QStringLiteral("Level"),
        kTonerLevelWidth, std::make_unique<TMXSubviewTableViewCell>()));
    mSuppliesInfoTable->addTableColumn(
        column(TMXShell::kTonerPercentageColumn, QStringLiteral("%"), kTonerPercentageWidth));
    mSuppliesInfoTable->addTableColumn(column(TMXShell::kTonerIDColumn, QStringLiteral("Toner ID"),
        kTonerIDWidth, std::make_unique<TMXTonerIDCell>()));
    mSuppliesInfoTable->setGeometry(
        kDetailX, tonerTop + kFieldHeight + 4, kDetailWidth, kTonerRows * TMXTableView::kRowHeight + 4);
    // The height is set for kTonerRows rows, so no scroll bar is wanted; a fifth row would fall
    // outside the visible part.
    mSuppliesInfoTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mSuppliesInfoTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    percentageLabel = textField(this, "percentageLabel", QStringLiteral("Toner levels are approximate"));
    // bottom() is the last pixel row inside the table, so adding 10 leaves 9 free rows in between.
    percentageLabel->setGeometry(
        kDetailX, mSuppliesInfoTable->geometry().bottom() + 10, kDetailWidth, kFieldHeight);
}
