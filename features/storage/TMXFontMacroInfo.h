#pragma once

#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"

#include <memory>

// One row of the PCL font-and-macro list: a font record or a macro record of the device.
class TMXFontMacroInfo
{
public:
    explicit TMXFontMacroInfo(std::shared_ptr<TMXFontInfo> font)
        : m_font(std::move(font)), m_isFont(true) { }
    explicit TMXFontMacroInfo(std::shared_ptr<TMXMacroInfo> macro) : m_macro(std::move(macro)) { }

    const std::shared_ptr<TMXFontInfo>& fontInfo() const { return m_font; }
    const std::shared_ptr<TMXMacroInfo>& macroInfo() const { return m_macro; }
    bool isFont() const { return m_isFont; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    // The font's or the macro's ID.
    int identifier() const
    {
        return m_isFont ? (m_font ? m_font->fontID() : 0) : (m_macro ? m_macro->macroID() : 0);
    }

private:
    std::shared_ptr<TMXFontInfo> m_font;
    std::shared_ptr<TMXMacroInfo> m_macro;
    bool m_isFont = false;
    bool m_isSelected = false;
};
