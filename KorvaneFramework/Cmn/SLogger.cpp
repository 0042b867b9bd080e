/*
 * Builds log lines and hands them to the policy made from a module's settings. getInstance keeps
 * one logger per module name for the life of the process, and both public report methods pass
 * their arguments to report. That method assembles the whole line in a local buffer and prints it
 * with one call.
 */
#include "KorvaneFramework/Cmn/SLogger.h"

#include "KorvaneFramework/Cmn/KFPrintf.h"
#include "KorvaneFramework/Linux/SFormat.h"

#include <map>
#include <mutex>

namespace KorvaneFramework::Logger {
namespace {

using KFStringRoutines::Snprintf;

// Appends to a line of fixed size as far as room remains.
class LineBuilder
{
public:
    LineBuilder(char* line, size_t size) : m_line(line), m_size(size) { m_line[0] = 0; }

    bool empty() const { return m_length == 0; }
    void append(const char* text)
    {
        // The text goes in as an argument, not as the format, so percent signs in it are harmless.
        // m_length must not pass m_size, because the room left is an unsigned difference that
        // would wrap to a huge number.
        m_length += size_t(Snprintf(m_line + m_length, m_size - m_length, "%ts", text));
    }
    void appendFormatted(const char* format, va_list& args)
    {
        m_length += size_t(Snprintf(m_line + m_length, m_size - m_length, format, args));
    }

private:
    char* m_line;
    size_t m_size;
    size_t m_length = 0;
};

// Finds a module by its name without making a string of it.
struct ModuleNameLess
{
    using is_transparent = void;
    bool operator()(const TKFString& a, const TKFString& b) const { return a < b; }
    // All three overloads must give the same order, or lookups by plain text would miss stored
    // modules.
    bool operator()(const TKFString& a, const char* b) const
    {
        return a.compare(0, b, ECaseSensitivity::Zero) == ECompareResult::Less;
    }
    bool operator()(const char* a, const TKFString& b) const
    {
        // The operands are swapped here, so "a before b" is tested as b being greater.
        return b.compare(0, a, ECaseSensitivity::Zero) == ECompareResult::Greater;
    }
};

} // namespace

// Members are initialised in the order of their declaration, so m_data has to stay declared ahead
// of m_policy.
SLogger::SLogger(const SLoggerData& data) : m_data(data), m_policy(m_data)
{ }

// The lock covers both lookup and insertion, so two threads cannot create the same module twice.
// The returned reference stays valid after unlocking, as map entries do not move and none is
// erased. A null name shares the logger of the empty name.
SLogger& SLogger::getInstance(const Common::STypes::AChar* moduleName)
{
    // Never destroyed, so that reports from other objects' destructors at exit stay safe; every line is
    // flushed as it is written.
    static auto* loggers = new std::map<TKFString, SLogger, ModuleNameLess>();
    static auto* mutex = new std::mutex();
    const std::lock_guard lock(*mutex);
    const char* name = moduleName ? moduleName : "";
    auto found = loggers->find(name);
    if (found == loggers->end())
        found = loggers->emplace(TKFString(name), SLogger(SLoggerData(name))).first;
    return found->second;
}

bool SLogger::formattedReport(const Common::STypes::AChar* format, ...) const
{
    va_list args;
    va_start(args, format);
    const bool printed = report(true, format, args);
    va_end(args);
    return printed;
}

bool SLogger::unformattedReport(const Common::STypes::AChar* format, ...) const
{
    va_list args;
    va_start(args, format);
    const bool printed = report(false, format, args);
    va_end(args);
    return printed;
}

// With every column on, a line reads "[time] module {thread}: text"; with only the thread column
// it starts at the brace, and with none the colon is dropped too.
bool SLogger::report(bool withColumns, const Common::STypes::AChar* format, va_list& args) const
{
    // Checked first so that a silent module pays for no formatting.
    if (!m_policy.canPrint())
        return false;
    char text[kLineSize];
    LineBuilder line(text, sizeof text);
    if (withColumns) {
        if (m_data.isShowTime()) {
            char stamp[SFormat::kStampSize];
            SFormat::currentTimeStamp(stamp);
            line.append("[");
            line.append(stamp);
            line.append("]");
        }
        if (m_data.isShowModule()) {
            line.append(line.empty() ? "" : " ");
            line.append(m_data.getModuleName().c_str());
        }
        if (m_data.isShowThread()) {
            char stamp[SFormat::kStampSize];
            SFormat::currentTaskStamp(stamp);
            line.append(line.empty() ? "{" : " {");
            line.append(stamp);
            line.append("}");
        }
        if (!line.empty())
            line.append(": ");
    }
    // Uses up the caller's argument list, so it can run only once per report.
    line.appendFormatted(format, args);
    if (withColumns)
        line.append(SDebugConsole::lineTerminator);
    return m_policy.print(text);
}

} // namespace KorvaneFramework::Logger
