/*
 * Sends each line to a console and a log file that are both set up from the same logger mode word.
 */
#include "KorvaneFramework/Cmn/SPrintingPolicy.h"

#include "KorvaneFramework/Cmn/KFConstants.h"

namespace KorvaneFramework::Logger {

SPrintingPolicy::SPrintingPolicy(const SLoggerData& data)
    : m_console((data.getLoggerMode() & kModeConsole) != 0),
      m_log_file(data.getLogFileName(), data.getLoggerMode())
{ }

bool SPrintingPolicy::print(const Common::STypes::AChar* text) const
{
    if (!canPrint() || !text)
        return false;
    m_console.print(text);
    m_log_file.print(text);
    // True means that an output was enabled, not that the text was written.
    return true;
}

} // namespace KorvaneFramework::Logger
