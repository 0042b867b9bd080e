#pragma once

#include "settings/document/TMXDependency.h"

// The rules that post one action while they hold and its opposite otherwise: Disable, Enable, Hide and
// ShowText. The subclasses only name the two actions.
class TMXToggleDependency : public TMXDependency
{
public:
    void notifyDependentControlName(const QString& dependentControlName, const TMXValueMap& currentValues,
        const TMXValueMap& firmwareValues, const QString& senderName) override;

protected:
    TMXToggleDependency(QLatin1String whenHolding, QLatin1String otherwise)
        : m_whenHolding(whenHolding), m_otherwise(otherwise)
    { }

private:
    QLatin1String m_whenHolding;
    QLatin1String m_otherwise;
};
