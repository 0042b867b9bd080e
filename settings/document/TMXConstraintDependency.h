#pragma once

#include "settings/document/TMXDependency.h"

#include <QStringList>

// Restricts the dependent control to the values named by its "Value" element while a condition holds.
class TMXConstraintDependency : public TMXDependency
{
public:
    const QStringList& valuesArray() const { return m_valuesArray; }

    void assignXMLElement(const TMXXMLElement& element) override;
    // "SetValues" with the allowed values (no data when there are none), else "ResetValues".
    void notifyDependentControlName(const QString& dependentControlName, const TMXValueMap& currentValues,
        const TMXValueMap& firmwareValues, const QString& senderName) override;

private:
    QStringList m_valuesArray;
};
