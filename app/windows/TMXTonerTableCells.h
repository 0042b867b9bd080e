#pragma once

#include <QList>
#include <QVariant>

#include <memory>

class QString;
class TMXTableView;
class TMXTextFieldCell;
class TMXTonerInfo;
class TMXTonerInformationView;

// The toner rows of the main window's and the order window's toner tables. Every column of a row shows the
// same toner, the list's own row, so a device that reports no toner of an earlier colour still gets each
// row's bar and codes beside its name.
namespace TMXTonerTableCells {

using Toners = QList<std::shared_ptr<TMXTonerInfo>>;

// The name, "Not Available" in the level column of a toner that is not installed, and the percentage of
// one that is; nothing for the code column, another column or a row outside the list.
QVariant objectValue(const Toners& toners, const QString& column, int row);

// When the table's rows change (each reload): the bar of every installed toner's row shows its level, the
// other bars hide, and the code column's cell is given every row's codes, which start or stop its ticks.
// A paint changes nothing of this: the bars are views of their own that redraw only when a level changes.
void reloadRows(TMXTableView* table, const Toners& toners, const QList<TMXTonerInformationView*>& bars);

// Sets up the level column's cell with the row's bar (which may be null) and the code column's with the
// toner's codes, red when the toner is not installed, before the row is drawn. Only the cell changes: other
// cells and rows, and the bar, are left alone.
void willDisplayCell(TMXTextFieldCell* cell, const QString& column, const Toners& toners, int row,
                     TMXTonerInformationView* bar);

} // namespace TMXTonerTableCells
