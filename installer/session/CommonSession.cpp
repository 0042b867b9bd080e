// The operations of the library that act in the user's session: the running applications, the all-users
// login items, the daemon manager's notices and opening documents and programs. They live apart from the
// rest of Common so that the install tool, which runs as root outside any session, links none of this.
#include "installer/common/Common.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "features/loginitems/LoginItemAPI.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/OperationGuard.h"
#include "installer/common/ToolRunner.h"
#include "platform/core/Bundle.h"
#include "platform/core/FileTree.h"
#include "platform/core/RunningApplications.h"
#include "platform/core/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

#include <unistd.h>

using KorvaneFramework::Common::ISClock;

namespace {

// Set by notifyCallback() and never cleared, so it stays true for the rest of the process. Its
// address also identifies exitDaemon()'s observer when it is added and removed.
std::atomic<bool> gExitReceived {false};

// A missing key gives an empty string, which several handlers below take as nothing to do.
QString text(const QVariantMap& operation, QLatin1String key)
{
    return operation.value(key).toString();
}

// Opens a document or an application as the desktop does; never as root.
void openWithWorkspace(const QString& path)
{
    if (OperationGuard::installed())
        return;
    if (path.endsWith(QLatin1String(".app")) || path.endsWith(QLatin1String(".app/")))
        QProcess::startDetached(Bundle(path).executablePath(), {});
    else
        QProcess::startDetached(ToolRunner::findTool(QStringLiteral("xdg-open")), {path});
}

} // namespace

// Processes.

bool Common::isProcessRunning(const QString& nameFragment)
{
    // The match is a case-sensitive substring: "Note" also finds "Notes", and an empty fragment
    // finds every application.
    const QList<RunningApplications::Application> running = RunningApplications::list();
    return std::any_of(running.cbegin(), running.cend(),
        [&nameFragment](const auto& application) { return application.name.contains(nameFragment); });
}

void Common::KillProcessByName(const QString& nameFragment)
{
    // Ends every match, not just the first, by the same substring rule as isProcessRunning(); a
    // short fragment therefore reaches more applications.
    for (const RunningApplications::Application& application : RunningApplications::list())
        if (application.name.contains(nameFragment))
            RunningApplications::terminate(application.pid);
}

void Common::performKillAllProcess(const QVariant&)
{
    for (const RunningApplications::Application& application : RunningApplications::list()) {
        // Despite its name, kKillList holds the fragments of names to keep: an application that
        // contains one of them is spared, as is this process itself, which has to finish the run.
        const bool spared = application.pid == ::getpid()
            || std::any_of(Installer::kKillList.cbegin(), Installer::kKillList.cend(),
                [&application](
                    const char* fragment) { return application.name.contains(QLatin1String(fragment)); });
        if (!spared)
            RunningApplications::terminate(application.pid);
    }
}

void Common::killAllProcess(const QString& operationsListPath)
{
    // A list without the operations key gives no entries, so nothing is ended. Each matching entry
    // makes its own full pass over the running applications.
    const QVariantList operations
        = readDictionary(operationsListPath).value(Installer::kOperationsKey).toList();
    for (const QVariant& operation : operations)
        if (text(operation.toMap(), Installer::kOperationKey) == Installer::kKillApplicationsOperation)
            performKillAllProcess();
}

// The login window.

void Common::addEntryInloginwindowplist(const QString& path)
{
    using LoginItemAPI::LoginItemUser;
    std::optional<QVariantList> list = LoginItemAPI::CopyLoginItemsArray(LoginItemUser::AllUsers);
    // No list is not the same as an empty one: going on from here would write a list holding only
    // the new entry over whatever is there.
    if (!list)
        return;
    // Paths are compared exactly, so repeating a call adds nothing, but "/A.app" and "/A.app/"
    // count as two entries.
    const bool present = std::any_of(list->cbegin(), list->cend(),
        [&path](const QVariant& entry) { return text(entry.toMap(), Installer::kPathKey) == path; });
    if (present)
        return;
    list->append(QVariantMap {{Installer::kHideKey, false}, {Installer::kPathKey, path}});
    LoginItemAPI::WriteLoginItemsArray(LoginItemUser::AllUsers, *list);
}

void Common::deleteEntryFromloginwindowplist(const QString& path)
{
    LoginItemAPI::RemoveLoginItem(LoginItemAPI::LoginItemUser::AllUsers, path);
}

// The daemon manager.

