/*
 * Gives a fuzz target a private folder and points process-wide state at it: environment variables,
 * the current folder and the stdio streams. The folder is made by whichever helper needs it first,
 * and the rest build their paths from it. The two scope classes save the old state in their
 * constructor and put it back in their destructor, so nested ones must end in reverse order.
 */
#include "fuzz/support/FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace nexolt::fuzz {

namespace fs = std::filesystem;

const std::string& scratchFolder()
{
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string& folder = *[] {
        // In memory where the machine offers it: the targets write files at every input, and the code
        // under test syncs some of them to the disk.
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
            ? fs::path("/dev/shm")
            : fs::temp_directory_path();
        // mkdtemp overwrites the six X characters in place, so the string must be writable and
        // afterwards holds the real name.
        auto* pattern = new std::string((base / "nexolt-fuzz-XXXXXX").string());
        if (!::mkdtemp(pattern->data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // atexit takes a plain function pointer, so the lambda captures nothing and asks
        // scratchFolder() again; by then the static is set.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratchFolder(), ignored);
        });
        return pattern;
    }();
    return folder;
}

std::string writeScratchFile(const std::string& name, std::string_view contents)
{
    // The name must be relative: an absolute one would replace the scratch folder in this join.
    const fs::path path = fs::path(scratchFolder()) / name;
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), std::streamsize(contents.size()));
    return path.string();
}

void isolateUserFolders()
{
    const fs::path home = fs::path(scratchFolder()) / "home";
    for (const char* sub : {"", ".local/share", ".config", ".cache", "Documents"})
        fs::create_directories(home / sub);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", scratchFolder().c_str(), 1);
}

void recordSeedsIfAsked(const std::function<void(const std::string& folder)>& record)
{
    const char* folder = std::getenv("NEXOLT_FUZZ_RECORD");
    if (!folder)
        return;
    fs::create_directories(folder);
    record(folder);
    // A normal exit runs the atexit handler, so the scratch folder goes away here too.
    std::exit(0);
}

InScratchFolder::InScratchFolder() : m_previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_previous < 0 || ::chdir(scratchFolder().c_str()) != 0)
        std::abort();
}

InScratchFolder::~InScratchFolder()
{
    // The descriptor leads back even if the previous folder was renamed meanwhile.
    if (::fchdir(m_previous) != 0)
        std::abort();
    ::close(m_previous);
}

DiscardedOutput::DiscardedOutput() : m_out(stdout), m_err(stderr)
{
    static FILE* const discard = std::fopen("/dev/null", "w");
    stdout = discard;
    stderr = discard;
}

DiscardedOutput::~DiscardedOutput()
{
    std::fflush(stdout);
    stdout = m_out;
    stderr = m_err;
}

} // namespace nexolt::fuzz
