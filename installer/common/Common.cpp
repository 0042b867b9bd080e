/*
 * Carries out the file steps of an installation or removal, such as unpacking, copying, deleting
 * and changing owners or modes, each described by a map of texts. The perform handlers read the
 * map and decide whether the step applies; the lower methods ask the current OperationGuard for a
 * place, an open folder and a name in it, and work on that through FileTree. Most handlers return
 * nothing: a path that is missing or refused usually ends the step quietly, and what fails midway
 * is told to the guard. That guard is shared state, and its counters are compared before and after
 * a call to learn what happened in between.
 */
#include "installer/common/Common.h"

#include "installer/common/InstallerConstants.h"
#include "installer/common/ModeChange.h"
#include "installer/common/OperationGuard.h"
#include "installer/common/ParameterFile.h"
#include "installer/common/ToolRunner.h"
#include "installer/common/ZipArchive.h"
#include "platform/core/FileTree.h"
#include "platform/core/PropertyList.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using Access = OperationGuard::Access;
using Place = OperationGuard::Place;
using Undone = OperationGuard::Undone;

namespace {

// A missing key and an empty value both come out as an empty text, so handlers that must tell them
// apart test contains instead.
QString text(const QVariantMap& operation, QLatin1String key)
{
    return operation.value(key).toString();
}

std::optional<Place> locate(const QString& path, Access access)
{
    return OperationGuard::current().locate(path, access);
}

std::optional<struct stat> statusOf(const QString& path)
{
    const std::optional<Place> place = locate(path, Access::Inspect);
    return place ? FileTree::statusAt(place->folder.get(), place->name) : std::nullopt;
}

// False has two meanings, nothing there or a path that the guard refused. Steps that delete
// because something else is gone use absent instead.
bool exists(const QString& path)
{
    return statusOf(path).has_value();
}

// The path names nothing, and the guard did look: a path it refused to look at is no answer either way.
bool absent(const QString& path)
{
    const OperationGuard& guard = OperationGuard::current();
    // Read before exists is called: if the count goes from 4 to 5 during the look, the path was
    // refused and does not count as absent.
    const int refusals = guard.refusalCount();
    return !exists(path) && guard.refusalCount() == refusals;
}

// The names in a folder, sorted; empty when it is no folder or a link.
QStringList entries(const QString& folder)
{
    // A refused place leaves the descriptor invalid, so the caller gets the same empty list as for
    // a folder without entries.
    const std::optional<Place> place = locate(folder, Access::Inspect);
    const Descriptor opened
        = place ? FileTree::openFolderAt(place->folder.get(), place->name) : Descriptor();
    QStringList names;
    if (opened.isValid())
        for (const QByteArray& name : FileTree::namesIn(opened.get()))
            names.append(QFile::decodeName(name));
    return names;
}

// A regular file opened for reading as a source, when the guard's rules admit it: checked on a descriptor
// that opens nothing (FileTree::openPath), then opened for reading through it.
Descriptor openSource(const Place& place, const FileTree::Rules& rules)
{
    const Descriptor path = FileTree::openPath(place.folder.get(), place.name);
    struct stat info
    { };
    // A folder, pipe or device stops here, before any real open, which could block on a pipe.
    if (!path.isValid() || ::fstat(path.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Descriptor();
    if (rules.trustedSourcesOnly && !FileTree::isTrusted(info)) {
        if (rules.refused)
            rules.refused(place.name, "a source that others could have written");
        return Descriptor();
    }
    // Goes through the descriptor just checked, so a name that is switched meanwhile does not
    // change which file is read.
    return FileTree::reopenForReading(path.get(), info);
}

// The components of a path as the original platform split them: a leading "/" is a component of its own.
QStringList pathComponents(const QString& path)
{
    // Empty parts vanish: "/a//b/" becomes "/", "a", "b", which joinComponents turns into "/a/b".
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1Char('/')))
        parts.prepend(QStringLiteral("/"));
    return parts;
}

QString joinComponents(const QStringList& parts)
{
    if (parts.isEmpty())
        return {};
    // The root component is already a slash; a plain join would give "//a/b".
    if (parts.first() == QLatin1String("/"))
        return QLatin1Char('/') + parts.mid(1).join(QLatin1Char('/'));
    return parts.join(QLatin1Char('/'));
}

QStringList upToMACInstaller(const QString& path)
{
    QStringList parts = pathComponents(path);
    // Cuts from the end, so the deepest folder of that name wins. When no component has it, the
    // list ends up empty, the leading "/" included.
    while (!parts.isEmpty() && parts.last() != Installer::kMACInstallerFolder)
        parts.removeLast();
    return parts;
}

QString deletingLastPathComponent(const QString& path)
{
    QStringList parts = pathComponents(path);
    // The root is kept: "/a/b" gives "/a", "/a" gives "/", and "/" stays. A lone "a" gives an
    // empty text.
    if (!parts.isEmpty() && parts.last() != QLatin1String("/"))
        parts.removeLast();
    return joinComponents(parts);
}

// The folder lists an entry whose name holds "-" and that is a folder and no bundle: a model's folder.
bool hasModelFolder(const QString& folder)
{
    const QStringList names = entries(folder);
    return std::any_of(names.cbegin(), names.cend(), [&folder](const QString& name) {
        const QString entry = folder + QLatin1Char('/') + name;
        // The name is tested first, so the disk is asked only about names with a "-".
        return name.contains(QLatin1Char('-')) && Common::isDirectory(entry) && !Common::isBundle(entry);
    });
}

QString tileLocation(const QVariant& tile)
{
    // A level that is missing or no map turns into an empty map, so a malformed tile gives an
    // empty text without further checks.
    return tile.toMap()
        .value(Installer::kTileDataKey)
        .toMap()
        .value(Installer::kFileDataKey)
        .toMap()
        .value(Installer::kURLStringKey)
        .toString();
}

// What one step's walk left as it was: the first entry with its cause, and how many more.
class Leftovers
{
public:
    // The guard's rules for the access, with what is left (and a write that failed) noted here too.
    FileTree::Rules rules(OperationGuard& guard, Access access)
    {
        FileTree::Rules rules = guard.rules(access);
        // The callbacks keep a pointer to this object, so it must outlive the rules; the handlers
        // declare it before them. This one takes the place of the guard's own, which hears of the
        // failures through report.
        rules.failed = [this](const QByteArray& path, int error) { note(path, error); };
        // The guard's callback is copied before it is replaced, so a failed write reaches both. It
        // may be unset, and calling an empty std::function throws.
        rules.writeFailed = [this, tell = rules.writeFailed](const QByteArray& name, int error) {
            note(name, error);
            if (tell)
                tell(name, error);
        };
        return rules;
    }
    void note(const QByteArray& path, int error)
    {
        // Only the first entry's path and error are kept; later ones just raise the count that
        // cause turns into "and 2 more".
        if (m_count++ == 0) {
            m_first = path;
            m_error = error;
        }
    }
    bool any() const { return m_count > 0; }
    int error() const { return m_error; }
    // "sub/file: Operation not permitted, and 2 more"; the cause alone for the entry itself.
    QString cause() const
    {
        QString text = QString::fromLocal8Bit(std::strerror(m_error));
        if (!m_first.isEmpty())
            text = QFile::decodeName(m_first) + QStringLiteral(": ") + text;
        if (m_count > 1)
            text += QStringLiteral(", and %1 more").arg(m_count - 1);
        return text;
    }
    // Tells the guard when anything was left.
    void report(OperationGuard& guard, Undone what, const QString& path) const
    {
        // A walk that failed without noting anything has no cause to give, so nothing is reported.
        if (any())
            guard.leftUndone(what, path, cause(), m_error);
    }

private:
    QByteArray m_first;
    int m_error = 0;
    int m_count = 0;
};

void reportDockUnsupported(const char* operation, const QString& path)
{
    // Goes to standard error alone; the guard is not told, so it does not learn of a step left
    // undone.
    std::fprintf(
        stderr, "%s %s: the Dock is not supported on this system\n", operation, qUtf8Printable(path));
}

} // namespace

