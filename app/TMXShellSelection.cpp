#include "app/TMXShellSelection.h"

#include <mutex>

// The printer list and the data model of the model layer are not built yet; until they are, nothing is
// selected, which every service treats as "no printer".
std::shared_ptr<TMXPrinter> TMXShellSelection::printerListSelection()
{
    return nullptr;
}

std::shared_ptr<TMXPrinter> TMXShellSelection::dataModelSelection()
{
    return nullptr;
}
