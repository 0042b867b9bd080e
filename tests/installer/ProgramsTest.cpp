// The built programs: purgely, started outside an installation folder, says so and its exit status tells it,
// also when it is then ended by SIGTERM; the pane's host loads the plug-in from its bundle, shows the sheet and
// saves it.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

TEST(PurgelyProgram, OutsideAnInstallationFolderItSaysSoAndExitsNonZero)
{
    // The build's bundle lies in no installation folder.
    TempFolder home("purgely-home");
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", home.path().string()},
        {"NEXOLT_SYSTEM_ROOT", home.path().string()}, {"LANGUAGE", "en"}};
    ChildProcess program({PURGELY_BUNDLE "/Contents/MacOS/purgely"}, options);
    // Said once the run has ended, with the signal already taken from its loop.
    ASSERT_TRUE(program.waitForOutput(
        "purgely: Nothing was removed: purgely does not lie in an installation folder.\n", 5min))
        << program.output();
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(5min), 3) << program.output();
}

TEST(CautelaHost, ShowsThePaneAndSavesIt)
{
    const std::string picture = NEXOLT_SCREENSHOTS_DIR "/cautela-host.png";
    QDir().mkpath(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));
    std::remove(picture.c_str());
    TempFolder home("cautela-home");
    ChildProcess::Options options;
    options.environment
        = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", home.path().string()}, {"LANGUAGE", "en"}};
    const ChildProcess::Result result
        = ChildProcess::run({CAUTELA_HOST, "--screenshot", picture, CAUTELA_BUNDLE}, 60s, options);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(QImage(QString::fromStdString(picture)).isNull());
}
