#pragma once

#include "app/shell/TMXTableViewDataSource.h"
#include "app/windows/TMXOutlineViewDataSource.h"
#include "model/TMXPrinter.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/NotificationName.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/WorkerSlot.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>

class DirectMenuView;
class QLabel;
class TMXAdvanceWindowController;
class TMXButton;
class TMXDetailInfoView;
class TMXNoInformationView;
class TMXOutlineView;
class TMXPrinterFetch;
class TMXTableView;
class TMXTreeViewController;

namespace TMXShell {

// The advanced window brings its Home pane and its all-printers overview; the toolbar's refresh posts the
// first with no object.
inline constexpr NotificationName<TMXTreeViewController> TMXLoadHomeViewNotification("SelectedOnePrinter");
inline constexpr NotificationName<TMXTreeViewController> TMXLoadAllPrintersViewNotification(
    "SelectedAllPrinters");

} // namespace TMXShell

// The printer list on the left of the advanced window, and what choosing a printer there sets off. One
// array of printers (the shared printer list's, active ones first) feeds three presentations: the tree (all,
// active, inactive), the flat list and the all-printers overview. A choice refreshes the printer on a worker
// behind the progress indicator, detects what it offers (scan and fax to the computer, job accounting,
// screen print, device settings, the device's own web service), then brings the toolbar, the companion
// buttons and the shown pane up to date. Printers that cannot be served get a message pane. The outside
// services' replies go through the application controller's reply router. Main thread, except where an
// operation says it runs on a worker.
class TMXTreeViewController : public QObject, public TMXTableViewDataSource, public TMXOutlineViewDataSource
{
public:
    // Codes of getPrinterFeature.
    static constexpr int kShowPane = 0;
    static constexpr int kNoPrinter = 1;
    static constexpr int kPrinterInactive = 2;
    static constexpr int kTMXNotSupported = 3;
    static constexpr int kRestrictedModel = 4;
    static constexpr int kWebServiceSettings = 5;
    // Row heights of the tree.
    static constexpr int kGroupRowHeight = 20;
    static constexpr int kPrinterRowHeight = 40;
    static constexpr int kListWidth = 243;

    // What the detection found for one printer: the six features and, for the panes, the capability
    // document and whether the printer is on the network.
    struct Features
    {
        bool scan = false;
        bool fax = false;
        bool jobAccounting = false;
        bool screenPrint = false;
        bool deviceSettings = false;
        bool webServiceLink = false;
        std::shared_ptr<TMXPrinter> printer;
        QByteArray capXMLData;
        bool network = false;
    };

    // Builds its views into the advanced window (which outlives it): the list container into listParent, the
    // overview table into allPrintersView, the companion buttons into companionParent; then reads the
    // printer list.
    TMXTreeViewController(TMXAdvanceWindowController* advanceWindowController, QWidget* listParent,
        QWidget* allPrintersView, QWidget* companionParent);
    ~TMXTreeViewController() override;
    TMXTreeViewController(const TMXTreeViewController&) = delete;
    TMXTreeViewController& operator=(const TMXTreeViewController&) = delete;

    void awakeFromNib();
    void initializeLocalization();
    // Both presentations into their container: the list shown, the tree hidden.
    void initializeTreeView();

    TMXOutlineView* mOutLineView() const { return m_outLineView; }
    TMXTableView* mTableView() const { return m_tableView; }
    TMXTableView* mAllPrintersTable() const { return m_allPrintersTable; }
    QWidget* mTreeViewContainer() const { return m_treeViewContainer; }
    DirectMenuView* mDirectMenuView() const { return m_directMenuView; }
    TMXNoInformationView* inactivePrinterImageView() const { return m_inactivePrinterImageView.get(); }
    QWidget* tmxUnSupportedView() const { return m_tmxUnSupportedView.data(); }
    const std::shared_ptr<TMXPrinter>& mSelectedOfTable() const { return m_selectedOfTable; }
    void setSelectedOfTable(const std::shared_ptr<TMXPrinter>& printer) { m_selectedOfTable = printer; }
    const TMXPrinterArray& mAllPrinters() const { return m_allPrinters; }
    void setAllPrinters(const TMXPrinterArray& printers) { m_allPrinters = printers; }
    int mActivePrintersCount() const { return m_activePrintersCount; }
    int mInActivePrintersCount() const { return m_inActivePrintersCount; }
    bool isScanPresent() const { return m_isScanPresent; }
    bool isFaxPresent() const { return m_isFaxPresent; }
    bool isJobAccPresent() const { return m_isJobAccPresent; }
    bool isScreenPrintPresent() const { return m_isScreenPrintPresent; }
    bool isDeviceSettingPresent() const { return m_isDeviceSettingPresent; }
    bool isMWSLinkPresent() const { return m_isMWSLinkPresent; }

