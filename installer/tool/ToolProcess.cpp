#include "installer/tool/ToolProcess.h"

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t kOpenFiles = 4096;

// Raises the limit to `wanted`, soft and hard; where the hard limit cannot be raised (no CAP_SYS_RESOURCE),
// the soft one goes up to the hard one. A limit at or above `wanted` stays.
void raiseLimit(int resource, rlim_t wanted)
{
    rlimit current {};
    if (::getrlimit(resource, &current) != 0)
        return;
    const auto lessThan = [](rlim_t a, rlim_t b) {
        return a != b && (b == RLIM_INFINITY || (a != RLIM_INFINITY && a < b));
    };
    if (!lessThan(current.rlim_cur, wanted))
        return;
    rlimit raised {wanted, lessThan(current.rlim_max, wanted) ? wanted : current.rlim_max};
    if (::setrlimit(resource, &raised) == 0)
        return;
    raised = {current.rlim_max, current.rlim_max};
    ::setrlimit(resource, &raised);
}

} // namespace

namespace ToolProcess {

std::optional<int> detach()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : kIgnoredSignals)
        ::sigaction(signal, &ignore, nullptr);
    // Signals the caller blocked stay blocked across exec; the ignored ones are simply dropped.
    if (::setsid() >= 0)
        return std::nullopt;

    // The leader of its group (started by a shell of its own, say) cannot leave it: a child can.
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt; // goes on in the caller's group, its signals still ignored
    if (child == 0) {
        ::setsid();
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void setLimits()
{
    raiseLimit(RLIMIT_FSIZE, RLIM_INFINITY);
    raiseLimit(RLIMIT_CPU, RLIM_INFINITY);
    raiseLimit(RLIMIT_AS, RLIM_INFINITY);
    raiseLimit(RLIMIT_DATA, RLIM_INFINITY);
    raiseLimit(RLIMIT_NOFILE, kOpenFiles);
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

} // namespace ToolProcess
