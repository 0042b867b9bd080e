#include "KorvaneFramework/Linux/KFAtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace KorvaneFramework {
namespace {

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

mode_t modeFor(const char* path, EFileAccess access)
{
    if (access == EFileAccess::OwnerOnly)
        return 0600;
    struct stat info
    { };
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode) ? info.st_mode & 07777 : 0644;
}

// Once the rename is done the new file is in place; a failed sync of its folder only means that a crash
// in the next moments could bring the old name back, so it is not reported as a failed write.
void syncFolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const char* path, const void* data, size_t size, EFileAccess access)
{
    if (!path || !*path || (!data && size > 0)) {
        errno = EINVAL;
        return false;
    }
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = writeAll(fd, static_cast<const char*>(data), size)
        && ::fchmod(fd, modeFor(path, access)) == 0 && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (written && ::rename(temporary.c_str(), path) != 0) {
        written = false;
        savedErrno = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return false;
    }
    syncFolderOf(path);
    return true;
}

} // namespace KorvaneFramework
