/*
 * Turns the paths of an install list into an opened folder plus a last name, or refuses them.
 * locate() sends the paths named through admitOutside() to locateOutside(); for the others
 * resolve() splits the path into components, the trusted prefixes are matched, and
 * FileTree::descend walks down from the root descriptor opened in the constructor. Refusals,
 * failed writes and undone steps gather in shared lists and one first error, which error() reduces
 * to a single errno value. admitOutside() has to come before the locate() calls that rely on it.
 */
#include "installer/tool/TrustedPaths.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// U+0000 counts too: it would end the path early once handed to a system call as a C string.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QString printable(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text;
}

// A lone "/" stays as it is, while "/a//" becomes "/a". Both the stored outside paths and the
// lookups go through here, so that a final slash makes no difference to a match.
QString withoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

const char* accessName(OperationGuard::Access access)
{
    // Indexed by the enum's value: the names must stay in the order of Access, or refusals are
    // reported under the wrong operation.
    static const char* const kNames[] = {"inspect", "read", "change", "create", "source", "run"};
    return kNames[static_cast<int>(access)];
}

} // namespace

// m_rootPath is declared before m_root and so is set first, which opening the root relies on.
// cleanPath drops a final slash, as resolve() appends its own when it compares.
TrustedPaths::TrustedPaths(QString systemRoot, QStringList trustedPrefixes, uid_t caller, gid_t callerGroup)
    : m_rootPath(QDir::cleanPath(std::move(systemRoot))), m_root(FileTree::openFolder(m_rootPath)),
      m_caller(caller), m_callerGroup(callerGroup)
{
    struct stat info
    { };
    // Judged on the open descriptor and not on the path, so the answer belongs to the very folder
    // that later walks start from.
    m_rootTrusted = m_root.isValid() && ::fstat(m_root.get(), &info) == 0 && FileTree::isTrusted(info);
    for (const QString& prefix : trustedPrefixes)
        m_trustedPrefixes.append(FileTree::components(prefix));
}

std::optional<QByteArray> TrustedPaths::readCallerFile(const QString& path, uid_t caller, qint64 largest)
{
    if (!path.startsWith(QLatin1Char('/')) || hasControlCharacter(path))
        return std::nullopt;
    // Nothing of the file is opened before it was checked: a device, a FIFO or a socket is never opened, a
    // link never followed.
    const Descriptor opened = FileTree::openPath(AT_FDCWD, QFile::encodeName(path));
    struct stat info
    { };
    if (!opened.isValid() || ::fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != caller || info.st_size > largest)
        return std::nullopt;
    // Reopened through the checked descriptor: looking the path up again could reach another file
    // put there since the check.
    const Descriptor file = FileTree::reopenForReading(opened.get(), info);
    if (!file.isValid())
        return std::nullopt;
    // The size was taken before reading and the file may have grown since, so the limit is handed
    // on to the read as well.
    return FileTree::readAll(file.get(), largest);
}

std::optional<QList<QByteArray>> TrustedPaths::resolve(const QString& path) const
{
    if (!path.startsWith(QLatin1Char('/')) || path.size() > kLongestPath || hasControlCharacter(path))
        return std::nullopt;
    // A real path inside the root (the application folder, say) is taken as it is.
    QString below = path;
    // The slash is part of the comparison, so with the root "/srv" the path "/srv2/x" is not taken
    // as inside it, while "/srv/Applications/x" becomes "/Applications/x". The root "/" is left
    // out, since cutting its one character would take the leading slash off the path.
    if (m_rootPath != QLatin1String("/")
        && (path == m_rootPath || path.startsWith(m_rootPath + QLatin1Char('/'))))
        below = path.mid(m_rootPath.size());
    const QList<QByteArray> parts = FileTree::components(below);
    if (std::any_of(parts.cbegin(), parts.cend(),
            [](const QByteArray& part) { return !FileTree::isPlainName(part); }))
        return std::nullopt;
    return parts;
}

// Compares whole components, so "/Applications/Fax2" is not below "/Applications/Fax", and neither
// is the prefix itself. The first match wins: with nested prefixes their order decides
// prefixLength, and so where locate() may begin to make folders.
bool TrustedPaths::isBelowTrustedPrefix(const QList<QByteArray>& components, qsizetype* prefixLength) const
{
    for (const QList<QByteArray>& prefix : m_trustedPrefixes) {
        if (components.size() > prefix.size() && components.mid(0, prefix.size()) == prefix) {
            *prefixLength = prefix.size();
            return true;
        }
    }
    return false;
}

void TrustedPaths::admitOutside(const QString& base, const QStringList& paths)
{
    // A later call replaces the base but adds to the paths, so paths admitted earlier are then
    // walked from the new base.
    m_outsideBase = FileTree::openFolder(base);
    for (const QString& path : paths)
        m_outsidePaths.insert(withoutFinalSlash(path));
}

