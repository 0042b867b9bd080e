/*
 * Reads the installation's operations archive into memory and answers questions about its lists
 * from there. The constructor does all the file work: it walks down from the opened root, checks
 * who can change what it meets, and keeps the lists in m_lists. It ends in one of four states, and
 * m_lists is filled only in the state Read, so callers look at state() first. The other methods
 * only parse the stored lists, putting component lists in place of the entries that name them, and
 * never touch the disk again.
 */
#include "installer/tool/Installation.h"

#include "installer/common/InstallerConstants.h"
#include "installer/common/OperationsList.h"
#include "installer/common/ZipArchive.h"
#include "installer/tool/InstallToolConstants.h"
#include "platform/core/FileTree.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <cerrno>

namespace {

// The folders of the system root itself: a path below one of them is a system path, any other one a path of
// the installation's outside the root.
const QStringList kSystemFolders {
    QStringLiteral("Applications"), QStringLiteral("Library"), QStringLiteral("System")};

// Archive entries whose names do not begin with this are not operations lists and are passed over.
QString folderPrefix()
{
    return Installer::kCommonInstallerFolder + QString(Installer::kOperationsFolder);
}

} // namespace

// Trust is settled from the top down, because whoever can change a folder can swap what lies below
// it. The first failed check sets the state and the message and ends the reading.
Installation::Installation(int rootFolder, bool rootTrusted, const QString& rootPath)
{
    // These two paths serve the messages only; the files are reached through descriptors, starting
    // at rootFolder.
    const QString folder = QDir::cleanPath(rootPath + Installer::kInstallationFolder);
    const QString archive = folder + QLatin1Char('/') + Installer::kInstallFilesFolder + QLatin1Char('/')
        + Installer::kUninstallFolder + QLatin1Char('/') + Installer::kCommonInstallerArchive;
    const QString notRootsAlone = QStringLiteral(
        "nothing was removed: the installation at %1 can be changed by users other than root")
                                      .arg(folder);
    if (!rootTrusted) {
        m_state = State::NotRootsAlone;
        m_problem = notRootsAlone;
        return;
    }
    QList<QByteArray> parts = FileTree::components(Installer::kInstallationFolder);
    parts << QFile::encodeName(Installer::kInstallFilesFolder)
          << QFile::encodeName(Installer::kUninstallFolder);
    FileTree::Walk walk;
    // Has the walk put its folders to the trust check on the way down, rather than looking at the
    // last one alone.
    walk.admitFolder = &FileTree::isTrusted;
    const Descriptor uninstall = FileTree::descend(rootFolder, parts, walk);
    // The archive is held by a descriptor first. The checks below and the later reading both start
    // from it, so the name is not looked up a second time in between.
    const Descriptor path = uninstall.isValid()
        ? FileTree::openPath(uninstall.get(), QFile::encodeName(Installer::kCommonInstallerArchive))
        : Descriptor();
    struct stat info
    { };
    if (!path.isValid() || ::fstat(path.get(), &info) != 0) {
        // Read straight after the failed call, before building a string can change errno. Only
        // ENOENT means there is no installation; any other failure counts as not being root's
        // alone.
        const bool missing = errno == ENOENT;
        m_state = missing ? State::Missing : State::NotRootsAlone;
        m_problem = missing ? QStringLiteral(
                        "nothing was removed: there is no installation with its operations archive at %1")
                                  .arg(archive)
                            : notRootsAlone;
        return;
    }
    // A second name elsewhere could be another user's way to change it.
    if (!S_ISREG(info.st_mode) || !FileTree::isTrusted(info) || info.st_nlink != 1) {
        m_state = State::NotRootsAlone;
        m_problem = notRootsAlone;
        return;
    }
    // A file of exactly 16 MiB (16777216 bytes) is still taken. A larger one gives an invalid
    // descriptor and ends as Unreadable, like an archive that cannot be parsed.
    const Descriptor file
        = info.st_size <= kLargestArchive ? FileTree::reopenForReading(path.get(), info) : Descriptor();
    const std::optional<QMap<QString, QByteArray>> files
        = file.isValid() ? ZipArchive::readFiles(file.get(), kMostEntries, kLargestArchive) : std::nullopt;
    if (!files) {
        m_state = State::Unreadable;
        m_problem
            = QStringLiteral("nothing was removed: the operations archive %1 cannot be read").arg(archive);
        return;
    }
    const QString prefix = folderPrefix();
    // The prefix is cut off so that the keys match the names by which the common list refers to
    // component lists.
    for (auto it = files->cbegin(); it != files->cend(); ++it)
        if (it.key().startsWith(prefix))
            m_lists.insert(it.key().mid(prefix.size()), it.value());
    m_state = State::Read;
}

