/*
 * Ties a uniquely named folder to the lifetime of an object.
 */
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace nexolt::testsupport {

TempFolder::TempFolder(const std::string& prefix)
{
    // mkdtemp replaces the six X in place, so the string then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports failures without throwing, which in a destructor would
    // end the process.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace nexolt::testsupport
