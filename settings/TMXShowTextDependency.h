#pragma once

#include "settings/TMXDependencyConstants.h"
#include "settings/TMXToggleDependency.h"

// "ShowText" while any condition holds, "HideText" otherwise.
class TMXShowTextDependency : public TMXToggleDependency
{
public:
    TMXShowTextDependency()
        : TMXToggleDependency(
            TMXDependencyConstants::kActionShowText, TMXDependencyConstants::kActionHideText)
    { }
};
