/*
 * Declares a setting that holds its address as plain text. The text is loaded by
 * assignXMLElement(), changed through the setter, and reaches the element when updateXMLNode() is
 * called.
 */
#pragma once

#include "settings/document/TMXControl.h"

// An "IPADDRESS" setting: a dotted IPv4 address typed as text.
class TMXIpAddress : public TMXControl
{
public:
    static std::shared_ptr<TMXIpAddress> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    void fillControlCurrentValue(TMXValueMap& values) const override;

private:
    QString m_currentValue;
};
