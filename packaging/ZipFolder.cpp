// zip-folder ARCHIVE NAME: writes the folder NAME (of the working folder) and everything below it to the zip
// ARCHIVE, the same for every install of one build: entries sorted by path, every date the one of
// SOURCE_DATE_EPOCH (else 1980-01-01, the first a zip can hold), owned by root, folders 755 and files 644,
// and no access or change times. Only folders and regular files: anything else fails.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr time_t kFirstZipTime = 315532800;

struct WriteFree
{
    void operator()(archive* a) const { archive_write_free(a); }
};

struct EntryFree
{
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::optional<time_t> entryTime()
{
    const char* given = std::getenv("SOURCE_DATE_EPOCH");
    if (!given || !*given)
        return kFirstZipTime;
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(given, &end, 10);
    // A zip's own date field holds 1980 to 2107.
    if (errno != 0 || *end != '\0' || seconds < kFirstZipTime || seconds > 4354819199LL)
        return std::nullopt;
    return static_cast<time_t>(seconds);
}

int fail(const std::string& what)
{
    std::fprintf(stderr, "zip-folder: %s\n", what.c_str());
    return 1;
}

std::string reason(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? text : "unknown error";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: zip-folder ARCHIVE NAME");
    const fs::path archivePath = argv[1];
    const fs::path name = argv[2];
    const std::optional<time_t> when = entryTime();
    if (!when)
        return fail("SOURCE_DATE_EPOCH is not a time a zip can hold");
    // The zip's own date field is local time: UTC keeps it the same in every time zone.
    ::setenv("TZ", "UTC0", 1);
    ::tzset();

    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(name, error)))
        return fail(name.string() + " is not a folder");
    std::vector<fs::path> paths {name};
    for (fs::recursive_directory_iterator it(name, error), end; !error && it != end; it.increment(error))
        paths.push_back(it->path());
    if (error)
        return fail("cannot list " + name.string() + ": " + error.message());
    std::sort(paths.begin(), paths.end(),
        [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });

    std::unique_ptr<archive, WriteFree> out(archive_write_new());
    if (!out || archive_write_set_format_zip(out.get()) != ARCHIVE_OK
        || archive_write_open_filename(out.get(), archivePath.c_str()) != ARCHIVE_OK)
        return fail("cannot write " + archivePath.string());
    for (const fs::path& path : paths) {
        const fs::file_status status = fs::symlink_status(path, error);
        const bool folder = fs::is_directory(status);
        if (!folder && !fs::is_regular_file(status))
            return fail(path.string() + " is neither a folder nor a file");
        std::string contents;
        if (!folder) {
            std::ifstream in(path, std::ios::binary);
            char block[64 * 1024];
            while (in.read(block, sizeof block) || in.gcount() > 0)
                contents.append(block, static_cast<size_t>(in.gcount()));
            if (!in.eof() || in.bad())
                return fail("cannot read " + path.string());
        }
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), (path.generic_string() + (folder ? "/" : "")).c_str());
        archive_entry_set_filetype(entry.get(), folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), folder ? 0755 : 0644);
        archive_entry_set_uid(entry.get(), 0);
        archive_entry_set_gid(entry.get(), 0);
        archive_entry_set_mtime(entry.get(), *when, 0);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(contents.size()));
        if (archive_write_header(out.get(), entry.get()) != ARCHIVE_OK
            || (!contents.empty()
                && archive_write_data(out.get(), contents.data(), contents.size())
                    != static_cast<la_ssize_t>(contents.size())))
            return fail("cannot write " + archivePath.string() + ": " + reason(out.get()));
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return fail("cannot write " + archivePath.string() + ": " + reason(out.get()));
    return 0;
}
