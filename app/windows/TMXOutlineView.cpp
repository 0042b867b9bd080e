/*
 * Turns the item-based answers of a data source into a one-column tree view. A reload copies the
 * source's items into a tree of nodes, and the Qt model interface, painting and row arithmetic
 * then work from those nodes, going back to the source for values and cell details as rows are
 * drawn. Row numbers are not stored: they are found by walking the shown indexes from the top, so
 * they change with every expansion. Items are matched by address, which is how expansion and
 * selection are carried over a reload. Clicks pass through the shared row selection object before
 * and after Qt handles them.
 */
#include "app/windows/TMXOutlineView.h"

#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTextFieldCell.h"
#include "platform/gui/FocusFrame.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <set>
#include <vector>

namespace {

// A data source whose items contain themselves must not take the reload down with it.
constexpr int kMaximumDepth = 32;

} // namespace

// The shape that the data source gave at the last reload: one node per item, with its row among its
// siblings, its height and whether it may have children.
class TMXOutlineView::Model : public QAbstractItemModel
{
public:
    struct Node
    {
        // The address is handed back to the data source and compared, never dereferenced here.
        TMXOutlineItem item = nullptr;
        Node* parent = nullptr;
        int row = 0;
        int height = TMXOutlineViewDataSource::kDefaultRowHeight;
        bool expandable = false;
        // Held by pointer so that a node's address stays the same while the vector grows; model
        // indexes and the children's parent fields both store that address.
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit Model(TMXOutlineView* outline) : QAbstractItemModel(outline), m_outline(outline) { }

    void reload()
    {
        // The old nodes are freed between the two reset calls, which tell the view to drop its
        // indexes. A QModelIndex kept from before a reload must not be passed to nodeOf, as its
        // pointer would refer to a freed node.
        beginResetModel();
        m_root = std::make_unique<Node>();
        // hasChildren needs this flag, so without it the view would take the top as having no
        // children. Without a data source the root stays childless and the outline is empty.
        m_root->expandable = true;
        if (m_outline->m_dataSource)
            addChildren(*m_root, 0);
        endResetModel();
    }