// Tools.

void Common::taskForShellCommand(const QString& command)
{
    // With a guard installed the command is not run, and the caller gets no sign of it.
    if (OperationGuard::installed())
        return;
    ToolRunner::run(QString::fromLatin1(Installer::kScriptInterpreter), {QStringLiteral("-c"), command});
}

// Files.

bool Common::isDirectory(const QString& path)
{
    const std::optional<struct stat> info = statusOf(path);
    return info && S_ISDIR(info->st_mode);
}

bool Common::isBundle(const QString& path)
{
    // Only the entry inside counts, not an ending such as ".app". A plain file has no entries and
    // so is no bundle.
    return entries(path).contains(Installer::kBundleContents);
}

bool Common::createDirectory(const QString& path)
{
    // False also means that something was there already; true means that this very call made the
    // folder.
    if (exists(path))
        return false;
    const std::optional<Place> place = locate(path, Access::Create);
    if (!place)
        return false;
    if (FileTree::makeFolder(place->folder.get(), place->name))
        return true;
    // Saved at once, as later calls may change errno. EEXIST means that something took the name
    // after the check above, which is not reported.
    const int error = errno;
    if (error != EEXIST)
        OperationGuard::current().leftUndone(
            Undone::NotMade, path, QString::fromLocal8Bit(std::strerror(error)), error);
    return false;
}

