/*
 * Shows rows of text and check boxes that it pulls from a TMXFeatureTableSource, addressing
 * columns by identifier and not by position. m_columns runs parallel to the table's own columns,
 * entry i describing column i, so adding or removing a column has to change both. reloadData asks
 * the source for each cell again and builds new items while m_reloading is set, which keeps those
 * changes from being taken for clicks. User actions travel the other way: header clicks, double
 * clicks and check-box changes are passed to the source, which alone decides what the new value
 * is.
 */
#include "features/TMXFeatureTableView.h"

#include "features/TMXFeatureTableSource.h"
#include "platform/gui/NamedImage.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace {

// Side of the drawn box in pixels. The tick's coordinates in headerIcon are written for 14 and
// must change with it.
constexpr int kBoxSize = 14;

// The header's box: the bundle's picture, else one drawn in its place.
QIcon headerIcon(const QString& imageName)
{
    QPixmap pixmap = NamedImage::imageNamed(imageName);
    if (pixmap.isNull()) {
        pixmap = QPixmap(kBoxSize, kBoxSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(Qt::darkGray);
        painter.setBrush(Qt::white);
        // A one-pixel outline covers one pixel more than the width given, so 13 fills pixels 0 to
        // 13 of the 14.
        painter.drawRect(0, 0, kBoxSize - 1, kBoxSize - 1);
        // The tick depends on the name alone: "checkbox_onState.png" gets one,
        // "checkbox_offState.png" an empty box.
        if (imageName.contains(QLatin1String("onState"))) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(3, 7, 6, 10);
            painter.drawLine(6, 10, 11, 3);
        }
    }
    return QIcon(pixmap);
}

} // namespace

TMXFeatureTableView::TMXFeatureTableView(QWidget* parent) : QTableWidget(parent)
{
    // No cell opens an editor; a double click is handed to the source by doubleClickCell instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab moves on to the next control; the arrow keys move in the table.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    // A stretched last column would take a width other than the one setColumnWidthOf gave it.
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int index) {
        if (m_source)
            m_source->didClickTableColumn(this, columnIdentifier(index));
    });
    connect(this, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int index) { doubleClickCell(row, columnIdentifier(index)); });
    // Changes made by code arrive here as well as the user's, so everything during a reload and
    // everything outside check-box columns is ignored.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const Column* c = column(columnIdentifier(item->column()));
        if (m_reloading || !m_source || !c || !c->checkBox)
            return;
        // Row and identifier are copied because both the item and the Column that c points to may
        // be gone when the queued call runs.
        const int row = item->row();
        const QString identifier = c->identifier;
        // The source reloads the table, which replaces this item: leave the signal first.
        QMetaObject::invokeMethod(
            this, [this, row, identifier] { clickCheckBox(row, identifier); }, Qt::QueuedConnection);
    });
}

// The source has to outlive the table or be replaced first, since later clicks and reloads call
// it. A null source leaves the table without rows.
void TMXFeatureTableView::setDataSource(TMXFeatureTableSource* source)
{
    m_source = source;
    reloadData();
}

// Identifiers have to be unique, because lookups stop at the first match. The new column's cells
// stay empty until the next reloadData.
void TMXFeatureTableView::addColumn(
    const QString& identifier, const QString& title, int width, bool checkBox)
{
    const int index = columnCount();
    insertColumn(index);
    // headerTitle, setHeaderTitle and setHeaderImage use this header item without a null check, so
    // each column needs one.
    setHorizontalHeaderItem(index, new QTableWidgetItem(title));
    // The entry has to be in the list before setColumnWidthOf looks it up; its limits start as 0
    // to 100000.
    m_columns.append({identifier, checkBox, 0, 100000, 0, {}});
    setColumnWidthOf(identifier, width);
}

void TMXFeatureTableView::removeColumn(const QString& identifier)
{
    const int index = columnIndex(identifier);
    if (index < 0)
        return;
    // The base class's version is named outright because this class's removeColumn hides it. Both
    // removals use the same index, which keeps the two lists in step.
    QTableWidget::removeColumn(index);
    m_columns.removeAt(index);
}

int TMXFeatureTableView::columnIndex(const QString& identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).identifier == identifier)
            return i;
    }
    return -1;
}

// An index outside the list gives an empty identifier, not a failure.
QString TMXFeatureTableView::columnIdentifier(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns.at(index).identifier : QString();
}

// The pointer leads into m_columns and holds only until a column is added or removed.
const TMXFeatureTableView::Column* TMXFeatureTableView::column(const QString& identifier) const
{
    const int index = columnIndex(identifier);
    return index < 0 ? nullptr : &m_columns.at(index);
}

TMXFeatureTableView::Column* TMXFeatureTableView::column(const QString& identifier)
{
    const int index = columnIndex(identifier);
    return index < 0 ? nullptr : &m_columns[index];
}

QString TMXFeatureTableView::headerTitle(const QString& identifier) const
{
    const int index = columnIndex(identifier);
    return index < 0 ? QString() : horizontalHeaderItem(index)->text();
}

void TMXFeatureTableView::setHeaderTitle(const QString& identifier, const QString& title)
{
    const int index = columnIndex(identifier);
    if (index >= 0)
        horizontalHeaderItem(index)->setText(title);
}

