#pragma once

#include "model/TMXPrinter.h"

#include <functional>
#include <memory>

// The two shared selections as the controller's services read them: the printer list's refreshed selection
// (TMXPrinterList::selectedPrinter) and the data model's (TMXDataModel::selectedPrinter). The one place that
// reaches them: until the printer list is built, each comes from a source that the application, or a test,
// installs, and is null without one.
class TMXShellSelection
{
public:
    using Source = std::function<std::shared_ptr<TMXPrinter>()>;

    static std::shared_ptr<TMXPrinter> printerListSelection();
    static std::shared_ptr<TMXPrinter> dataModelSelection();
    // Empty sources select nothing. Install them before any worker runs.
    static void setSources(Source printerList, Source dataModel);
};
