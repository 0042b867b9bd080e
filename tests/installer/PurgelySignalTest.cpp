// purgely ends on SIGTERM at any point of its run, also while its first alert or the component chooser is
// up, and leaves none of the temporary files and folders it made behind.
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

using namespace installer::test;
using namespace std::chrono_literals;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;

namespace {

class PurgelySignalTest : public ::testing::Test
{
protected:
    // Starts the program from inside the installation, as the uninstaller lies there.
    std::unique_ptr<ChildProcess> start(const QString& program)
    {
        const QString installed = m_system.bundle() + "/Contents/MacOS/purgely";
        QDir().mkpath(QFileInfo(installed).path());
        EXPECT_TRUE(QFile::copy(program, installed));
        ChildProcess::Options options;
        options.environment
            = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", m_runtime.path().string()},
                {"NEXOLT_SYSTEM_ROOT", m_system.root().toStdString()}, {"LANGUAGE", "en"},
                {"TMPDIR", m_temporary.path().string()}, {"BASLogInteractions", "1"}};
        return std::make_unique<ChildProcess>(std::vector<std::string> {installed.toStdString()}, options);
    }

    QStringList temporaryEntries() const
    {
        return QDir(QString::fromStdString(m_temporary.path().string()))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    void expectEndsAndLeavesNothing(ChildProcess& purgely)
    {
        EXPECT_GE(temporaryEntries().size(), 3) << "staging folder, parameter file and job description made";
        purgely.signal(SIGTERM);
        EXPECT_TRUE(purgely.wait(2s).has_value()) << "still running 2 s after SIGTERM";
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
    ASSERT_TRUE(purgely->waitForOutput("args[0] = ", 60s)) << purgely->output();
    expectEndsAndLeavesNothing(*purgely);
}

TEST_F(PurgelySignalTest, EndsWhileTheComponentChooserIsUp)
{
    auto purgely = start(QStringLiteral(PURGELY_TESTHOST));
    // The chooser opens right after the alert was answered; the signal is taken by the chooser's loop.
    ASSERT_TRUE(purgely->waitForOutput("alert answered", 60s)) << purgely->output();
    expectEndsAndLeavesNothing(*purgely);
}