    // An invalid index stands for the root, so callers can treat the top like any other parent.
    Node* nodeOf(const QModelIndex& index) const
    {
        return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
    }
    // The inverse of nodeOf: the root and a null node, such as a failed find, both give an invalid
    // index.
    QModelIndex indexOf(const Node* node) const
    {
        return node && node != m_root.get() ? createIndex(node->row, 0, const_cast<Node*>(node))
                                            : QModelIndex();
    }
    // The first node that holds the item, depth first.
    const Node* find(TMXOutlineItem item, const Node* from = nullptr) const
    {
        from = from ? from : m_root.get();
        for (const auto& child : from->children) {
            if (child->item == item)
                return child.get();
            if (const Node* found = find(item, child.get()))
                return found;
        }
        return nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const Node* node = nodeOf(parent);
        if (column != 0 || row < 0 || size_t(row) >= node->children.size())
            return {};
        return createIndex(row, 0, node->children[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& index) const override
    {
        // A first-level node has the root as its parent, which indexOf turns into the invalid
        // index that Qt expects for the top.
        return index.isValid() ? indexOf(nodeOf(index)->parent) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override { return int(nodeOf(parent)->children.size()); }
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override
    {
        const Node* node = nodeOf(parent);
        return node->expandable && !node->children.empty();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || !m_outline->m_dataSource)
            return {};
        return m_outline->m_dataSource->objectValueForTableColumnByItem(
            m_outline, *m_outline->m_column, nodeOf(index)->item);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section != 0 || orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return m_outline->m_column->headerTitle();
        return {};
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override
    {
        if (section != 0 || orientation != Qt::Horizontal || role != Qt::EditRole)
            return false;
        m_outline->m_column->setHeaderTitle(value.toString());
        emit headerDataChanged(orientation, 0, 0);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    void addChildren(Node& node, int depth)
    {
        TMXOutlineViewDataSource& source = *m_outline->m_dataSource;
        // The root's children are read at depth 0, so levels 0 to 31 can be filled. An expandable
        // item on level 31 is asked for at depth 32, gets a count of 0 and shows as a leaf.
        const int count = depth < kMaximumDepth ? source.numberOfChildrenOfItem(m_outline, node.item) : 0;
        for (int i = 0; i < count; ++i) {
            auto child = std::make_unique<Node>();
            child->item = source.childOfItem(m_outline, i, node.item);
            child->parent = &node;
            child->row = i;
            child->height = source.heightOfRowByItem(m_outline, child->item);
            child->expandable = source.isItemExpandable(m_outline, child->item);
            // Children are read only for items that say they are expandable; the source is not
            // asked for a child count of the others.
            if (child->expandable)
                addChildren(*child, depth + 1);
            node.children.push_back(std::move(child));
        }
    }

    TMXOutlineView* m_outline;
    std::unique_ptr<Node> m_root = std::make_unique<Node>();
};

// Draws each row with the column's single cell and takes row heights from the nodes.
class TMXOutlineView::CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(TMXOutlineView* outline, Model* model)
        : QStyledItemDelegate(outline), m_outline(outline), m_model(model)
    { }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool highlighted = option.state & QStyle::State_Selected;
        if (highlighted)
            painter->fillRect(option.rect, option.palette.highlight());
        const TMXTableColumn& column = *m_outline->m_column;
        TMXTextFieldCell* cell = column.dataCell();
        // The same cell serves row after row, so value, highlight and view are set anew each time.
        // The data source comes after them, so that what it changes on the cell is what gets
        // drawn.
        cell->setObjectValue(index.data(Qt::DisplayRole));
        cell->setHighlighted(highlighted);
        cell->setControlView(m_outline->viewport());
        if (m_outline->m_dataSource)
            m_outline->m_dataSource->willDisplayCellForTableColumnItem(
                m_outline, cell, column, m_model->nodeOf(index)->item);
        cell->drawWithFrame(*painter, option.rect, m_outline->viewport());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(m_outline->m_column->width(), m_model->nodeOf(index)->height);
    }
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // No editor is supplied, so rows stay read-only even if an edit is started by code.
        return nullptr;
    }

private:
    TMXOutlineView* m_outline;
    Model* m_model;
};

// The placeholder column exists before setModel because the model and the delegate dereference the
// column without a check, and the header asks for its title as soon as it has a model.
TMXOutlineView::TMXOutlineView(QWidget* parent)
    : QTreeView(parent), m_column(std::make_unique<TMXTableColumn>(QString(), QString(), 0)),
      m_model(new Model(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this, m_model));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows may differ in height, so Qt has to ask sizeHint for each one instead of reusing the
    // first row's answer.
    setUniformRowHeights(false);
    setExpandsOnDoubleClick(true);
    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_selection = std::make_unique<TMXRowSelection>(this, [this] {
        if (m_dataSource)
            m_dataSource->outlineViewSelectionDidChange(this);
    });
}

// Defined here, where the column type is complete, because the header only forward-declares it and
// the owning pointer must be able to delete it.
TMXOutlineView::~TMXOutlineView() = default;

void TMXOutlineView::setDataSource(TMXOutlineViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

// The column must not be null. The previous one is destroyed here, so references obtained from
// outlineTableColumn end with this call.
void TMXOutlineView::setOutlineTableColumn(std::unique_ptr<TMXTableColumn> column)
{
    m_column = std::move(column);
    reloadData();
}

void TMXOutlineView::reloadData()
{
    // Expansion and selection are kept by item: the items the data source still gives come back as they
    // were.
    std::set<TMXOutlineItem> expanded;
    for (int row = 0; row < numberOfRows(); ++row)
        if (isExpanded(indexForRow(row)))
            expanded.insert(itemAtRow(row));
    const TMXOutlineItem selected = selectedItem();
    // Kept apart from the item because a null item cannot tell whether a row was selected.
    const bool hadSelection = selectedRow() >= 0;

    {
        // Its scope covers the reset, the expansion and the reselection, so none of these is
        // reported as the user's choice.
        const TMXRowSelection::ByCode byCode(*m_selection);
        m_model->reload();
        // Parents first: a row counts only once its parent is expanded.
        for (int row = 0; row < numberOfRows(); ++row)
            if (expanded.count(itemAtRow(row)))
                expand(indexForRow(row));
        if (hadSelection)
            selectRowIndexes(rowForItem(selected), false);
    }
    viewport()->update();
}

QModelIndex TMXOutlineView::indexForRow(int row) const
{
    if (row < 0)
        return {};
    // Walks down from the first row; past the last one indexBelow gives an invalid index, which
    // ends the loop and is returned.
    QModelIndex index = m_model->index(0, 0, {});
    for (int i = 0; i < row && index.isValid(); ++i)
        index = indexBelow(index);
    return index;
}

int TMXOutlineView::numberOfRows() const
{
    int rows = 0;
    for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = indexBelow(index))
        ++rows;
    return rows;
}

TMXOutlineItem TMXOutlineView::itemAtRow(int row) const
{
    const QModelIndex index = indexForRow(row);
    return index.isValid() ? m_model->nodeOf(index)->item : nullptr;
}

int TMXOutlineView::rowForItem(TMXOutlineItem item) const
{
    int row = 0;
    for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = indexBelow(index), ++row)
        if (m_model->nodeOf(index)->item == item)
            return row;
    return -1;
}

