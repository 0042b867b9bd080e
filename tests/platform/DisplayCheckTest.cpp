#include "platform/gui/DisplayCheck.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(DisplayCheck, FindsADisplayWhereTheChosenPlatformCanDraw)
{
    struct Case
    {
        const char* what;
        QStringList arguments;
        std::vector<std::pair<QString, QString>> environment;
        bool available;
    };
    const Case cases[] = {
        {"nothing", {}, {}, false},
        {"empty variables", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, false},
        {"an X display", {}, {{"DISPLAY", ":0"}}, true},
        {"a Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"offscreen chosen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"offscreen with options", {}, {{"QT_QPA_PLATFORM", "offscreen:enable_fonts"}}, true},
        {"offscreen on the command line", {"-platform", "offscreen"}, {}, true},
        {"with two dashes", {"--platform", "offscreen"}, {}, true},
        {"X chosen without one", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"X's display on the command line", {"-display", ":1"}, {{"QT_QPA_PLATFORM", "xcb"}}, true},
        {"the command line over the variable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}},
            false},
        {"Wayland chosen without one", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, false},
        {"one of a list that can", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, true},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("nexolt"));
        EXPECT_EQ(DisplayCheck::displayAvailable(arguments, environment), c.available) << c.what;
    }
}
