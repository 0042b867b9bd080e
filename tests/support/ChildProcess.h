#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace nexolt::testsupport {

// A program started without a shell, whose standard output and error are collected. The child dies with
// the thread that started it (PR_SET_PDEATHSIG), so a test that crashes leaves nothing running; start
// children on a thread that outlives them (the test's own thread). The destructor stops the child.
class ChildProcess
{
public:
    struct Options
    {
        // When set, the program to start, argv[0] being only the name it is given (as the scheduler gives a
        // filter its queue's name).
        std::filesystem::path program;
        // Added to the parent's environment, replacing variables of the same name.
        std::vector<std::pair<std::string, std::string>> environment;
        // When set, everything the child writes is also appended to this file.
        std::filesystem::path outputLog;
        // When set, the child reads its standard input from this file (else from /dev/null).
        std::filesystem::path standardInput;
        // When set, the child's standard output goes to this file (replacing it), and the collected output
        // is its standard error alone.
        std::filesystem::path standardOutput;
        // When set, a listening socket handed to the child the way systemd hands a socket-activated service
        // its socket: as descriptor 3, with LISTEN_FDS=1, LISTEN_PID the child's id and, when a name is
        // given, LISTEN_FDNAMES.
        std::optional<int> listeningSocket;
        std::string listeningSocketName;
        // The child leads a session of its own: a child the test stops stays stopped until the test
        // continues it, whatever job control does to the test's process group (a shell's bg, or the
        // kernel's SIGHUP and SIGCONT to a group left orphaned while one of its members is stopped).
        bool ownSession = false;
    };

    struct Result
    {
        int exitCode = -1; // -1 when the child was killed by a signal or did not end in time
        std::string output;
    };

    // Starts argv[0] (searched in PATH when it holds no "/"), or options.program. Throws std::runtime_error
    // when it cannot start.
    explicit ChildProcess(std::vector<std::string> argv);
    ChildProcess(std::vector<std::string> argv, Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs a program to its end and returns its exit code and output; blocks at most `timeout`, after
    // which the child is killed.
    static Result run(
        std::vector<std::string> argv, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    static Result run(std::vector<std::string> argv, std::chrono::milliseconds timeout, Options options);

    pid_t pid() const { return m_pid; }

    // Blocks until `text` has appeared in the output (true), `times` times when given, or the child has
    // closed its output or `timeout` has passed (false).
    bool waitForOutput(std::string_view text, std::chrono::milliseconds timeout, size_t times = 1);
    // Everything written so far (the first MiB of it).
    std::string output() const;

    // Blocks until the child ends or `timeout` passes: the exit code (-1 for a signal), or nothing on
    // time-out. Once it has ended, output() holds everything it wrote.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // Sends a signal; nothing once the child has been reaped.
    void signal(int signalNumber);
    // SIGTERM, then SIGKILL when the child has not ended after `grace`; blocks until it is reaped.
    int stop(std::chrono::milliseconds grace = std::chrono::seconds(2));

private:
    void readOutput(int fd);
    // Blocks until the reader has taken everything that is in the pipe now (or the pipe has closed).
    void takeWhatIsWritten();

    pid_t m_pid = -1;
    int m_pidFd = -1;
    int m_wakeFd = -1;
    // Asks the reader to take what is in the pipe and say so (m_taken reaching m_takeAsked).
    int m_takeFd = -1;
    std::optional<int> m_exitCode;
    std::thread m_reader;
    std::filesystem::path m_outputLog;

    mutable std::mutex m_mutex;
    std::condition_variable m_outputChanged;
    std::string m_output;
    bool m_outputClosed = false;
    uint64_t m_takeAsked = 0;
    uint64_t m_taken = 0;
};

} // namespace nexolt::testsupport
