#pragma once

#include "settings/document/TMXXMLElement.h"

#include <memory>

// One state of a check box: its value (the element's name) and its text ("On"/"Enable" for the ticked box,
// "Off"/"Disable" for the clear one).
class TMXCheckBoxEntry
{
public:
    // Nil for an element without "STRING".
    static std::shared_ptr<TMXCheckBoxEntry> createFromElement(const TMXXMLElement& element);

    const QString& entryValue() const { return m_entryValue; }
    const QString& entryDisplayString() const { return m_entryDisplayString; }

private:
    QString m_entryValue;
    QString m_entryDisplayString;
};
