// Desktop entry files as the companion-application list reads them: the keys of the "[Desktop Entry]"
// group and the icon that the "Icon" key names, looked up in the (private) XDG data folders.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "platform/core/DesktopEntryFile.h"

#include <string_view>

using nexolt::fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    // An icon that a theme name can find.
    nexolt::fuzz::writeScratchFile("home/.local/share/icons/hicolor/48x48/apps/korvane-scan.png", "PNG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = nexolt::fuzz::writeScratchFile(
        "entry.desktop", std::string_view(reinterpret_cast<const char*>(data), size));
    const DesktopEntryFile entry(QString::fromStdString(path));
    for (const char* key :
        {"Name", "Exec", "Icon", "Type", "Hidden", "NoDisplay", "X-GNOME-Autostart-enabled"}) {
        const QString value = entry.value(QString::fromLatin1(key));
        // A value never runs past its line.
        check(!value.contains(QLatin1Char('\n')));
    }
    entry.iconFilePath();
    return 0;
}
