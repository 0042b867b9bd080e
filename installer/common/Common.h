#pragma once

#include "platform/core/DistributedNotificationCenter.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The installer's operation library: one handler per kind of installation or removal step, each taking one
// operation dictionary of an operations list, and the file, path, process, Dock and login-window routines
// the handlers are built from. Every handler does nothing for an empty dictionary, and none reports
// failure. A path is looked up once through the current OperationGuard (the install tool installs its
// own), and whatever it names is then checked and changed through descriptors only. Runs on its caller's
// thread.
//
// The operations that need the user's session (processes, login items, the daemon manager's notices,
// opening programs) are defined in installer/session/, so that the install tool, which runs as root, links
// none of them.
class Common
{
public:
    Common() = delete;

    // Tools. Runs "/bin/sh -c command" and waits; refused (nothing run) while a guard is installed, since
    // the install tool never runs shell text.
    static void taskForShellCommand(const QString& command);

    // Files.
    static bool isDirectory(const QString& path);
    static bool isBundle(const QString& path);
    static bool createDirectory(const QString& path);
    static void copyFile(const QString& source, const QString& Destination);
    static void unzip(const QString& archive, const QString& ExtractPath);
    static void deleteFile(const QString& path);
    // The folder's own entries that are folders and no bundles.
    static int foldersCount(const QString& folder);
    // Runs the file as a program without arguments (under /bin/sh when it has no interpreter line), from
    // the descriptor it was checked on.
    static void runScript(const QString& path);

    // Processes: the running applications of the process manager stand-in (RunningApplications).
    static bool isProcessRunning(const QString& nameFragment);
    static void KillProcessByName(const QString& nameFragment);
    // Quits every running application except those whose name holds a fragment of the kill list.
    static void performKillAllProcess(const QVariant& unused = {});
    static void killAllProcess(const QString& operationsListPath);

    // The Dock. Its records are kept as the original platform wrote them; this system has no Dock, so the
    // three operations answer NO and say that they are not supported.
    static bool applicationExistsInDock(const QString& path);
    static bool addApplicationToDock(const QString& path);
    static bool removeFromDock(const QString& pathPrefix);
    // The tile that addApplicationToDock writes, the path as XML character data.
    static QString dockTileText(const QString& path);
    // The tiles that removeFromDock keeps: tiles with entries whose location text does not begin with the
    // prefix; droppedForPrefix counts those that did.
    static QVariantList tilesWithoutPrefix(
        const QVariantList& tiles, const QString& prefix, int* droppedForPrefix);

    // The all-users list of applications opened at login (the original's login-window file).
    static void addEntryInloginwindowplist(const QString& path);
    static void deleteEntryFromloginwindowplist(const QString& path);
    static void registerPathInLoginwindowPlist(const QVariantMap& operation);

    // The daemon manager's exit exchange: observes notifyName, posts object there and waits at most 32
    // passes of the event loop (one second each), ending after the pass in which "EXIT" arrived. Returns at
    // once without an application object: no loop could take an answer.
    static void exitDaemon(const QString& object, const DistributedNotificationName& notifyName);
    static void notifyCallback(const DistributedNotification& notification);
    // The exchange's flag: an "EXIT" arrived in this process. Never cleared.
    static bool exitReceived();

    // Paths.
    static QString getUnInstallFilesPath(const QString& path);
    static QString getMACInstallerFolder(const QString& path);
    static QString getInstallOptionsFilePath(const QString& path);
    static QString getValueFromParamPlist(const QString& paramPlist, const QString& key);
    // The dictionary that a property-list file holds (XML, binary or the parameter file's classic text);
    // empty when it cannot be read.
    static QVariantMap readDictionary(const QString& path);

    static bool isHigherVersionBundle(const QString& bundle, const QString& latestBundle);
    static void writeDebugMessage(const QString& message);

    // Operation handlers.
    static void performUnzip(const QVariantMap& operation);
    static void performCopy(const QVariantMap& operation);
    static void performLaunch(const QVariantMap& operation);
    static void performDelete(const QVariantMap& operation);
    static void performRunScript(const QVariantMap& operation);
    static void performDeleteModelFolder(const QVariantMap& operation);
    static void performDeleteShortcut(const QVariantMap& operation);
    static void performCreateFolder(const QVariantMap& operation);
    static void performChangeOwner(const QVariantMap& operation, const QString& paramPlistPath);
    static void performSetPermission(const QVariantMap& operation);
    static void performPrinterDriverUserOptions(const QVariantMap& operation);
    static void performNXMUserOptions(const QVariantMap& operation);
    static void performUninstallQuillon(const QVariantMap& operation);
    static void performDeleteAutoSetup(const QVariantMap& operation);
    static void performDeleteZarvin(const QVariantMap& operation);
    static void performDeleteIfFolderIsEmpty(const QVariantMap& operation);
    static void performDeleteNXMApplicationData(const QVariantMap& operation);
    static void performDeleteNXM(const QVariantMap& operation);
    static void performDeleteDependentFile(const QVariantMap& operation);
    static void performKillDaemonManager(const QVariantMap& operation);
    static void performRemoveLoginItem(const QVariantMap& operation);
    static void performRemoveFromDock(const QVariantMap& operation);
    static void performCopyInstallFiles(const QVariantMap& operation);
    static void copyInstallFiles(
        const QString& source, const QString& destination, const QString& installerPath);

    // Texts that ownership and permission changes take: a user or group name or number, and a mode as the
    // chmod tool writes it (ModeChange).
    static bool isAccountText(const QString& text);
    static bool isModeText(const QString& text);
};
