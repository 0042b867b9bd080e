#pragma once

#include "KorvaneFramework/Cmn/SLoggerData.h"
#include "KorvaneFramework/Cmn/SPrintingPolicy.h"

#include <cstdarg>

namespace KorvaneFramework::Logger {

// The logger of one module. Its policy comes from "./Debug.plist" in the current directory when the module's
// logger is first asked for; without the file every module is silent.
class SLogger
{
public:
    static constexpr size_t kLineSize = 1024;

    explicit SLogger(const SLoggerData& data);

    // The module's logger, made on first use; it lives until the process ends. Safe from any thread.
    static SLogger& getInstance(const Common::STypes::AChar* moduleName);

    // One line "[time] module {thread}: message\n" with the columns the policy asks for, at most 1023
    // characters (a longer message is cut and loses its line end). The format is the framework's own
    // (KFPrintf.h). False when the module prints nowhere; the message is then not even formatted.
    bool formattedReport(const Common::STypes::AChar* format, ...) const;
    // The message alone, without columns or line end.
    bool unformattedReport(const Common::STypes::AChar* format, ...) const;

    const SLoggerData& getData() const { return m_data; }

private:
    bool report(bool withColumns, const Common::STypes::AChar* format, va_list& args) const;

    SLoggerData m_data;
    SPrintingPolicy m_policy;
};

} // namespace KorvaneFramework::Logger
