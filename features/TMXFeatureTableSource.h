#pragma once

#include <QString>
#include <QVariant>

class TMXFeatureTableView;

// The data source and delegate of a TMXFeatureTableView, by the operations' own names; columns are told
// apart by identifier. Main thread.
class TMXFeatureTableSource
{
public:
    virtual ~TMXFeatureTableSource() = default;
    virtual int numberOfRowsInTableView(TMXFeatureTableView* table) = 0;
    // A check-box column answers 0 or 1 (invalid: no box); any other column a text (invalid: empty).
    virtual QVariant objectValueForTableColumnRow(TMXFeatureTableView* table, const QString& column, int row)
        = 0;
    // The user clicked a row's check box.
    virtual void setObjectValueForTableColumnRow(
        TMXFeatureTableView* table, const QVariant& value, const QString& column, int row)
    { }
    // A double click on a cell; the table never edits inline.
    virtual bool shouldEditTableColumnRow(TMXFeatureTableView* table, const QString& column, int row)
    {
        return false;
    }
    virtual void didClickTableColumn(TMXFeatureTableView* table, const QString& column) { }
    // The text colour of a cell; invalid for the table's own.
    virtual QVariant foregroundForTableColumnRow(TMXFeatureTableView* table, const QString& column, int row)
    {
        return {};
    }
};
