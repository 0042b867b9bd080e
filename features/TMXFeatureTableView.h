#pragma once

#include <QTableWidget>

class TMXFeatureTableSource;

// A table of the feature dialogs: columns by identifier with width limits, a check-box column whose header
// shows a named image and carries a tag, and a data source asked again on each reload. Main thread.
class TMXFeatureTableView : public QTableWidget
{
public:
    explicit TMXFeatureTableView(QWidget* parent = nullptr);

    // Not owned.
    void setDataSource(TMXFeatureTableSource* source);
    TMXFeatureTableSource* dataSource() const { return m_source; }

    // Adds the column at the right; a check-box column shows its values as boxes.
    void addColumn(const QString& identifier, const QString& title, int width, bool checkBox = false);
    void removeColumn(const QString& identifier);
    bool hasColumn(const QString& identifier) const { return columnIndex(identifier) >= 0; }
    int columnIndex(const QString& identifier) const;
    QString columnIdentifier(int column) const;

    QString headerTitle(const QString& identifier) const;
    void setHeaderTitle(const QString& identifier, const QString& title);
    // The width is kept inside the limits; a width of 0 collapses the column.
    int columnWidthOf(const QString& identifier) const;
    void setColumnWidthOf(const QString& identifier, int width);
    void setColumnLimits(const QString& identifier, int minimum, int maximum);
    int minimumWidthOf(const QString& identifier) const;
    int maximumWidthOf(const QString& identifier) const;

    // The check-box header.
    void setHeaderImage(const QString& identifier, const QString& imageName);
    QString headerImage(const QString& identifier) const;
    int headerTag(const QString& identifier) const;
    void setHeaderTag(const QString& identifier, int tag);

    void reloadData();
    int numberOfRows() const { return rowCount(); }
    // The row's text or box value as the last reload showed it.
    QVariant shownValue(int row, const QString& identifier) const;

    // What a click does, for the window's handlers and its tests.
    void clickCheckBox(int row, const QString& identifier);
    void clickHeader(const QString& identifier);
    void doubleClickCell(int row, const QString& identifier);

private:
    struct Column
    {
        QString identifier;
        bool checkBox = false;
        int minimum = 0;
        int maximum = 100000;
        int tag = 0;
        QString image;
    };
    const Column* column(const QString& identifier) const;
    Column* column(const QString& identifier);

    TMXFeatureTableSource* m_source = nullptr;
    QList<Column> m_columns;
    bool m_reloading = false;
};