int TMXFeatureTableView::columnWidthOf(const QString& identifier) const
{
    const int index = columnIndex(identifier);
    // A collapsed column reports 0, the same value that collapses it in setColumnWidthOf.
    return index < 0 || isColumnHidden(index) ? 0 : columnWidth(index);
}

void TMXFeatureTableView::setColumnWidthOf(const QString& identifier, int width)
{
    const int index = columnIndex(identifier);
    if (index < 0)
        return;
    const Column& c = m_columns.at(index);
    // std::clamp needs its lower bound not above the upper; where the limits cross, the minimum
    // wins. With limits 40 and 200, a width of 300 becomes 200 and a width of 0 becomes 40, so
    // only a column whose minimum is 0 can be collapsed.
    width = std::clamp(width, c.minimum, std::max(c.minimum, c.maximum));
    setColumnHidden(index, width == 0);
    if (width > 0)
        setColumnWidth(index, width);
}

// Only stores the limits; the present width stays until the next setColumnWidthOf.
void TMXFeatureTableView::setColumnLimits(const QString& identifier, int minimum, int maximum)
{
    if (Column* c = column(identifier)) {
        c->minimum = minimum;
        c->maximum = maximum;
    }
}

int TMXFeatureTableView::minimumWidthOf(const QString& identifier) const
{
    const Column* c = column(identifier);
    return c ? c->minimum : 0;
}

int TMXFeatureTableView::maximumWidthOf(const QString& identifier) const
{
    const Column* c = column(identifier);
    return c ? c->maximum : 0;
}

void TMXFeatureTableView::setHeaderImage(const QString& identifier, const QString& imageName)
{
    Column* c = column(identifier);
    if (!c)
        return;
    // The name is kept beside the icon because headerImage has to return it and an icon cannot
    // give it back.
    c->image = imageName;
    horizontalHeaderItem(columnIndex(identifier))->setIcon(headerIcon(imageName));
}

QString TMXFeatureTableView::headerImage(const QString& identifier) const
{
    const Column* c = column(identifier);
    return c ? c->image : QString();
}

int TMXFeatureTableView::headerTag(const QString& identifier) const
{
    const Column* c = column(identifier);
    return c ? c->tag : 0;
}

// The table stores the tag for its callers and never acts on it.
void TMXFeatureTableView::setHeaderTag(const QString& identifier, int tag)
{
    if (Column* c = column(identifier))
        c->tag = tag;
}

// Every item is replaced, so item pointers from before a reload are no longer valid. The source
// must not add or remove columns while it is asked, as the loop holds a reference into m_columns.
void TMXFeatureTableView::reloadData()
{
    m_reloading = true;
    // A negative count from the source is taken as no rows.
    const int rows = m_source ? std::max(0, m_source->numberOfRowsInTableView(this)) : 0;
    clearContents();
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int index = 0; index < m_columns.size(); ++index) {
            const Column& c = m_columns.at(index);
            const QVariant value = m_source->objectValueForTableColumnRow(this, c.identifier, row);
            auto* item = new QTableWidgetItem;
            if (c.checkBox) {
                // Without a check state no box is drawn, which is how an invalid value appears.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (value.isValid()) {
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(value.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
                }
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setText(value.toString());
                const QVariant colour = m_source->foregroundForTableColumnRow(this, c.identifier, row);
                if (colour.isValid())
                    item->setForeground(colour.value<QColor>());
            }
            // The table owns the item from here on and deletes it when it is replaced or cleared.
            setItem(row, index, item);
        }
    }
    // Any new way out of this method has to clear the flag too, or later check-box clicks would be
    // dropped.
    m_reloading = false;
}

// Reads the items, not the source, so a change in the source shows only after a reload. Invalid
// means an unknown column, a row out of range or a cell without a box, which keeps "no box" apart
// from an unticked 0.
QVariant TMXFeatureTableView::shownValue(int row, const QString& identifier) const
{
    const int index = columnIndex(identifier);
    const QTableWidgetItem* cell = index < 0 ? nullptr : item(row, index);
    if (!cell)
        return {};
    if (m_columns.at(index).checkBox)
        return cell->flags() & Qt::ItemIsUserCheckable ? QVariant(cell->checkState() == Qt::Checked ? 1 : 0)
                                                       : QVariant();
    return cell->text();
}

void TMXFeatureTableView::clickCheckBox(int row, const QString& identifier)
{
    // The queued call may come after the table has shrunk, so the row is checked again.
    if (!m_source || row < 0 || row >= rowCount())
        return;
    // The source's value is inverted, not the item's, which the click has already flipped: a
    // source value of 1 is sent back as 0. The item is not touched here; the source's reload
    // brings it into line.
    const QVariant shown = m_source->objectValueForTableColumnRow(this, identifier, row);
    if (!shown.isValid())
        return;
    m_source->setObjectValueForTableColumnRow(this, shown.toInt() != 0 ? 0 : 1, identifier, row);
}

void TMXFeatureTableView::clickHeader(const QString& identifier)
{
    if (m_source && hasColumn(identifier))
        m_source->didClickTableColumn(this, identifier);
}

// The source's answer is dropped, because the table does not edit inline whatever it says.
void TMXFeatureTableView::doubleClickCell(int row, const QString& identifier)
{
    if (m_source && row >= 0 && row < rowCount())
        m_source->shouldEditTableColumnRow(this, identifier, row);
}
