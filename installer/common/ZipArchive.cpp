/*
 * Reads zip archives through libarchive, into memory (readFiles) or onto the disk (extract). Both
 * loop over the entry headers, check each name with entryComponents and charge the data they read
 * to one byte budget for the whole archive. readFiles gives up at the first name it refuses;
 * extract passes over an entry it cannot place, goes on, and returns false at the end. Unreadable
 * data, a failed write or a passed limit stops extract at once, and what it placed before stays.
 */
#include "installer/common/ZipArchive.h"

#include "platform/core/FileTree.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ReadFree
{
    void operator()(archive* a) const { archive_read_free(a); }
};

// The components of an entry's name; nothing when it is absolute or climbs out.
std::optional<QList<QByteArray>> entryComponents(const char* pathname)
{
    if (!pathname || pathname[0] == '/')
        return std::nullopt;
    QList<QByteArray> parts;
    // Empty and "." parts are dropped, so "a//./b/" gives a and b. A name such as "./" leaves no
    // part and is refused below.
    for (const QByteArray& part : QByteArray(pathname).split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (!FileTree::isPlainName(part))
            return std::nullopt;
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts;
}

// 0 when the entry's data was written whole; the errno value of a write that failed; -1 when the archive
// could not be read or expands too far.
int writeData(archive* in, int fd, qint64& budget)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(in, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return 0;
        if (status != ARCHIVE_OK)
            return -1;
        // The budget is charged before the block is written, so a block that passes the limit
        // never reaches the file: with 100 bytes left, a block of 150 gives -50 and ends the read.
        budget -= static_cast<qint64>(size);
        if (budget < 0)
            return -1;
        const char* data = static_cast<const char*>(block);
        while (size > 0) {
            // Each block goes to its own offset, so gaps between blocks stay holes. After a short
            // write the rest follows: of 10 bytes at offset 100 with 4 written, 6 remain for
            // offset 104.
            const ssize_t written = ::pwrite(fd, data, size, offset);
            if (written < 0 && errno == EINTR)
                continue;
            // A write of zero bytes sets no errno and would repeat forever, so it is reported as
            // EIO.
            if (written <= 0)
                return written < 0 ? errno : EIO;
            data += written;
            size -= static_cast<size_t>(written);
            offset += written;
        }
    }
}

bool clearForFile(int folder, const QByteArray& name)
{
    // Without AT_REMOVEDIR a folder is not removed: the call fails and the folder stays. A name
    // that is not there counts as cleared.
    return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
}

// Writes one entry below the destination; false when it could not be placed. The data of a file entry is
// read here, so `budget` shrinks by what it holds; dataFailed is set when it could not be read or written
// (writeError then holds the errno value of a write that failed). A file is written under a new name beside
// its place and renamed into it: a failed write leaves nothing behind.
bool writeEntry(
    archive* in, archive_entry* entry, int destination, qint64& budget, bool& dataFailed, int& writeError)
{
    const std::optional<QList<QByteArray>> parts = entryComponents(archive_entry_pathname(entry));
    if (!parts)
        return false;
    FileTree::Walk walk;
    walk.createMissing = true;
    // Walks to the parent folder and makes missing ones on the way, since an archive need not list
    // a folder before the files in it.
    const Descriptor folder = FileTree::descend(destination, parts->mid(0, parts->size() - 1), walk);
    if (!folder.isValid())
        return false;
    const QByteArray& name = parts->last();
    const mode_t mode = FileTree::safeMode(archive_entry_perm(entry));
    switch (archive_entry_filetype(entry)) {
    case AE_IFDIR:
        // The owner's full access is added whatever the archive says, because later entries may
        // have to be written inside this folder. A name already taken is accepted only if it opens
        // as a folder.
        if (::mkdirat(folder.get(), name.constData(), mode | S_IRWXU) == 0)
            return true;
        return errno == EEXIST && FileTree::openFolderAt(folder.get(), name).isValid();
    case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        // symlinkat does not replace an existing name, so the old file or link has to go first.
        return target && clearForFile(folder.get(), name)
            && ::symlinkat(target, folder.get(), name.constData()) == 0;
    }
    case AE_IFREG: {
        // Checked before any data is read: a file cannot be renamed over a folder, and the entry
        // is then passed over without using the budget.
        const std::optional<struct stat> there = FileTree::statusAt(folder.get(), name);
        if (archive_entry_hardlink(entry) || (there && S_ISDIR(there->st_mode)))
            return false;
        QByteArray temporary;
        const Descriptor file = FileTree::createTemporaryFile(folder.get(), &temporary);
        if (!file.isValid()) {
            dataFailed = true;
            writeError = errno;
            return false;
        }
        const int written = writeData(in, file.get(), budget);
        // Set after the last write, which would change the time again. The access time is left
        // alone, and a failure here does not fail the entry.
        if (written == 0 && archive_entry_mtime_is_set(entry)) {
            const timespec times[2] = {{0, UTIME_OMIT},
                {static_cast<time_t>(archive_entry_mtime(entry)), archive_entry_mtime_nsec(entry)}};
            ::futimens(file.get(), times);
        }
        // The mode is set before the rename, so the file appears under its real name only with its
        // full contents and final permissions.
        const bool placed = written == 0 && ::fchmod(file.get(), mode) == 0
            && ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) == 0;
        if (!placed) {
            ::unlinkat(folder.get(), temporary.constData(), 0);
            // When only fchmod or renameat failed, written is 0 and extract goes on with the next
            // entry. A value of -1 stops it with writeError still 0, a positive one stops it with
            // that errno value.
            dataFailed = written != 0;
            if (written > 0)
                writeError = written;
        }
        return placed;
    }
    default:
        return false;
    }
}

} // namespace

