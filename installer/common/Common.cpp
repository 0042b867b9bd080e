#include "installer/common/Common.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "features/loginitems/LoginItemAPI.h"
#include "installer/common/FileTree.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/OperationGuard.h"
#include "installer/common/ParameterFile.h"
#include "installer/common/ToolRunner.h"
#include "installer/common/ZipArchive.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunningApplications.h"
#include "platform/core/UserFolders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>

#include <unistd.h>

using Access = OperationGuard::Access;
using KorvaneFramework::Common::ISClock;

namespace {

std::atomic<bool> gExitReceived {false};

QString text(const QVariantMap& operation, QLatin1String key)
{
    return operation.value(key).toString();
}

bool exists(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Inspect);
    return admitted && FileTree::exists(*admitted);
}

// The components of a path as the original platform split them: a leading "/" is a component of its own.
QStringList pathComponents(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1Char('/')))
        parts.prepend(QStringLiteral("/"));
    return parts;
}

QString joinComponents(const QStringList& parts)
{
    if (parts.isEmpty())
        return {};
    if (parts.first() == QLatin1String("/"))
        return QLatin1Char('/') + parts.mid(1).join(QLatin1Char('/'));
    return parts.join(QLatin1Char('/'));
}

QStringList upToMACInstaller(const QString& path)
{
    QStringList parts = pathComponents(path);
    while (!parts.isEmpty() && parts.last() != Installer::kMACInstallerFolder)
        parts.removeLast();
    return parts;
}

QString deletingLastPathComponent(const QString& path)
{
    QStringList parts = pathComponents(path);
    if (!parts.isEmpty() && parts.last() != QLatin1String("/"))
        parts.removeLast();
    return joinComponents(parts);
}

// The folder lists an entry whose name holds "-" and that is a folder and no bundle: a model's folder.
bool hasModelFolder(const QString& folder)
{
    const std::optional<QString> admitted = OperationGuard::check(folder, Access::Inspect);
    if (!admitted)
        return false;
    const QStringList names = FileTree::entries(*admitted);
    return std::any_of(names.cbegin(), names.cend(), [&folder](const QString& name) {
        const QString entry = folder + QLatin1Char('/') + name;
        return name.contains(QLatin1Char('-')) && Common::isDirectory(entry) && !Common::isBundle(entry);
    });
}

QString tileLocation(const QVariant& tile)
{
    return tile.toMap()
        .value(Installer::kTileDataKey)
        .toMap()
        .value(Installer::kFileDataKey)
        .toMap()
        .value(Installer::kURLStringKey)
        .toString();
}

void reportDockUnsupported(const char* operation, const QString& path)
{
    std::fprintf(
        stderr, "%s %s: the Dock is not supported on this system\n", operation, qUtf8Printable(path));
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

// Tools.

void Common::taskForShellCommand(const QString& command)
{
    if (OperationGuard::installed())
        return;
    ToolRunner::run(QString::fromLatin1(Installer::kScriptInterpreter), {QStringLiteral("-c"), command});
}

// Files.

bool Common::isDirectory(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Inspect);
    return admitted && FileTree::isDirectory(*admitted);
}

bool Common::isBundle(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Inspect);
    return admitted && FileTree::entries(*admitted).contains(Installer::kBundleContents);
}

bool Common::createDirectory(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Change);
    return admitted && FileTree::makeDirectories(*admitted);
}

void Common::copyFile(const QString& source, const QString& Destination)
{
    const std::optional<QString> from = OperationGuard::check(source, Access::Read);
    const std::optional<QString> to = OperationGuard::check(Destination, Access::Change);
    if (from && to)
        ToolRunner::run(QString::fromLatin1(Installer::kCopyTool),
            {QStringLiteral("-f"), QStringLiteral("-R"), QStringLiteral("-P"), QStringLiteral("--"), *from,
                *to});
}

void Common::unzip(const QString& archive, const QString& ExtractPath)
{
    const std::optional<QString> from = OperationGuard::check(archive, Access::Read);
    const std::optional<QString> to = OperationGuard::check(ExtractPath, Access::Change);
    if (from && to)
        ZipArchive::extract(*from, *to);
}

void Common::deleteFile(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Change);
    if (admitted && FileTree::exists(*admitted))
        FileTree::removeTree(*admitted);
}

int Common::foldersCount(const QString& folder)
{
    const std::optional<QString> admitted = OperationGuard::check(folder, Access::Inspect);
    if (!admitted)
        return 0;
    int count = 0;
    for (const QString& name : FileTree::entries(*admitted)) {
        const QString entry = folder + QLatin1Char('/') + name;
        if (isDirectory(entry) && !isBundle(entry))
            ++count;
    }
    return count;
}

