#pragma once

#include "app/shell/TMXButton.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTableViewDataSource.h"
#include "app/windows/TMXTonerIDCell.h"
#include "tests/support/WindowReviewChecks.h"

#include <QHeaderView>

// The review of the application's windows: the checks of every window, and those of its tables.
namespace WindowReview {

// The cells and headers of every shown table hold their texts.
inline void tableTextFits(const QWidget* window)
{
    for (QTableView* view : window->findChildren<QTableView*>()) {
        auto* table = dynamic_cast<TMXTableView*>(view);
        if (!table || !isShown(table, window))
            continue;
        for (int column = 0; column < table->numberOfColumns(); ++column) {
            const TMXTableColumn& tableColumn = table->tableColumn(column);
            const int width = table->horizontalHeader()->sectionSize(column);
            EXPECT_LE(table->horizontalHeader()->fontMetrics().horizontalAdvance(tableColumn.headerTitle())
                          + 8,
                      width)
                << tableColumn.headerTitle().toStdString();
            for (int row = 0; row < table->numberOfRows(); ++row) {
                TMXTextFieldCell* cell = tableColumn.dataCell();
                cell->setObjectValue(
                    table->dataSource()->objectValueForTableColumnRow(table, tableColumn, row));
                table->dataSource()->willDisplayCellForTableColumnRow(table, cell, tableColumn, row);
                EXPECT_LE(cell->cellSize().width(), width) << cell->stringValue().toStdString();
            }
        }
    }
}

// No two shown texts, pictures or controls run into each other (a widget and what it holds excepted).
inline void nothingOverlaps(const QWidget* window, const QList<const QWidget*>& ignored = {})
{
    QList<const QWidget*> items;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const bool content = qobject_cast<const QLabel*>(widget)
            || qobject_cast<const QAbstractButton*>(widget) || dynamic_cast<const TMXTableView*>(widget);
        if (content && isShown(widget, window) && !ignored.contains(widget)
            && !(qobject_cast<const QLabel*>(widget) && static_cast<const QLabel*>(widget)->text().isEmpty()
                 && static_cast<const QLabel*>(widget)->pixmap().isNull()))
            items << widget;
    }
    const auto within = [](const QWidget* inner, const QWidget* outer) {
        for (const QWidget* parent = inner->parentWidget(); parent; parent = parent->parentWidget())
            if (parent == outer)
                return true;
        return false;
    };
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j) {
            const QWidget* a = items[i];
            const QWidget* b = items[j];
            if (within(a, b) || within(b, a))
                continue;
            const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            EXPECT_FALSE(ra.intersects(rb)) << nameOf(a).toStdString() << " and " << nameOf(b).toStdString();
        }
}

// Every cell's text is readable on the background it is drawn on: its own, or the table's.
inline void cellsAreReadable(const QWidget* window)
{
    for (QTableView* view : window->findChildren<QTableView*>()) {
        auto* table = dynamic_cast<TMXTableView*>(view);
        if (!table || !isShown(table, window))
            continue;
        const QWidget* viewport = table->viewport();
        for (int column = 0; column < table->numberOfColumns(); ++column) {
            const TMXTableColumn& tableColumn = table->tableColumn(column);
            TMXTextFieldCell* cell = tableColumn.dataCell();
            for (int row = 0; row < table->numberOfRows(); ++row) {
                cell->setObjectValue(
                    table->dataSource()->objectValueForTableColumnRow(table, tableColumn, row));
                table->dataSource()->willDisplayCellForTableColumnRow(table, cell, tableColumn, row);
                const auto* codes = dynamic_cast<const TMXTonerIDCell*>(cell);
                if ((codes ? codes->tonerString() : cell->stringValue()).isEmpty() || cell->isHighlighted())
                    continue;
                const QPalette::ColorRole rowRole = table->alternatingRowColors() && row % 2
                    ? QPalette::AlternateBase
                    : viewport->backgroundRole();
                const QColor background = cell->drawsBackground()
                    ? cell->backgroundColor()
                    : viewport->palette().color(QPalette::Active, rowRole);
                expectReadable(codes ? codes->idTextColor() : cell->textColor(), background,
                               nameOf(table) + " " + tableColumn.headerTitle() + " row "
                                   + QString::number(row));
            }
        }
    }
}

inline void review(QWidget* window, const QList<const QWidget*>& ignored = {})
{
    reviewWidgets(window);
    tableTextFits(window);
    cellsAreReadable(window);
    nothingOverlaps(window, ignored);
}

} // namespace WindowReview
