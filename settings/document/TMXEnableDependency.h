/*
 * Hands its base class the enable action first and the disable action second, and reports that it
 * registers events.
 */
#pragma once

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXToggleDependency.h"

// "Enable" while any condition holds, "Disable" otherwise.
class TMXEnableDependency : public TMXToggleDependency
{
public:
    TMXEnableDependency()
        : TMXToggleDependency(TMXDependencyConstants::kActionEnable, TMXDependencyConstants::kActionDisable)
    { }
    bool registersEvents() const override { return true; }
};