void Common::runScript(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Run);
    if (!admitted)
        return;
    const std::optional<QByteArray> start = FileTree::readStart(*admitted, 2);
    if (!start)
        return;
    if (start->startsWith("#!"))
        ToolRunner::run(*admitted, {});
    else
        ToolRunner::run(QString::fromLatin1(Installer::kScriptInterpreter), {*admitted});
}

// Processes.

bool Common::isProcessRunning(const QString& nameFragment)
{
    const QList<RunningApplications::Application> running = RunningApplications::list();
    return std::any_of(running.cbegin(), running.cend(),
        [&nameFragment](const auto& application) { return application.name.contains(nameFragment); });
}

void Common::KillProcessByName(const QString& nameFragment)
{
    for (const RunningApplications::Application& application : RunningApplications::list())
        if (application.name.contains(nameFragment))
            RunningApplications::terminate(application.pid);
}

void Common::performKillAllProcess(const QVariant&)
{
    for (const RunningApplications::Application& application : RunningApplications::list()) {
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
    const QVariantList operations
        = readDictionary(operationsListPath).value(Installer::kOperationsKey).toList();
    for (const QVariant& operation : operations)
        if (text(operation.toMap(), Installer::kOperationKey) == Installer::kKillApplicationsOperation)
            performKillAllProcess();
}

// The Dock.

bool Common::applicationExistsInDock(const QString& path)
{
    reportDockUnsupported("applicationExistsInDock", path);
    return false;
}

bool Common::addApplicationToDock(const QString& path)
{
    reportDockUnsupported("addApplicationToDock", path);
    return false;
}

bool Common::removeFromDock(const QString& pathPrefix)
{
    reportDockUnsupported("removeFromDock", pathPrefix);
    return false;
}

QString Common::dockTileText(const QString& path)
{
    return QStringLiteral("<dict><key>tile-data</key><dict><key>file-data</key><dict><key>_CFURLString</key>"
                          "<string>%1</string><key>_CFURLStringType</key><integer>0</integer></dict></dict>"
                          "</dict>")
        .arg(path.toHtmlEscaped());
}

QVariantList Common::tilesWithoutPrefix(
    const QVariantList& tiles, const QString& prefix, int* droppedForPrefix)
{
    QVariantList kept;
    int dropped = 0;
    for (const QVariant& tile : tiles) {
        if (tile.toMap().isEmpty())
            continue;
        const QString location = tileLocation(tile);
        if (!location.isEmpty() && location.startsWith(prefix)) {
            std::fprintf(stderr, "Removing App From Dock at Path:%s\n", qUtf8Printable(location));
            ++dropped;
            continue;
        }
        kept.append(tile);
    }
    if (droppedForPrefix)
        *droppedForPrefix = dropped;
    return kept;
}

// The login window.

void Common::addEntryInloginwindowplist(const QString& path)
{
    using LoginItemAPI::LoginItemUser;
    std::optional<QVariantList> list = LoginItemAPI::CopyLoginItemsArray(LoginItemUser::AllUsers);
    if (!list)
        return;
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

void Common::registerPathInLoginwindowPlist(const QVariantMap& operation)
{
    text(operation, Installer::kPathKey);
}

// The daemon manager.

void Common::exitDaemon(const QString& object, const QString& notifyName)
{
    if (!QCoreApplication::instance() || notifyName.isEmpty())
        return;
    DistributedNotificationCenter& center = DistributedNotificationCenter::defaultCenter();
    QEventLoop loop;
    // Only the daemon manager, which owns the name, answers; this process's own post comes back as well.
    center.addObserver(&gExitReceived, notifyName, notifyName, [&loop](const DistributedNotification& n) {
        notifyCallback(n);
        if (gExitReceived)
            loop.quit();
    });
    center.postNotificationName(notifyName, object, {});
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
    if (notification.object == Installer::kExitObject)
        gExitReceived = true;
}

bool Common::exitReceived()
{
    return gExitReceived;
}

// Paths.

QString Common::getUnInstallFilesPath(const QString& path)
{
    QStringList parts = upToMACInstaller(path);
    parts << Installer::kInstallFilesFolder << Installer::kUninstallFolder;
    return joinComponents(parts);
}

QString Common::getMACInstallerFolder(const QString& path)
{
    return joinComponents(upToMACInstaller(path));
}

QString Common::getInstallOptionsFilePath(const QString& path)
{
    QStringList parts = upToMACInstaller(path);
    for (const QLatin1String component : Installer::kInstallOptionsComponents)
        parts << component;
    parts << Installer::kInstallOptionsFile;
    return joinComponents(parts);
}

QVariantMap Common::readDictionary(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Read);
    if (!admitted)
        return {};
    const std::optional<QByteArray> bytes = FileTree::readFile(*admitted, PropertyList::kMaximumSize);
    if (!bytes)
        return {};
    const QVariant tree = PropertyList::fromData(*bytes);
    if (tree.isValid())
        return tree.toMap();
    return ParameterFile::parse(*bytes);
}

QString Common::getValueFromParamPlist(const QString& paramPlist, const QString& key)
{
    const QVariantMap parameters = readDictionary(paramPlist);
    if (parameters.isEmpty())
        return QStringLiteral("");
    return parameters.value(key).toString();
}

bool Common::isHigherVersionBundle(const QString&, const QString&)
{
    return true;
}

void Common::writeDebugMessage(const QString&)
{ }

// Operation handlers.

void Common::performUnzip(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString path = text(operation, Installer::kPathKey);
    if (exists(path))
        unzip(path, text(operation, Installer::kExtractToKey));
}

void Common::performCopy(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString source = text(operation, Installer::kSourceKey);
    const QString destination = text(operation, Installer::kDestinationKey);
    if (isBundle(source)) {
        if (!exists(destination))
            createDirectory(destination);
    } else if (isDirectory(source)) {
        const std::optional<QString> admitted = OperationGuard::check(source, Access::Inspect);
        for (const QString& name : FileTree::entries(admitted.value_or(QString()))) {
            if (!exists(destination))
                createDirectory(destination);
            copyFile(source + name, destination);
        }
        return;
    }
    copyFile(source, destination);
}

void Common::performLaunch(const QVariantMap& operation)
{
    const QString path = text(operation, Installer::kPathKey);
    if (path.isEmpty())
        return;
    QString name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    if (!isProcessRunning(name))
        openWithWorkspace(path);
}

void Common::performDelete(const QVariantMap& operation)
{
    if (!operation.isEmpty())
        deleteFile(text(operation, Installer::kPathKey));
}

void Common::performRunScript(const QVariantMap& operation)
{
    if (operation.contains(Installer::kPathKey) && operation.contains(Installer::kInstallerPathKey))
        runScript(text(operation, Installer::kInstallerPathKey) + QLatin1Char('/')
            + text(operation, Installer::kPathKey));
}

void Common::performDeleteModelFolder(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString options = getUnInstallFilesPath(text(operation, Installer::kInstallerPathKey))
        + QLatin1Char('/') + Installer::kInstallOptionsFile;
    if (!exists(options))
        return;
    const QString model = readDictionary(options).value(Installer::kModelFolderKey).toString();
    if (!model.isEmpty())
        deleteFile(text(operation, Installer::kPathKey) + model);
}

void Common::performDeleteShortcut(const QVariantMap& operation)
{
    if (!operation.isEmpty() && !exists(text(operation, Installer::kApplicationPathKey)))
        deleteFile(text(operation, Installer::kShortcutPathKey));
}

void Common::performCreateFolder(const QVariantMap& operation)
{
    const QString path = text(operation, Installer::kPathKey);
    if (!path.isEmpty())
        createDirectory(path);
}

void Common::performChangeOwner(const QVariantMap& operation, const QString& paramPlistPath)
{
    if (operation.isEmpty())
        return;
    QString owner = text(operation, Installer::kOwnerKey);
    if (owner == Installer::kCurrentUserOwner)
        owner = getValueFromParamPlist(paramPlistPath, Installer::kCurrentUserKey);
    QString group = text(operation, Installer::kGroupKey);
    if (group == Installer::kCurrentUserGroup)
        group = getValueFromParamPlist(paramPlistPath, Installer::kCurrentUserGroupKey);
    if (!isAccountText(owner) || !isAccountText(group))
        return;
    const std::optional<QString> path
        = OperationGuard::check(text(operation, Installer::kPathKey), Access::Change);
    if (path && FileTree::exists(*path))
        ToolRunner::run(QString::fromLatin1(Installer::kChownTool),
            {QStringLiteral("-R"), QStringLiteral("-h"), QStringLiteral("--"),
                owner + QLatin1Char(':') + group, *path});
}

void Common::performSetPermission(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString mode = text(operation, Installer::kPermissionKey);
    const std::optional<QString> path
        = OperationGuard::check(text(operation, Installer::kPathKey), Access::Change);
    if (isModeText(mode) && path && FileTree::exists(*path))
        ToolRunner::run(QString::fromLatin1(Installer::kChmodTool),
            {QStringLiteral("-R"), QStringLiteral("--"), mode, *path});
}

void Common::performPrinterDriverUserOptions(const QVariantMap& operation)
{
    const QString path = text(operation, Installer::kPathKey);
    if (path.isEmpty())
        return;
    const QVariantMap driver = readDictionary(path).value(Installer::kPrinterDriverKey).toMap();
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
    if (nxm.value(Installer::kKeepNXMtoDockKey).toString() == QLatin1String("1")
        && !applicationExistsInDock(Installer::kNXMApplicationPath))
        addApplicationToDock(Installer::kNXMApplicationPath);
}

void Common::performUninstallQuillon(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString path = text(operation, Installer::kPathKey);
    if (foldersCount(path) > 1) {
        deleteFile(path + text(operation, Installer::kModelNameKey));
        return;
    }
    deleteFile(path);
    deleteFile(text(operation, Installer::kShortcutPathKey));
    deleteFile(text(operation, Installer::kScan2PCPathKey));
}

void Common::performDeleteAutoSetup(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString path = text(operation, Installer::kPathKey);
    if (!hasModelFolder(deletingLastPathComponent(deletingLastPathComponent(path))))
        deleteFile(path);
}

void Common::performDeleteZarvin(const QVariantMap& operation)
{
    if (!operation.isEmpty() && !hasModelFolder(text(operation, Installer::kDependsOnKey)))
        deleteFile(text(operation, Installer::kPathKey));
}

void Common::performDeleteIfFolderIsEmpty(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString path = text(operation, Installer::kPathKey);
    const std::optional<QString> admitted = OperationGuard::check(path, Access::Inspect);
    if (!admitted || !FileTree::isDirectory(*admitted))
        return;
    const QStringList names = FileTree::entries(*admitted);
    if (std::all_of(
            names.cbegin(), names.cend(), [](const QString& name) { return name == Installer::kDSStore; }))
        deleteFile(path);
}

void Common::performDeleteNXMApplicationData(const QVariantMap&)
{
    const QString data = UserFolders::resolveHomePath(Installer::kNXMApplicationData);
    deleteFile(data);
    performDeleteIfFolderIsEmpty(
        {{Installer::kPathKey, deletingLastPathComponent(data) + QLatin1Char('/')}});
}

void Common::performDeleteNXM(const QVariantMap& operation)
{
    performDelete(operation);
}

void Common::performDeleteDependentFile(const QVariantMap& operation)
{
    if (!operation.isEmpty() && !exists(text(operation, Installer::kDependsOnKey)))
        deleteFile(text(operation, Installer::kPathKey));
}

void Common::performKillDaemonManager(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const std::optional<QString> folder
        = OperationGuard::check(text(operation, Installer::kPathKey), Access::Inspect);
    const QStringList names = folder ? FileTree::entries(*folder) : QStringList();
    if (std::none_of(names.cbegin(), names.cend(),
            [](const QString& name) { return name.contains(Installer::kPlistFragment); }))
        exitDaemon(Installer::kExitObject, Installer::kDaemonManagerNotification);
}

void Common::performRemoveLoginItem(const QVariantMap& operation)
{
    if (!operation.isEmpty())
        exists(text(operation, Installer::kPathKey));
}

void Common::performRemoveFromDock(const QVariantMap& operation)
{
    const QString dependsOn = text(operation, Installer::kDependsOnKey);
    if (!operation.isEmpty() && !exists(dependsOn))
        removeFromDock(dependsOn);
}

void Common::performCopyInstallFiles(const QVariantMap& operation)
{
    if (operation.contains(Installer::kSourceKey))
        copyInstallFiles(text(operation, Installer::kSourceKey), text(operation, Installer::kDestinationKey),
            text(operation, Installer::kInstallerPathKey));
}

void Common::copyInstallFiles(
    const QString& source, const QString& destination, const QString& installerPath)
{
    const QString path = getUnInstallFilesPath(installerPath) + QLatin1Char('/') + source;
    if (exists(path))
        performCopy({{Installer::kSourceKey, path}, {Installer::kDestinationKey, destination}});
}

bool Common::isAccountText(const QString& text)
{
    static const QRegularExpression account(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,31}\\$?$"));
    return account.match(text).hasMatch();
}

bool Common::isModeText(const QString& text)
{
    static const QRegularExpression mode(QStringLiteral(
        "^([0-7]{1,4}|[ugoa]*([-+=]([rwxXst]*|[ugo]))+(,[ugoa]*([-+=]([rwxXst]*|[ugo]))+)*)$"));
    return mode.match(text).hasMatch();
}
