#pragma once

#include "model/TMXPrinter.h"

// Addition to the table class: rows of the printer tables stand for the printers of the shown list.
namespace TableViewExtension {

// The index of the first printer of the list that is item; the list's length when none is.
qsizetype rowForItem(const TMXPrinterArray& allPrinters, const std::shared_ptr<TMXPrinter>& item);

} // namespace TableViewExtension
