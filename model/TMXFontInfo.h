/*
 * A plain value holder for a font's numbers and names; the setters check nothing, and the font ID
 * stays 0 until set, so isFontIDMatched(0) is true for a fresh object.
 */
#pragma once

#include <QString>

// One font stored on the device.
class TMXFontInfo
{
public:
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int fontID() const { return m_fontID; }
    void setFontID(int id) { m_fontID = id; }
    const QString& typeFace() const { return m_typeFace; }
    void setTypeFace(const QString& typeFace) { m_typeFace = typeFace; }
    const QString& symbolSet() const { return m_symbolSet; }
    void setSymbolSet(const QString& symbolSet) { m_symbolSet = symbolSet; }

    bool isFontIDMatched(int id) const { return m_fontID == id; }

private:
    int m_index = 0;
    int m_fontID = 0;
    QString m_typeFace;
    QString m_symbolSet;
};
