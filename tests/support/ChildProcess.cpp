/*
 * Starts a program, collects its output on a thread of its own and ends the program when the
 * object goes away. The constructor prepares everything that needs memory, forks, and starts
 * readOutput(), which moves bytes from the pipe into m_output and the log. m_mutex guards the
 * output and the counters beside it, and m_outputChanged announces each change. Two event
 * descriptors steer the reader: one tells it to finish, the other asks it to empty the pipe.
 * wait() uses the second, so output written before the exit can be read once it returns an exit
 * code.
 */
#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nexolt::testsupport {
namespace {

// Output beyond this size is still read and logged, so the child does not block on a full pipe,
// but it is not kept in memory.
constexpr size_t kOutputCap = 1 << 20;

std::string errnoText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Resolved before fork: the child may only make async-signal-safe calls.
std::string findProgram(const std::string& name)
{
    // As in a shell, a name with a slash is a path already and is not searched for.
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // An empty entry stands for the current directory: with /a::/b the second candidate begins
        // with a dot.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error("program not found in PATH: " + name);
}

// An inherited variable is dropped when extra has the same name, so the child sees the new value
// and not two entries.
std::vector<std::string> mergedEnvironment(const std::vector<std::pair<std::string, std::string>>& extra)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : extra)
            replaced = replaced || key == name;
        if (!replaced)
            result.emplace_back(text);
    }
    for (const auto& [key, value] : extra)
        result.push_back(key + "=" + value);
    return result;
}

// The pointers lead into the strings themselves, so texts must stay unchanged until execve has
// run. The null at the end is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// The child's own id in a buffer made before fork, written with async-signal-safe calls only.
void writeProcessId(char* digits, size_t room)
{
    char reversed[24];
    size_t count = 0;
    // Digits come out last first: 4217 is collected as 7, 1, 2, 4 and turned round below. The test
    // for count makes sure that at least one digit is written.
    for (unsigned long id = static_cast<unsigned long>(::getpid()); count == 0 || id > 0; id /= 10)
        reversed[count++] = static_cast<char>('0' + id % 10);
    size_t i = 0;
    for (; i < count && i + 1 < room; ++i)
        digits[i] = reversed[count - 1 - i];
    digits[i] = '\0';
}

