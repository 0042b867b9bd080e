#include "app/windows/TMXTonerTableCells.h"

#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSubviewTableViewCell.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerInformationView.h"
#include "model/TMXTonerInfo.h"
#include "platform/gui/PaletteColors.h"

namespace TMXTonerTableCells {

namespace {

const TMXTonerInfo* tonerAt(const Toners& toners, int row)
{
    return row >= 0 && row < toners.size() ? toners.at(row).get() : nullptr;
}

void fillLevelCell(TMXSubviewTableViewCell* cell, TMXTonerInformationView* bar,
                   const std::shared_ptr<TMXTonerInfo>& toner)
{
    if (!toner->isTonerInstalled()) {
        if (bar)
            bar->hide();
        // The shared cell must not carry another row's bar into this one.
        cell->addSubview(nullptr);
        cell->setTextOnly(true);
        cell->setTextColor(PaletteColors::alertText());
        return;
    }
    cell->setTextOnly(false);
    cell->setTextColor(PaletteColors::contentText());
    if (bar) {
        bar->show();
        bar->updateViewWithTonerInfo(toner);
    }
    cell->addSubview(bar);
}

void fillCodeCell(TMXTonerIDCell* cell, const TMXTonerInfo& toner)
{
    cell->setIsMultipleTonerID(toner.isMultipleTonerID());
    cell->setIdTextColor(toner.isTonerInstalled() ? PaletteColors::contentText() : PaletteColors::alertText());
    if (!toner.isMultipleTonerID()) {
        cell->setTonerString(toner.sTonerID());
        return;
    }
    const QStringList& codes = toner.tonerArray();
    cell->setTonerArray(codes);
    // One cell draws every row: each row shows a code of its own toner.
    cell->setTonerString(codes.isEmpty() ? QString() : codes.at(cell->currentIndex() % codes.size()));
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

void willDisplayCell(TMXTextFieldCell* cell, const QString& column, const Toners& toners, int row,
                     TMXTonerInformationView* bar)
{
    if (!tonerAt(toners, row))
        return;
    const std::shared_ptr<TMXTonerInfo>& toner = toners.at(row);
    if (column == TMXShell::kTonerImageColumn) {
        if (auto* levelCell = dynamic_cast<TMXSubviewTableViewCell*>(cell))
            fillLevelCell(levelCell, bar, toner);
    } else if (column == TMXShell::kTonerIDColumn) {
        if (auto* codeCell = dynamic_cast<TMXTonerIDCell*>(cell))
            fillCodeCell(codeCell, *toner);
    }
}

} // namespace TMXTonerTableCells