void Common::exitDaemon(const QString& object, const DistributedNotificationName& notifyName)
{
    // The wait below needs an application object for its event loop and timers.
    if (!QCoreApplication::instance() || notifyName.isEmpty())
        return;
    DistributedNotificationCenter& center = DistributedNotificationCenter::defaultCenter();
    // The observer captures this loop by reference, so it must be removed before the function
    // returns.
    QEventLoop loop;
    // Only the daemon manager, which owns the name, answers; this process's own post comes back as well.
    center.addObserver(&gExitReceived, notifyName, notifyName.wireName(),
        [&loop](const DistributedNotification& n) {
            notifyCallback(n);
            if (gExitReceived)
                loop.quit();
        });
    // Posted only after the observer is in place, so that a quick answer is not missed.
    center.postNotificationName(notifyName, object, {});
    // Each pass waits at most about a second, which bounds the whole wait at roughly
    // kExitExchangePasses seconds when nobody answers. The timer has the loop as its context, so
    // one still pending after an early answer dies with it.
    for (int pass = 0; pass < Installer::kExitExchangePasses; ++pass) {
        QTimer::singleShot(std::chrono::seconds(1), &loop, &QEventLoop::quit);
        loop.exec();
        ISClock::instance().sleepFor(std::chrono::milliseconds(1));
        if (gExitReceived)
            break;
    }
    center.removeObserver(&gExitReceived, notifyName);
}

void Common::notifyCallback(const DistributedNotification& notification)
{
    // Notices under the same name that carry another object leave the flag alone, and the wait
    // goes on.
    if (notification.object == Installer::kExitObject)
        gExitReceived = true;
}

// exitDaemon() returns nothing whether it was answered or ran out of passes; this is how a caller
// tells the two apart.
bool Common::exitReceived()
{
    return gExitReceived;
}

// Session-only handlers.

void Common::performLaunch(const QVariantMap& operation)
{
    const QString path = text(operation, Installer::kPathKey);
    if (path.isEmpty())
        return;
    // Skipping empty sections copes with a trailing slash: "/Applications/Foo.app/" gives
    // "Foo.app", then "Foo". Only the last suffix is cut, and a name whose sole dot comes first,
    // such as ".foo", stays whole.
    QString name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    // Because the check is by substring, a running "FooHelper" also keeps "Foo" from being opened.
    if (!isProcessRunning(name))
        openWithWorkspace(path);
}

void Common::performPrinterDriverUserOptions(const QVariantMap& operation)
{
    const QString path = text(operation, Installer::kPathKey);
    if (path.isEmpty())
        return;
    const QVariantMap driver = readDictionary(path).value(Installer::kPrinterDriverKey).toMap();
    // Any other installation type ends here; the copy and the applet belong to network
    // installations alone.
    if (driver.value(Installer::kInstallationTypeKey).toString() != Installer::kNetworkInstallation)
        return;
    performCopy({{Installer::kSourceKey, QString(Installer::kZarvinSource)},
        {Installer::kDestinationKey, QString(Installer::kZarvinDestination)}});
    openWithWorkspace(Installer::kZarvinApplet);
}

void Common::performNXMUserOptions(const QVariantMap& operation)
{
    const QString path = text(operation, Installer::kPathKey);
    if (path.isEmpty())
        return;
    const QVariantMap nxm = readDictionary(path).value(Installer::kNXMKey).toMap();
    // Compared as text: a stored 1 or "1" counts, while a boolean true reads "true" and does not.
    // The Dock is looked at first so that the application is not added twice.
    if (nxm.value(Installer::kKeepNXMtoDockKey).toString() == QLatin1String("1")
        && !applicationExistsInDock(Installer::kNXMApplicationPath))
        addApplicationToDock(Installer::kNXMApplicationPath);
}

void Common::performDeleteNXMApplicationData(const QVariantMap&)
{
    const QString data = UserFolders::resolveHomePath(Installer::kNXMApplicationData);
    // The data goes before its parent is examined, as the parent could not be empty while still
    // holding it.
    deleteFile(data);
    // cleanPath() drops a trailing slash so that path() yields the parent: "/home/u/X/Data/"
    // becomes "/home/u/X/Data", then "/home/u/X/". Without it, path() would give the data folder
    // itself.
    performDeleteIfFolderIsEmpty(
        {{Installer::kPathKey, QFileInfo(QDir::cleanPath(data)).path() + QLatin1Char('/')}});
}

void Common::performKillDaemonManager(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QStringList names = FileTree::entries(text(operation, Installer::kPathKey));
    // The manager is asked to exit only when no name in the folder contains the plist fragment,
    // that is, when no job file is left there; a single remaining one keeps it running. An empty
    // listing also leads to the request.
    if (std::none_of(names.cbegin(), names.cend(),
            [](const QString& name) { return name.contains(Installer::kPlistFragment); }))
        exitDaemon(Installer::kExitObject, Installer::kDaemonManagerNotification);
}
