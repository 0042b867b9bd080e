#pragma once

#include "settings/document/TMXControl.h"

// A "HELPTEXT" note under a button.
class TMXHelpText : public TMXControl
{
public:
    static std::shared_ptr<TMXHelpText> createFromElement(const TMXXMLElement& element);

    // Read and kept, but no view uses it.
    const QString& align() const { return m_align; }
    const QString& helpString() const { return m_helpString; }

private:
    QString m_align;
    QString m_helpString;
};
