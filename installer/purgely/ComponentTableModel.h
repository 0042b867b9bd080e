#pragma once

#include <QAbstractTableModel>

class PerformOperations;

// The chooser's table as Qt sees it: one check-box column whose rows the controller's data-source operations
// give and change.
class ComponentTableModel : public QAbstractTableModel
{
public:
    explicit ComponentTableModel(PerformOperations& controller, QObject* parent = nullptr);

    // Counts again after the controller's data changed; the current row stays while the count does.
    void reloadData();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumnTitle(const QString& title);

private:
    PerformOperations& m_controller;
    int m_rows = 0;
    QString m_columnTitle;
};
