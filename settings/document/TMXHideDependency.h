/*
 * Hands its base class the hide action first and the unhide action second, and reports that it
 * registers events.
 */
#pragma once

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXToggleDependency.h"

// "Hide" while any condition holds, "UnHide" otherwise.
class TMXHideDependency : public TMXToggleDependency
{
public:
    TMXHideDependency()
        : TMXToggleDependency(TMXDependencyConstants::kActionHide, TMXDependencyConstants::kActionUnHide)
    { }
    bool registersEvents() const override { return true; }
};
