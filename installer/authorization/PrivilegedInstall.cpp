#include "installer/authorization/PrivilegedInstall.h"

#include "installer/authorization/Authorization.h"
#include "installer/authorization/Elevator.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/authorization/InstallDelegate.h"
#include "installer/authorization/InstallToolOutput.h"
#include "installer/authorization/ResultCodes.h"
#include "installer/common/Common.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/TemporaryFile.h"
#include "installer/common/ToolRunner.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/ProgramSpawn.h"
#include "platform/core/SystemRoot.h"
#include "platform/gui/DesktopServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype kLargestPath = 1024;

bool logInteractions()
{
    static const bool enabled = [] {
        const char* value = std::getenv(Installer::kLogInteractionsVariable);
        return value && std::atoi(value) != 0;
    }();
    return enabled;
}

QString localized(const QString& key)
{
    return BundleStrings::localizedStringForKey(Bundle::main(), key);
}

// A job description in a new file of the temporary folder; its path, or nothing with errno set.
std::optional<QString> writeJobDescription(const QString& bundleID, const QString& fileTemplate)
{
    const QByteArray text = HelperUnits::jobDescription(bundleID);
    if (text.isEmpty()) {
        errno = EINVAL;
        return std::nullopt;
    }
    QByteArray path;
    const Descriptor file = TemporaryFile::create(QDir::tempPath(), fileTemplate, &path);
    if (!file.isValid())
        return std::nullopt;
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n
            = ::write(file.get(), text.constData() + written, static_cast<size_t>(text.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    if (written != text.size()) {
        const int saved = errno;
        ::unlink(path.constData());
        errno = saved ? saved : EIO;
        return std::nullopt;
    }
    return QFile::decodeName(path);
}

struct Launch
{
    pid_t pid = -1;
    FILE* output = nullptr;
    int error = 0;
};

// Starts the elevator's command with standard output on a pipe and standard input the null device.
Launch launchElevated(const QStringList& command)
{
    Launch launch;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        launch.error = errno;
        return launch;
    }
    ProgramSpawn::Arguments argv(command);
    ProgramSpawn::Options options;
    options.outputFd = pipeFds[1];
    const QByteArray program = QFile::encodeName(command.value(0));
    const int started = ProgramSpawn::start(launch.pid, program.constData(), argv.get(), options);
    ::close(pipeFds[1]);
    if (started != 0) {
        ::close(pipeFds[0]);
        launch.pid = -1;
        launch.error = started;
        return launch;
    }
    launch.output = ::fdopen(pipeFds[0], "r");
    if (!launch.output)
        ::close(pipeFds[0]);
    return launch;
}

// Takes one piece of output as fgets would give it; true once the result line came.
bool takePiece(InstallToolOutput& output, const QByteArray& piece)
{
    if (logInteractions())
        std::fprintf(stderr, ">%s", piece.constData());
    return output.take(piece).has_value();
}

// Reads the tool's output up to its result line or its end; false when a request to quit the application
// ended the wait first. With an application object the reading runs on the event loop, so that the windows
// stay drawn and a quit (SIGTERM, say) is taken while the tool works.
bool readOutput(FILE* stream, InstallToolOutput& output)
{
    constexpr qsizetype kLongestPiece = InstallToolOutput::kLineBufferSize - 1;
    if (!QCoreApplication::instance()) {
        char line[InstallToolOutput::kLineBufferSize];
        while (std::fgets(line, sizeof line, stream))
            if (takePiece(output, QByteArray(line)))
                break;
        return true;
    }
    const int fd = ::fileno(stream);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray pending;
    bool done = false;
    QEventLoop loop;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            pending.append(buffer, got);
        const bool ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
        for (;;) {
            const qsizetype feed = pending.indexOf('\n');
            const qsizetype size = feed >= 0 && feed < kLongestPiece ? feed + 1
                : pending.size() >= kLongestPiece || (ended && !pending.isEmpty())
                ? std::min(pending.size(), kLongestPiece)
                : 0;
            if (size == 0)
                break;
            const QByteArray piece = pending.left(size);
            pending.remove(0, size);
            if (takePiece(output, piece)) {
                done = true;
                break;
            }
        }
        if (ended)
            done = true;
        if (done)
            loop.quit();
    });
    loop.exec();
    return done;
}

