#include "platform/core/FileTree.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Opening an entry of a tree never waits (a pipe) and never takes a terminal.
constexpr int kEntryFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kFolderMode = 0755;

void refuse(const FileTree::Rules& rules, const QByteArray& name, const char* reason)
{
    if (rules.refused)
        rules.refused(name, reason);
}

bool admittedSource(const FileTree::Rules& rules, const QByteArray& name, const struct stat& info)
{
    if (!rules.trustedSourcesOnly)
        return true;
    // A link's own mode says nothing; its owner does.
    const bool trusted = S_ISLNK(info.st_mode) ? (info.st_uid == 0 || info.st_uid == ::geteuid())
                                               : FileTree::isTrusted(info);
    if (!trusted)
        refuse(rules, name, "a source that others could have written");
    return trusted;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool copyBytes(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

// Clears the place toFolder/toName for a new non-folder; false when a folder stands there.
bool clearForFile(int toFolder, const QByteArray& toName)
{
    return ::unlinkat(toFolder, toName.constData(), 0) == 0 || errno == ENOENT;
}

bool removeEntryAt(int folder, const QByteArray& name, int depth);

bool removeEntriesAt(int folder, const QList<QByteArray>& kept, int depth)
{
    bool removedAll = true;
    for (const QByteArray& name : FileTree::namesIn(folder))
        if (!kept.contains(name))
            removedAll = removeEntryAt(folder, name, depth) && removedAll;
    return removedAll;
}

bool removeEntryAt(int folder, const QByteArray& name, int depth)
{
    const std::optional<struct stat> info = FileTree::statusAt(folder, name);
    if (!info)
        return errno == ENOENT;
    if (S_ISDIR(info->st_mode)) {
        if (depth >= FileTree::kDeepestTree)
            return false;
        const Descriptor child = FileTree::openFolderAt(folder, name);
        if (!child.isValid() || !removeEntriesAt(child.get(), {}, depth + 1))
            return false;
        return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    // Whatever stands there now, unlinkat removes only the name inside the folder that was walked.
    return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
}

bool copyEntryAt(int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName,
    const FileTree::Rules& rules, int depth)
{
    const std::optional<struct stat> seen = FileTree::statusAt(fromFolder, fromName);
    if (!seen)
        return false;
    if (S_ISLNK(seen->st_mode)) {
        if (!admittedSource(rules, fromName, *seen))
            return false;
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(fromFolder, fromName.constData(), target, sizeof target - 1);
        if (length < 0 || !clearForFile(toFolder, toName))
            return false;
        target[length] = '\0';
        return ::symlinkat(target, toFolder, toName.constData()) == 0;
    }
    if (S_ISDIR(seen->st_mode)) {
        if (depth >= FileTree::kDeepestTree)
            return false;
        const Descriptor from = FileTree::openFolderAt(fromFolder, fromName);
        struct stat info
        { };
        if (!from.isValid() || ::fstat(from.get(), &info) != 0 || !admittedSource(rules, fromName, info))
            return false;
        // Made private while it fills, given its mode at the end.
        const bool made = ::mkdirat(toFolder, toName.constData(), 0700) == 0;
        if (!made && errno != EEXIST)
            return false;
        const Descriptor to = FileTree::openFolderAt(toFolder, toName);
        if (!to.isValid())
            return false;
        bool copiedAll = true;
        for (const QByteArray& name : FileTree::namesIn(from.get()))
            copiedAll = copyEntryAt(from.get(), name, to.get(), name, rules, depth + 1) && copiedAll;
        if (made && ::fchmod(to.get(), FileTree::safeMode(info.st_mode)) != 0)
            return false;
        return copiedAll;
    }
    if (!S_ISREG(seen->st_mode)) {
        refuse(rules, fromName, "neither a file nor a folder");
        return false;
    }
    const Descriptor from(::openat(fromFolder, fromName.constData(), kEntryFlags));
    struct stat info
    { };
    if (!from.isValid() || ::fstat(from.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || !admittedSource(rules, fromName, info))
        return false;
    // A new file in place of the old name: writing into an existing one could write into a file that is
    // also named elsewhere.
    if (!clearForFile(toFolder, toName))
        return false;
    const Descriptor to(
        ::openat(toFolder, toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return to.isValid() && copyBytes(from.get(), to.get())
        && ::fchmod(to.get(), FileTree::safeMode(info.st_mode)) == 0;
}

bool changeTreeAt(int folder, const QByteArray& name, const FileTree::Change& change,
    const FileTree::Rules& rules, int depth)
{
    const Descriptor entry(::openat(folder, name.constData(), kEntryFlags));
    if (!entry.isValid())
        return errno == ELOOP; // a link is left alone
    struct stat info
    { };
    if (::fstat(entry.get(), &info) != 0)
        return false;
    if (S_ISREG(info.st_mode)) {
        if (info.st_nlink > 1) {
            refuse(rules, name, "a file with more than one name");
            return false;
        }
        return change(entry.get(), info);
    }
    if (!S_ISDIR(info.st_mode)) {
        refuse(rules, name, "neither a file nor a folder");
        return false;
    }
    if (depth >= FileTree::kDeepestTree || !change(entry.get(), info))
        return false;
    bool changedAll = true;
    for (const QByteArray& child : FileTree::namesIn(entry.get()))
        changedAll = changeTreeAt(entry.get(), child, change, rules, depth + 1) && changedAll;
    return changedAll;
}

} // namespace

QList<QByteArray> FileTree::components(const QString& path)
{
    QList<QByteArray> parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QFile::encodeName(part));
    return parts;
}

bool FileTree::isPlainName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

Descriptor FileTree::openFolder(const QString& path)
{
    return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Descriptor FileTree::descend(int folder, const QList<QByteArray>& components, const Walk& walk)
{
    Descriptor current(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int flags = walk.followLinks ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : kFolderFlags;
    for (const QByteArray& component : components) {
        if (!current.isValid())
            return current;
        if (!isPlainName(component)) {
            errno = EINVAL;
            return Descriptor();
        }
        Descriptor next(::openat(current.get(), component.constData(), flags));
        if (!next.isValid() && errno == ENOENT && walk.createMissing
            && (::mkdirat(current.get(), component.constData(), kFolderMode) == 0 || errno == EEXIST))
            next = Descriptor(::openat(current.get(), component.constData(), flags));
        struct stat info
        { };
        if (next.isValid() && walk.admitFolder
            && (::fstat(next.get(), &info) != 0 || !walk.admitFolder(info))) {
            errno = EACCES;
            return Descriptor();
        }
        current = std::move(next);
    }
    return current;
}

Descriptor FileTree::descend(int folder, const QList<QByteArray>& components)
{
    return descend(folder, components, Walk());
}

Descriptor FileTree::openFolderAt(int folder, const QByteArray& name)
{
    return Descriptor(::openat(folder, name.constData(), kFolderFlags));
}

std::optional<struct stat> FileTree::statusAt(int folder, const QByteArray& name)
{
    struct stat info
    { };
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

QList<QByteArray> FileTree::namesIn(int folder)
{
    // A listing of its own: a duplicate would share (and move) the folder's offset.
    DIR* listing = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QList<QByteArray> names;
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QByteArray> FileTree::readAt(int folder, const QByteArray& name, qint64 largest)
{
    const Descriptor file(::openat(folder, name.constData(), kEntryFlags));
    struct stat info
    { };
    if (!file.isValid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return readAll(file.get(), largest);
}

std::optional<QByteArray> FileTree::readAll(int fd, qint64 largest)
{
    QByteArray bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (bytes.size() + got > largest)
            return std::nullopt;
        bytes.append(buffer, got);
    }
}

bool FileTree::makeFolder(int folder, const QByteArray& name)
{
    return isPlainName(name) && ::mkdirat(folder, name.constData(), kFolderMode) == 0;
}

bool FileTree::removeEntry(int folder, const QByteArray& name)
{
    return isPlainName(name) && removeEntryAt(folder, name, 0);
}

bool FileTree::removeEntries(int folder, const QList<QByteArray>& kept)
{
    return removeEntriesAt(folder, kept, 0);
}

bool FileTree::copyEntry(
    int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName, const Rules& rules)
{
    return isPlainName(fromName) && isPlainName(toName)
        && copyEntryAt(fromFolder, fromName, toFolder, toName, rules, 0);
}

bool FileTree::changeTree(int folder, const QByteArray& name, const Change& change, const Rules& rules)
{
    return isPlainName(name) && changeTreeAt(folder, name, change, rules, 0);
}

mode_t FileTree::safeMode(mode_t mode)
{
    return mode & 0777 & ~S_IWOTH;
}

bool FileTree::isTrusted(const struct stat& info)
{
    return (info.st_uid == 0 || info.st_uid == ::geteuid()) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<struct stat> FileTree::status(const QString& path)
{
    struct stat info
    { };
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool FileTree::isDirectory(const QString& path)
{
    const std::optional<struct stat> info = status(path);
    return info && S_ISDIR(info->st_mode);
}

bool FileTree::isRegularFile(const QString& path)
{
    const std::optional<struct stat> info = status(path);
    return info && S_ISREG(info->st_mode);
}

QStringList FileTree::entries(const QString& folder)
{
    const Descriptor opened(::open(QFile::encodeName(folder).constData(), kFolderFlags));
    QStringList names;
    if (opened.isValid())
        for (const QByteArray& name : namesIn(opened.get()))
            names.append(QFile::decodeName(name));
    return names;
}

bool FileTree::removeTree(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QList<QByteArray> parts = components(trimmed);
    if (parts.isEmpty())
        return false;
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QStringLiteral(".")
        : slash == 0                 ? QStringLiteral("/")
                                     : trimmed.left(slash);
    const Descriptor folder = openFolder(parent);
    return folder.isValid() && removeEntry(folder.get(), parts.last());
}