std::optional<QMap<QString, QByteArray>> ZipArchive::readFiles(
    int archiveFd, int mostEntries, qint64 largest)
{
    std::unique_ptr<archive, ReadFree> in(archive_read_new());
    if (!in)
        return std::nullopt;
    archive_read_support_format_zip(in.get());
    // libarchive does not close a descriptor opened this way; it stays with the caller.
    if (archive_read_open_fd(in.get(), archiveFd, 64 * 1024) != ARCHIVE_OK)
        return std::nullopt;
    QMap<QString, QByteArray> files;
    qint64 budget = largest;
    archive_entry* entry = nullptr;
    for (int count = 0;; ++count) {
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            return files;
        // The end of the archive is tested first, so exactly mostEntries entries are allowed: with
        // a limit of 2, the third header arrives with count 2 and is refused. Folders and links
        // count too.
        const std::optional<QList<QByteArray>> parts
            = status == ARCHIVE_OK ? entryComponents(archive_entry_pathname(entry)) : std::nullopt;
        if (!parts || count >= mostEntries)
            return std::nullopt;
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry))
            continue;
        QByteArray data;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = archive_read_data_block(in.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF)
                break;
            // Blocks are appended, so each must begin where the data so far ends; a gap would
            // shift everything after it and ends the read.
            budget -= static_cast<qint64>(size);
            if (read != ARCHIVE_OK || budget < 0 || offset != data.size())
                return std::nullopt;
            data.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
        }
        // The key is the cleaned name, so "a//b" and "a/b" are the same file, and the later entry
        // replaces the earlier.
        files.insert(QFile::decodeName(parts->join('/')), data);
    }
}

bool ZipArchive::extract(int archiveFd, int destinationFolder, int* writeError)
{
    if (writeError)
        *writeError = 0;
    std::unique_ptr<archive, ReadFree> in(archive_read_new());
    if (!in)
        return false;
    archive_read_support_format_zip(in.get());
    if (archive_read_open_fd(in.get(), archiveFd, 64 * 1024) != ARCHIVE_OK)
        return false;
    qint64 budget = kLargestExpansion;
    bool complete = true;
    archive_entry* entry = nullptr;
    for (int count = 0;; ++count) {
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK || count >= kMostEntries)
            return false;
        bool dataFailed = false;
        int failedWrite = 0;
        if (!writeEntry(in.get(), entry, destinationFolder, budget, dataFailed, failedWrite))
            complete = false;
        if (dataFailed) {
            if (writeError)
                *writeError = failedWrite;
            return false;
        }
    }
    return complete;
}
