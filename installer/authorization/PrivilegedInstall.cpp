/*
 * Runs the install tool through the elevator and turns its output into a result code.
 * InstallFiles() finds the tool and goes through PerformInstallAsRoot() with a delegate, so the
 * user confirms and chooses components first; BASFixFailure() goes through RunInstallToolAsRoot(),
 * which has no delegate to ask. Both meet in runTool(), which starts the elevator's command on a
 * pipe, reads until the result line or the end, and then waits for the child.
 */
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
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype kLargestPath = 1024;

// Read once per process: later changes of the variable have no effect, and a value that is not a
// number counts as off.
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
        // Saved first, because unlink may overwrite errno; EIO stands in when write left none.
        const int saved = errno;
        ::unlink(path.constData());
        errno = saved ? saved : EIO;
        return std::nullopt;
    }
    return QFile::decodeName(path);
}

// The caller of launchElevated() must close the stream and wait for the child. A start that failed
// leaves pid at -1 and an errno value in error.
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
    // Once the child has its copy, the parent's write end has to be closed: while it stayed open,
    // reading would never reach the end of the output.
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

// Takes the pieces of output that `pending` holds, as fgets would give them; true once the result line came.
bool takePieces(QByteArray& pending, bool ended, InstallToolOutput& output)
{
    // fgets keeps one byte of its buffer for the terminator, so a piece holds at most 1023 bytes.
    constexpr qsizetype kLongestPiece = InstallToolOutput::kLineBufferSize - 1;
    for (;;) {
        const qsizetype feed = pending.indexOf('\n');
        // A line within the limit goes out with its line feed; a longer one is cut, so 1500 bytes
        // give pieces of 1023 and 477. An unfinished shorter line waits for more, unless the
        // output has ended.
        const qsizetype size = feed >= 0 && feed < kLongestPiece ? feed + 1
            : pending.size() >= kLongestPiece || (ended && !pending.isEmpty())
            ? std::min(pending.size(), kLongestPiece)
            : 0;
        if (size == 0)
            return false;
        const QByteArray piece = pending.left(size);
        pending.remove(0, size);
        if (takePiece(output, piece))
            return true;
    }
}

// Reads what is there; true once the output has ended (or failed).
bool readAvailable(int fd, QByteArray& pending)
{
    char buffer[4096];
    // Reads on until nothing is left for now, which relies on the descriptor being non-blocking:
    // otherwise the last read would hold up the event loop.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            pending.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // EAGAIN means only that the pipe is empty for the moment; another error counts as the
        // end, so that readOutput() does not go on waiting.
        return got == 0 || errno != EAGAIN;
    }
}

// Reads the tool's output up to its result line or its end. With an application object the reading runs
// on the event loop, so that the windows stay drawn while the tool works; should that loop be ended (the
// application quitting), the rest is read without it: once started, the tool's result is always waited for.
void readOutput(FILE* stream, InstallToolOutput& output)
{
    // Reads go to the descriptor, not through stdio, so that no output hides in the stream's
    // buffer where poll and the notifier cannot see it.
    const int fd = ::fileno(stream);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray pending;
    bool done = false;
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QSocketNotifier notifier(fd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            const bool ended = readAvailable(fd, pending);
            // Pieces are taken before the end is considered, so a last line without a line feed
            // still counts.
            done = takePieces(pending, ended, output) || ended;
            if (done)
                loop.quit();
        });
        loop.exec();
    }
    // Does the whole reading when there is no application object. pending carries over, so a line
    // half read in the event loop is completed here.
    while (!done) {
        pollfd readable {fd, POLLIN, 0};
        if (::poll(&readable, 1, -1) < 0 && errno != EINTR)
            return;
        const bool ended = readAvailable(fd, pending);
        done = takePieces(pending, ended, output) || ended;
    }
}

