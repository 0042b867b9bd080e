#include "KorvaneFramework/Cmn/SDebugConsole.h"

#include <cstdio>

namespace KorvaneFramework::Logger {

bool SDebugConsole::print(const Common::STypes::AChar* text) const
{
    if (!m_enabled)
        return false;
    if (!text) {
        std::fputs("\nempty SDebugConsole::print argument\n", stdout);
        return false;
    }
    std::fputs(text, stdout);
    return true;
}

} // namespace KorvaneFramework::Logger