int32_t runTool(
    const QString& toolPath, const QString& command, const QStringList& arguments, InstallDelegate* delegate)
{
    const QStringList args = QStringList {toolPath, command} + arguments;
    if (logInteractions())
        for (qsizetype i = 0; i < args.size(); ++i)
            std::fprintf(stderr, "args[%zd] = %s\n", static_cast<ssize_t>(i), qUtf8Printable(args.at(i)));

    if (delegate) {
        DesktopServices::Alert alert;
        alert.title = Installer::kApplicationName;
        alert.message = localized(Installer::kQuitApplicationsText);
        alert.defaultButton = localized(Installer::kContinueText);
        alert.alternateButton = localized(Installer::kCancelText);
        alert.escapeButton = DesktopServices::kAlternateButton;
        // A request to quit ends the alert without an answer: that is no Continue either.
        if (DesktopServices::instance().runAlert(alert) != DesktopServices::kDefaultButton
            || delegate->isTerminating()) {
            delegate->kill();
            return Installer::kUserCanceledErr;
        }
        delegate->addComponentsToTableView();
        delegate->runComponentSelectionWindowAsModal();
        if (arguments.size() > 3)
            delegate->editOperationsPlist(arguments.at(3));
        if (delegate->isTerminating() || !delegate->isItemSelected())
            return Installer::kUserCanceledErr;
        Common::performKillAllProcess();
    }

    const Elevator& elevator = Elevator::instance();
    Launch launch = launchElevated(elevator.commandFor(toolPath, args.mid(1)));
    if (launch.pid < 0 || !launch.output) {
        if (delegate)
            delegate->kill();
        return ResultCodes::BASErrnoToOSStatus(launch.error ? launch.error : EIO);
    }
    if (delegate)
        delegate->showProgressWindow();

    InstallToolOutput output;
    const bool readToEnd = readOutput(launch.output, output);
    if (logInteractions())
        std::fprintf(stderr, "childPID=%ld\n", output.processId());
    // The announced id is the tool's, which pkexec became; only our own child is ever waited for, and not
    // when the application is quitting: the tool, root's, finishes on its own.
    std::fclose(launch.output);
    int status = 0;
    while (::waitpid(launch.pid, &status, readToEnd ? 0 : WNOHANG) < 0 && errno == EINTR) {
    }
    if (!readToEnd)
        return Installer::kUserCanceledErr;

    int32_t result = output.result();
    if (result == Installer::kNoResultLineErr && WIFEXITED(status)
        && elevator.isRefusal(WEXITSTATUS(status))) {
        result = Installer::kUserCanceledErr;
        if (delegate)
            delegate->kill();
    }
    return ResultCodes::cancelledAsUserCanceled(result);
}

} // namespace

namespace PrivilegedInstall {

void BASSetDefaultRules(Authorization&, std::span<const BASCommand> commands, const QString& bundleID,
    const QString& promptTable)
{
    for (const BASCommand& command : commands) {
        if (!command.commandName)
            break;
        if (!command.rightName)
            continue;
        const QString action = Authorization::actionFilePath(QString::fromLatin1(command.rightName));
        if (!QFileInfo::exists(action))
            std::fprintf(stderr, "%s: the right %s is not registered (%s is missing)\n",
                qUtf8Printable(bundleID), command.rightName, qUtf8Printable(action));
    }
}

int32_t GetToolPath(const QString& bundleID, const QString& toolName, QString* toolPath)
{
    if (bundleID.isEmpty() || bundleID.contains(QLatin1Char('/')) || toolName.contains(QLatin1Char('/')))
        return Installer::kCoreFoundationUnknownErr;
    const QString path = SystemRoot::resolve(
        Installer::kPrivilegedHelperToolsFolder + bundleID + QLatin1Char('/') + toolName);
    const QFileInfo tool(path);
    if (QFile::encodeName(path).size() >= kLargestPath || !tool.isFile() || !tool.isExecutable())
        return Installer::kCoreFoundationUnknownErr;
    if (toolPath)
        *toolPath = path;
    return Installer::kNoErr;
}

int32_t InstallFiles(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, const QString& operationsList, const QString& parameterFile,
    const QString& applicationFolder, int mode, InstallDelegate& delegate)
{
    if (QFile::encodeName(bundleID).size() >= kLargestPath)
        return Installer::kCoreFoundationUnknownErr;
    QString toolPath;
    if (const int32_t found = GetToolPath(bundleID, installToolName, &toolPath); found != Installer::kNoErr)
        return found;

    if (mode == Installer::kEnableMode)
        return PerformInstallAsRoot(
            authorization, toolPath, Installer::kEnableCommand, {bundleID}, delegate);

    const std::optional<QString> job = writeJobDescription(bundleID, Installer::kJobDescriptionTemplate);
    if (!job)
        return ResultCodes::BASErrnoToOSStatus(errno);
    const int32_t result = PerformInstallAsRoot(authorization, toolPath, Installer::kInstallCommand,
        {bundleID, QString(), *job, operationsList, parameterFile, applicationFolder}, delegate);
    QFile::remove(*job);
    return result;
}

int32_t PerformInstallAsRoot(Authorization&, const QString& toolPath, const QString& command,
    const QStringList& arguments, InstallDelegate& delegate)
{
    return runTool(toolPath, command, arguments, &delegate);
}

int32_t RunInstallToolAsRoot(
    Authorization&, const QString& toolPath, const QString& command, const QStringList& arguments)
{
    return runTool(toolPath, command, arguments, nullptr);
}

int32_t BASFixFailure(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, int failCode)
{
    QString installTool;
    QString helperTool;
    if (const int32_t found = GetToolPath(bundleID, installToolName, &installTool);
        found != Installer::kNoErr)
        return found;
    if (const int32_t found = GetToolPath(bundleID, helperToolName, &helperTool); found != Installer::kNoErr)
        return found;
    if (failCode == 1)
        return RunInstallToolAsRoot(authorization, installTool, Installer::kEnableCommand, {bundleID});
    const std::optional<QString> job = writeJobDescription(bundleID, Installer::kFixJobDescriptionTemplate);
    if (!job)
        return ResultCodes::BASErrnoToOSStatus(errno);
    const int32_t result = RunInstallToolAsRoot(
        authorization, installTool, Installer::kInstallCommand, {bundleID, helperTool, *job});
    QFile::remove(*job);
    return result;
}

} // namespace PrivilegedInstall
