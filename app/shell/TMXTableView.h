#pragma once

#include "app/shell/TMXRowSelection.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TMXTableColumn;
class TMXTableViewDataSource;

// A table of the original platform's kind: columns with identifiers and cells, a data source that answers
// by row and column, and a tag. Each reload asks the row count once and lays out the views that cells
// host, as does every change of the rows' places (size, column widths); every row is drawn by its column's
// cell after the data source's willDisplayCell, which only sets up the cell. Main thread.
class TMXTableView : public QTableView
{
public:
    static constexpr int kRowHeight = 22;

    explicit TMXTableView(QWidget* parent = nullptr);
    ~TMXTableView() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The data source is also the delegate; not owned. Reloads.
    void setDataSource(TMXTableViewDataSource* dataSource);
    TMXTableViewDataSource* dataSource() const { return m_dataSource; }

    // Owned; added at the right.
    void addTableColumn(std::unique_ptr<TMXTableColumn> column);
    const TMXTableColumn* tableColumnWithIdentifier(const QString& identifier) const;
    int numberOfColumns() const { return int(m_columns.size()); }
    const TMXTableColumn& tableColumn(int index) const { return *m_columns.at(size_t(index)); }
    // The column titles as the header shows them (translated in place by localizedStrings).
    void setHeaderTitle(int column, const QString& title);
    void setHeaderAlignment(int column, Qt::Alignment alignment);

    // Every row is this high (kRowHeight unless set).
    void setRowHeight(int height);
    void setAllowsEmptySelection(bool allows);
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }

    // Asks the data source again: row count, values, cells.
    void reloadData();
    // The row count of the last reload.
    int numberOfRows() const;
    // The frame of a cell in the viewport.
    QRect frameOfCellAtColumnRow(int column, int row) const;

    // Selection, one row at a time. The user's changes go to the data source's tableViewSelectionDidChange;
    // a selection made by code (here, or kept by a reload) is reported to nobody.
    int selectedRow() const;
    // A row outside the rows selects nothing.
    void selectRowIndexes(int row, bool byExtendingSelection);
    void deselectAll();
    // Runs when the user's click on the table ends, after the selection it made was reported.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

protected:
    // With the keyboard's focus, a frame inside the view: its cells draw none.
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Model;
    class CellDelegate;

    void layoutCellViews();

    int m_tag = 0;
    TMXTableViewDataSource* m_dataSource = nullptr;
    std::vector<std::unique_ptr<TMXTableColumn>> m_columns;
    Model* m_model;
    CellDelegate* m_delegate;
    bool m_allowsEmptySelection = true;
    int m_rowHeight = kRowHeight;
    std::function<void()> m_action;
    std::unique_ptr<TMXRowSelection> m_selection;
};
