// The installation as `cmake --install` lays it out, staged in a scratch folder with the system root inside
// it, removed by its own purgely with every component chosen: the install step lays out the installation
// folder and its operations archive for exactly what it installed, and purgely with its install tool then
// removes all of it, says so, and ends with status 0.
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info
    { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Every entry below folder that is not a folder.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
            files << path;
    }
    return files;
}

} // namespace

TEST(InstalledUninstall, ThePurgelyOfAnInstallationRemovesAllOfItAndSaysSo)
{
    TempFolder stage("nexolt-installed");
    const QString staged = QString::fromStdString(stage.path().string());
    // Its own manifest's name (of the one component the build's rules have), apart from a plain install's.
    ChildProcess::Options options;
    options.environment = {{"DESTDIR", staged.toStdString()}};
    const ChildProcess::Result installed = ChildProcess::run(
        {CMAKE_COMMAND, "--install", NEXOLT_BUILD_DIR, "--component", "Unspecified"}, 10min, options);
    ASSERT_EQ(installed.exitCode, 0) << installed.output;

    const QString root = staged + NEXOLT_INSTALL_SYSTEM_ROOT;
    const QString installation = root + "/Applications/Korvane/Installer/MAC_Installer";
    const QString archive = installation + "/InstallFiles/Uninstall/CommonInstaller.zip";
    // The component folders of what was installed, the uninstaller, and the archive, root's alone.
    for (const char* folder : {"MAC_PrinterManager", "OrderSupply", "MAC_Printer", "purgely.app"})
        EXPECT_TRUE(QFileInfo(installation + "/" + folder).isDir()) << folder;
    EXPECT_FALSE(QFileInfo::exists(installation + "/MAC_FAX")) << "not installed";
    ASSERT_TRUE(QFileInfo(archive).isFile());
    EXPECT_EQ(modeOf(archive), 0644u);
    for (QString folder = QFileInfo(archive).path(); folder.size() >= root.size();
         folder = QFileInfo(folder).path()) {
        EXPECT_EQ(modeOf(folder), 0755u) << folder.toStdString();
        EXPECT_EQ(QFileInfo(folder).ownerId(), ::geteuid()) << folder.toStdString();
    }
    EXPECT_NE(filesBelow(staged).size(), 0);

    // Its purgely, with the alert answered and every component chosen, and its tool run as this user.
    const QString program = installation + "/purgely.app/Contents/MacOS/purgely";
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(PURGELY_TESTHOST, program));
    TempFolder runtime("purgely-runtime");
    TempFolder temporary("purgely-tmp");
    ChildProcess::Options run;
    run.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", runtime.path().string()},
        {"NEXOLT_SYSTEM_ROOT", root.toStdString()}, {"LANGUAGE", "en"},
        {"TMPDIR", temporary.path().string()}, {"PURGELY_TESTHOST_RUN", "1"}};
    ChildProcess purgely({program.toStdString()}, run);
    // It says what happened and waits for its OK.
    EXPECT_TRUE(purgely.waitForOutput("\npurgely: Uninstall completed.\n", 10min)) << purgely.output();
    purgely.signal(SIGTERM);
    EXPECT_EQ(purgely.wait(5min), 0) << purgely.output();

    // Nothing it installed is left, anywhere it installed it; only the shared folders on the way, empty.
    EXPECT_TRUE(filesBelow(staged).isEmpty()) << filesBelow(staged).join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + "/Applications/Korvane"));
    EXPECT_FALSE(QFileInfo::exists(root + "/Library/PrivilegedHelperTools/com.korvane.purgely"));
    EXPECT_TRUE(filesBelow(QString::fromStdString(temporary.path().string())).isEmpty());
}