// An unknown list and one without operations both give an empty result, so a caller that must tell
// them apart asks m_lists first.
QVariantList Installation::operationsOf(const QString& listName) const
{
    const auto list = m_lists.constFind(listName);
    if (list == m_lists.cend())
        return {};
    return PropertyList::fromData(*list).toMap().value(Installer::kOperationsKey).toList();
}

// Keeps the order: [a, list X, b] with X holding x1 and x2 becomes [a, x1, x2, b]. Entries of X
// are not expanded again, so lists that name each other cannot loop. Without a missing pointer an
// absent list is dropped silently.
QVariantList Installation::expanded(const QVariantList& operations, QStringList* missing) const
{
    QVariantList result;
    for (const QVariant& entry : operations) {
        const QVariantMap operation = entry.toMap();
        if (operation.value(Installer::kOperationKey).toString()
            != InstallToolPolicy::kOperationsOperation) {
            result.append(entry);
            continue;
        }
        // A component's own list, named relative to the common list's folder in the archive.
        const QString name = operation.value(Installer::kPathKey).toString();
        if (m_lists.contains(name))
            result += operationsOf(name);
        else if (missing)
            missing->append(name);
    }
    return result;
}

QVariantList Installation::operationsFor(
    const QStringList& components, int version, QStringList* missing) const
{
    const QString common = OperationsList::nameForVersion(
        version, [this](const QString& name) { return m_lists.contains(name); });
    // Cutting comes before expanding, so a list that only an unchosen component needs is neither
    // put in nor reported missing.
    return expanded(OperationsList::cut(components, operationsOf(common)), missing);
}

QVariantList Installation::ownOperations(QStringList* missing) const
{
    return expanded(operationsOf(Installer::kInstallationList), missing);
}

// Picks the common list just as operationsFor() does, so for the same version the root and the
// operations come from one list.
QString Installation::madeForRoot(int version) const
{
    const QString common = OperationsList::nameForVersion(
        version, [this](const QString& name) { return m_lists.contains(name); });
    const auto list = m_lists.constFind(common);
    if (list == m_lists.cend())
        return {};
    return PropertyList::fromData(*list).toMap().value(Installer::kSystemRootKey).toString();
}

// Goes through all the lists, not only those of the chosen components or the system's version. A
// path that several operations name appears several times.
QStringList Installation::outsidePaths() const
{
    QStringList paths;
    for (auto list = m_lists.cbegin(); list != m_lists.cend(); ++list) {
        for (const QVariant& entry : operationsOf(list.key())) {
            const QVariantMap operation = entry.toMap();
            // The path of such an entry is the name of a list in the archive, not a file on the
            // disk.
            if (operation.value(Installer::kOperationKey).toString()
                == InstallToolPolicy::kOperationsOperation)
                continue;
            for (const QLatin1String key : {Installer::kPathKey, Installer::kDependsOnKey}) {
                const QString path = operation.value(key).toString();
                // For "/opt/app/x" section 0 is empty and section 1 is "opt", so the path is kept.
                // "/Library/x" gives "Library" and is left out, as are "/" with its empty first
                // folder and relative paths.
                const QString first = path.section(QLatin1Char('/'), 1, 1);
                if (path.startsWith(QLatin1Char('/')) && !first.isEmpty() && !kSystemFolders.contains(first))
                    paths.append(path);
            }
        }
    }
    return paths;
}
