#pragma once

#include "features/TMXFeatureTableSource.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class TMXFeatureTableView;
class TMXStoragePage;

// What the storage dialogs' lists share: a table whose first column checks the rows of the shown kind, with
// a header check box for all of them; the checked entries; the printer the device operations go to; the
// upload of a file on a worker. Each dialog holds its own entries and says which are shown. Main thread.
class TMXStorageListController : public TMXFeatureTableSource
{
public:
    // The check-box column's identifier.
    inline static const QString kCheckColumn = QStringLiteral("0");

    // The page is not owned; it outlives the controller.
    explicit TMXStorageListController(TMXStoragePage* page);
    ~TMXStorageListController() override;

    int numberOfRowsInTableView(TMXFeatureTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXFeatureTableView* table, const QString& column, int row) override;
    void setObjectValueForTableColumnRow(
        TMXFeatureTableView* table, const QVariant& value, const QString& column, int row) override;
    void didClickTableColumn(TMXFeatureTableView* table, const QString& column) override;

    void ok();

protected:
    // The selected printer as the device operations need it; a USB printer without ids is not usable.
    struct PrinterTarget
    {
        bool usable = false;
        bool isUSB = false;
        int vid = -1;
        int pid = -1;
        // Tells the printer from another of its model.
        QString serialNumber;
        QString address;
    };
    static PrinterTarget selectedTarget();

    // The dialog's entries, by data index.
    virtual int dataCount() const = 0;
    virtual bool isShown(int index) const = 0;
    virtual bool isSelected(int index) const = 0;
    virtual void setSelected(int index, bool selected) = 0;
    // The text of an entry in a column other than the check box.
    virtual QVariant valueForColumn(int index, const QString& column) const = 0;
    virtual TMXFeatureTableView* listTable() const = 0;

    // The data index of a shown row; -1 when there is none.
    int dataIndexOfRow(int row) const;
    // Some entry is shown and every shown one is checked.
    bool allShownSelected() const;
    // Checks or unchecks every shown entry.
    void changeStatus(bool selected);
    // Sets m_checkedRowsSet to the data indices of the checked entries, of the shown kind only when asked.
    void updateSelectedItems(bool shownOnly);
    // The header check box flips, and every shown entry with it.
    void setImageForHeader();
    void setHeaderCheck(bool on);
    // Sends the file under that header on a worker, then tells the page; afterwards runs on the main thread
    // unless the dialog is gone by then.
    void uploadFile(const QString& path, const QByteArray& header, std::function<void()> afterwards = {});

    TMXStoragePage* m_page;
    std::unique_ptr<QDialog> m_window;
    QList<int> m_checkedRowsSet;
};
