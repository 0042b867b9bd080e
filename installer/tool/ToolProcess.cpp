#include "installer/tool/ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono;

// ioprio_set(2): the calling process, and no class of its own (its I/O priority follows its CPU niceness).
constexpr int kIoPriorityWhoProcess = 1;
constexpr int kIoPriorityPlain = 0;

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

int runOnOwnStack(const std::function<int()>& work)
{
    struct Run
    {
        const std::function<int()>& work;
        int result = 0;
    } run {work};
    pthread_attr_t attributes;
    pthread_t thread {};
    const bool made = ::pthread_attr_init(&attributes) == 0
        && ::pthread_attr_setstacksize(&attributes, kStackLimit) == 0
        && ::pthread_create(
               &thread, &attributes,
               [](void* argument) -> void* {
                   auto* running = static_cast<Run*>(argument);
                   running->result = running->work();
                   return nullptr;
               },
               &run)
            == 0;
    ::pthread_attr_destroy(&attributes);
    if (!made)
        return work();
    ::pthread_join(thread, nullptr);
    return run.result;
}

void setLimits()
{
    raiseLimit(RLIMIT_STACK, kStackLimit);
    raiseLimit(RLIMIT_NPROC, RLIM_INFINITY);
    raiseLimit(RLIMIT_FSIZE, RLIM_INFINITY);
    raiseLimit(RLIMIT_CPU, RLIM_INFINITY);
    raiseLimit(RLIMIT_AS, RLIM_INFINITY);
    raiseLimit(RLIMIT_DATA, RLIM_INFINITY);
    raiseLimit(RLIMIT_NOFILE, kOpenFiles);
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Not made slow or idle by the caller either.
    ::setpriority(PRIO_PROCESS, 0, 0);
    const sched_param plain {};
    ::sched_setscheduler(0, SCHED_OTHER, &plain);
    // Nor left to the idle I/O class, where a busy disk would hold it between two operations.
    ::syscall(SYS_ioprio_set, kIoPriorityWhoProcess, 0, kIoPriorityPlain);
    ::umask(022);
    [[maybe_unused]] const int atRoot = ::chdir("/");
}

CallerStreams CallerStreams::take(bool keepInputAndError)
{
    CallerStreams streams;
    const int output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    // Opened anew, it would be opened with root's rights: a disk or a terminal the caller may only read
    // must not be written through it.
    const int access = output >= 0 ? ::fcntl(output, F_GETFL) & O_ACCMODE : O_RDONLY;
    struct stat info
    { };
    if (output >= 0 && access != O_RDONLY && ::fstat(output, &info) == 0) {
        if (S_ISSOCK(info.st_mode)) {
            streams.m_socket = true;
            streams.m_output = output;
        } else if (S_ISREG(info.st_mode)) {
            // A file never holds a writer back; reopened, it would be written from its start.
            streams.m_output = output;
        } else {
            // A pipe, FIFO or terminal opened anew, non-blocking on the tool's side only: the caller's own
            // open file keeps its flags.
            char path[64];
            std::snprintf(path, sizeof path, "/proc/self/fd/%d", output);
            streams.m_output = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            ::close(output);
        }
    } else if (output >= 0) {
        ::close(output);
    }
    if (keepInputAndError) {
        streams.m_input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        streams.m_error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    }
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(null, fd);
        if (null > STDERR_FILENO)
            ::close(null);
    }
    return streams;
}

CallerStreams::CallerStreams(CallerStreams&& other) noexcept
    : m_output(other.m_output), m_socket(other.m_socket), m_input(other.m_input), m_error(other.m_error)
{
    other.m_output = other.m_input = other.m_error = -1;
}

CallerStreams::~CallerStreams()
{
    for (const int fd : {m_output, m_input, m_error})
        if (fd >= 0)
            ::close(fd);
}

bool CallerStreams::write(const QByteArray& text, milliseconds limit) const
{
    if (m_output < 0)
        return false;
    const steady_clock::time_point deadline = steady_clock::now() + limit;
    qsizetype written = 0;
    while (written < text.size()) {
        const char* data = text.constData() + written;
        const auto size = static_cast<size_t>(text.size() - written);
        const ssize_t n = m_socket ? ::send(m_output, data, size, MSG_DONTWAIT | MSG_NOSIGNAL)
                                   : ::write(m_output, data, size);
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd writable {m_output, POLLOUT, 0};
        if (left <= 0 || ::poll(&writable, 1, static_cast<int>(left)) <= 0)
            return false;
    }
    return true;
}

} // namespace ToolProcess