    // The printers, data of the three tables.

    // Takes the shared printer list's array, counts its active and inactive printers and reloads the tree,
    // the list and the overview.
    void reloadTableDatasource();
    int numberOfRowsInTableView(TMXTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXTableView* table, const TMXTableColumn& column, int row) override;
    void willDisplayCellForTableColumnRow(
        TMXTableView* table, TMXTextFieldCell* cell, const TMXTableColumn& column, int row) override;
    int numberOfChildrenOfItem(TMXOutlineView* outline, TMXOutlineItem item) override;
    TMXOutlineItem childOfItem(TMXOutlineView* outline, int index, TMXOutlineItem item) override;
    bool isItemExpandable(TMXOutlineView* outline, TMXOutlineItem item) override;
    QVariant objectValueForTableColumnByItem(
        TMXOutlineView* outline, const TMXTableColumn& column, TMXOutlineItem item) override;
    void willDisplayCellForTableColumnItem(TMXOutlineView* outline, TMXTextFieldCell* cell,
        const TMXTableColumn& column, TMXOutlineItem item) override;
    int heightOfRowByItem(TMXOutlineView* outline, TMXOutlineItem item) override;
    bool shouldSelectItem(TMXOutlineView* outline, TMXOutlineItem item) override;
    // The picture of the printer's state; empty for a state without one.
    static QString getImageForPrinterState(const TMXPrinter& printer);
    // The printer a tree item stands for; null for a group.
    std::shared_ptr<TMXPrinter> printerForItem(TMXOutlineItem item) const;
    // The tree's items of the groups.
    TMXOutlineItem allPrintersItem() const { return &m_allPrintersGroup; }
    TMXOutlineItem activePrintersItem() const { return &m_activePrintersGroup; }
    TMXOutlineItem inactivePrintersItem() const { return &m_inactivePrintersGroup; }

    // Choosing a printer.

    void tableViewSelectionDidChange(TMXTableView* table) override;
    void outlineViewSelectionDidChange(TMXOutlineView* outline) override;
    // The list's action: posts "SelectedOnePrinter" for a selected row from 1 on.
    void printerSelectedInTableView(QObject* sender);
    // The choice of a printer: the worker, the progress indicator, then the toolbar, the companion buttons
    // and, for an active printer, the pane of the toolbar's selected item.
    void reloadTableView(const std::shared_ptr<TMXPrinter>& printer);
    // The row of the data model's selected printer in the shown presentation; -1 without one.
    int getSelectedRowOfTable() const;
    // 1 tree, anything else the list; the chosen printer stays selected.
    void setViewType(int viewType);
    // Each time the window is brought up: selects the printer of the open-application event or the data
    // model's, and runs the choice for it.
    void resetTableView();
    // Selects the printer's row in the shown presentation (its group opened in the tree) and runs the choice
    // for it, as a click on it does. A printer not listed changes nothing.
    void choosePrinter(const std::shared_ptr<TMXPrinter>& printer);
    // Despite its name, answers whether the printer is ACTIVE (callers rely on this sense). For an inactive
    // printer it shows the no-information pane and makes the printer the selection; for an active one it
    // takes that pane out; in both cases it reloads the shown presentation.
    bool isPrinterInactive(const std::shared_ptr<TMXPrinter>& printer);
    // The no-information pane in place of the detail pane, for the printer (or none) as the selection.
    void loadNoInformationView(const std::shared_ptr<TMXPrinter>& printer);
    void removeProgressIndicator();

    // Features of the chosen printer and the shown pane.

