#pragma once

#include "settings/document/TMXControl.h"

// A "STATICTEXT" setting: a label and a value to read. It keeps no element, so it has no control name and
// takes no part in the value maps or the write-back.
class TMXStaticText : public TMXControl
{
public:
    static std::shared_ptr<TMXStaticText> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue.value(); }
    void assignXMLElement(const TMXXMLElement& element) override;

private:
    // Nothing writes a text that is only shown.
    TMXDeferredAttribute m_currentValue {TMXSettings::kCURRENT};
};
