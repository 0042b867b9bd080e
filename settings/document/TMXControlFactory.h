#pragma once

#include "settings/document/TMXControl.h"

// Picks the model class of a setting element by its "TYPE".
class TMXControlFactory
{
public:
    // The model object; nil for a type that no class takes, for no "TYPE", or when the class refuses.
    static std::shared_ptr<TMXControl> getControlForElement(const TMXXMLElement& element);
};
