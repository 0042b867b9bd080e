#include "installer/common/ZipArchive.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

struct ReadFree
{
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteFree
{
    void operator()(archive* a) const { archive_write_free(a); }
};

bool isContained(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

bool copyData(archive* in, archive* out, qint64& budget)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(in, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return false;
        budget -= static_cast<qint64>(size);
        if (budget < 0 || archive_write_data_block(out, block, size, offset) != ARCHIVE_OK)
            return false;
    }
}

} // namespace

bool ZipArchive::extract(const QString& archivePath, const QString& destination)
{
    if (!QDir().mkpath(destination))
        return false;
    std::unique_ptr<archive, ReadFree> in(archive_read_new());
    std::unique_ptr<archive, WriteFree> out(archive_write_disk_new());
    if (!in || !out)
        return false;
    archive_read_support_format_zip(in.get());
    archive_write_disk_set_options(out.get(),
        ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
            | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    const QByteArray path = QFile::encodeName(archivePath);
    if (archive_read_open_filename(in.get(), path.constData(), 64 * 1024) != ARCHIVE_OK)
        return false;

    const QString base = QDir(destination).absolutePath() + QLatin1Char('/');
    qint64 budget = kLargestExpansion;
    bool complete = true;
    archive_entry* entry = nullptr;
    for (int count = 0;; ++count) {
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK || count >= kMostEntries)
            return false;
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        if (!isContained(name)) {
            complete = false;
            continue;
        }
        const QByteArray target = QFile::encodeName(base + name);
        archive_entry_set_pathname(entry, target.constData());
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
            complete = false;
            continue;
        }
        if (archive_entry_size(entry) > 0 && !copyData(in.get(), out.get(), budget))
            return false;
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK)
            complete = false;
    }
    return archive_write_close(out.get()) == ARCHIVE_OK && complete;
}