void Common::copyFile(const QString& source, const QString& Destination)
{
    OperationGuard& guard = OperationGuard::current();
    const std::optional<Place> from = guard.locate(source, Access::Source);
    // A source that is not there ends the step without a report.
    if (!from || !FileTree::statusAt(from->folder.get(), from->name))
        return;
    // As the copy tool does: onto an existing folder, the source lands inside it.
    const std::optional<Place> to = isDirectory(Destination)
        ? guard.locate(Destination + QLatin1Char('/') + QFile::decodeName(from->name), Access::Change)
        : guard.locate(Destination, Access::Change);
    Leftovers left;
    if (to
        && !FileTree::copyEntry(
            from->folder.get(), from->name, to->folder.get(), to->name, left.rules(guard, Access::Source)))
        left.report(guard, Undone::NotCopied, source);
}

void Common::unzip(const QString& archive, const QString& ExtractPath)
{
    OperationGuard& guard = OperationGuard::current();
    const std::optional<Place> from = guard.locate(archive, Access::Source);
    // The archive is opened before the destination is located, so an archive that is refused or
    // unreadable leaves no empty folder behind.
    const Descriptor file = from ? openSource(*from, guard.rules(Access::Source)) : Descriptor();
    const std::optional<Place> to
        = file.isValid() ? guard.locate(ExtractPath, Access::Create) : std::nullopt;
    if (!to)
        return;
    // The result is not looked at, since the folder may exist already; opening it next decides
    // whether there is one to unpack into.
    FileTree::makeFolder(to->folder.get(), to->name);
    const Descriptor destination = FileTree::openFolderAt(to->folder.get(), to->name);
    if (!destination.isValid()) {
        const int error = errno;
        guard.leftUndone(Undone::NotUnpacked, archive, QString::fromLocal8Bit(std::strerror(error)), error);
        return;
    }
    // Stays 0 when extraction fails for a reason other than writing; the report then carries EIO
    // and a general text.
    int writeError = 0;
    if (ZipArchive::extract(file.get(), destination.get(), &writeError))
        return;
    if (writeError != 0)
        guard.writeFailed(ExtractPath, writeError);
    guard.leftUndone(Undone::NotUnpacked, archive,
        writeError != 0 ? QString::fromLocal8Bit(std::strerror(writeError))
                        : QStringLiteral("an entry could not be read or placed"),
        writeError != 0 ? writeError : EIO);
}

