/*
 * Adapts a data source that answers by row and column to Qt's model and delegate classes. The
 * model caches the row count at a reload and fetches values on demand; the delegate loads a value
 * into the column's cell, lets the data source adjust it, then has it draw or place its hosted
 * view. Selection goes through m_selection, which separates changes made by code from the user's,
 * and mouse events bracket a click so that its report precedes the table's action.
 */
#include "app/shell/TMXTableView.h"

#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableViewDataSource.h"
#include "platform/gui/FocusFrame.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

class TMXTableView::Model : public QAbstractTableModel
{
public:
    explicit Model(TMXTableView* table)
        : QAbstractTableModel(table)
        , m_table(table)
    {
    }

    // Without a data source, or with a negative answer, the table has no rows. The count changes
    // between the begin and end of the reset, so views drop their old indexes before they read the
    // new one.
    void reload()
    {
        beginResetModel();
        m_rows
            = m_table->m_dataSource ? qMax(0, m_table->m_dataSource->numberOfRowsInTableView(m_table)) : 0;
        endResetModel();
    }
    // The cached row count stays; just the column count, read live from the table, has changed.
    void columnsChanged()
    {
        beginResetModel();
        endResetModel();
    }

    // A valid parent has no children, which makes the model a flat table.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : m_table->numberOfColumns();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the cached count, so a data source that has since changed its
        // rows isn't asked beyond the last reload.
        if (role != Qt::DisplayRole || !m_table->m_dataSource || index.row() >= m_rows)
            return {};
        return m_table->m_dataSource->objectValueForTableColumnRow(
            m_table, m_table->tableColumn(index.column()), index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section >= m_table->numberOfColumns())
            return {};
        if (role == Qt::DisplayRole)
            return m_table->tableColumn(section).headerTitle();
        if (role == Qt::TextAlignmentRole)
            return int(m_table->tableColumn(section).headerAlignment());
        return {};
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override
    {
        if (orientation != Qt::Horizontal || role != Qt::EditRole || section >= m_table->numberOfColumns())
            return false;
        // The title lives in the column, where headerData reads it back; the signal makes the
        // header fetch it again.
        m_table->m_columns.at(size_t(section))->setHeaderTitle(value.toString());
        emit headerDataChanged(orientation, section, section);
        return true;
    }
    // A row the data source refuses stays enabled but can't be selected. Without a data source no
    // row is selectable.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (m_table->m_dataSource && m_table->m_dataSource->shouldSelectRow(m_table, index.row()))
            flags |= Qt::ItemIsSelectable;
        return flags;
    }

private:
    TMXTableView* m_table;
    int m_rows = 0;
};

class TMXTableView::CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(TMXTableView* table)
        : QStyledItemDelegate(table)
        , m_table(table)
    {
    }

    // Sets the row's value and lets the data source prepare the cell.
    TMXTextFieldCell* prepare(const QModelIndex& index, bool highlighted) const
    {
        const TMXTableColumn& column = m_table->tableColumn(index.column());
        TMXTextFieldCell* cell = column.dataCell();
        cell->setObjectValue(index.data(Qt::DisplayRole));
        cell->setHighlighted(highlighted);
        cell->setControlView(m_table->viewport());
        if (m_table->m_dataSource)
            m_table->m_dataSource->willDisplayCellForTableColumnRow(m_table, cell, column, index.row());
        return cell;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool highlighted = option.state & QStyle::State_Selected;
        // The base class's paint isn't called, so the selection background has to be filled here,
        // before the cell draws over it.
        if (highlighted)
            painter->fillRect(option.rect, option.palette.highlight());
        prepare(index, highlighted)->drawWithFrame(*painter, option.rect, m_table->viewport());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(m_table->tableColumn(index.column()).width(), m_table->m_rowHeight);
    }
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }

private:
    TMXTableView* m_table;
};

TMXTableView::TMXTableView(QWidget* parent)
    : QTableView(parent)
    , m_model(new Model(this))
    , m_delegate(new CellDelegate(this))
{
    // The model and the delegate have the table as QObject parent, which deletes them; m_model and
    // m_delegate don't own.
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control; the arrow keys move the selection.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    // The last column takes the width left over, so it can be wider than its TMXTableColumn says.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Created after setModel, which gives the view a new selection model. The data source is
    // looked up at the time of the report, so replacing it needs no new callback.
    m_selection = std::make_unique<TMXRowSelection>(this, [this] {
        if (m_dataSource)
            m_dataSource->tableViewSelectionDidChange(this);
    });
}

