#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Files for the targets whose input is a file: one private folder per process, removed at exit.
namespace nexolt::fuzz {

// The folder, made at the first call; the process ends when it cannot be made.
const std::string& scratchFolder();
// Replaces the file name (which may hold folders) below the scratch folder with contents; its path.
std::string writeScratchFile(const std::string& name, std::string_view contents);
// Points the home, XDG data, configuration and cache folders into the scratch folder, so that nothing the
// code under test reads or writes there is the user's. Call it before any code reads them.
void isolateUserFolders();

// When NEXOLT_FUZZ_RECORD names a folder, records the target's seeds into it and ends the process; a
// target's set-up calls it last.
void recordSeedsIfAsked(const std::function<void(const std::string& folder)>& record);

// Makes the scratch folder the current one while it lives: for code that reads and writes files in the
// current folder. (The targets cannot move there for good: libFuzzer reads the corpus folders it was given
// after the target's set-up.)
class InScratchFolder
{
public:
    InScratchFolder();
    ~InScratchFolder();
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;

private:
    int m_previous;
};

// Sends what the code under test prints on the standard streams to /dev/null while it lives (the sanitizers
// and libFuzzer write their reports on their own descriptors).
class DiscardedOutput
{
public:
    DiscardedOutput();
    ~DiscardedOutput();
    DiscardedOutput(const DiscardedOutput&) = delete;
    DiscardedOutput& operator=(const DiscardedOutput&) = delete;

private:
    FILE* m_out;
    FILE* m_err;
};

} // namespace nexolt::fuzz
