#pragma once

#include <QStringList>

#include <optional>
#include <vector>

#include <sys/types.h>

// Starts a program by its path with an argument vector, never through a shell; standard input is the null
// device and every signal has its default disposition and is unblocked in the child (purgely blocks SIGTERM
// and SIGINT for its own handling and the helper ignores SIGPIPE: what they start, root's tools among them,
// must stay stoppable). Returns at once; the caller waits.
class ProgramSpawn
{
public:
    // Where the program's standard output and standard error go.
    enum class Output {
        Inherited,       // this process's own
        ToStandardError, // standard output to this process's standard error, so it never stands among ours
        Discarded,       // both to the null device
    };

    struct Options
    {
        Output output = Output::Inherited;
        // Standard output to this descriptor instead of what output says; it stays open here.
        int outputFd = -1;
        // The child's environment; null: this process's.
        char* const* environment = nullptr;
    };

    // An argument vector as posix_spawn takes it, the words in the file-name encoding.
    class Arguments
    {
    public:
        explicit Arguments(const QStringList& words);
        char* const* get() { return m_pointers.data(); }

    private:
        std::vector<QByteArray> m_words;
        std::vector<char*> m_pointers;
    };

    // Starts path with argv (argv[0] first, null-terminated): 0 with the child in pid, or the error number.
    static int start(pid_t& pid, const char* path, char* const argv[], const Options& options);
    // Waits for the child's end: its exit status; nothing when it ended by a signal or cannot be waited for.
    static std::optional<int> exitStatus(pid_t pid);
};