    // Worker, started by reloadTableView: refreshes the fetch's copy of the printer (unless modeChanged: the
    // fetch right after a switch of modes keeps what the other window read) and detects its features, which
    // the main thread then applies (unless the printer is no longer listed).
    static Features updatedPrinterInformation(TMXPrinterFetch& fetch, bool modeChanged);
    // Worker: the features of the printer (a copy) that the device tells (blocking: SNMP, HTTP or USB).
    // Scanning and faxing are asked of the panes once the answer is on the main thread.
    static void findSupportedFeatures(TMXPrinter& printer, bool reuseDocument, Features& features);
    // Main thread: stores the features, with the panes' answers on scanning and faxing.
    void applySupportedFeatures(const Features& features);
    // The device speaks the settings protocol and its extended command (read over USB) offers "SCR".
    static bool checkIfScreenPrintPresent(const TMXPrinter& printer);
    // The feature code of the data model's selected printer for the toolbar's selected item.
    int getPrinterFeature();
    // Takes any message pane out, then answers whether the printer speaks the settings protocol.
    bool isPrinterSupportsTMX(const std::shared_ptr<TMXPrinter>& printer);
    bool shouldPrinterChangeView();
    // Fills the shown pane for the printer, by the toolbar's selected item.
    void reloadInformationForPrinter(const std::shared_ptr<TMXPrinter>& printer);
    // The chosen printer's fetch or a pane's refresh is running or waiting.
    bool isFetching() const { return m_fetch.isBusy(); }
    // Drops the fetch or the pane's refresh under way (the window is left): nothing of it is taken in.
    void cancelFetch() { m_fetch.cancel(); }
    // A message pane in place of the shown pane (unless skip): a picture, the message, for a network printer
    // the program-link message, and a button that opens the device's web page (network printers only).
    void addTMXNotSupportedView(bool skip, const std::shared_ptr<TMXPrinter>& printer,
        const QString& buttonImageName, const QString& buttonMessage, const QString& messageToUser,
        const QString& programLinkMessage, QWidget* parentView);
    void addInformationSubviews(bool isNetwork, const QString& buttonImageName, const QString& buttonMessage,
        const QString& messageToUser, const QString& programLinkMessage, ClipView* parentView);
    // The size the field needs at its width; zero for no field.
    static QSize getRequiredSizeForTextField(const QLabel* field);
    void linkToProgram(TMXButton* sender);

    // The outside services' replies (the reply router's); the watch shows progress on the pane.
    void startTimeOutThread(QWidget* pane = nullptr);
    void showCommunicationError();
    bool isDaemonNotificationReceived() const;
    void setIsDaemonNotificationReceived(bool received);
    void notificationReceiver(const DistributedNotification& notification);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* shownPresentation() const;
    int rowOfPrinterInShownPresentation(const std::shared_ptr<TMXPrinter>& printer) const;
    void selectRowOfShownPresentation(int row);
    // The selection handler of the shown presentation, as for a choice of the user.
    void runSelectionHandler();
    void reloadShownPresentation();
    void removeMessagePane();
    // Main thread, at the choice: the chosen printer's header as last read, or the no-information pane.
    void showPrinterWhileFetching(const std::shared_ptr<TMXPrinter>& printer);
    // Main thread, when the chosen printer's fetch has ended: the features, the toolbar, the pane.
    void showChosenPrinter(const std::shared_ptr<TMXPrinter>& printer, const Features& features);
    // Paper and toner of the list's selection on a worker, with progress on the pane area; then.
    void refreshSelectedPrinterOnWorker(std::function<void()> then);
    void setPrinterCell(TMXTextFieldCell* cell, const TMXPrinter& printer, int viewType) const;
    // True when the user keeps the shown pane's unsaved changes rather than follow the row just chosen: the
    // list then shows that pane's printer again, and the click that chose the row does nothing more.
    bool keepsShownPane();

    TMXAdvanceWindowController* m_advanceWindowController;
    TMXOutlineView* m_outLineView;
    TMXTableView* m_tableView;
    TMXTableView* m_allPrintersTable;
    QWidget* m_treeViewContainer;
    TMXDetailInfoView* m_detailInfoView;
    DirectMenuView* m_directMenuView;
    // Kept out of the window while another pane shows (owned).
    std::unique_ptr<TMXNoInformationView> m_inactivePrinterImageView;
    QPointer<ClipView> m_tmxUnSupportedView;

    TMXPrinterArray m_allPrinters;
    // The printer address table as the last reload found it: device URI to the address last known.
    QVariantList m_addressTable;
    const QString m_allPrintersGroup;
    const QString m_activePrintersGroup;
    const QString m_inactivePrintersGroup;
    bool m_isExpansionNeeded = true;
    bool m_isFirstLaunch = true;
    std::atomic<bool> m_isScanPresent {false};
    std::atomic<bool> m_isFaxPresent {false};
    std::atomic<bool> m_isJobAccPresent {false};
    std::atomic<bool> m_isScreenPrintPresent {false};
    std::atomic<bool> m_isDeviceSettingPresent {false};
    std::atomic<bool> m_isMWSLinkPresent {false};
    int m_activePrintersCount = 0;
    // The chosen printer's fetch and the Home pane's refresh, latest request first.
    WorkerSlot m_fetch;
    int m_inActivePrintersCount = 0;
    std::shared_ptr<TMXPrinter> m_selectedOfTable;
    // Set from a kept pane until the event that chose the row has been handled.
    bool m_isLeaveRefused = false;
};
