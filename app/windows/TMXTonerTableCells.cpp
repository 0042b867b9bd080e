/*
 * Connects a list of toners to a toner table in three ways: objectValue() supplies cell texts,
 * reloadRows() brings the bars and the rolling codes up to date, and willDisplayCell() prepares a
 * column's shared cell just before a row is drawn. Row numbers tie them together: the same index
 * picks the toner, its bar and its place in the code cell. So reloadRows() has to run after the
 * list changes and before the rows are drawn, or showRow() would use indexes kept for the former
 * codes.
 */
#include "app/windows/TMXTonerTableCells.h"

#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSubviewTableViewCell.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerInformationView.h"
#include "model/TMXTonerInfo.h"
#include "platform/gui/PaletteColors.h"

namespace TMXTonerTableCells {

namespace {

// The pointer is borrowed from the list, so it is good only while something still holds the toner;
// a row outside the list gives null.
const TMXTonerInfo* tonerAt(const Toners& toners, int row)
{
    return row >= 0 && row < toners.size() ? toners.at(row).get() : nullptr;
}

// The codes a row rolls through: a toner's several codes, or its one code.
QStringList codesOf(const TMXTonerInfo& toner)
{
    return toner.isMultipleTonerID() ? toner.tonerArray() : QStringList{toner.sTonerID()};
}

void fillLevelCell(TMXSubviewTableViewCell* cell, TMXTonerInformationView* bar, const TMXTonerInfo& toner)
{
    if (!toner.isTonerInstalled()) {
        // The shared cell must not carry another row's bar into this one.
        cell->addSubview(nullptr);
        // The text left to show is the "Not Available" that objectValue() returns for this column.
        cell->setTextOnly(true);
        cell->setTextColor(PaletteColors::alertText());
        return;
    }
    // Undoes what the row of a toner that is not installed may have set, since the same cell draws
    // both.
    cell->setTextOnly(false);
    cell->setTextColor(PaletteColors::contentText());
    cell->addSubview(bar);
}

void fillCodeCell(TMXTonerIDCell* cell, int row, const TMXTonerInfo& toner)
{
    cell->setIsMultipleTonerID(toner.isMultipleTonerID());
    cell->setIdTextColor(
        toner.isTonerInstalled() ? PaletteColors::contentText() : PaletteColors::alertText());
    // A single code does not roll, so the string is set directly and the cell's row indexes are
    // not consulted.
    if (!toner.isMultipleTonerID()) {
        cell->setTonerString(toner.sTonerID());
        return;
    }
    // One cell draws every row: each row shows the code its own roll has reached.
    cell->showRow(row, toner.tonerArray());
}

} // namespace

QVariant objectValue(const Toners& toners, const QString& column, int row)
{
    const TMXTonerInfo* toner = tonerAt(toners, row);
    if (!toner)
        return {};
    if (column == TMXShell::kTonerNameColumn)
        return TMXShellServices::translated(toner->sTonerName());
    if (column == TMXShell::kTonerImageColumn)
        return toner->isTonerInstalled() ? QVariant() : QVariant(TMXShellServices::translated(TMXShell::kNotAvailable));
    if (column == TMXShell::kTonerPercentageColumn)
        return toner->isTonerInstalled() ? QVariant(QStringLiteral("%1%").arg(toner->sTonerPercentage()))
                                         : QVariant();
    return {};
}

void reloadRows(TMXTableView* table, const Toners& toners, const QList<TMXTonerInformationView*>& bars)
{
    // Runs over the bars rather than the toners, so that with four bars and three toners the bar
    // at row 3 finds no toner and hides.
    for (int row = 0; row < bars.size(); ++row) {
        TMXTonerInformationView* bar = bars.at(row);
        if (!bar)
            continue;
        const TMXTonerInfo* toner = tonerAt(toners, row);
        if (toner && toner->isTonerInstalled())
            bar->updateViewWithTonerInfo(toners.at(row));
        else
            bar->hide();
    }
    const TMXTableColumn* codes
        = table ? table->tableColumnWithIdentifier(TMXShell::kTonerIDColumn) : nullptr;
    if (auto* codeCell = codes ? dynamic_cast<TMXTonerIDCell*>(codes->dataCell()) : nullptr) {
        QList<QStringList> rows;
        // A toner with one code still gets an entry, because the cell finds a row's codes by
        // position; skipping it would shift the later rows.
        for (const auto& toner : toners)
            rows.append(codesOf(*toner));
        codeCell->setRowCodes(table, rows);
    }
}

void willDisplayCell(TMXTextFieldCell* cell, const QString& column, const Toners& toners, int row,
                     TMXTonerInformationView* bar)
{
    const TMXTonerInfo* toner = tonerAt(toners, row);
    if (!toner)
        return;
    if (column == TMXShell::kTonerImageColumn) {
        if (auto* levelCell = dynamic_cast<TMXSubviewTableViewCell*>(cell))
            fillLevelCell(levelCell, bar, *toner);
    } else if (column == TMXShell::kTonerIDColumn) {
        if (auto* codeCell = dynamic_cast<TMXTonerIDCell*>(cell))
            fillCodeCell(codeCell, row, *toner);
    }
}

} // namespace TMXTonerTableCells
