#pragma once

#include "app/shell/TMXTableViewDataSource.h"
#include "model/TMXPrinter.h"
#include "platform/gui/WorkerSlot.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class TMXOrderSupplyWindow;
class TMXPrinterInfo;
class TMXTableView;
class TMXTonerInfo;
class TMXTonerInformationView;

using TMXTonerList = QList<std::shared_ptr<TMXTonerInfo>>;

// The maker's edition's order-supplies window: the active printers sorted by name or by toner level, the
// chosen printer's picture, model name and toner table (colour, level bar, percentage, order codes), and
// Order, which opens the ordering page that the printer's status document names. The window is
// application-modal while it is open. Device reads run on workers behind the application controller's
// progress indicator; one toner refresh runs at a time, and the printer chosen last is the one shown.
// Main thread.
class TMXOrderSupplyWindowController : public QObject, public TMXTableViewDataSource
{
public:
    static constexpr int kSortByName = 0;
    static constexpr int kSortByTonerLevel = 1;
    // The sort tag before the first sort of an opening.
    static constexpr int kNoSort = 99;

    // The controller of the process, created with its window on the first call and kept to the end.
    static TMXOrderSupplyWindowController& sharedOrdeSupplyWindowController();

    // Builds the window and wakes it (its first loading pass).
    explicit TMXOrderSupplyWindowController(QObject* parent = nullptr);
    ~TMXOrderSupplyWindowController() override;

    TMXOrderSupplyWindow* window() const { return m_window.get(); }

    void awakeFromNib();
    void initializeLocalization();
    // Lists the active printers again, sorted by name, shows the window application-modal and returns
    // once the first printer's toner is shown; the window stays until Cancel.
    void showWindow(QObject* sender);
    void loadInitials();
    void populateActivePrinterArray();
    void popUpButtonSelectionDidChange(QComboBox* popUp);
    // The printers in the order of the sort with that index; nothing sorted for an unknown index. Main
    // thread; the toner sort is sortArrayByTonerInfo's, on a worker.
    static TMXPrinterArray performSorting(const TMXPrinterArray& printers, int index);
    // The toner sort's hand-over.
    void sortingDidEnd(const TMXPrinterArray& sorted, int index);
    void tableViewSelectionDidChange();
    // Worker: refreshes the toner of the printer (a copy of a listed one) from its device.
    static void updatePrinterInfo(const std::shared_ptr<TMXPrinter>& printer);
    void updateUI(TMXTableView* table);

    static TMXTonerList fetchTonerDetailsForPrinter(TMXPrinter& printer);
    // The sum of the whole-number percentages of every row divided by 4, whatever the number of rows.
    static int calculateAverageTonerPercentage(const TMXTonerList& toners);
    static QString getTonerForRow(int row);
    // The state picture of the list's rows; null for an inactive or unknown state.
    static QPixmap getImageForPrinterState(const TMXPrinter& printer);
    static QString getPrinterPrinterNameAndIp(const TMXPrinter& printer);
    // The ordering address of the shown printer: " " without one; in an edition with an expanded
    // language name, "[LANGUAGE_CODE]" is replaced by it.
    QString getURLString() const;
    int redisplayTableCellViews();
    void hideAllCells();
    void performAdd(QObject* sender);
    void performCancel(QObject* sender);
    void windowWillClose();

    const std::shared_ptr<TMXPrinterInfo>& printerInfo() const { return m_printerInfo; }
    void setPrinterInfo(const std::shared_ptr<TMXPrinterInfo>& info);
    const TMXPrinterArray& activePrinters() const { return m_activePrinters; }
    void setActivePrinters(const TMXPrinterArray& printers);
    // The index of the sort last applied; kNoSort before the first of an opening.
    int sortTag() const { return m_sortTag; }
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    const QList<TMXTonerInformationView*>& levelViewArray() const { return m_levelViewArray; }

    // Compares by printer name (a missing one counts as empty), literally and case-sensitively: -1, 0, 1.
    static int sortArrayByName(const TMXPrinter& first, const TMXPrinter& second);
    // The printers with the least toner first; equal ones keep their order. Worker: reads each device once,
    // into copies (copies[i] of printers[i], made on the main thread), and reads nothing of the printers.
    static TMXPrinterArray sortArrayByTonerInfo(const TMXPrinterArray& printers, const TMXPrinterArray& copies);

    int numberOfRowsInTableView(TMXTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXTableView* table, const TMXTableColumn& column, int row) override;
    void willDisplayCellForTableColumnRow(
        TMXTableView* table, TMXTextFieldCell* cell, const TMXTableColumn& column, int row) override;
    bool shouldEditTableColumnRow(TMXTableView* table, const TMXTableColumn& column, int row) override;
    bool shouldSelectRow(TMXTableView* table, int row) override;

private:
    void selectFirstPrinter(bool refetch);
    void startTonerRefresh(const std::shared_ptr<TMXPrinter>& printer);
    void tonerRefreshDidEnd(const std::shared_ptr<TMXPrinter>& printer);
    void showPrinterImage(const QString& path);
    TMXTonerList tonerRows() const;

    std::unique_ptr<TMXOrderSupplyWindow> m_window;
    QList<TMXTonerInformationView*> m_levelViewArray;
    std::shared_ptr<TMXPrinterInfo> m_printerInfo;
    TMXPrinterArray m_activePrinters;
    int m_sortTag = kNoSort;
    bool m_isFirstLaunch = false;
    // The toner refresh of the chosen printer.
    WorkerSlot m_tonerRefresh;
    // The printer whose toner refresh was asked for last.
    std::shared_ptr<TMXPrinter> m_tonerRefreshPrinter;
};
