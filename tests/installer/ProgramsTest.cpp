// The built programs: purgely starts in its bundle and ends cleanly on SIGTERM; the pane's host loads the
// plug-in from its bundle, shows the sheet and saves it.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// Whether the process blocks the signal yet (purgely takes it from a signalfd).
bool blocks(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

TEST(PurgelyProgram, StartsAndEndsCleanlyOnSIGTERM)
{
    TempFolder home("purgely-home");
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", home.path().string()},
        {"NEXOLT_SYSTEM_ROOT", home.path().string()}, {"LANGUAGE", "en"}};
    ChildProcess program({PURGELY_BUNDLE "/Contents/MacOS/purgely"}, options);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!blocks(program.pid(), SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(blocks(program.pid(), SIGTERM)) << program.output();
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(30s), 0) << program.output();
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
