#pragma once

// One macro stored on the device.
class TMXMacroInfo
{
public:
    int macroID() const { return m_macroID; }
    void setMacroID(int id) { m_macroID = id; }
    // This macro is the one enabled on the device.
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled) { m_isEnabled = enabled; }

private:
    int m_macroID = 0;
    bool m_isEnabled = false;
};
