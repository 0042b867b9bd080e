// The install tool: run as root by pkexec from its root-owned place under the system root.
#include "installer/tool/InstallTool.h"
#include "installer/tool/InstallToolConstants.h"
#include "installer/tool/ToolProcess.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Before anything else: out of the caller's session and process group, the terminal's signals and
    // SIGXFSZ ignored, and the limits it needs, so that a started list runs to its end or a reported failure.
    if (const std::optional<int> parentStatus = ToolProcess::detach())
        return *parentStatus;
    ToolProcess::setLimits();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString root = InstallTool::systemRootOfTool(self);
    if (root.isEmpty()) {
        std::fprintf(
            stderr, "InstallTool: not in its place under a system root: %s\n", qUtf8Printable(self));
        std::printf("FailUrE %d\n", EACCES);
        return 1;
    }

    // Taken from the environment before it is replaced.
    uid_t caller = ::getuid();
    if (const char* pkexecCaller = std::getenv(InstallToolPolicy::kCallerVariable)) {
        char* end = nullptr;
        const unsigned long uid = std::strtoul(pkexecCaller, &end, 10);
        if (end && *end == '\0' && end != pkexecCaller)
            caller = static_cast<uid_t>(uid);
    }
    const char* steps = std::getenv(InstallToolPolicy::kStepsVariable);
    const bool pauseBetweenSteps = steps && std::strcmp(steps, "1") == 0;
    InstallTool::replaceEnvironment(root);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    InstallTool tool(root, caller, stdout);
    if (pauseBetweenSteps) {
        // A test's hook, which pkexec's cleaned environment never carries: it only waits, so it gives a
        // caller nothing that the timing of a run could not.
        tool.setStepHook([](int step) {
            std::fprintf(stderr, "InstallTool: step %d\n", step);
            std::fflush(stderr);
            char line[16];
            // End of input goes on as a line does.
            if (!std::fgets(line, sizeof line, stdin))
                return;
        });
    }
    return tool.run(arguments);
}