int32_t runTool(const QString& toolPath, const QString& command, const QStringList& arguments,
    InstallDelegate* delegate, PrivilegedInstall::ToolReport* report)
{
    QStringList args = QStringList {toolPath, command} + arguments;
    const auto logArguments = [&args](qsizetype from) {
        if (logInteractions())
            for (qsizetype i = from; i < args.size(); ++i)
                std::fprintf(
                    stderr, "args[%zd] = %s\n", static_cast<ssize_t>(i), qUtf8Printable(args.at(i)));
    };
    logArguments(0);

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
        // An empty choice gives the same code as a cancel, but does not call kill(), so the
        // application is not asked to quit.
        if (delegate->isTerminating() || !delegate->isItemSelected())
            return Installer::kUserCanceledErr;
        const qsizetype chosenFrom = args.size();
        // The component names come after the arguments given by the caller; for enable the tool
        // thus gets the command, the bundle identifier and then the names.
        args += delegate->chosenComponents();
        logArguments(chosenFrom);
        Common::performKillAllProcess();
        // A request to quit that came meanwhile is taken now: until the tool starts, it cancels.
        QCoreApplication::processEvents();
        if (delegate->isTerminating())
            return Installer::kUserCanceledErr;
    }

    const Elevator& elevator = Elevator::instance();
    // args starts with the tool's path, which commandFor() takes by itself; only what follows is
    // passed as arguments.
    Launch launch = launchElevated(elevator.commandFor(toolPath, args.mid(1)));
    if (launch.pid < 0 || !launch.output)
        return ResultCodes::BASErrnoToOSStatus(launch.error ? launch.error : EIO);
    if (delegate)
        delegate->showProgressWindow();

    InstallToolOutput output;
    readOutput(launch.output, output);
    if (logInteractions())
        std::fprintf(stderr, "childPID=%ld\n", output.processId());
    // The announced id is the tool's, which pkexec became; only our own child is waited for.
    std::fclose(launch.output);
    int status = 0;
    while (::waitpid(launch.pid, &status, 0) < 0 && errno == EINTR) {
    }

    int32_t result = output.result();
    // A refusal is assumed only when no result line came: a tool that printed "FailUrE 5" did run,
    // and keeps its own code even if its exit status looks like the elevator's.
    const bool refused = result == Installer::kNoResultLineErr && WIFEXITED(status)
        && elevator.isRefusal(WEXITSTATUS(status));
    if (refused)
        result = Installer::kUserCanceledErr;
    // The earlier returns leave the report as it was passed in. Its result field is not set here;
    // InstallFiles() does that.
    if (report) {
        report->started = !refused;
        report->refused = refused;
        report->notes = output.notes();
    }
    return ResultCodes::cancelledAsUserCanceled(result);
}

} // namespace

namespace PrivilegedInstall {

void BASSetDefaultRules(Authorization&, std::span<const BASCommand> commands, const QString& bundleID,
    const QString& promptTable)
{
    // The table ends at the first entry without a command name, or with the span. A missing action
    // is only reported on standard error; the caller learns nothing of it.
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
    // The limit is in bytes as the file system sees them, so 1023 is the longest path accepted;
    // *toolPath is written only after all checks have passed.
    if (QFile::encodeName(path).size() >= kLargestPath || !tool.isFile() || !tool.isExecutable())
        return Installer::kCoreFoundationUnknownErr;
    if (toolPath)
        *toolPath = path;
    return Installer::kNoErr;
}

int32_t InstallFiles(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, int mode, InstallDelegate& delegate, ToolReport* report)
{
    // Each return below passes through this. Its argument is evaluated first, so the final code is
    // added after runTool() has filled the rest of the report.
    const auto reported = [report](int32_t result) {
        if (report)
            report->result = result;
        return result;
    };
    if (report)
        *report = ToolReport();
    if (QFile::encodeName(bundleID).size() >= kLargestPath)
        return reported(Installer::kCoreFoundationUnknownErr);
    QString toolPath;
    if (const int32_t found = GetToolPath(bundleID, installToolName, &toolPath); found != Installer::kNoErr)
        return reported(found);
    // A mode other than kEnableMode means removal, which gets no arguments of its own, just the
    // chosen components.
    if (mode == Installer::kEnableMode)
        return reported(PerformInstallAsRoot(
            authorization, toolPath, Installer::kEnableCommand, {bundleID}, delegate, report));
    return reported(
        PerformInstallAsRoot(authorization, toolPath, Installer::kRemoveCommand, {}, delegate, report));
}

int32_t PerformInstallAsRoot(Authorization&, const QString& toolPath, const QString& command,
    const QStringList& arguments, InstallDelegate& delegate, ToolReport* report)
{
    return runTool(toolPath, command, arguments, &delegate, report);
}

int32_t RunInstallToolAsRoot(Authorization&, const QString& toolPath, const QString& command,
    const QStringList& arguments, ToolReport* report)
{
    // Without a delegate runTool() skips the alert, the chooser and the progress window and starts
    // the tool at once.
    return runTool(toolPath, command, arguments, nullptr, report);
}

int32_t BASFixFailure(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, int failCode)
{
    QString installTool;
    QString helperTool;
    // Both tools must be found before anything is run, even though the enable command does not use
    // the helper's path.
    if (const int32_t found = GetToolPath(bundleID, installToolName, &installTool);
        found != Installer::kNoErr)
        return found;
    if (const int32_t found = GetToolPath(bundleID, helperToolName, &helperTool); found != Installer::kNoErr)
        return found;
    // Code 1 needs just the enable command; another code runs the install command, which also gets
    // the helper's path and a job description file.
    if (failCode == 1)
        return RunInstallToolAsRoot(authorization, installTool, Installer::kEnableCommand, {bundleID});
    const std::optional<QString> job = writeJobDescription(bundleID, Installer::kFixJobDescriptionTemplate);
    if (!job)
        return ResultCodes::BASErrnoToOSStatus(errno);
    const int32_t result = RunInstallToolAsRoot(
        authorization, installTool, Installer::kInstallCommand, {bundleID, helperTool, *job});
    // Removed whatever the result, and only now, since the tool is given the path and may read it
    // until it ends.
    QFile::remove(*job);
    return result;
}

} // namespace PrivilegedInstall
