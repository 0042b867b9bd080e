// The install tool: run as root by pkexec from its root-owned place under the system root.
#include "installer/tool/InstallTool.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString root = InstallTool::systemRootOfTool(self);
    if (root.isEmpty()) {
        std::fprintf(
            stderr, "InstallTool: not in its place under a system root: %s\n", qUtf8Printable(self));
        std::printf("FailUrE %d\n", EACCES);
        return 1;
    }
    InstallTool::replaceEnvironment(root);

    uid_t caller = ::getuid();
    if (const char* pkexecCaller = std::getenv("PKEXEC_UID")) {
        char* end = nullptr;
        const unsigned long uid = std::strtoul(pkexecCaller, &end, 10);
        if (end && *end == '\0' && end != pkexecCaller)
            caller = static_cast<uid_t>(uid);
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    InstallTool tool(root, caller, stdout);
    return tool.run(arguments);
}
