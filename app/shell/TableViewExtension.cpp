/*
 * Maps a printer to its table row, turning a failed search into one past the last row.
 */
#include "app/shell/TableViewExtension.h"

namespace TableViewExtension {

qsizetype rowForItem(const TMXPrinterArray& allPrinters, const std::shared_ptr<TMXPrinter>& item)
{
    const qsizetype row = allPrinters.indexOf(item);
    return row < 0 ? allPrinters.size() : row;
}

} // namespace TableViewExtension
