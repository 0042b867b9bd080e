#pragma once

#include "settings/document/TMXControl.h"

#include <optional>

// One paper size a tray offers: its value (the element's name) and the size's limits.
class TMXPaperSizeEntry : public TMXControl
{
public:
    // Nil for an element without "STRING".
    static std::shared_ptr<TMXPaperSizeEntry> createFromElement(const TMXXMLElement& element);

    const QString& entryValue() const { return m_entryValue; }
    void setEntryValue(const QString& value) { m_entryValue = value; }
    // Absent when "MAXTOPMARGIN" is missing; the other three read 0 then.
    std::optional<int> maxTopMargin() const { return m_maxTopMargin; }
    int maxLeftMargin() const { return m_maxLeftMargin; }
    int linesPortrait() const { return m_linesPortrait; }
    int linesLandscape() const { return m_linesLandscape; }

private:
    QString m_entryValue;
    std::optional<int> m_maxTopMargin;
    int m_maxLeftMargin = 0;
    int m_linesPortrait = 0;
    int m_linesLandscape = 0;
};
