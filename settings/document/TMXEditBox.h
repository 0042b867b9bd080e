#pragma once

#include <optional>

#include "settings/document/TMXControl.h"
#include "settings/document/TMXXMLNode.h"

// An "EDITBOX" or "DIALEDITBOX" setting: free text, limited by "MAX" in UTF-8 bytes and by its character
// sets.
class TMXEditBox : public TMXControl
{
public:
    static std::shared_ptr<TMXEditBox> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    // "MAX" as it stands; null when missing.
    const QString& maxValue() const { return m_maxValue.value(); }
    // Read from the element at the first question.
    const TMXXMLNodeList& children() const;

    // The only characters allowed; null for no restriction.
    QString allowedCharacterSet() const;
    // The characters refused; null for none.
    QString unAllowedCharacterSet() const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    void fillControlCurrentValue(TMXValueMap& values) const override;

    // The character sets of a box's child nodes, as edit and password boxes read them.
    static QString allowedCharacterSetOf(const TMXXMLNodeList& children);
    static QString unAllowedCharacterSetOf(const TMXXMLNodeList& children);

private:
    QString m_currentValue;
    TMXDeferredAttribute m_maxValue {TMXSettings::kMAX};
    mutable std::optional<TMXXMLNodeList> m_children;
};
