#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TMXTableView;

// The order-supplies window as its window description builds it: the active printers on the left with the
// sort choice above them, the chosen printer's picture, model name and toner table on the right, Cancel and
// Order below. Each outlet carries its own name as object name; the window's controller fills and drives it.
class TMXOrderSupplyWindow : public QDialog
{
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 430;
    static constexpr int kPrinterRowHeight = 36;

    explicit TMXOrderSupplyWindow(QWidget* parent = nullptr);

    TMXTableView* mPrinterTable;
    TMXTableView* mSuppliesInfoTable;
    QLabel* mPrinterImage;
    QLabel* mModelName;
    // Item 0 sorts by printer name, item 1 by toner level.
    QComboBox* sortPopupButton;
    QLabel* filterLabel;
    QLabel* deviceImageLabel;
    QLabel* deviceNameLabel;
    QLabel* percentageLabel;
    QLabel* tonerLabel;
    QLabel* tonerIDLabel;
    QPushButton* cancelButton;
    QPushButton* orderButton;

private:
    void buildPrinterList();
    void buildPrinterDetails();
};
