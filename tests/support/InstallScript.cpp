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
    const std::string manifest = "file(WRITE \"" + buildFolder.string() + "/${CMAKE_INSTALL_MANIFEST}\"";
    const size_t at = script.find(manifest);
    if (at == std::string::npos || script.find(manifest, at + 1) != std::string::npos)
        return {};
    script.replace(at, manifest.size(), "file(WRITE \"" + folder.string() + "/${CMAKE_INSTALL_MANIFEST}\"");
    const std::filesystem::path copy = folder / "cmake_install.cmake";
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << script;
    return copy.string();
}

} // namespace nexolt::testsupport