int TMXOutlineView::levelForRow(int row) const
{
    QModelIndex index = indexForRow(row);
    if (!index.isValid())
        return -1;
    int level = 0;
    // Counts ancestors below the root: a first-level row has none and gives 0, its child gives 1.
    for (index = index.parent(); index.isValid(); index = index.parent())
        ++level;
    return level;
}

QRect TMXOutlineView::rectOfRow(int row) const
{
    return visualRect(indexForRow(row));
}

void TMXOutlineView::expandItem(TMXOutlineItem item, bool expandChildren)
{
    // Searches the whole model, so an item inside a collapsed parent is found too; its parents are
    // not opened for it. An unknown item changes nothing.
    const QModelIndex index = m_model->indexOf(m_model->find(item));
    if (!index.isValid())
        return;
    if (expandChildren)
        expandRecursively(index);
    else
        expand(index);
}

bool TMXOutlineView::isItemExpanded(TMXOutlineItem item) const
{
    const QModelIndex index = m_model->indexOf(m_model->find(item));
    return index.isValid() && isExpanded(index);
}

int TMXOutlineView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    int row = 0;
    // A model index knows its row only among its siblings, so the outline's row number is counted
    // from the top.
    for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = indexBelow(index), ++row)
        if (index == rows.first())
            return row;
    return -1;
}

void TMXOutlineView::selectRowIndexes(int row, bool)
{
    m_selection->select(indexForRow(row));
}

void TMXOutlineView::deselectAll()
{
    m_selection->clear();
}

QItemSelectionModel::SelectionFlags TMXOutlineView::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    // The data source may refuse a row to the user's clicks and keys.
    if (event && index.isValid() && m_dataSource
        && !m_dataSource->shouldSelectItem(const_cast<TMXOutlineView*>(this), m_model->nodeOf(index)->item))
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void TMXOutlineView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first so that the frame lies over them.
    QTreeView::paintEvent(event);
    FocusFrame::paintInViewport(this);
}

void TMXOutlineView::mousePressEvent(QMouseEvent* event)
{
    // Told before Qt handles the press, since that is where the selection changes; the release is
    // passed on after Qt has finished with it, so the click is complete by then.
    m_selection->mousePressed();
    QTreeView::mousePressEvent(event);
}

void TMXOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    m_selection->mouseReleased();
}