// Defined here, where TMXTableColumn is a complete type, as destroying the owned columns requires.
TMXTableView::~TMXTableView() = default;

void TMXTableView::setDataSource(TMXTableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

void TMXTableView::addTableColumn(std::unique_ptr<TMXTableColumn> column)
{
    // Read before the move, which leaves column null.
    const int width = column->width();
    m_columns.push_back(std::move(column));
    m_model->columnsChanged();
    // After the reset the columns get their declared widths again, so a width the user dragged
    // earlier is lost when a column is added.
    for (int i = 0; i < numberOfColumns(); ++i)
        setColumnWidth(i, tableColumn(i).width());
    setColumnWidth(numberOfColumns() - 1, width);
}

const TMXTableColumn* TMXTableView::tableColumnWithIdentifier(const QString& identifier) const
{
    for (const auto& column : m_columns)
        if (column->identifier() == identifier)
            return column.get();
    return nullptr;
}

void TMXTableView::setHeaderTitle(int column, const QString& title)
{
    m_model->setHeaderData(column, Qt::Horizontal, title, Qt::EditRole);
}

// An index outside the columns is ignored. The signal makes the header ask for the alignment
// again.
void TMXTableView::setHeaderAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= numberOfColumns())
        return;
    m_columns.at(size_t(column))->setHeaderAlignment(alignment);
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

void TMXTableView::setRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
}

void TMXTableView::setAllowsEmptySelection(bool allows)
{
    m_allowsEmptySelection = allows;
}

void TMXTableView::reloadData()
{
    // The selected row stays selected while the table still has it.
    const int selected = selectedRow();
    {
        // The reset clears the selection and the next call restores it; this scope spans both, so
        // neither counts as the user's change. If row 4 was selected and only 3 rows remain,
        // index(4, 0) is invalid and nothing is selected, as with -1 for no selection.
        const TMXRowSelection::ByCode byCode(*m_selection);
        m_model->reload();
        selectRowIndexes(selected, false);
    }
    layoutCellViews();
    viewport()->update();
}

int TMXTableView::numberOfRows() const
{
    return m_model->rowCount({});
}

QRect TMXTableView::frameOfCellAtColumnRow(int column, int row) const
{
    return visualRect(m_model->index(row, column));
}

// Prepares every cell, not just the visible ones: 10 rows and 3 columns mean 30 values and 30
// willDisplayCell calls per layout. The cells are prepared unhighlighted because nothing is drawn
// here; painting prepares them again.
void TMXTableView::layoutCellViews()
{
    // Views that cells host are placed now, so the table shows them before it is first drawn.
    for (int row = 0; row < numberOfRows(); ++row)
        for (int column = 0; column < numberOfColumns(); ++column) {
            const QModelIndex index = m_model->index(row, column);
            m_delegate->prepare(index, false)->layoutWithFrame(visualRect(index), viewport());
        }
}

int TMXTableView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The second argument has no effect, since at most one row can be selected.
void TMXTableView::selectRowIndexes(int row, bool)
{
    m_selection->select(m_model->index(row, 0));
}

void TMXTableView::deselectAll()
{
    m_selection->clear();
}

void TMXTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Drawn after the rows, which would otherwise paint over the frame.
    FocusFrame::paintInViewport(this);
}

void TMXTableView::updateGeometries()
{
    QTableView::updateGeometries();
    // The rows moved: the views that cells host move with them. A hidden table (also one whose window is
    // going) asks its data source nothing: it lays them out again once shown.
    if (isVisible())
        layoutCellViews();
}

void TMXTableView::mousePressEvent(QMouseEvent* event)
{
    // Must come before the base class handles the press, because that is what changes the
    // selection.
    m_selection->mousePressed();
    QTableView::mousePressEvent(event);
}

void TMXTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // As the original platform: the selection change first, then the table's action.
    m_selection->mouseReleased();
    // Other buttons still end the click for the selection, but don't run the action.
    if (m_action && event->button() == Qt::LeftButton)
        m_action();
}
