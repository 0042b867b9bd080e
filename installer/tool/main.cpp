// The install tool: run as root by pkexec from its root-owned place under the system root.
#include "installer/tool/InstallTool.h"
#include "installer/tool/InstallToolConstants.h"
#include "installer/tool/ToolProcess.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <syslog.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Before anything else: out of the caller's session and process group, the terminal's signals and
    // SIGXFSZ ignored, the limits it needs, and its standard streams no longer the caller's, so that a
    // started list runs to its end or a reported failure and never waits on its caller.
    if (const std::optional<int> parentStatus = ToolProcess::detach())
        return *parentStatus;
    ToolProcess::setLimits();
    const char* steps = std::getenv(InstallToolPolicy::kStepsVariable);
    const bool pauseBetweenSteps = steps && std::strcmp(steps, "1") == 0;
    const ToolProcess::CallerStreams caller = ToolProcess::CallerStreams::take(pauseBetweenSteps);
    ::openlog(InstallToolPolicy::kLogName, LOG_PID, LOG_AUTHPRIV);

    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString root = InstallTool::systemRootOfTool(self);
    if (root.isEmpty()) {
        syslog(LOG_ERR, "not in its place under a system root: %s", qUtf8Printable(self));
        caller.write(QByteArray("FailUrE ") + QByteArray::number(EACCES) + '\n', caller.kWriteLimit);
        return 1;
    }

    // Taken from the environment before it is replaced: the user pkexec ran it for.
    uid_t user = ::getuid();
    if (const char* pkexecCaller = std::getenv(InstallToolPolicy::kCallerVariable)) {
        char* end = nullptr;
        const unsigned long uid = std::strtoul(pkexecCaller, &end, 10);
        if (end && *end == '\0' && end != pkexecCaller)
            user = static_cast<uid_t>(uid);
    }
    InstallTool::replaceEnvironment(root);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The first line goes at once or not at all: the list starts without waiting for its caller. The lines
    // that end the run may wait a moment.
    InstallTool tool(root, user, [&caller, first = true](const QByteArray& lines) mutable {
        caller.write(lines, first ? std::chrono::milliseconds(0) : caller.kWriteLimit);
        first = false;
    });
    if (pauseBetweenSteps) {
        // A test's hook, which pkexec's cleaned environment never carries: it only waits, on the streams
        // of the test that ran the tool as root itself.
        tool.setStepHook([&caller](int step) {
            const QByteArray line = "InstallTool: step " + QByteArray::number(step) + '\n';
            [[maybe_unused]] const ssize_t told = ::write(caller.error(), line.constData(), line.size());
            char answer = 0;
            // End of input goes on as a line does.
            while (::read(caller.input(), &answer, 1) == 1 && answer != '\n') {
            }
        });
    }
    return ToolProcess::runOnOwnStack([&tool, &arguments] { return tool.run(arguments); });
}
