/*
 * Hands its base class the disable action first and the enable action second, and sets the disable
 * action as its dependency type too.
 */
#pragma once

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXToggleDependency.h"

// "Disable" while any condition holds, "Enable" otherwise.
class TMXDisableDependency : public TMXToggleDependency
{
public:
    TMXDisableDependency()
        : TMXToggleDependency(TMXDependencyConstants::kActionDisable, TMXDependencyConstants::kActionEnable)
    {
        setDependencyType(TMXDependencyConstants::kActionDisable);
    }
    bool registersEvents() const override { return true; }
};
