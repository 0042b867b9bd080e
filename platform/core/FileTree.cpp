/*
 * Walks, copies, changes and removes folder trees through open folder descriptors, so that a step
 * stays inside the folder that was opened even when paths are renamed meanwhile. An entry to be
 * copied or changed is opened by openPath(), checked with fstat, and then reopened by
 * reopenForReading(), which confirms that it is still the same file. The recursive helpers carry
 * the rules, a path relative to the starting entry for reports, and a depth limited by
 * kDeepestTree. A failed entry is reported and its siblings still get their turn, but a failed
 * write ends a copy.
 */
#include "platform/core/FileTree.h"

#include <QFile>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

// With O_NOFOLLOW a link in the folder's place makes the open fail instead of leading the walk
// elsewhere.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// An entry is opened as a path first: that opens no device, FIFO or socket and follows no final link.
constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
// A checked regular file, opened again for reading through /proc's link to it: it never waits and never
// takes a terminal.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kFolderMode = 0755;
constexpr int kUniqueAttempts = 100;
// A hidden name for a file being written, beside the place it is renamed into.
constexpr char kTemporaryPattern[] = ".nexolt-new-XXXXXXXXXXXX";
constexpr size_t kCopyBuffer = 64 * 1024;
constexpr qsizetype kReadPiece = 16 * 1024;

// Tells of an entry passed over by a rule, whereas leftAsItWas() tells of a system error. Both
// callbacks are optional.
void refuse(const FileTree::Rules& rules, const QByteArray& name, const char* reason)
{
    if (rules.refused)
        rules.refused(name, reason);
}

// The entry at path was left as it was; false, for the caller to return.
bool leftAsItWas(const FileTree::Rules& rules, const QByteArray& path, int error)
{
    // An error of 0 is told as EIO, so the callback never receives "no error".
    if (rules.failed)
        rules.failed(path, error ? error : EIO);
    return false;
}

QByteArray below(const QByteArray& path, const QByteArray& name)
{
    return path.isEmpty() ? name : path + '/' + name;
}

