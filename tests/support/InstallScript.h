#pragma once

#include <filesystem>
#include <string>

namespace nexolt::testsupport {

// A copy, in folder, of the build's own install script (buildFolder's cmake_install.cmake) that writes its
// manifest into folder too: a test that installs with it (cmake -DCMAKE_INSTALL_PREFIX=... -P COPY) leaves
// the build folder's manifest, which lists the build's own installation, and every other file there as they
// are. The copy's path; empty when the script does not write its manifest where CMake puts it.
std::string installScriptBeside(
    const std::filesystem::path& buildFolder, const std::filesystem::path& folder);

} // namespace nexolt::testsupport
