#include "platform/core/FolderCleaner.h"

#include <QByteArray>
#include <QFile>

#include <memory>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deeper trees than this are not ours to clear.
constexpr int kMaximumDepth = 32;
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool removeEntries(int folder, const QStringList& kept, int depth);

bool removeEntry(int folder, const char* name, int depth)
{
    struct stat status
    { };
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode)) {
        if (depth >= kMaximumDepth)
            return false;
        const Descriptor child(::openat(folder, name, kDirectoryFlags));
        if (!child.isValid() || !removeEntries(child.get(), {}, depth + 1))
            return false;
        return ::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    return ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
}

bool removeEntries(int folder, const QStringList& kept, int depth)
{
    // The listing gets its own descriptor: closedir closes it.
    DIR* listing = ::fdopendir(::dup(folder));
    if (!listing)
        return false;
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != ".." && !kept.contains(QString::fromLocal8Bit(name)))
            names.append(name);
    }
    ::closedir(listing);
    bool removedAll = true;
    for (const QByteArray& name : names)
        removedAll = removeEntry(folder, name.constData(), depth) && removedAll;
    return removedAll;
}

} // namespace

bool FolderCleaner::isSafeComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool FolderCleaner::removeAllEntriesExcept(const QString& base, const QStringList& components,
                                           const QStringList& kept)
{
    for (const QString& component : components)
        if (!isSafeComponent(component))
            return false;
    auto folder = std::make_unique<Descriptor>(
        ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder->isValid())
        return errno == ENOENT;
    for (const QString& component : components) {
        auto next = std::make_unique<Descriptor>(
            ::openat(folder->get(), QFile::encodeName(component).constData(), kDirectoryFlags));
        if (!next->isValid())
            return errno == ENOENT;
        folder = std::move(next);
    }
    return removeEntries(folder->get(), kept, 0);
}
