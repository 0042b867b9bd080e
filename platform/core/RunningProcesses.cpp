#include "platform/core/RunningProcesses.h"

#include "platform/core/Bundle.h"

#include <QDir>
#include <QFileInfo>

#include <limits.h>
#include <unistd.h>

namespace {

const QString kProcFolder = QStringLiteral("/proc");

// The target of /proc/<pid>/exe; null when it cannot be read or the file is gone.
QString executableOf(const QString& pid)
{
    const QByteArray link = QFile::encodeName(kProcFolder + QLatin1Char('/') + pid + QStringLiteral("/exe"));
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return {};
    const QString path = QFile::decodeName(QByteArray(target, int(length)));
    // An executable replaced since the start is not the application's any more.
    return path.endsWith(QLatin1String(" (deleted)")) ? QString() : path;
}

} // namespace

QList<RunningProcesses::Process> RunningProcesses::list()
{
    QList<Process> processes;
    const QStringList entries = QDir(kProcFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString executable = executableOf(entry);
        if (!executable.isEmpty())
            processes.append({pid, executable});
    }
    return processes;
}

QString RunningProcesses::bundleIdentifierOfExecutable(const QString& executable)
{
    // <bundle>.app/Contents/MacOS/<name>
    const QDir macOS = QFileInfo(executable).dir();
    QDir contents = macOS;
    if (macOS.dirName() != QLatin1String("MacOS") || !contents.cdUp()
        || contents.dirName() != QLatin1String("Contents"))
        return {};
    QDir bundle = contents;
    if (!bundle.cdUp() || !bundle.dirName().endsWith(QLatin1String(".app")))
        return {};
    return Bundle(bundle.path()).objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString();
}

std::optional<qint64> RunningProcesses::processWithBundleIdentifier(const QString& bundleIdentifier)
{
    // Processes outside a bundle have no identifier: an empty one names none of them.
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    for (const Process& process : list())
        if (bundleIdentifierOfExecutable(process.executable) == bundleIdentifier)
            return process.pid;
    return std::nullopt;
}