// All components of the path are taken below m_outsideBase: with the base "/", "/usr/lib/x" opens
// usr/lib and leaves x as the name. The last component is not opened here.
std::optional<OperationGuard::Place> TrustedPaths::locateOutside(const QString& path, Access access)
{
    const QList<QByteArray> parts = FileTree::components(path);
    const bool plain = path.size() <= kLongestPath && !hasControlCharacter(path)
        && std::all_of(parts.cbegin(), parts.cend(),
            [](const QByteArray& part) { return FileTree::isPlainName(part); });
    if (!plain || parts.isEmpty() || !m_outsideBase.isValid()
        || (access != Access::Inspect && access != Access::Change)) {
        refuse(QLatin1String(accessName(access)) + QLatin1Char(' ') + path);
        return std::nullopt;
    }
    Place place;
    // errno from this walk is read below, so no call that may change it can come in between.
    place.folder = FileTree::descend(m_outsideBase.get(), parts.mid(0, parts.size() - 1));
    place.name = parts.last();
    if (!place.folder.isValid()) {
        // A folder missing on the way is nothing to refuse: there is nothing there to act on.
        if (errno != ENOENT)
            refuse(QLatin1String(accessName(access)) + QLatin1Char(' ') + path);
        return std::nullopt;
    }
    return place;
}

// The outside paths are looked up first and keep their narrower rules even where they also lie
// below a trusted prefix. A refused path and one with a missing folder both return nothing; only
// the refusal adds to refusalCount().
std::optional<OperationGuard::Place> TrustedPaths::locate(const QString& path, Access access)
{
    if (m_outsidePaths.contains(withoutFinalSlash(path)))
        return locateOutside(path, access);
    const std::optional<QList<QByteArray>> parts = resolve(path);
    qsizetype prefixLength = 0;
    const bool inside = parts && !parts->isEmpty() && m_root.isValid();
    const bool sourceOrRun = access == Access::Source || access == Access::Run;
    bool admitted = inside && isBelowTrustedPrefix(*parts, &prefixLength);
    // The walk begins at the root descriptor, which was judged in the constructor; the folders
    // below it are judged by admitFolder during the walk.
    if (sourceOrRun)
        admitted = admitted && m_rootTrusted;

    Place place;
    if (admitted) {
        const QList<QByteArray> folders = parts->mid(0, parts->size() - 1);
        FileTree::Walk walk;
        if (sourceOrRun)
            walk.admitFolder = &FileTree::isTrusted;
        // For "/Applications/Fax/a/b" and the prefix "/Applications/Fax", folders holds three
        // components and prefixLength is 2. The first two must exist already, and only "a" may be
        // made.
        if (access == Access::Create) {
            // Only below the prefix are missing folders made.
            const Descriptor prefix = FileTree::descend(m_root.get(), folders.mid(0, prefixLength));
            walk.createMissing = true;
            place.folder = prefix.isValid()
                ? FileTree::descend(prefix.get(), folders.mid(prefixLength), walk)
                : Descriptor();
        } else {
            place.folder = FileTree::descend(m_root.get(), folders, walk);
        }
        place.name = parts->last();
        // A folder missing on the way is nothing to refuse: there is nothing there to act on.
        if (!place.folder.isValid() && errno != ENOENT)
            admitted = false;
    }
    if (!admitted) {
        refuse(QLatin1String(accessName(access)) + QLatin1Char(' ') + path);
        return std::nullopt;
    }
    // Reached with an invalid folder only after ENOENT, which is not recorded as a refusal.
    if (!place.folder.isValid())
        return std::nullopt;
    return place;
}

FileTree::Rules TrustedPaths::rules(Access access)
{
    // Starts from the base class's rules and replaces one setting, so changes to the others there
    // apply here too.
    FileTree::Rules rules = OperationGuard::rules(access);
    rules.trustedSourcesOnly = access == Access::Source || access == Access::Run;
    return rules;
}

QString TrustedPaths::systemPath(const QString& path) const
{
    if (m_outsidePaths.contains(withoutFinalSlash(path)))
        return path;
    const std::optional<QList<QByteArray>> parts = resolve(path);
    if (!parts)
        return printable(path);
    // Empty for the root "/", so that the joined path does not begin with two slashes.
    QString joined = m_rootPath == QLatin1String("/") ? QString() : m_rootPath;
    for (const QByteArray& part : *parts)
        joined += QLatin1Char('/') + QFile::decodeName(part);
    return printable(joined);
}

void TrustedPaths::refuse(const QString& what)
{
    // Cleaned on the way in, so a newline inside a refused path cannot break the entry in two.
    m_refusals.append(printable(what));
}

void TrustedPaths::writeFailed(const QString& what, int error)
{
    OperationGuard::writeFailed(what, error);
    // Shared with leftUndone(): whichever of the two reports first sets the value, and later
    // errors do not replace it.
    if (m_firstError == 0)
        m_firstError = error;
}

void TrustedPaths::leftUndone(Undone what, const QString& path, const QString& cause, int error)
{
    // Indexed by the enum's value, so the phrases must keep the order of Undone.
    static const char* const kWhat[] = {"was not removed", "was not copied", "was not changed",
        "was not made", "was not unpacked", "did not run to its end"};
    if (m_firstError == 0)
        m_firstError = error;
    // The three texts are filled in by a single arg() call: with chained calls, a "%2" inside a
    // file name would itself be replaced.
    m_undone.append(
        QStringLiteral("%1 %2 (%3)")
            .arg(systemPath(path), QLatin1String(kWhat[static_cast<int>(what)]), printable(cause)));
}

int TrustedPaths::error() const
{
    // A recorded error outranks refusals: after ENOSPC and two refusals the result is ENOSPC,
    // after the refusals alone EPERM.
    if (m_firstError != 0)
        return m_firstError;
    return m_refusals.isEmpty() ? 0 : EPERM;
}
