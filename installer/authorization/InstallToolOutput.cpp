/*
 * Reduces the install tool's output to one result code, with the process id and notes gathered on
 * the way. The first result line settles it: take() then returns that code for each later piece
 * without reading it, so nothing printed afterwards can change the outcome.
 */
#include "installer/authorization/InstallToolOutput.h"

#include "installer/authorization/ResultCodes.h"
#include "installer/common/InstallerConstants.h"

#include <cstdio>
#include <cstring>

std::optional<int32_t> InstallToolOutput::take(const QByteArray& line)
{
    if (m_result)
        return m_result;
    if (line == Installer::kSuccessLine) {
        m_result = Installer::kNoErr;
        return m_result;
    }
    if (line.startsWith(Installer::kFailureLinePrefix)) {
        int code = 0;
        if (std::sscanf(line.constData(), "FailUrE %d", &code) == 1 && code != 0) {
            m_result = ResultCodes::BASErrnoToOSStatus(code);
            return m_result;
        }
        return std::nullopt;
    }
    if (line.startsWith(Installer::kNoteLinePrefix) && line.endsWith('\n')) {
        if (m_notes.size() < kMostNotes)
            m_notes.append(QString::fromUtf8(line.mid(qstrlen(Installer::kNoteLinePrefix)).chopped(1)));
        return std::nullopt;
    }
    if (m_pid == -1 && line.startsWith(Installer::kPidLinePrefix)
        && line.endsWith(Installer::kPidLineSuffix)) {
        long pid = 0;
        int end = 0;
        // %n is reached only when everything before it matched, so end stays 0 on a broken suffix;
        // "cricket<42>bat" with its line feed sets it to 15, the line's size.
        if (std::sscanf(line.constData(), "cricket<%ld>bat\n%n", &pid, &end) == 1 && end == line.size())
            m_pid = pid;
    }
    return std::nullopt;
}

int32_t InstallToolOutput::result() const
{
    return m_result.value_or(Installer::kNoResultLineErr);
}
