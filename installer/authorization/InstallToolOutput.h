#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>

// The install tool's standard output, read line by line: "cricket<PID>bat" gives its process id (once),
// "NotDone TEXT" names a step it left undone, "oK" ends with success and "FailUrE N" with N (an errno value
// is carried as 100000 + N); every other line is skipped. A failure line carrying 0 promises a failure
// without naming it, so it is skipped too.
class InstallToolOutput
{
public:
    // Lines are read in pieces of at most this many bytes; a longer line is several pieces.
    static constexpr int kLineBufferSize = 1024;

    // Takes one piece (with its line feed when it had one); the result once a result line came.
    std::optional<int32_t> take(const QByteArray& line);
    // The result when the output ended: the result line's code, else -1278.
    int32_t result() const;
    // The announced process id; -1 when none came.
    long processId() const { return m_pid; }
    // The texts of the "NotDone" lines, at most kMostNotes of them.
    const QStringList& notes() const { return m_notes; }

    static constexpr int kMostNotes = 16;

private:
    long m_pid = -1;
    QStringList m_notes;
    std::optional<int32_t> m_result;
};