// The folder's entry names without "." and "..", sorted; nothing (errno set) when it cannot be listed whole.
std::optional<QList<QByteArray>> listing(int folder)
{
    // A listing of its own: a duplicate would share (and move) the folder's offset.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns the descriptor and closedir() closes it; on failure it must be
    // closed here, with errno kept across the close.
    DIR* entries = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!entries) {
        const int error = errno;
        if (own >= 0)
            ::close(own);
        errno = error;
        return std::nullopt;
    }
    QList<QByteArray> names;
    for (;;) {
        // readdir() returns null both at the end and on failure, and only errno tells them apart,
        // so it is cleared before each call. A partly read listing is given up rather than
        // returned.
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const int error = errno;
    ::closedir(entries);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool admittedSource(const FileTree::Rules& rules, const QByteArray& name, const struct stat& info)
{
    // With the rule on, the owner must be root or the effective user, and anything but a link must
    // not be writable by group or others: mode 0644 passes, 0664 is refused.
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
    // write() may take fewer bytes than asked, so the rest is offered again until none is left. An
    // interrupted call is repeated; a result of 0 counts as failure, or the loop might never end.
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

// 0, or the errno value of the write that failed; -1 (errno set) when reading the source failed.
int copyBytes(int from, int to)
{
    // On the heap: the copy runs within the small stack a caller may have left.
    const std::unique_ptr<char[]> buffer(new char[kCopyBuffer]);
    for (;;) {
        const ssize_t got = ::read(from, buffer.get(), kCopyBuffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            return 0;
        // A write that returns 0 need not set errno; clearing it first keeps an older error from
        // being reported in its place.
        errno = 0;
        if (!writeAll(to, buffer.get(), got))
            return errno ? errno : EIO;
    }
}

// The copy of one tree: its rules, and whether a write failed (which ends it).
struct Copy
{
    // Held by reference: the rules must outlive the copy.
    const FileTree::Rules& rules;
    bool writeFailed = false;

    void failed(const QByteArray& name, int error)
    {
        // Set even when no callback listens, since copyFolder() reads it to stop the walk.
        writeFailed = true;
        if (rules.writeFailed)
            rules.writeFailed(name, error);
    }
};

// The regular file `from` (its status in info) copied to toFolder/toName: written under a new name beside
// it and renamed over it, so that the old file stays whole until the new one is, and a failed write leaves
// nothing behind. False when a folder stands at the name, the source could not be read or a write failed.
bool copyFile(int from, const struct stat& info, int toFolder, const QByteArray& toName,
    const QByteArray& path, Copy& copy)
{
    // Looked at before any byte is copied, as the rename at the end could not replace a folder.
    const std::optional<struct stat> there = FileTree::statusAt(toFolder, toName);
    if (there && S_ISDIR(there->st_mode))
        return leftAsItWas(copy.rules, path, EISDIR);
    QByteArray temporary;
    const Descriptor to = FileTree::createTemporaryFile(toFolder, &temporary);
    if (!to.isValid()) {
        copy.failed(toName, errno);
        return false;
    }
    int error = copyBytes(from, to.get());
    // A negative result means the source failed and errno says why; it is saved now because
    // unlinkat() below may change it.
    const int readError = error < 0 ? errno : 0;
    // The mode is set before the rename, so the file never stands under its final name with the
    // temporary file's 0600.
    if (error == 0 && ::fchmod(to.get(), FileTree::safeMode(info.st_mode)) != 0)
        error = errno;
    if (error == 0 && ::renameat(toFolder, temporary.constData(), toFolder, toName.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(toFolder, temporary.constData(), 0);
        // A write error ends the whole copy, since later files would likely meet it too; a read
        // error concerns this file alone.
        if (error > 0)
            copy.failed(toName, error);
        else
            leftAsItWas(copy.rules, path, readError);
        return false;
    }
    return true;
}

// Clears the place toFolder/toName for a new non-folder; false when a folder stands there.
bool clearForFile(int toFolder, const QByteArray& toName)
{
    return ::unlinkat(toFolder, toName.constData(), 0) == 0 || errno == ENOENT;
}

bool removeEntryAt(
    int folder, const QByteArray& name, const QByteArray& path, const FileTree::Rules& rules, int depth);

// The kept names count for this folder's own entries only: the recursion passes an empty list, so
// an equal name further down is removed.
bool removeEntriesAt(int folder, const QList<QByteArray>& kept, const QByteArray& path,
    const FileTree::Rules& rules, int depth)
{
    const std::optional<QList<QByteArray>> names = listing(folder);
    if (!names)
        return leftAsItWas(rules, path, errno);
    bool removedAll = true;
    for (const QByteArray& name : *names)
        if (!kept.contains(name))
            removedAll = removeEntryAt(folder, name, below(path, name), rules, depth) && removedAll;
    return removedAll;
}

bool removeEntryAt(
    int folder, const QByteArray& name, const QByteArray& path, const FileTree::Rules& rules, int depth)
{
    const std::optional<struct stat> info = FileTree::statusAt(folder, name);
    // An entry that is already gone counts as removed, here and at the later steps, so another
    // process deleting the same tree causes no failure.
    if (!info)
        return errno == ENOENT || leftAsItWas(rules, path, errno);
    if (S_ISDIR(info->st_mode)) {
        // Each level holds an open descriptor and a stack frame, so the depth has to be bounded.
        if (depth >= FileTree::kDeepestTree)
            return leftAsItWas(rules, path, ELOOP);
        // If the folder was exchanged for a link since the status was taken, this open fails and
        // the link's target is not emptied.
        const Descriptor child = FileTree::openFolderAt(folder, name);
        if (!child.isValid())
            return errno == ENOENT || leftAsItWas(rules, path, errno);
        // A folder whose entries were left is not told of itself.
        if (!removeEntriesAt(child.get(), {}, path, rules, depth + 1))
            return false;
        return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT
            || leftAsItWas(rules, path, errno);
    }
    // Whatever stands there now, unlinkat removes only the name inside the folder that was walked.
    return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT
        || leftAsItWas(rules, path, errno);
}

// A link copied as a link; its target read into a buffer on the heap.
bool copyLink(int pathFd, int toFolder, const QByteArray& toName, const QByteArray& path, Copy& copy)
{
    QByteArray target(PATH_MAX, '\0');
    // The empty name reads the link behind pathFd itself. A length that fills the buffer may mean
    // a cut-off target, so it is refused as too long.
    const ssize_t length = ::readlinkat(pathFd, "", target.data(), static_cast<size_t>(target.size()));
    if (length < 0 || length >= target.size())
        return leftAsItWas(copy.rules, path, length < 0 ? errno : ENAMETOOLONG);
    target.truncate(length);
    // symlinkat() never replaces an existing name, so the place is cleared first. The target text
    // is copied unchanged: a relative link then counts from its new folder.
    if (!clearForFile(toFolder, toName)
        || ::symlinkat(target.constData(), toFolder, toName.constData()) != 0)
        return leftAsItWas(copy.rules, path, errno);
    return true;
}

bool copyEntryAt(int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName,
    const QByteArray& path, Copy& copy, int depth);

// A folder copied with everything below it: made private while it fills, given its mode at the end.
bool copyFolder(int pathFd, const struct stat& seen, int toFolder, const QByteArray& toName,
    const QByteArray& path, Copy& copy, int depth)
{
    if (depth >= FileTree::kDeepestTree)
        return leftAsItWas(copy.rules, path, ELOOP);
    const Descriptor from = FileTree::reopenForReading(pathFd, seen);
    if (!from.isValid())
        return leftAsItWas(copy.rules, path, errno);
    // An existing folder is filled up rather than replaced, and keeps its own mode. EEXIST also
    // comes when a file or link stands there; openFolderAt() below then fails.
    const bool made = ::mkdirat(toFolder, toName.constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        return leftAsItWas(copy.rules, path, errno);
    const Descriptor to = FileTree::openFolderAt(toFolder, toName);
    if (!to.isValid())
        return leftAsItWas(copy.rules, path, errno);
    const std::optional<QList<QByteArray>> names = listing(from.get());
    if (!names)
        return leftAsItWas(copy.rules, path, errno);
    bool copiedAll = true;
    for (const QByteArray& name : *names) {
        copiedAll
            = copyEntryAt(from.get(), name, to.get(), name, below(path, name), copy, depth + 1) && copiedAll;
        // Only a failed write ends the loop; an entry that could not be read merely makes the
        // result false.
        if (copy.writeFailed)
            return false;
    }
    // Given last, because a source mode such as 0555 would keep an ordinary user from creating the
    // entries inside.
    if (made && ::fchmod(to.get(), FileTree::safeMode(seen.st_mode)) != 0)
        return leftAsItWas(copy.rules, path, errno);
    return copiedAll;
}

bool copyEntryAt(int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName,
    const QByteArray& path, Copy& copy, int depth)
{
    const FileTree::Rules& rules = copy.rules;
    const Descriptor pathFd = FileTree::openPath(fromFolder, fromName);
    struct stat seen
    { };
    // The type is taken from the opened entry and not from its name, so the branches below and the
    // copy itself concern one and the same file.
    if (!pathFd.isValid() || ::fstat(pathFd.get(), &seen) != 0)
        return leftAsItWas(rules, path, errno);
    if (S_ISLNK(seen.st_mode))
        return admittedSource(rules, fromName, seen) && copyLink(pathFd.get(), toFolder, toName, path, copy);
    if (S_ISDIR(seen.st_mode))
        return admittedSource(rules, fromName, seen)
            && copyFolder(pathFd.get(), seen, toFolder, toName, path, copy, depth);
    if (!S_ISREG(seen.st_mode)) {
        refuse(rules, fromName, "neither a file nor a folder");
        return false;
    }
    if (!admittedSource(rules, fromName, seen))
        return false;
    const Descriptor from = FileTree::reopenForReading(pathFd.get(), seen);
    if (!from.isValid())
        return leftAsItWas(rules, path, errno);
    // A new file in place of the old name: writing into an existing one could write into a file that is
    // also named elsewhere.
    return copyFile(from.get(), seen, toFolder, toName, path, copy);
}

// Applies the change; false, and told, when it was not made.
bool changed(const FileTree::Change& change, int fd, const struct stat& info, const QByteArray& path,
    const FileTree::Rules& rules)
{
    const int result = change(fd, info);
    if (result == 0)
        return true;
    // kRefused brings no report here; any other value except 0 is passed on as an errno value.
    if (result != FileTree::kRefused)
        leftAsItWas(rules, path, result);
    return false;
}

bool changeTreeAt(int folder, const QByteArray& name, const FileTree::Change& change,
    const FileTree::Rules& rules, const QByteArray& path, int depth)
{
    const Descriptor pathFd = FileTree::openPath(folder, name);
    struct stat info
    { };
    if (!pathFd.isValid() || ::fstat(pathFd.get(), &info) != 0)
        return leftAsItWas(rules, path, errno);
    if (S_ISLNK(info.st_mode))
        return true; // a link is left alone
    // A change would show under the file's other names too, which may lie outside this tree.
    // Folders are exempt, as their link count is commonly above 1.
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) {
        refuse(rules, name, "a file with more than one name");
        return false;
    }
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        refuse(rules, name, "neither a file nor a folder");
        return false;
    }
    // The path descriptor is good for looking only; a call such as fchmod() needs one that is
    // really opened.
    const Descriptor entry = FileTree::reopenForReading(pathFd.get(), info);
    if (!entry.isValid())
        return leftAsItWas(rules, path, errno);
    if (S_ISREG(info.st_mode))
        return changed(change, entry.get(), info, path, rules);
    // Tested before the change, so a folder whose contents would not be reached is not changed
    // either.
    if (depth >= FileTree::kDeepestTree)
        return leftAsItWas(rules, path, ELOOP);
    // A folder is changed before its entries, and if that fails nothing below it is visited. The
    // listing afterwards opens the folder anew, so the change must leave the process able to read
    // and enter it.
    if (!changed(change, entry.get(), info, path, rules))
        return false;
    const std::optional<QList<QByteArray>> names = listing(entry.get());
    if (!names)
        return leftAsItWas(rules, path, errno);
    bool changedAll = true;
    for (const QByteArray& child : *names)
        changedAll
            = changeTreeAt(entry.get(), child, change, rules, below(path, child), depth + 1) && changedAll;
    return changedAll;
}

} // namespace

QList<QByteArray> FileTree::components(const QString& path)
{
    QList<QByteArray> parts;
    // Empty parts vanish: "/a//b/" gives "a" and "b". A ".." is kept as a part, and descend()
    // rejects it.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QFile::encodeName(part));
    return parts;
}

bool FileTree::isPlainName(const QByteArray& name)
{
    // Such a name can only mean an entry directly inside the given folder. A NUL is refused
    // because system calls would end the name there and act on a shorter one.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

Descriptor FileTree::openFolder(const QString& path)
{
    return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Descriptor FileTree::descend(int folder, const QList<QByteArray>& components, const Walk& walk)
{
    // A descriptor of its own, so the caller keeps folder and an empty component list gives that
    // folder itself.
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
        // EEXIST is fine: another process may have made the folder in between. Whatever stands
        // there is opened with the same flags, so links are treated as before.
        if (!next.isValid() && errno == ENOENT && walk.createMissing
            && (::mkdirat(current.get(), component.constData(), kFolderMode) == 0 || errno == EEXIST))
            next = Descriptor(::openat(current.get(), component.constData(), flags));
        struct stat info
        { };
        // Asked about each folder below the start, including ones just created, and about the
        // opened folder rather than its name. The starting folder is not asked about.
        if (next.isValid() && walk.admitFolder
            && (::fstat(next.get(), &info) != 0 || !walk.admitFolder(info))) {
            errno = EACCES;
            return Descriptor();
        }
        // The move closes the folder above. A failed open is moved in as well, and is returned on
        // the next round or after the loop.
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
    // A folder that cannot be listed looks the same as an empty one here.
    return listing(folder).value_or(QList<QByteArray>());
}

Descriptor FileTree::openPath(int folder, const QByteArray& name)
{
    // A name with slashes passes this test; copyEntry() and changeTree() therefore check
    // isPlainName() before they come here.
    if (name.isEmpty() || name.contains('\0')) {
        errno = EINVAL;
        return Descriptor();
    }
    return Descriptor(::openat(folder, name.constData(), kPathFlags));
}

Descriptor FileTree::reopenForReading(int pathFd, const struct stat& checked)
{
    Descriptor file;
    if (S_ISDIR(checked.st_mode)) {
        file = Descriptor(::openat(pathFd, ".", kFolderFlags));
    } else if (S_ISREG(checked.st_mode)) {
        // /proc's entry leads to the opened file itself, not to whatever its name names now.
        char procPath[64];
        std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", pathFd);
        file = Descriptor(::open(procPath, kReadFlags));
    } else {
        errno = EINVAL;
        return file;
    }
    struct stat opened
    { };
    // Device and inode numbers together identify a file, so a mismatch means that the checks made
    // on the status do not hold for what was opened.
    if (file.isValid()
        && (::fstat(file.get(), &opened) != 0 || opened.st_dev != checked.st_dev
            || opened.st_ino != checked.st_ino)) {
        errno = EINVAL;
        return Descriptor();
    }
    return file;
}

Descriptor FileTree::createUnique(int folder, const QByteArray& pattern, QByteArray* name)
{
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr unsigned kCharacterCount = sizeof kCharacters - 1;
    // Every capital X after the last slash is replaced; a folder part before it stays as it is.
    const qsizetype nameStart = pattern.lastIndexOf('/') + 1;
    for (int attempt = 0; attempt < kUniqueAttempts; ++attempt) {
        QByteArray candidate = pattern;
        for (qsizetype i = nameStart; i < candidate.size(); ++i) {
            if (candidate[i] != 'X')
                continue;
            // A random character of the set, drawn without bias.
            unsigned char byte = 0;
            for (;;) {
                const ssize_t got = ::getrandom(&byte, 1, 0);
                // With 62 characters, 256 % 62 is 8, so bytes 248 to 255 are drawn again; kept,
                // they would favour the first eight characters. Byte 247 gives index 61, the last
                // one.
                if (got == 1 && byte < 256 - 256 % kCharacterCount)
                    break;
                if (got != 1 && errno != EINTR)
                    return Descriptor();
            }
            candidate[i] = kCharacters[byte % kCharacterCount];
        }
        // O_EXCL makes the call fail when anything has the name already, even a dangling link, so
        // an existing file is never opened.
        Descriptor file(::openat(
            folder, candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.isValid()) {
            if (name)
                *name = candidate;
            return file;
        }
        // Only a taken name is worth another try; any other error would meet the next name as
        // well.
        if (errno != EEXIST)
            return Descriptor();
    }
    errno = EEXIST;
    return Descriptor();
}

Descriptor FileTree::createTemporaryFile(int folder, QByteArray* name)
{
    return createUnique(folder, kTemporaryPattern, name);
}

std::optional<QByteArray> FileTree::readAt(int folder, const QByteArray& name, qint64 largest)
{
    const Descriptor path = openPath(folder, name);
    struct stat info
    { };
    if (!path.isValid() || ::fstat(path.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largest)
        return std::nullopt;
    const Descriptor file = reopenForReading(path.get(), info);
    if (!file.isValid())
        return std::nullopt;
    // The limit is passed on because the file may grow after its size was looked at.
    return readAll(file.get(), largest);
}

std::optional<QByteArray> FileTree::readAll(int fd, qint64 largest)
{
    QByteArray bytes;
    for (;;) {
        // Read into the array itself: no buffer on the stack.
        const qsizetype at = bytes.size();
        // One byte more than allowed is asked for, to notice an excess. With largest 100 the first
        // read asks for 101: a file of 100 bytes then ends with a read of 0 and is returned, one
        // of 101 is rejected.
        const qsizetype room = std::min<qint64>(kReadPiece, largest + 1 - at);
        bytes.resize(at + room);
        const ssize_t got = ::read(fd, bytes.data() + at, static_cast<size_t>(room));
        bytes.resize(at + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (bytes.size() > largest)
            return std::nullopt;
    }
}

bool FileTree::makeFolder(int folder, const QByteArray& name)
{
    // The umask may take bits off the mode. A name that exists already gives false, even when it
    // is a folder.
    return isPlainName(name) && ::mkdirat(folder, name.constData(), kFolderMode) == 0;
}

bool FileTree::removeEntry(int folder, const QByteArray& name, const Rules& rules)
{
    // The starting path is empty, so reports name entries relative to the removed one, and that
    // one itself by an empty path.
    return isPlainName(name) && removeEntryAt(folder, name, {}, rules, 0);
}

bool FileTree::removeEntry(int folder, const QByteArray& name)
{
    return removeEntry(folder, name, Rules());
}

bool FileTree::removeEntries(int folder, const QList<QByteArray>& kept)
{
    return removeEntriesAt(folder, kept, {}, Rules(), 0);
}

bool FileTree::copyEntry(
    int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName, const Rules& rules)
{
    // Made anew for each call, so a failed write does not stop a later copy.
    Copy copy {rules};
    return isPlainName(fromName) && isPlainName(toName)
        && copyEntryAt(fromFolder, fromName, toFolder, toName, {}, copy, 0);
}

bool FileTree::changeTree(int folder, const QByteArray& name, const Change& change, const Rules& rules)
{
    return isPlainName(name) && changeTreeAt(folder, name, change, rules, {}, 0);
}

mode_t FileTree::safeMode(mode_t mode)
{
    // Drops set-user-ID, set-group-ID and sticky bits and writing by others: 04777 becomes 0775.
    // Group writing stays.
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
    // lstat() describes a link itself, so isDirectory() and isRegularFile() are false for a link,
    // whatever it points to.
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
    // A missing or unreadable folder, or a link in its place, gives an empty list.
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
    // Without this, the last slash of "a/b/" would make "a/b" the parent. Trimmed, it gives the
    // parent "a" and the name "b"; "/x" gives "/", and a bare "x" gives ".".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QList<QByteArray> parts = components(trimmed);
    // "/" has no parts and is refused here; a last part of "." or ".." is refused by
    // removeEntry().
    if (parts.isEmpty())
        return false;
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QStringLiteral(".")
        : slash == 0                 ? QStringLiteral("/")
                                     : trimmed.left(slash);
    // Links on the way to the parent are followed, but a link at the path itself is removed as a
    // link and its target stays.
    const Descriptor folder = openFolder(parent);
    return folder.isValid() && removeEntry(folder.get(), parts.last());
}
