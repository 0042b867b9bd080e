#pragma once

#include "KorvaneFramework/Cmn/SDebugConsole.h"
#include "KorvaneFramework/Cmn/SLogFile.h"
#include "KorvaneFramework/Cmn/SLoggerData.h"

namespace KorvaneFramework::Logger {

// Where one module's lines go: the console, the log file, both or nowhere.
class SPrintingPolicy
{
public:
    explicit SPrintingPolicy(const SLoggerData& data);

    bool canPrint() const { return m_console.isEnabled() || m_log_file.canPrint(); }
    // False when there is nowhere to print or the text is null.
    bool print(const Common::STypes::AChar* text) const;

private:
    SDebugConsole m_console;
    SLogFile m_log_file;
};

} // namespace KorvaneFramework::Logger
