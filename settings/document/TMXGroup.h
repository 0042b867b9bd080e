#pragma once

#include "settings/document/TMXControl.h"

#include <optional>

// A "GROUP" or "SUBGROUP" setting: other settings under a title. Its element is never written back; its
// children's fragments are, one after the other.
class TMXGroup : public TMXControl
{
public:
    static std::shared_ptr<TMXGroup> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    // Absent (nullopt) when the element has no children.
    const std::optional<TMXControlList>& groupEntries() const { return m_groupEntries; }
    void setGroupEntries(const TMXControlList& entries) { m_groupEntries = entries; }
    bool isBold() const { return m_isBold; }
    void setIsBold(bool bold) { m_isBold = bold; }
    // The group view shows a title.
    bool needsDisplay() const { return m_needsDisplay; }
    void setNeedsDisplay(bool display) { m_needsDisplay = display; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    void fillControlFirmwareValue(TMXValueMap& values) const override;
    QString getUpdatedStringValue() const override;

private:
    std::optional<TMXControlList> m_groupEntries;
    bool m_isBold = false;
    bool m_needsDisplay = false;
};
