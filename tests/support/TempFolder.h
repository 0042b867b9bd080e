#pragma once

#include <filesystem>
#include <string>

namespace nexolt::testsupport {

// A folder made by mkdtemp in the temporary directory ($TMPDIR, else /tmp), removed with everything in it by
// the destructor.
class TempFolder
{
public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit TempFolder(const std::string& prefix = "nexolt");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const
    {
        return m_path / relative;
    }

private:
    std::filesystem::path m_path;
};

} // namespace nexolt::testsupport
