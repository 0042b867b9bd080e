// purgely ends on SIGTERM, SIGINT or SIGHUP (its terminal closing) while its first alert or the component
// chooser is up, leaves nothing in the temporary folder, and its exit status says the uninstall was
// cancelled. Once its install tool runs, the same signals wait for the tool's real result, which it then
// reports and ends with.
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>

using namespace installer::test;
using namespace std::chrono_literals;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;

namespace {

class PurgelySignalTest : public ::testing::Test
{
protected:
    // Starts the program from inside the installation, as the uninstaller lies there.
    std::unique_ptr<ChildProcess> start(const QString& program, bool runTheTool = false)
    {
        const QString installed = m_system.bundle() + "/Contents/MacOS/purgely";
        QDir().mkpath(QFileInfo(installed).path());
        QFile::remove(installed);
        EXPECT_TRUE(QFile::copy(program, installed));
        ChildProcess::Options options;
        options.environment
            = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", m_runtime.path().string()},
                {"NEXOLT_SYSTEM_ROOT", m_system.root().toStdString()}, {"LANGUAGE", "en"},
                {"TMPDIR", m_temporary.path().string()}, {"BASLogInteractions", "1"},
                {"PURGELY_TESTHOST_RUN", runTheTool ? "1" : "0"}};
        return std::make_unique<ChildProcess>(std::vector<std::string> {installed.toStdString()}, options);
    }

    QStringList temporaryEntries() const
    {
        return QDir(QString::fromStdString(m_temporary.path().string()))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    void expectEndsAndLeavesNothing(ChildProcess& purgely, int signal = SIGTERM)
    {
        purgely.signal(signal);
        EXPECT_EQ(purgely.wait(5min), 4) << "cancelled: " << purgely.output();
        EXPECT_EQ(temporaryEntries(), QStringList()) << purgely.output();
        EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")))
            << "nothing removed";
    }

    InstalledSystem m_system;
    TempFolder m_temporary {"purgely-tmp"};
    TempFolder m_runtime {"purgely-runtime"};
};

} // namespace

TEST_F(PurgelySignalTest, EndsWhileItsFirstAlertIsUp)
{
    auto purgely = start(QStringLiteral(PURGELY_BUNDLE "/Contents/MacOS/purgely"));
    // The arguments are logged just before the alert opens; the signal is taken by the alert's loop.
    ASSERT_TRUE(purgely->waitForOutput("args[0] = ", 5min)) << purgely->output();
    expectEndsAndLeavesNothing(*purgely);
}

TEST_F(PurgelySignalTest, EndsWhileTheComponentChooserIsUp)
{
    auto purgely = start(QStringLiteral(PURGELY_TESTHOST));
    // The chooser opens right after the alert was answered; the signal is taken by the chooser's loop.
    ASSERT_TRUE(purgely->waitForOutput("alert answered", 5min)) << purgely->output();
    expectEndsAndLeavesNothing(*purgely);
}

TEST_F(PurgelySignalTest, TheTerminalClosingEndsItAsSIGTERMDoes)
{
    for (const int signal : {SIGHUP, SIGINT}) {
        auto purgely = start(QStringLiteral(PURGELY_TESTHOST));
        ASSERT_TRUE(purgely->waitForOutput("alert answered", 5min)) << purgely->output();
        expectEndsAndLeavesNothing(*purgely, signal);
    }
}

TEST_F(PurgelySignalTest, ASignalWhileTheToolRunsWaitsForItsRealResult)
{
    // The printer driver's list runs a script of the installation that waits to be let go, then removes.
    const QString folder = m_system.macInstaller();
    writeFile(folder + "/wait.sh",
        "#!/bin/sh\n: > '" + QFile::encodeName(folder) + "/waiting'\nwhile [ ! -e '"
            + QFile::encodeName(folder) + "/go' ]; do sleep 0.05; done\n");
    ::chmod(QFile::encodeName(folder + "/wait.sh").constData(), 0755);
    m_system.setLists(driverLists({QVariantMap {{"Operation", "RunScript"}, {"Path", "wait.sh"}},
        operation("Delete", "/Library/Printers/Korvane/Drivers/KC-2860")}));
    auto purgely = start(QStringLiteral(PURGELY_TESTHOST), true);
    ASSERT_TRUE(purgely->waitForOutput("args[2] = ", 5min)) << purgely->output();
    for (int waited = 0; waited < 6000 && !exists(folder + "/waiting"); ++waited)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(exists(folder + "/waiting")) << purgely->output();
    for (const int signal : {SIGINT, SIGHUP, SIGTERM})
        purgely->signal(signal);
    writeFile(folder + "/go");
    EXPECT_EQ(purgely->wait(5min), 0) << "removed: " << purgely->output();
    EXPECT_NE(purgely->output().find("purgely: Uninstall completed.\n"), std::string::npos)
        << purgely->output();
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
    EXPECT_EQ(temporaryEntries(), QStringList());
}
