/*
 * Shows the controller's component list as a table of one check-box column. Names and marks are
 * fetched from the controller at each data() call; the model itself keeps just the row count and
 * the column title. The controller therefore has to call reloadData() whenever its list or marks
 * change, as m_rows bounds what the view may ask for until then.
 */
#include "installer/purgely/ComponentTableModel.h"

#include "installer/common/InstallerConstants.h"
#include "installer/purgely/PerformOperations.h"

ComponentTableModel::ComponentTableModel(PerformOperations& controller, QObject* parent)
    : QAbstractTableModel(parent), m_controller(controller)
{ }

void ComponentTableModel::reloadData()
{
    // The same rows with new marks keep the keyboard's place; only a new list of rows starts afresh.
    const int rows = m_controller.numberOfRowsInTableView(nullptr);
    if (rows == m_rows) {
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::CheckStateRole, Qt::DisplayRole});
        return;
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int ComponentTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ComponentTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ComponentTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole)
        return m_controller.componentsArray.value(index.row());
    if (role == Qt::CheckStateRole) {
        const QVariant mark
            = m_controller.objectValueForTableColumnRow(nullptr, Installer::kPackageNameColumn, index.row());
        // Any mark other than kSelected shows as unchecked.
        return mark.toString() == Installer::kSelected ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

bool ComponentTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.row() >= m_rows)
        return false;
    // The controller flips the mark whatever the value is, and calls reloadData() itself, which
    // emits dataChanged; a second signal here is not needed.
    m_controller.setObjectValueForTableColumnRow(nullptr, value, Installer::kPackageNameColumn, index.row());
    return true;
}

Qt::ItemFlags ComponentTableModel::flags(const QModelIndex& index) const
{
    // ItemIsSelectable is left out: a row can be checked but not highlighted.
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

QVariant ComponentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return m_columnTitle;
    return {};
}

void ComponentTableModel::setColumnTitle(const QString& title)
{
    m_columnTitle = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}
