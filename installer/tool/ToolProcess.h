#pragma once

#include <QByteArray>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

#include <sys/resource.h>

// The install tool's process, set up before it acts: once started, a list runs to its end or to a failure it
// reports, whatever the terminal, the caller's process group, its standard streams or the limits handed
// down through pkexec do.
namespace ToolProcess {

// The signals ignored: those of the terminal (SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, and SIGHUP when it
// closes), SIGXFSZ (a write past the file size limit fails with EFBIG instead of killing the tool) and
// SIGPIPE (a reader that went away does not end the list). SIGTERM and SIGKILL still end it.
inline constexpr int kIgnoredSignals[]
    = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ};

// The stack the tool's work runs on, whatever the caller left it ("ulimit -s 64"): a walk of a tree 128
// levels deep needs far less.
inline constexpr rlim_t kStackLimit = 8 * 1024 * 1024;
// The open files it may hold: a tree walk holds one folder per level.
inline constexpr rlim_t kOpenFiles = 4096;

// Ignores the signals above and leaves the caller's session and process group for a session of its own
// (setsid). A process that leads its group cannot: it forks, the child goes on in a new session and the
// parent, which ignores the same signals, waits for it and ends as it ended; detach() then returns the
// parent's exit status, and nothing for the process that goes on.
std::optional<int> detach();

// Runs work on a thread of its own whose stack of kStackLimit bytes is allocated for it, so that no limit
// the caller handed down (one that cannot be raised without CAP_SYS_RESOURCE) can cut it short; its result.
// Runs it right here when no thread can be made.
int runOnOwnStack(const std::function<int()>& work);

// The resource limits the tool needs, whatever the caller's were: the stack above (for the scripts it
// runs; its own work has its own stack), files of any size, enough open files and processes, CPU time,
// memory and data without limit, and no core dumps (a root process's memory holds the caller's data). A
// limit that cannot be raised (without CAP_SYS_RESOURCE) is raised as far as its hard limit. The caller's
// niceness, scheduling class, file mode mask and working folder are put back to plain ones too.
void setLimits();

// The caller's standard streams, taken away from the tool: its standard input, output and error become
// /dev/null, so that nothing the tool does while it works waits on its caller (a pipe nobody reads, a
// terminal stopped with ^S). The caller's output is kept for the tool's few lines, which are written
// without ever blocking the tool: what cannot be written within the given time is dropped.
class CallerStreams
{
public:
    // How long the lines that end a run may wait for the caller to take them.
    static constexpr std::chrono::seconds kWriteLimit {5};

    // keepInputAndError: the caller's standard input and error are kept as well, for a test's step hook.
    static CallerStreams take(bool keepInputAndError);
    CallerStreams(CallerStreams&& other) noexcept;
    CallerStreams& operator=(CallerStreams&&) = delete;
    ~CallerStreams();

    // Writes text to the caller's output; false when not all of it went within `limit`.
    bool write(const QByteArray& text, std::chrono::milliseconds limit) const;
    // The caller's kept input and error; -1 unless kept.
    int input() const { return m_input; }
    int error() const { return m_error; }

private:
    CallerStreams() = default;

    int m_output = -1;
    bool m_socket = false;
    int m_input = -1;
    int m_error = -1;
};

} // namespace ToolProcess