void Common::deleteFile(const QString& path)
{
    OperationGuard& guard = OperationGuard::current();
    const std::optional<Place> place = guard.locate(path, Access::Change);
    // Something already gone counts as deleted and is not reported.
    if (!place || !FileTree::statusAt(place->folder.get(), place->name))
        return;
    Leftovers left;
    if (!FileTree::removeEntry(place->folder.get(), place->name, left.rules(guard, Access::Change)))
        left.report(guard, Undone::NotRemoved, path);
}

int Common::foldersCount(const QString& folder)
{
    int count = 0;
    for (const QString& name : entries(folder)) {
        const QString entry = folder + QLatin1Char('/') + name;
        if (isDirectory(entry) && !isBundle(entry))
            ++count;
    }
    return count;
}

void Common::runScript(const QString& path)
{
    OperationGuard& guard = OperationGuard::current();
    const std::optional<Place> place = guard.locate(path, Access::Run);
    const Descriptor script = place ? openSource(*place, guard.rules(Access::Run)) : Descriptor();
    if (!script.isValid())
        return;
    // Runs the descriptor that was checked rather than the path, so the file cannot be exchanged
    // in between. An empty status means no exit code at all, and it does not compare equal to 0.
    const std::optional<int> status = ToolRunner::runOpened(script.get());
    if (status == 0)
        return;
    const QString cause = status ? QStringLiteral("ended with status %1").arg(*status)
                                 : QStringLiteral("could not be started, or was ended by a signal");
    guard.leftUndone(Undone::NotRun, path, cause, status ? EIO : ENOEXEC);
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
    // The path goes into XML, so it is escaped first: "/A&B" is written as "/A&amp;B".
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
        // A tile that is no map, or an empty one, is dropped without being counted; the count
        // covers only those that match the prefix.
        if (tile.toMap().isEmpty())
            continue;
        const QString location = tileLocation(tile);
        // A tile without a location is kept, since nothing ties it to the prefix. The comparison
        // is of plain text and minds upper and lower case.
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

void Common::registerPathInLoginwindowPlist(const QVariantMap& operation)
{
    text(operation, Installer::kPathKey);
}

// Paths.

QString Common::getUnInstallFilesPath(const QString& path)
{
    // When the path does not hold the installer's folder, the two components stand alone and the
    // result is a relative path.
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
    const std::optional<Place> place = locate(path, Access::Read);
    const std::optional<QByteArray> bytes = place
        ? FileTree::readAt(place->folder.get(), place->name, PropertyList::kMaximumSize)
        : std::nullopt;
    if (!bytes)
        return {};
    const QVariant tree = PropertyList::fromData(*bytes);
    // A property list whose root is no dictionary ends here as an empty map; only bytes that are
    // no property list at all are tried as a parameter file.
    if (tree.isValid())
        return tree.toMap();
    return ParameterFile::parse(*bytes);
}

QString Common::getValueFromParamPlist(const QString& paramPlist, const QString& key)
{
    // An unreadable file and a missing key both give an empty text, which performChangeOwner then
    // refuses as an account name.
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
    // Asked before isDirectory, because a bundle is a folder too but must be copied whole rather
    // than entry by entry.
    if (isBundle(source)) {
        // With the destination made first, copyFile puts the bundle inside it under its own name
        // instead of giving it the destination's name.
        if (!exists(destination))
            createDirectory(destination);
    } else if (isDirectory(source)) {
        // A write that fails ends the operation.
        const int failures = OperationGuard::current().writeFailures();
        for (const QString& name : entries(source)) {
            // Inside the loop, so an empty source folder does not make a destination.
            if (!exists(destination))
                createDirectory(destination);
            // The name is appended as it stands, so a folder's source has to end in "/": "/a/" and
            // "x" give "/a/x".
            copyFile(source + name, destination);
            // The guard counts over the whole run, so only a change since the loop began matters:
            // with 2 before and 3 after this file, the remaining files are not tried.
            if (OperationGuard::current().writeFailures() != failures)
                break;
        }
        return;
    }
    copyFile(source, destination);
}

void Common::performDelete(const QVariantMap& operation)
{
    if (!operation.isEmpty())
        deleteFile(text(operation, Installer::kPathKey));
}

void Common::performRunScript(const QVariantMap& operation)
{
    // The script is named relative to the installer's folder, so both keys must be there before a
    // path can be built.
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
    // Without the check an empty model name would leave just the path, and the whole folder above
    // the models would be deleted. No separator is added, so the path brings its own "/".
    if (!model.isEmpty())
        deleteFile(text(operation, Installer::kPathKey) + model);
}

void Common::performDeleteShortcut(const QVariantMap& operation)
{
    // The shortcut goes only when the application is known to be gone; if the guard refused to
    // look, the shortcut stays.
    if (!operation.isEmpty() && absent(text(operation, Installer::kApplicationPathKey)))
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
    QString ownerText = text(operation, Installer::kOwnerKey);
    // The fixed word for the current user stands for a name kept in the parameter file; the group
    // below works the same way.
    if (ownerText == Installer::kCurrentUserOwner)
        ownerText = getValueFromParamPlist(paramPlistPath, Installer::kCurrentUserKey);
    QString groupText = text(operation, Installer::kGroupKey);
    if (groupText == Installer::kCurrentUserGroup)
        groupText = getValueFromParamPlist(paramPlistPath, Installer::kCurrentUserGroupKey);
    OperationGuard& guard = OperationGuard::current();
    // Checked before any lookup, so a malformed or empty name is refused and no entry is touched.
    if (!isAccountText(ownerText) || !isAccountText(groupText)) {
        guard.refuse(QStringLiteral("owner ") + ownerText + QLatin1Char(':') + groupText);
        return;
    }
    const std::optional<uid_t> owner = guard.owner(ownerText);
    const std::optional<gid_t> group = guard.group(groupText);
    // The place is asked for only when both lookups gave an id; otherwise the step ends without a
    // change.
    const std::optional<Place> place
        = owner && group ? guard.locate(text(operation, Installer::kPathKey), Access::Change) : std::nullopt;
    if (!place || !FileTree::statusAt(place->folder.get(), place->name))
        return;
    Leftovers left;
    const FileTree::Rules rules = left.rules(guard, Access::Change);
    // The function given to the walk returns 0 for an entry that is done, an errno value for one
    // that failed, or kRefused for one it would not touch.
    const bool changedAll = FileTree::changeTree(
        place->folder.get(), place->name,
        [&](int fd, const struct stat& info) {
            // What another user could have written never becomes root's.
            if (*owner == 0 && info.st_uid != 0) {
                rules.refused(place->name, "another user's file handed to root");
                return FileTree::kRefused;
            }
            if (::fchown(fd, *owner, *group) != 0)
                return errno;
            // The kernel clears them for an executable; a file that another user made set-id keeps no
            // set-id bit under a new owner either.
            struct stat changed
            { };
            // Reads as a list of reasons to be done: no regular file, no set-id bit left, or the
            // bit just cleared. The kernel can leave 02644 as it is, which the mask turns into
            // 0644. Status is read again because fchown may have changed the mode.
            if (!S_ISREG(info.st_mode) || ::fstat(fd, &changed) != 0
                || (changed.st_mode & (S_ISUID | S_ISGID)) == 0 || ::fchmod(fd, changed.st_mode & 0777) == 0)
                return 0;
            return errno;
        },
        rules);
    if (!changedAll)
        left.report(guard, Undone::NotChanged, text(operation, Installer::kPathKey));
}

void Common::performSetPermission(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    OperationGuard& guard = OperationGuard::current();
    const QString modeText = text(operation, Installer::kPermissionKey);
    const std::optional<ModeChange> change = ModeChange::parse(modeText);
    // Judged once for the whole step, so a mode that cannot be read or asks for special bits is
    // refused before the tree is opened.
    if (!change || change->asksForSpecialBits()) {
        guard.refuse(QStringLiteral("mode ") + modeText);
        return;
    }
    const std::optional<Place> place = guard.locate(text(operation, Installer::kPathKey), Access::Change);
    if (!place || !FileTree::statusAt(place->folder.get(), place->name))
        return;
    Leftovers left;
    const FileTree::Rules rules = left.rules(guard, Access::Change);
    const bool changedAll = FileTree::changeTree(
        place->folder.get(), place->name,
        [&](int fd, const struct stat& info) {
            // Worked out for each entry from its present mode, as a symbolic change may depend on
            // it and on whether it is a folder. The mask drops the file type: 0100644 becomes
            // 0644.
            const mode_t mode = change->apply(info.st_mode, S_ISDIR(info.st_mode)) & 07777;
            // Never writable by everyone, never a new set-id or sticky bit.
            if ((mode & S_IWOTH) || (mode & ~info.st_mode & (S_ISUID | S_ISGID | S_ISVTX))) {
                // A result of 0666 holds the bit 0002 and is refused. A set-id bit that the entry
                // has already passes, because only bits missing from its old mode count as new.
                rules.refused(place->name, "a mode that others could write through");
                return FileTree::kRefused;
            }
            return ::fchmod(fd, mode) == 0 ? 0 : errno;
        },
        rules);
    if (!changedAll)
        left.report(guard, Undone::NotChanged, text(operation, Installer::kPathKey));
}

void Common::performUninstallQuillon(const QVariantMap& operation)
{
    if (operation.isEmpty())
        return;
    const QString path = text(operation, Installer::kPathKey);
    // With two or more model folders only the named one goes and the shared entries stay; with one
    // or none the whole folder goes, together with both shortcuts.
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
    // Looks two levels above the entry: for /a/b/c the model folders are sought in /a, and any one
    // of them keeps the entry.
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
    // Needed because entries gives an empty list for a plain file as well, which would then pass
    // the test below and be deleted.
    if (!isDirectory(path))
        return;
    // all_of is true for an empty list, so a folder with nothing in it goes just like one that
    // holds only the ignored name.
    const QStringList names = entries(path);
    if (std::all_of(
            names.cbegin(), names.cend(), [](const QString& name) { return name == Installer::kDSStore; }))
        deleteFile(path);
}

void Common::performDeleteNXM(const QVariantMap& operation)
{
    performDelete(operation);
}

void Common::performDeleteDependentFile(const QVariantMap& operation)
{
    if (!operation.isEmpty() && absent(text(operation, Installer::kDependsOnKey)))
        deleteFile(text(operation, Installer::kPathKey));
}

void Common::performRemoveLoginItem(const QVariantMap& operation)
{
    if (!operation.isEmpty())
        exists(text(operation, Installer::kPathKey));
}

void Common::performRemoveFromDock(const QVariantMap& operation)
{
    const QString dependsOn = text(operation, Installer::kDependsOnKey);
    if (!operation.isEmpty() && absent(dependsOn))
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
    // The source is appended unchanged, so a trailing "/" survives and performCopy can append
    // entry names to it.
    const QString path = getUnInstallFilesPath(installerPath) + QLatin1Char('/') + source;
    if (exists(path))
        performCopy({{Installer::kSourceKey, path}, {Installer::kDestinationKey, destination}});
}

bool Common::isAccountText(const QString& text)
{
    // Up to 32 characters and an optional "$" at the end. Numeric ids such as "501" pass; an empty
    // text does not, nor does "-R", since the first character may be neither "-" nor ".".
    static const QRegularExpression account(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,31}\\$?$"));
    return account.match(text).hasMatch();
}

bool Common::isModeText(const QString& text)
{
    // Tells only whether the text can be parsed; a mode with special bits can pass here and is
    // still refused by performSetPermission.
    return ModeChange::parse(text).has_value();
}
