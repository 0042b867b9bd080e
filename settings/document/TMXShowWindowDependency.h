#pragma once

#include "settings/document/TMXDependency.h"

#include <QVariantMap>

// Opens the dependent control's window (the pass-code pop-up) when a condition holds after a sender's
// change.
class TMXShowWindowDependency : public TMXDependency
{
public:
    // {"SenderName"} after an evaluation that named a sender.
    const QVariantMap& attributesDict() const { return m_attributesDict; }

    bool registersEvents() const override { return true; }
    // "ShowWindow" when a condition holds, else "Reset"; posted in both cases, with {"SenderName"} as data
    // only when a sender is named.
    void notifyDependentControlName(const QString& dependentControlName, const TMXValueMap& currentValues,
        const TMXValueMap& firmwareValues, const QString& senderName) override;

private:
    QVariantMap m_attributesDict;
};
