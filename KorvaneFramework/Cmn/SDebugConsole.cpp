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
    // Sent at once, as the log file's lines are: the lines that tell why a process hung would otherwise die
    // with it in the buffer of a redirected output.
    std::fputs(text, stdout);
    std::fflush(stdout);
    return true;
}

} // namespace KorvaneFramework::Logger
