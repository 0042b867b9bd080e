#pragma once

#include "app/shell/TMXButton.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTableViewDataSource.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerLevelView.h"
#include "tests/support/WindowReviewChecks.h"

#include <QHeaderView>

#include <algorithm>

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

// The shown toner bars (a class without a meta-object of its own: found by its type).
inline QList<const TMXTonerLevelView*> tonerBars(const QWidget* window)
{
    QList<const TMXTonerLevelView*> bars;
    for (const QWidget* widget : window->findChildren<QWidget*>())
        if (const auto* bar = dynamic_cast<const TMXTonerLevelView*>(widget); bar && isShown(bar, window))
            bars << bar;
    return bars;
}

// The pictures that are judged otherwise than one by one: the segments of every toner bar, which is read
// as a whole (tonerBarsReadAtAGlance), and the printers' own pictures, which the devices draw.
inline QList<const QWidget*> picturesCheckedOtherwise(const QWidget* window)
{
    QList<const QWidget*> pictures;
    for (const TMXTonerLevelView* bar : tonerBars(window))
        for (const QLabel* segment : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            pictures << segment;
    for (const char* device : {"mPrinterImage", "mPrinterImageDisplayView"})
        for (const QLabel* picture : window->findChildren<QLabel*>(QLatin1String(device)))
            pictures << picture;
    return pictures;
}

// The contrast that the strongest tenth of what the picture draws on the background reaches.
inline double markContrast(const QPixmap& picture, const QColor& background)
{
    const QImage pixels = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QList<double> marks;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            const double alpha = qAlpha(pixel) / 255.0;
            const auto drawn
                = [alpha](int own, double behind) { return alpha * own / 255 + (1 - alpha) * behind; };
            const double against
                = PaletteColors::contrast(QColor::fromRgbF(float(drawn(qRed(pixel), background.redF())),
                                              float(drawn(qGreen(pixel), background.greenF())),
                                              float(drawn(qBlue(pixel), background.blueF()))),
                    background);
            if (against >= 1.25)
                marks << against;
        }
    if (marks.isEmpty())
        return 1;
    std::sort(marks.begin(), marks.end());
    return marks.at(marks.size() * 9 / 10);
}

// Every shown toner bar reads at a glance: each filled segment stands out from what the bar is drawn on,
// and more than any empty one.
inline void tonerBarsReadAtAGlance(QWidget* window)
{
    const QImage grabbed = window->grab().toImage();
    for (const TMXTonerLevelView* bar : tonerBars(window)) {
        const QColor background = surroundingsOf(bar, window, grabbed);
        double leastFilled = 21;
        double mostEmpty = 1;
        for (int i = 0; i < TMXTonerLevelView::kSegments; ++i) {
            const auto* segment = bar->findChild<QLabel*>(QStringLiteral("segment%1").arg(i));
            ASSERT_TRUE(segment);
            const double marks = markContrast(segment->pixmap(), background);
            if (i < bar->litSegments()) {
                EXPECT_TRUE(PaletteColors::standsOutOn(segment->pixmap().toImage(), background))
                    << nameOf(bar).toStdString() << " filled segment " << i << " on "
                    << background.name().toStdString();
                leastFilled = std::min(leastFilled, marks);
            } else {
                mostEmpty = std::max(mostEmpty, marks);
            }
        }
        EXPECT_GT(leastFilled, mostEmpty)
            << nameOf(bar).toStdString() << ": an empty segment shows more than a "
            << "filled one on " << background.name().toStdString();
    }
}

// The checks of every window, and those of its tables and toner bars.
inline void review(QWidget* window, const QList<const QWidget*>& ignored = {})
{
    reviewWidgets(window, picturesCheckedOtherwise(window));
    tonerBarsReadAtAGlance(window);
    tableTextFits(window);
    cellsAreReadable(window);
    nothingOverlaps(window, ignored);
}

// The checks of every window with its toner bars, where its tables are not judged.
inline void reviewControls(QWidget* window)
{
    reviewWidgets(window, picturesCheckedOtherwise(window));
    tonerBarsReadAtAGlance(window);
}

} // namespace WindowReview
