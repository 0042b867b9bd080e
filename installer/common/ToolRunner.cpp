/*
 * Starts a program and waits for its exit status. run() turns a name into a path and leaves the
 * start to ProgramSpawn, while runOpened() forks by itself because it executes a descriptor and
 * not a path. Both collect the child through ProgramSpawn::exitStatus.
 */
#include "installer/common/ToolRunner.h"

#include "installer/common/InstallerConstants.h"
#include "platform/core/ProgramSpawn.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <unistd.h>

extern char** environ;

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
    ProgramSpawn::Arguments argv(QStringList {path} + arguments);
    ProgramSpawn::Options options;
    if (output == Output::ToStandardError)
        options.output = ProgramSpawn::Output::ToStandardError;
    pid_t pid = -1;
    if (ProgramSpawn::start(pid, QFile::encodeName(path).constData(), argv.get(), options) != 0)
        return std::nullopt;
    return ProgramSpawn::exitStatus(pid);
}

std::optional<int> ToolRunner::runOpened(int fd)
{
    // Decided and prepared before fork: the child makes async-signal-safe calls only.
    char start[2] = {};
    // pread leaves the file offset where it was. A file of fewer than two bytes counts as having
    // no interpreter line and goes to the shell.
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
        // nullInput may itself be descriptor 3, so it is copied to standard input before 3 is
        // overwritten. dup2 leaves its copy open across exec, but does nothing when fd is already
        // 3; there the close-on-exec flag is cleared by hand, or the interpreter could not open
        // /dev/fd/3.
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
    return ProgramSpawn::exitStatus(pid);
}
