/*
 * Checks how logical paths and layout codes become the ones used on this system. Environment
 * variables set just before each call steer the results, so the order of setenv, call and unsetenv
 * matters.
 */
#include "platform/core/SystemInfo.h"
#include "platform/core/SystemRoot.h"
#include "platform/core/UserFolders.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(UserFolders, HomePathsMapOntoXdgFolders)
{
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    // The "/Library/Application Support" prefix is swapped for the data folder and the rest is
    // appended; the preferences prefix goes to the config folder in the same way.
    EXPECT_EQ(UserFolders::resolveHomePath("/Library/Application Support/Korvane/nexolt/PrinterIPTable.plist"),
              "/tmp/xdg-data/Korvane/nexolt/PrinterIPTable.plist");
    EXPECT_EQ(UserFolders::resolveHomePath("/Library/Preferences/com.korvane.nexolt.plist"),
              "/tmp/xdg-config/com.korvane.nexolt.plist");
    // A prefix that only looks alike stays below the home folder.
    EXPECT_TRUE(UserFolders::resolveHomePath("/Library/PreferencesX/a").endsWith("/Library/PreferencesX/a"));
}

TEST(SystemRoot, ResolvesAbsolutePathsUnderTheRoot)
{
    // The trailing slash must not produce a double one in the joined path.
    setenv("NEXOLT_SYSTEM_ROOT", "/srv/root/", 1);
    EXPECT_EQ(SystemRoot::resolve("/Library/Printers/Korvane"), "/srv/root/Library/Printers/Korvane");
    unsetenv("NEXOLT_SYSTEM_ROOT");
    // Unset: the installation's root, which the build chose.
    EXPECT_EQ(SystemRoot::resolve("/Applications"),
              QDir::cleanPath(NEXOLT_INSTALL_SYSTEM_ROOT) + "/Applications");
}

TEST(SystemInfo, XkbLayoutsMapToTheNamesTheSystemCompares)
{
    // For "gb,us" the first layout decides; "de" has no entry of its own and comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"us", "U.S."}, {"gb", "British"}, {"au", "Australian"}, {"gb,us", "British"}, {"de", "de"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(SystemInfo::layoutNameForXkbLayout(code), name) << code;
    setenv("NEXOLT_KEYBOARD_LAYOUT", "British", 1);
    EXPECT_EQ(SystemInfo::keyboardLayoutName(), "British");
    unsetenv("NEXOLT_KEYBOARD_LAYOUT");
}
