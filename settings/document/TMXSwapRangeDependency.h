#pragma once

#include "settings/document/TMXDependency.h"

#include <QVariantMap>

// Makes two number controls ("From" and "To") trade ranges and values while exactly one of the current and
// the firmware values satisfies the rule. The swap outlives the page's views: an evaluation without a sender
// re-applies it ("SwapInit").
class TMXSwapRangeDependency : public TMXDependency
{
public:
    // {"From": control name, "To": control name}; absent without a "Value" element.
    const std::optional<QVariantMap>& swapDict() const { return m_swapDict; }
    bool alreadySwapped() const { return m_alreadySwapped; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void notifyDependentControlName(const QString& dependentControlName, const TMXValueMap& currentValues,
        const TMXValueMap& firmwareValues, const QString& senderName) override;
    // The control is named by one of the rule's conditions.
    bool isControlInCondition(const QString& controlName) const;

private:
    QVariant actionData() const;

    std::optional<QVariantMap> m_swapDict;
    bool m_alreadySwapped = false;
};
