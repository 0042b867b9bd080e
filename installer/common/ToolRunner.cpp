#include "installer/common/ToolRunner.h"

#include "installer/common/InstallerConstants.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Waits for the child's end: its exit status, nothing when it ended by a signal.
std::optional<int> exitStatus(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

QString ToolRunner::findTool(const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    const QStringList folders = QString::fromLatin1(Installer::kStandardSearchPath).split(QLatin1Char(':'));
    for (const QString& folder : folders) {
        const QFileInfo candidate(folder + QLatin1Char('/') + name);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    return {};
}

std::optional<int> ToolRunner::run(const QString& program, const QStringList& arguments, Output output)
{
    const QString path = findTool(program);
    if (path.isEmpty())
        return std::nullopt;
    std::vector<QByteArray> words {QFile::encodeName(path)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output == Output::ToStandardError)
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = -1;
    const CleanSpawnAttributes attributes;
    const int started
        = ::posix_spawn(&pid, argv.front(), &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    return exitStatus(pid);
}

std::optional<int> ToolRunner::runOpened(int fd)
{
    // Decided and prepared before fork: the child makes async-signal-safe calls only.
    char start[2] = {};
    const bool interpreterLine
        = ::pread(fd, start, sizeof start, 0) == 2 && start[0] == '#' && start[1] == '!';
    char scriptName[] = "script";
    char shell[] = "sh";
    char scriptPath[] = "/dev/fd/3";
    char* const scriptArgv[] = {scriptName, nullptr};
    char* const shellArgv[] = {shell, scriptPath, nullptr};
    const int nullInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nullInput < 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGTERM, SIGINT, SIGPIPE})
            ::signal(signal, SIG_DFL);
        if (::dup2(nullInput, STDIN_FILENO) < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0
            || (fd == 3 ? ::fcntl(3, F_SETFD, 0) : ::dup2(fd, 3)) < 0)
            ::_exit(127);
        ::close_range(4, ~0U, 0);
        if (interpreterLine)
            ::fexecve(3, scriptArgv, environ);
        else
            ::execve(Installer::kScriptInterpreter, shellArgv, environ);
        ::_exit(127);
    }
    ::close(nullInput);
    if (pid < 0)
        return std::nullopt;
    return exitStatus(pid);
}

CleanSpawnAttributes::CleanSpawnAttributes()
{
    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

CleanSpawnAttributes::~CleanSpawnAttributes()
{
    posix_spawnattr_destroy(&m_attributes);
}
