#pragma once

#include "settings/document/TMXControl.h"

// A "DATETIME" setting: a date and a time of day as one text, "yyyy-MM-dd HH:mm" in local time.
class TMXDateTime : public TMXControl
{
public:
    static std::shared_ptr<TMXDateTime> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    // A missing value is left out of the map.
    void fillControlCurrentValue(TMXValueMap& values) const override;

private:
    QString m_currentValue;
};
