#include "platform/gui/DisplayCheck.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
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
        // Whether an X server answers at the display named.
        bool xAnswers = true;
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
        {"an X display left from an ended session", {}, {{"DISPLAY", ":0"}}, false, false},
        {"the same beside Wayland", {}, {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true, false},
        {"the same with offscreen chosen", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, true,
            false},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("nexolt"));
        const auto answers = [&c](const QString&) { return c.xAnswers; };
        EXPECT_EQ(DisplayCheck::displayAvailable(arguments, environment, answers), c.available) << c.what;
    }
}

TEST(DisplayCheck, AnXServerOfThisMachineAnswersOnItsSocket)
{
    // A display number nobody serves, and a listening socket where its server would be.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    int number = 900;
    for (; number < 1000; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (std::filesystem::exists(path))
            continue;
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path + 1, path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0)
            break;
    }
    ASSERT_LT(number, 1000);
    ASSERT_EQ(::listen(listener, 4), 0);
    const QString display = QStringLiteral(":%1").arg(number);
    EXPECT_TRUE(DisplayCheck::localXServerAnswers(display));
    EXPECT_TRUE(DisplayCheck::localXServerAnswers(display + QStringLiteral(".0")));
    EXPECT_TRUE(DisplayCheck::localXServerAnswers(QStringLiteral("unix") + display));
    ::close(listener);
    EXPECT_FALSE(DisplayCheck::localXServerAnswers(display));
    EXPECT_FALSE(DisplayCheck::localXServerAnswers(QStringLiteral("unix") + display));
    // Elsewhere, or not a name it can read: taken on trust, the toolkit reports its own failure.
    EXPECT_TRUE(DisplayCheck::localXServerAnswers(QStringLiteral("far.example") + display));
    EXPECT_TRUE(DisplayCheck::localXServerAnswers(QStringLiteral("no display")));
}
