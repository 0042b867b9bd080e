#pragma once

#include <QVariant>

class TMXTableColumn;
class TMXTableView;
class TMXTextFieldCell;

// The data source and delegate of a TMXTableView, by the operations' own names. The row count is asked once
// per reload; values and cells as rows are drawn. Main thread.
class TMXTableViewDataSource
{
public:
    virtual ~TMXTableViewDataSource() = default;

    virtual int numberOfRowsInTableView(TMXTableView* table) = 0;
    virtual QVariant objectValueForTableColumnRow(TMXTableView* table, const TMXTableColumn& column, int row)
        = 0;
    // Just before the cell draws the row, with the row's value already set.
    virtual void willDisplayCellForTableColumnRow(TMXTableView* table, TMXTextFieldCell* cell,
                                                  const TMXTableColumn& column, int row)
    {
    }
    virtual bool shouldEditTableColumnRow(TMXTableView* table, const TMXTableColumn& column, int row)
    {
        return false;
    }
    virtual bool shouldSelectRow(TMXTableView* table, int row) { return true; }
    // The user changed the selection (once the click that changed it has ended). A selection made by code is
    // not reported.
    virtual void tableViewSelectionDidChange(TMXTableView* table) { }
};
