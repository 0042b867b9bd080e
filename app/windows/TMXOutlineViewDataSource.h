#pragma once

#include <QVariant>

class TMXOutlineView;
class TMXTableColumn;
class TMXTextFieldCell;

// An item of an outline: whatever the data source hands out, told apart by its address; null stands for the
// top, above the first level. The data source keeps its items alive until the outline's next reload.
using TMXOutlineItem = const void*;

// The data source and delegate of a TMXOutlineView, by the operations' own names. The shape (children,
// expandability, row heights) is asked once per reload; values and cells as rows are drawn. Main thread.
class TMXOutlineViewDataSource
{
public:
    static constexpr int kDefaultRowHeight = 20;

    virtual ~TMXOutlineViewDataSource() = default;

    virtual int numberOfChildrenOfItem(TMXOutlineView* outline, TMXOutlineItem item) = 0;
    virtual TMXOutlineItem childOfItem(TMXOutlineView* outline, int index, TMXOutlineItem item) = 0;
    virtual bool isItemExpandable(TMXOutlineView* outline, TMXOutlineItem item) = 0;
    virtual QVariant objectValueForTableColumnByItem(TMXOutlineView* outline, const TMXTableColumn& column,
                                                     TMXOutlineItem item)
        = 0;
    // Just before the cell draws the item's row, with the row's value already set.
    virtual void willDisplayCellForTableColumnItem(TMXOutlineView* outline, TMXTextFieldCell* cell,
                                                   const TMXTableColumn& column, TMXOutlineItem item)
    {
    }
    virtual bool shouldEditTableColumnItem(TMXOutlineView* outline, const TMXTableColumn& column,
                                           TMXOutlineItem item)
    {
        return false;
    }
    virtual int heightOfRowByItem(TMXOutlineView* outline, TMXOutlineItem item) { return kDefaultRowHeight; }
    // Asked for the user's clicks and keys only; a selection made by code is not asked about.
    virtual bool shouldSelectItem(TMXOutlineView* outline, TMXOutlineItem item) { return true; }
    // The user changed the selection (once the click that changed it has ended). A selection made by code is
    // not reported.
    virtual void outlineViewSelectionDidChange(TMXOutlineView* outline) { }
};
