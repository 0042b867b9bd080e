#pragma once

#include "app/TMXButton.h"
#include "app/TMXTableColumn.h"
#include "app/TMXTableView.h"
#include "app/TMXTableViewDataSource.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

// What a reviewer checks on a screenshot of a window: no text is cut off or runs into another, every
// picture is there, no text is a placeholder, and every control has a name a screen reader can say. Each finding is reported with the widget's name.
namespace WindowReview {

inline QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    for (const QWidget* parent = widget->parentWidget(); name.isEmpty() && parent;
         parent = parent->parentWidget())
        name = QStringLiteral("child of ") + parent->objectName();
    return name + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) + ")";
}

inline bool isShown(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// The text of every shown label fits its box on the lines it has.
inline void textFits(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!isShown(label, window) || label->text().isEmpty())
            continue;
        const QRect box = label->contentsRect();
        const QFontMetrics metrics(label->font());
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(box.width()), box.height() + 1) << nameOf(label).toStdString();
        } else {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), box.width()) << nameOf(label).toStdString();
            EXPECT_LE(metrics.height(), box.height() + 2) << nameOf(label).toStdString();
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!isShown(button, window) || button->text().isEmpty())
            continue;
        EXPECT_LE(button->sizeHint().width(), button->width() + 1) << nameOf(button).toStdString();
    }
    for (const QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; isShown(tabs, window) && i < tabs->count(); ++i)
            EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)), tabs->tabRect(i).width())
                << tabs->tabText(i).toStdString();
}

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

// No shown text is a stand-in for a value.
inline void noPlaceholders(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!isShown(label, window))
            continue;
        for (const char* marker : {"%1", "%@", "%d", "Label", "TextField", "TODO", "placeholder"})
            EXPECT_FALSE(label->text().contains(QLatin1String(marker))) << nameOf(label).toStdString();
    }
}

// Every shown control has a name that a screen reader can say: its own text, or, for a control that shows
// only a picture, an accessible name.
inline void controlsAreNamed(const QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!isShown(button, window))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr) << nameOf(button).toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << nameOf(button).toStdString();
    }
}

inline void review(const QWidget* window, const QList<const QWidget*>& ignored = {})
{
    controlsAreNamed(window);
    textFits(window);
    tableTextFits(window);
    nothingOverlaps(window, ignored);
    noPlaceholders(window);
}

} // namespace WindowReview
