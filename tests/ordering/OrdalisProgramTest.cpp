// The built program in its bundle: a run against a simulated device that saves its window, and a start that
// SIGTERM ends cleanly.
#include "tests/support/ChildProcess.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// The two literals are joined at compile time, so ORDALIS_BUNDLE has to be defined as a quoted
// string.
const std::string kProgram = ORDALIS_BUNDLE "/Contents/MacOS/ordalis";

class OrdalisProgramTest : public ::testing::Test
{
protected:
    // Keeps the child apart from the machine it runs on: no display is needed, settings and data
    // go to the temporary home, and the texts are English. CUPS_SERVER names a path that this
    // fixture does not create, which keeps the machine's own print queues out of the run.
    ChildProcess::Options options() const
    {
        const std::string home = m_home.path().string();
        ChildProcess::Options options;
        options.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_DATA_HOME", home + "/data"},
            {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_RUNTIME_DIR", home}, {"LANGUAGE", "en"},
            {"LC_ALL", "en_US.UTF-8"}, {"CUPS_SERVER", home + "/no-scheduler"}};
        return options;
    }

    // A new one for each test, as gtest builds a fixture object per test. It outlives the child
    // process, which is local to the test body.
    TempFolder m_home;
};

// Whether the process catches the signal yet: its handler is the first thing it installs.
bool catches(pid_t pid, int signal)
{
    // The SigCgt line holds a hexadecimal mask in which signal n is bit n - 1: SIGTERM, 15, is bit
    // 14, or 0x4000. For a process that is gone the file does not open, the loop never runs and
    // the answer is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

TEST_F(OrdalisProgramTest, ShowsTheNetworkPrintersWindowAndSavesIt)
{
    SimulatedDevice device(KorvaneDeviceProfile::colour());
    const std::string screenshots = NEXOLT_SCREENSHOTS_DIR;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(screenshots)));
    const std::string picture = screenshots + "/ordalis-program.png";
    // A picture left by an earlier run would otherwise pass the checks below even if this run
    // saved none.
    std::remove(picture.c_str());

    const ChildProcess::Result result
        = ChildProcess::run({kProgram, "-port", "Network", "-ipAddress", device.address(), "-modelName",
                                "KC-2860 MFP", "-screenshot", picture},
            60s, options());

    EXPECT_EQ(result.exitCode, 0) << result.output;
    const QImage image(QString::fromStdString(picture));
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 640) << "the window's width";
}

TEST_F(OrdalisProgramTest, EndsCleanlyOnSIGTERM)
{
    ChildProcess program({kProgram, "-port", "Network"}, options());
    // A signal sent before the handler is in place would kill the process by default, without the
    // exit code 0 expected below. Hence the polling, bounded at 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!catches(program.pid(), SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // Asked again because the loop also ends when the time runs out.
    ASSERT_TRUE(catches(program.pid(), SIGTERM)) << program.output();

    program.signal(SIGTERM);
    const std::optional<int> exitCode = program.wait(30s);
    // Has to stop the test when empty, since the next line dereferences it.
    ASSERT_TRUE(exitCode) << program.output();
    EXPECT_EQ(*exitCode, 0) << program.output();
}
