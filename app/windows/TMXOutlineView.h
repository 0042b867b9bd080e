#pragma once

#include "app/shell/TMXRowSelection.h"
#include "app/windows/TMXOutlineViewDataSource.h"

#include <QTreeView>

#include <memory>

class TMXTableColumn;

// An outline of the original platform's kind: one column whose cell draws every row, a data source that
// answers by item, and rows numbered from the top over the expanded items only. Each reload asks the data
// source for the whole shape once and keeps the user's expansion and selection of the items that are still
// there. Selections made by code are not reported to the data source; the user's are, once the click that
// made them has ended. Main thread.
class TMXOutlineView : public QTreeView
{
public:
    explicit TMXOutlineView(QWidget* parent = nullptr);
    ~TMXOutlineView() override;

    // The data source is also the delegate; not owned. Reloads.
    void setDataSource(TMXOutlineViewDataSource* dataSource);
    TMXOutlineViewDataSource* dataSource() const { return m_dataSource; }
    // The one column (owned); its title is the header's.
    void setOutlineTableColumn(std::unique_ptr<TMXTableColumn> column);
    const TMXTableColumn& outlineTableColumn() const { return *m_column; }

    void reloadData();

    // Rows count the items shown, from the top.
    int numberOfRows() const;
    // Null outside the rows.
    TMXOutlineItem itemAtRow(int row) const;
    // -1 when the item is not shown.
    int rowForItem(TMXOutlineItem item) const;
    // 0 for the children of the top.
    int levelForRow(int row) const;
    QRect rectOfRow(int row) const;
    void expandItem(TMXOutlineItem item, bool expandChildren);
    bool isItemExpanded(TMXOutlineItem item) const;

    // -1 when nothing is selected.
    int selectedRow() const;
    TMXOutlineItem selectedItem() const { return itemAtRow(selectedRow()); }
    // By code: reported to nobody. One row at a time; a row outside the rows selects nothing.
    void selectRowIndexes(int row, bool byExtendingSelection);
    void deselectAll();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event) const override;
    // With the keyboard's focus, a frame inside the view: its cells draw none.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Model;
    class CellDelegate;

    QModelIndex indexForRow(int row) const;

    TMXOutlineViewDataSource* m_dataSource = nullptr;
    std::unique_ptr<TMXTableColumn> m_column;
    Model* m_model;
    std::unique_ptr<TMXRowSelection> m_selection;
};
