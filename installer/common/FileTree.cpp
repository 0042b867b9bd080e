/*
 * Inspects, lists, reads, creates and removes files and folders through POSIX calls, reporting
 * failure by return value. Listing, reading and removal do not follow a link that is the last part
 * of the path. Removal tries a plain unlink first; for a folder it opens a descriptor and empties
 * it recursively, working relative to that descriptor, before removing the folder itself.
 * Descriptors have a single owner: either a Descriptor object or the helper they are passed to.
 */
#include "installer/common/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Directory depth beyond which a tree is not walked: deeper trees are not ours.
constexpr int kDeepestTree = 256;

// Closes its descriptor when it leaves scope, so early returns leak nothing. A negative value, as
// from a failed open, is held but not closed. Copying is deleted because two owners would close
// the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Takes ownership of folderFd: closedir closes it, and the failure branch must do so itself
// because fdopendir then leaves it open. The names are gathered before the caller acts on them, so
// removing entries cannot disturb the readdir pass.
QList<QByteArray> namesIn(int folderFd)
{
    QList<QByteArray> names;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// Empties the folder open at folderFd (which it takes) without following links.
bool emptyFolder(int folderFd, int depth)
{
    if (depth > kDeepestTree) {
        ::close(folderFd);
        return false;
    }
    // The listing consumes the descriptor it gets, so it works on a duplicate while the original
    // stays open for the unlinkat and openat calls below.
    const int listingFd = ::dup(folderFd);
    Descriptor folder(folderFd);
    if (listingFd < 0)
        return false;
    bool removed = true;
    for (const QByteArray& name : namesIn(listingFd)) {
        if (::unlinkat(folder.get(), name.constData(), 0) == 0)
            continue;
        // Unlinking a folder fails with EISDIR on Linux and EPERM under POSIX, so these two go on
        // to the folder branch. ENOENT means the entry is already gone and counts as removed.
        // Another error marks the result false, but the remaining entries are still tried.
        if (errno != EISDIR && errno != EPERM) {
            removed = removed && errno == ENOENT;
            continue;
        }
        const int child
            = ::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // The order matters: the child must be emptied before AT_REMOVEDIR can succeed, and
        // emptyFolder closes child whatever its result.
        if (child < 0 || !emptyFolder(child, depth + 1)
            || ::unlinkat(folder.get(), name.constData(), AT_REMOVEDIR) != 0)
            removed = false;
    }
    return removed;
}

} // namespace

std::optional<struct stat> FileTree::status(const QString& path)
{
    struct stat info
    { };
    // lstat describes a link itself, so isDirectory and isRegularFile answer false for a link,
    // whatever it points to.
    if (path.isEmpty() || ::lstat(encoded(path).constData(), &info) != 0)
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
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QStringList names;
    for (const QByteArray& name : namesIn(fd))
        names.append(QFile::decodeName(name));
    // readdir gives no fixed order; sorting makes the result repeatable. A folder that cannot be
    // opened gives the same empty list as an empty one.
    std::sort(names.begin(), names.end());
    return names;
}

bool FileTree::removeTree(const QString& path)
{
    const QByteArray name = encoded(path);
    if (path.isEmpty())
        return false;
    // A path that does not exist counts as success, and a link is removed without touching its
    // target.
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    return emptyFolder(fd, 0) && ::rmdir(name.constData()) == 0;
}

bool FileTree::makeDirectories(const QString& path)
{
    if (path.isEmpty() || exists(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    // Starting after the leading slash avoids an empty first part. For "/a/b/c" the loop makes
    // "/a", "/a/b" and "/a/b/c". Parents may already exist as folders, but the last part must be
    // new; parents made before a failure remain.
    qsizetype at = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
    for (;;) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), at);
        const QString part = slash < 0 ? clean : clean.left(slash);
        // A link among the parents is the caller's to refuse; the folder itself is never one.
        if (::mkdir(encoded(part).constData(), 0755) != 0
            && (errno != EEXIST || slash < 0 || !QFileInfo(part).isDir()))
            return false;
        if (slash < 0)
            return true;
        at = slash + 1;
    }
}

std::optional<QByteArray> FileTree::readFile(const QString& path, qint64 largest)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and fstat then checks the
    // very file that was opened.
    Descriptor file(::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info
    { };
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_size > largest)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got
            = ::read(file.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    // The buffer was sized from fstat and left uninitialized, so if the file has shrunk since, the
    // unfilled tail must be cut off.
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> FileTree::readStart(const QString& path, qint64 count)
{
    Descriptor file(::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info
    { };
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // A large file is not refused here, only cut: with count 512, a 100-byte file gives 100 bytes
    // and a 4000-byte file gives 512.
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(count, info.st_size)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got
            = ::read(file.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}
