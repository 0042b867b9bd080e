/*
 * Supplies a toggle rule with its two actions; their order matters, the one for a condition that
 * holds coming first.
 */
#pragma once

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXToggleDependency.h"

// "ShowText" while any condition holds, "HideText" otherwise.
class TMXShowTextDependency : public TMXToggleDependency
{
public:
    TMXShowTextDependency()
        : TMXToggleDependency(
            TMXDependencyConstants::kActionShowText, TMXDependencyConstants::kActionHideText)
    { }
};