int exitCodeOf(int status)
{
    // A child ended by a signal has no exit code and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv) : ChildProcess(std::move(argv), Options {})
{ }

ChildProcess::ChildProcess(std::vector<std::string> argv, Options options)
    : m_outputLog(std::move(options.outputLog))
{
    if (argv.empty())
        throw std::invalid_argument("ChildProcess needs a program");
    const std::string program
        = options.program.empty() ? findProgram(argv.front()) : options.program.string();
    const bool activated = options.listeningSocket.has_value();
    const int listening = options.listeningSocket.value_or(-1);
    const bool ownSession = options.ownSession;
    if (activated) {
        options.environment.emplace_back("LISTEN_FDS", "1");
        // The child's id is not known before fork, and the child may not allocate memory. Twenty
        // zeros reserve room for the longest 64-bit number, to be overwritten in place.
        options.environment.emplace_back("LISTEN_PID", std::string(20, '0'));
        if (!options.listeningSocketName.empty())
            options.environment.emplace_back("LISTEN_FDNAMES", options.listeningSocketName);
    }
    std::vector<std::string> environment = mergedEnvironment(options.environment);
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(environment);
    char* listenPid = nullptr;
    // Looked up only now, in the finished list, because the pointer has to lead into the very
    // string that is passed to execve.
    for (std::string& entry : environment) {
        if (activated && entry.starts_with("LISTEN_PID="))
            listenPid = entry.data() + std::strlen("LISTEN_PID=");
    }
    // The first descriptor after standard input, output and error, where the LISTEN_FDS convention
    // expects the socket.
    constexpr int kFirstPassedDescriptor = 3;

    std::array<int, 2> output {};
    // Close-on-exec keeps the pipe out of other programs started at the same time. The copies made
    // with dup2 in the child do not have the flag.
    if (::pipe2(output.data(), O_CLOEXEC) != 0)
        throw std::runtime_error(errnoText("pipe2"));
    const int input = ::open(
        options.standardInput.empty() ? "/dev/null" : options.standardInput.c_str(), O_RDONLY | O_CLOEXEC);
    const int standardOutput = options.standardOutput.empty()
        ? -1
        : ::open(options.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if ((!options.standardInput.empty() && input < 0)
        || (!options.standardOutput.empty() && standardOutput < 0)) {
        // The text is made before the descriptors are closed, since close may change errno.
        const std::string error = errnoText("cannot open the child's standard input or output");
        for (const int fd : {input, standardOutput, output[0], output[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        throw std::runtime_error(error);
    }
    // Taken before fork so that the child can tell whether its parent is still the same.
    const pid_t parent = ::getpid();

    m_pid = ::fork();
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would come any more. The child
        // has another parent by then and ends itself.
        if (::getppid() != parent)
            ::_exit(127);
        if (ownSession)
            ::setsid();
        ::dup2(input, STDIN_FILENO);
        ::dup2(standardOutput >= 0 ? standardOutput : output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        // dup2 onto the same number does nothing and would leave close-on-exec set, so a socket
        // that is already descriptor 3 has the flag cleared instead.
        if (activated) {
            if (listening == kFirstPassedDescriptor)
                ::fcntl(kFirstPassedDescriptor, F_SETFD, 0);
            else
                ::dup2(listening, kFirstPassedDescriptor);
            // 21 is the twenty digits and the terminating zero. A shorter id ends the string
            // early, and the zeros left behind it are not seen.
            writeProcessId(listenPid, 21);
        }
        ::close_range(activated ? kFirstPassedDescriptor + 1 : kFirstPassedDescriptor, ~0U, 0);
        // The signal mask survives execve. Were SIGTERM blocked in the parent, the child would
        // inherit that and not react to stop().
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(program.c_str(), argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    // The closes below may change errno. Closing the write end here matters too: while the parent
    // held it, the reader would see no end of output.
    const int forkErrno = errno;
    ::close(output[1]);
    for (const int fd : {input, standardOutput}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_pid < 0) {
        ::close(output[0]);
        errno = forkErrno;
        throw std::runtime_error(errnoText("fork"));
    }
    // This descriptor becomes readable when the child exits, which lets wait() use poll with a
    // timeout.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    // Nobody reads this one, so a single write keeps it readable for good. The other is read after
    // each ask and must not block then.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    m_takeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, since the reader polls both event descriptors from its first step.
    m_reader = std::thread([this, fd = output[0]] { readOutput(fd); });
}

ChildProcess::~ChildProcess()
{
    stop();
    {
        // A grandchild may still hold the output open; it gets a moment, then the reader stops anyway.
        std::unique_lock lock(m_mutex);
        m_outputChanged.wait_for(lock, std::chrono::seconds(1), [this] { return m_outputClosed; });
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    // The reader uses both event descriptors until it ends, so they are closed only after the
    // join.
    m_reader.join();
    ::close(m_wakeFd);
    ::close(m_takeFd);
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

ChildProcess::Result ChildProcess::run(std::vector<std::string> argv, std::chrono::milliseconds timeout)
{
    return run(std::move(argv), timeout, Options {});
}

ChildProcess::Result ChildProcess::run(
    std::vector<std::string> argv, std::chrono::milliseconds timeout, Options options)
{
    ChildProcess child(std::move(argv), std::move(options));
    Result result;
    const std::optional<int> code = child.wait(timeout);
    // No grace after a timeout: SIGTERM is followed at once by SIGKILL. The result is -1, the same
    // as for a child ended by a signal.
    if (!code)
        child.stop(std::chrono::milliseconds(0));
    result.exitCode = code.value_or(-1);
    // Declared after child, so it is released before child is destroyed; the destructor locks the
    // same mutex.
    std::unique_lock lock(child.m_mutex);
    // A grandchild may still hold the output open and write more; it gets a moment. What the child wrote is
    // in the pipe by now: the reader takes it whole, however long it takes to get to it, and ends.
    child.m_outputChanged.wait_for(lock, std::chrono::seconds(1), [&] { return child.m_outputClosed; });
    if (!child.m_outputClosed) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(child.m_wakeFd, &one, sizeof one);
        child.m_outputChanged.wait(lock, [&] { return child.m_outputClosed; });
    }
    result.output = child.m_output;
    return result;
}

void ChildProcess::readOutput(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::ofstream log;
    if (!m_outputLog.empty())
        log.open(m_outputLog, std::ios::binary | std::ios::app);
    std::array<char, 4096> buffer {};
    bool ended = false;
    while (!ended) {
        std::array<pollfd, 3> entries {
            pollfd {fd, POLLIN, 0}, pollfd {m_wakeFd, POLLIN, 0}, pollfd {m_takeFd, POLLIN, 0}};
        // An interrupted poll is not an error. The entries are then still zero and the loop simply
        // tries the pipe.
        if (::poll(entries.data(), entries.size(), -1) < 0 && errno != EINTR)
            break;
        // Told to give up: take what is already in the pipe, then end.
        const bool wakeUp = entries[1].revents != 0;
        // Asked for what is in the pipe: the asks made so far are answered once it reads empty.
        uint64_t asked = 0;
        // The event is cleared before the counter is read. An ask that arrives in between makes
        // the descriptor readable again and costs at most one extra round.
        if (entries[2].revents != 0) {
            uint64_t value = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_takeFd, &value, sizeof value);
            std::lock_guard lock(m_mutex);
            asked = m_takeAsked;
        }
        for (;;) {
            const ssize_t count = ::read(fd, buffer.data(), buffer.size());
            if (count <= 0) {
                // A count of 0 means that every writer has closed the pipe. An empty pipe only
                // leads back to poll, unless the reader was told to give up.
                ended = count == 0 || (errno != EAGAIN && errno != EINTR) || wakeUp;
                break;
            }
            if (log.is_open())
                log.write(buffer.data(), count).flush();
            std::lock_guard lock(m_mutex);
            if (m_output.size() < kOutputCap)
                m_output.append(buffer.data(), std::min<size_t>(count, kOutputCap - m_output.size()));
            m_outputChanged.notify_all();
        }
        if (asked != 0) {
            std::lock_guard lock(m_mutex);
            m_taken = std::max(m_taken, asked);
            m_outputChanged.notify_all();
        }
    }
    ::close(fd);
    std::lock_guard lock(m_mutex);
    m_outputClosed = true;
    m_outputChanged.notify_all();
}

// Counts overlapping matches, because the search goes on one character after the last hit: aa
// occurs twice in aaa. The wait also ends when the output closes, and the final check decides the
// answer.
bool ChildProcess::waitForOutput(std::string_view text, std::chrono::milliseconds timeout, size_t times)
{
    const auto seen = [&] {
        size_t found = 0;
        for (size_t at = m_output.find(text); at != std::string::npos && found < times;
             at = m_output.find(text, at + 1))
            ++found;
        return found == times;
    };
    std::unique_lock lock(m_mutex);
    m_outputChanged.wait_for(lock, timeout, [&] { return seen() || m_outputClosed; });
    return seen();
}

std::string ChildProcess::output() const
{
    std::lock_guard lock(m_mutex);
    return m_output;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    // A child can be reaped only once, so the code is remembered for later calls.
    if (m_exitCode)
        return m_exitCode;
    pollfd entry {m_pidFd, POLLIN, 0};
    int status = 0;
    if (m_pidFd >= 0 && ::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0)
        return std::nullopt;
    // Without a pidfd (never on current kernels) this blocks, which is still correct.
    const int flags = m_pidFd >= 0 ? WNOHANG : 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(m_pid, &status, flags);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != m_pid)
        return std::nullopt;
    m_exitCode = exitCodeOf(status);
    // The exit may be noticed before the reader has fetched the last bytes, so they are asked for
    // before returning.
    takeWhatIsWritten();
    return m_exitCode;
}

void ChildProcess::takeWhatIsWritten()
{
    std::unique_lock lock(m_mutex);
    // Each ask gets a number, and any answer with the same or a higher number settles it. The wait
    // below also ends when the reader has finished, as it answers nothing after that.
    const uint64_t ask = ++m_takeAsked;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_takeFd, &one, sizeof one);
    m_outputChanged.wait(lock, [&] { return m_taken >= ask || m_outputClosed; });
}

void ChildProcess::signal(int signalNumber)
{
    // After the child is reaped its id may belong to another process, so no signal is sent then.
    // Zero or a negative id would address a whole group.
    if (!m_exitCode && m_pid > 0)
        ::kill(m_pid, signalNumber);
}

int ChildProcess::stop(std::chrono::milliseconds grace)
{
    if (m_exitCode)
        return *m_exitCode;
    signal(SIGTERM);
    signal(SIGCONT); // a stopped child only acts on SIGTERM once it runs again
    if (const std::optional<int> code = wait(grace))
        return *code;
    // SIGKILL cannot be caught or ignored, so this follows only when the grace has passed.
    signal(SIGKILL);
    return wait(std::chrono::seconds(30)).value_or(-1);
}

} // namespace nexolt::testsupport
