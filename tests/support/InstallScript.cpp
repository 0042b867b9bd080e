/*
 * Reads a build's CMake install script as text, points its manifest path at another folder and
 * saves the result there for a test to run.
 */
#include "tests/support/InstallScript.h"

#include <fstream>
#include <sstream>

namespace nexolt::testsupport {

std::string installScriptBeside(
    const std::filesystem::path& buildFolder, const std::filesystem::path& folder)
{
    std::ostringstream text;
    text << std::ifstream(buildFolder / "cmake_install.cmake", std::ios::binary).rdbuf();
    std::string script = text.str();
    // The manifest's path, where CMake writes it and wherever the build asks about it first.
    const std::string manifest = "\"" + buildFolder.string() + "/${CMAKE_INSTALL_MANIFEST}\"";
    const std::string written = "file(WRITE " + manifest;
    const size_t at = script.find(written);
    // Just one manifest write is accepted. With none or two the script has another form, and no
    // copy is made.
    if (at == std::string::npos || script.find(written, at + 1) != std::string::npos)
        return {};
    const std::string moved = "\"" + folder.string() + "/${CMAKE_INSTALL_MANIFEST}\"";
    // The search resumes behind the inserted path: if both folders are the same, a restart at the
    // match would find it forever.
    for (size_t next = script.find(manifest); next != std::string::npos;
         next = script.find(manifest, next + moved.size()))
        script.replace(next, manifest.size(), moved);
    const std::filesystem::path copy = folder / "cmake_install.cmake";
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << script;
    return copy.string();
}

} // namespace nexolt::testsupport
