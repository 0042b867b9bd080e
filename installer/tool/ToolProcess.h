#pragma once

#include <csignal>
#include <optional>

// The install tool's process, set up before it acts: once started, a list runs to its end or to a failure it
// reports, whatever the terminal, the caller's process group or the limits handed down through pkexec do.
namespace ToolProcess {

// The signals ignored: those of the terminal (SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, and SIGHUP when it
// closes), SIGXFSZ (a write past the file size limit fails with EFBIG instead of killing the tool) and
// SIGPIPE (a reader that went away does not end the list). SIGTERM and SIGKILL still end it.
inline constexpr int kIgnoredSignals[]
    = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ};

// Ignores the signals above and leaves the caller's session and process group for a session of its own
// (setsid). A process that leads its group cannot: it forks, the child goes on in a new session and the
// parent, which ignores the same signals, waits for it and ends as it ended; detach() then returns the
// parent's exit status, and nothing for the process that goes on.
std::optional<int> detach();

// The resource limits the tool needs, whatever the caller's were: files of any size, enough open files,
// CPU time, memory and data without limit, and no core dumps (a root process's memory holds the caller's
// data). A limit that cannot be raised (without CAP_SYS_RESOURCE) is raised as far as its hard limit.
void setLimits();

} // namespace ToolProcess
