/*
 * Configures the toggle base: the constructor passes the action pair and the type, and the
 * argument order decides which action answers a condition that holds.
 */
#pragma once

#include "settings/TMXDependencyConstants.h"
#include "settings/TMXToggleDependency.h"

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
