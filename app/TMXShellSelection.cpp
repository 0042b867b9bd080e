/*
 * Keeps two process-wide callbacks and runs the matching one on each request, so no selection is
 * cached here. setSources replaces both, and an empty one clears that selection.
 */
#include "app/TMXShellSelection.h"

namespace {

TMXShellSelection::Source gPrinterList;
TMXShellSelection::Source gDataModel;

} // namespace

std::shared_ptr<TMXPrinter> TMXShellSelection::printerListSelection()
{
    return gPrinterList ? gPrinterList() : nullptr;
}

std::shared_ptr<TMXPrinter> TMXShellSelection::dataModelSelection()
{
    return gDataModel ? gDataModel() : nullptr;
}

void TMXShellSelection::setSources(Source printerList, Source dataModel)
{
    gPrinterList = std::move(printerList);
    gDataModel = std::move(dataModel);
}
