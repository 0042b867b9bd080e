#pragma once

#include "model/TMXPrinter.h"

#include <memory>

// The two shared selections as the controller's services read them: the printer list's refreshed
// selection and the data model's. The one place that reaches the printer list and the data model.
class TMXShellSelection
{
public:
    static std::shared_ptr<TMXPrinter> printerListSelection();
    static std::shared_ptr<TMXPrinter> dataModelSelection();
};
