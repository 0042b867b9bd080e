/*
 * Ties the current user's live processes to bundle identifiers. Each query builds the identifier
 * table afresh: it walks the installed application folders, then lays the registered entries over
 * the result. list() inverts that table to look up the executable behind each /proc entry, then
 * asks the session bus who owns the identifiers as bus names. The registered entries are the only
 * data kept between calls, guarded by one mutex.
 */
#include "platform/core/RunningApplications.h"

#include "platform/core/Bundle.h"
#include "platform/core/SystemRoot.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the levels searched, the start folder's own entries being the first: with 5, an X.app on
// the fifth level is still found, but no folder on that level is entered.
constexpr int kBundleSearchDepth = 5;
// A tree this large is not an installation of ours; stop looking.
constexpr int kLargestSearch = 20000;

// Held just to copy or change gRegistered; the folder walk and the path lookups run before it is
// taken.
std::mutex gMutex;
QMap<QString, QString> gRegistered;

// Root's or this user's, no link, and writable by nobody else.
bool isOwnEntry(const QString& path)
{
    struct stat info
    { };
    // lstat() looks at a link itself, where stat() would report on its target. Mode 0755 passes;
    // 0775 fails because the group may write.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode)
        && (info.st_uid == 0 || info.st_uid == ::getuid()) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A bundle whose identity and program nobody but root (or this user) could have set: another user could
// otherwise plant one that names any program, or any bus name, as one of the suite's, to be quit.
bool isTrustedBundle(const QString& bundle, const QString& executable)
{
    const QString contents = bundle + QStringLiteral("/Contents");
    const QString programs = contents + QStringLiteral("/MacOS");
    const QStringList entries {
        bundle, contents, contents + QStringLiteral("/Info.plist"), programs, executable};
    // The program must lie directly in Contents/MacOS, because the entries checked are those on
    // that one path. A program in a subfolder would have a parent folder that nothing here has
    // looked at.
    return QFileInfo(executable).path() == programs
        && std::all_of(entries.cbegin(), entries.cend(), isOwnEntry);
}

// visited is shared by the whole recursion, so the limit counts folders in the entire tree. Once
// it is passed, every caller up the chain returns at its next entry, and the table keeps what was
// found so far.
void collectBundles(const QString& folder, int depth, int& visited, QMap<QString, QString>& table)
{
    // Of two bundles with the same identifier the one inserted later stays, so sorting by name
    // keeps that choice the same from run to run.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (++visited > kLargestSearch)
            return;
        if (entry.isSymLink())
            continue;
        if (entry.fileName().endsWith(QLatin1String(".app"))) {
            const Bundle bundle(entry.absoluteFilePath());
            if (!isTrustedBundle(entry.absoluteFilePath(), bundle.executablePath()))
                continue;
            const QString identifier
                = bundle.objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString();
            // The kernel reports a process's executable with links resolved, so the table needs
            // the resolved path to match. It is empty when the file does not exist.
            const QString executable = QFileInfo(bundle.executablePath()).canonicalFilePath();
            if (!identifier.isEmpty() && !executable.isEmpty())
                table.insert(identifier, executable);
        } else if (depth > 1) {
            collectBundles(entry.absoluteFilePath(), depth - 1, visited, table);
        }
    }
}

// The process's executable; empty when it cannot be read (not ours, or gone).
QString executableOf(const QString& pid)
{
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // The kernel adds this suffix once the file is unlinked, for example when an upgrade replaces
    // a program that is still running.
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.clear();
    return target;
}

// Goes by the owner of the process's /proc folder. A process that has ended meanwhile fails the
// stat() and counts as not the user's.
bool ownedByCurrentUser(pid_t pid)
{
    struct stat info
    { };
    const QByteArray path = QStringLiteral("/proc/%1").arg(pid).toLatin1();
    return ::stat(path.constData(), &info) == 0 && info.st_uid == ::getuid();
}

} // namespace

QMap<QString, QString> RunningApplications::bundlesBelow(const QString& folder, int depth)
{
    QMap<QString, QString> table;
    // Starts at zero for each call, so every folder searched gets the full limit to itself.
    int visited = 0;
    collectBundles(folder, depth, visited, table);
    return table;
}

QMap<QString, QString> RunningApplications::applicationTable()
{
    QMap<QString, QString> table;
    // Later inserts replace earlier ones: printer bundles win over applications, and registered
    // entries win over both.
    for (const QLatin1String folder : {QLatin1String("/Applications"), QLatin1String("/Library/Printers")})
        table.insert(bundlesBelow(SystemRoot::resolve(folder), kBundleSearchDepth));
    std::lock_guard lock(gMutex);
    table.insert(gRegistered);
    return table;
}

void RunningApplications::registerApplication(const QString& bundleIdentifier, const QString& executablePath)
{
    const QString executable = QFileInfo(executablePath).canonicalFilePath();
    std::lock_guard lock(gMutex);
    // A file that does not exist has no canonical path, so the path is then kept as given.
    gRegistered.insert(bundleIdentifier, executable.isEmpty() ? executablePath : executable);
}

void RunningApplications::unregisterAll()
{
    std::lock_guard lock(gMutex);
    gRegistered.clear();
}

QList<RunningApplications::Application> RunningApplications::list()
{
    const QMap<QString, QString> table = applicationTable();
    // When two identifiers share an executable, the last in key order names the process: of
    // "a.one" and "a.two", "a.two" stays.
    QMap<QString, QString> identifierOfExecutable;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        identifierOfExecutable.insert(it.value(), it.key());

    // Keyed by process id, which orders the result and lets the bus pass below skip what the /proc
    // pass has found.
    QMap<pid_t, Application> running;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool numeric = false;
        const pid_t pid = name.toInt(&numeric);
        if (!numeric || !ownedByCurrentUser(pid))
            continue;
        const QString executable = executableOf(name);
        const auto identifier = identifierOfExecutable.constFind(executable);
        if (identifier != identifierOfExecutable.cend())
            running.insert(pid, {pid, QFileInfo(executable).fileName(), identifier.value(), executable});
    }

    if (QCoreApplication::instance()) {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        for (auto it = table.cbegin(); bus && it != table.cend(); ++it) {
            const QDBusReply<uint> owner = bus->servicePid(it.key());
            // A name without an owner gives an error reply, which becomes 0 and is dropped by the
            // test for a positive id.
            const auto pid = static_cast<pid_t>(owner.isValid() ? owner.value() : 0);
            // The name and path come from the table, not from the process, whose real executable
            // may be another one, such as an interpreter.
            if (pid > 0 && !running.contains(pid) && ownedByCurrentUser(pid))
                running.insert(pid, {pid, QFileInfo(it.value()).fileName(), it.key(), it.value()});
        }
    }
    return running.values();
}

bool RunningApplications::terminate(pid_t pid)
{
    // kill() takes 0 and negative numbers as process groups or as every process it may signal, so
    // those must not get through.
    return pid > 0 && ::kill(pid, SIGTERM) == 0;
}
