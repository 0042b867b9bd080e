/*
 * Starts a child through posix_spawn and later collects its exit status. start() describes the
 * child's signals and descriptors beforehand, and the system applies them in the child before the
 * program runs, so this process's own stay as they are. Each child started should go through
 * exitStatus() once, or it remains as a zombie.
 */
#include "platform/core/ProgramSpawn.h"

#include <QFile>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProgramSpawn::Arguments::Arguments(const QStringList& words)
{
    for (const QString& word : words)
        m_words.push_back(QFile::encodeName(word));
    // The pointers lead into m_words, so they hold only as long as this object lives and its words
    // stay unchanged.
    for (QByteArray& word : m_words)
        m_pointers.push_back(word.data());
    m_pointers.push_back(nullptr);
}

int ProgramSpawn::start(pid_t& pid, const char* path, char* const argv[], const Options& options)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the two signal sets above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The actions run in the child in the order added. A given outputFd wins over output for
    // standard output; with Discarded, standard error still goes to the null device.
    if (options.outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.outputFd, STDOUT_FILENO);
    else if (options.output == Output::ToStandardError)
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    if (options.output == Output::Discarded) {
        if (options.outputFd < 0)
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    const int started = ::posix_spawn(
        &pid, path, &actions, &attributes, argv, options.environment ? options.environment : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number rather than setting errno, and leaves pid unspecified
    // on failure.
    if (started != 0)
        pid = -1;
    return started;
}

std::optional<int> ProgramSpawn::exitStatus(pid_t pid)
{
    int status = 0;
    // A signal handled here can interrupt the wait while the child still runs, so it is taken up
    // again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}
