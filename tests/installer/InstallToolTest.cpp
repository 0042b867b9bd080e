// The install tool's checks and its walk of an operations list, in process and as the program at its
// place under a temporary system root.
#include "installer/tool/InstallTool.h"
#include "installer/common/Common.h"
#include "installer/common/OperationGuard.h"
#include "installer/tool/TrustedPaths.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace installer::test;
using Access = OperationGuard::Access;

namespace {

const QStringList kPrefixes {"/Applications/", "/Library/Printers/"};

QString parameterText()
{
    const passwd* user = ::getpwuid(::getuid());
    return QStringLiteral("{\n    CurrentUser = %1;\n    CurrentUserGroup = %2;\n}\n")
        .arg(QString::fromLocal8Bit(user->pw_name))
        .arg(user->pw_gid);
}

class InstallToolTest : public ::testing::Test
{
protected:
    QString list(const QVariantList& operations)
    {
        const QString path
            = m_system.root() + "/../" + QFileInfo(m_system.root()).fileName() + "-list.plist";
        const QString clean = QDir::cleanPath(path);
        writeList(clean, operations);
        m_files << clean;
        return clean;
    }
    QString parameters(const QString& text = parameterText())
    {
        const QString path = QDir::cleanPath(
            m_system.root() + "/../" + QFileInfo(m_system.root()).fileName() + "-param.plist");
        writeFile(path, text.toUtf8());
        m_files << path;
        return path;
    }
    void TearDown() override
    {
        for (const QString& file : m_files)
            QFile::remove(file);
    }

    // Runs the tool in process; its output lines.
    QStringList run(const QStringList& arguments, QStringList* refusals = nullptr)
    {
        FILE* output = std::tmpfile();
        InstallTool tool(m_system.root(), ::getuid(), output);
        EXPECT_EQ(tool.run(arguments), 0);
        if (refusals)
            *refusals = tool.refusals();
        std::rewind(output);
        QStringList lines;
        char line[1024];
        while (std::fgets(line, sizeof line, output))
            lines << QString::fromUtf8(line);
        std::fclose(output);
        return lines;
    }
    QStringList install(
        const QString& operations, const QString& parameterFile, QStringList* refusals = nullptr)
    {
        return run({"install", "com.korvane.purgely", "", "/nonexistent-job.plist", operations,
                       parameterFile, m_system.path("/Applications/Korvane/Installer")},
            refusals);
    }

    InstalledSystem m_system;
    QStringList m_files;
};

} // namespace

TEST_F(InstallToolTest, RemovesWhatTheListNamesInsideTheTrustedFolders)
{
    const QStringList lines = install(list({operation("Delete", "/Library/Printers/Korvane/Drivers/KC-2860"),
                                          operation("Delete", "/Library/Printers/Korvane/Fax/")}),
        parameters());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("cricket<%1>bat\n").arg(::getpid()));
    EXPECT_EQ(lines[1], "oK\n");
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver/driver")));
}

TEST_F(InstallToolTest, RefusesEveryOperationOutsideItsBoundsAndReportsIt)
{
    // Each of these would reach outside the trusted folders; none may change anything.
    const QString outside = m_system.path("/Library/Keep/important");
    QFile::link(m_system.path("/Library/Keep"), m_system.path("/Library/Printers/Korvane/link"));
    QStringList refusals;
    const QStringList lines
        = install(list({operation("Delete", "/Library/Keep/important"),
                      operation("Delete", "/Library/Printers/Korvane/../../Keep/important"),
                      operation("Delete", "/Library/Printers/Korvane/link/important"),
                      operation("Delete", "Library/Printers/Korvane/Drivers"),
                      operation("Delete", "/Library/Printers"),
                      operation("Delete", QStringLiteral("/Library/Printers/Korvane/Fax\n")),
                      operation("RunScript", "/bin/true"), operation("Format", "/Library/Printers/Korvane"),
                      operation("Operations", "../outside.plist"),
                      operation("Delete", "/Library/Printers/Korvane/Scan/ScanDriver")}),
            parameters(), &refusals);
    EXPECT_EQ(lines.value(1), "FailUrE 1\n");
    EXPECT_EQ(refusals.size(), 9) << refusals.join('|').toStdString();
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver"))) << "the rest goes on";
}

TEST_F(InstallToolTest, RefusesBadCommandLinesAndFilesThatAreNotTheCallers)
{
    const QString operations = list({operation("Delete", "/Library/Printers/Korvane/Fax")});
    EXPECT_EQ(run({"format", "/"}).value(1), "FailUrE 22\n");
    EXPECT_EQ(run({"install", "com.korvane.purgely"}).value(1), "FailUrE 22\n");
    EXPECT_EQ(run({"install", "../x", "", "j", operations, parameters(), "/"}).value(1), "FailUrE 22\n");
    EXPECT_EQ(
        run({"install", "com.korvane.purgely", "/bin/sh", "j", operations, parameters(), "/"}).value(1),
        "FailUrE 22\n");
    // A list of another user's, and parameters that name another user.
    const QString foreign = QDir::cleanPath(
        m_system.root() + "/../" + QFileInfo(m_system.root()).fileName() + "-foreign.plist");
    QFile::copy(operations, foreign);
    m_files << foreign;
    const bool root = ::getuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, -1), 0);
    }
    EXPECT_EQ(install(root ? foreign : "/etc/passwd", parameters()).value(1), "FailUrE 13\n");
    const QString other = root ? "{ CurrentUser = nobody; CurrentUserGroup = 65534; }"
                               : "{ CurrentUser = root; CurrentUserGroup = 0; }";
    EXPECT_EQ(install(operations, parameters(other)).value(1), "FailUrE 13\n");
    EXPECT_EQ(run({"enable", "com.korvane.purgely"}).value(1), "oK\n");
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
}

TEST_F(InstallToolTest, ChecksPathsAgainstTheSystemRootAndTrustedPrefixes)
{
    TrustedPaths guard(m_system.root(), kPrefixes);
    const QString root = m_system.root();
    struct Case
    {
        const char* path;
        Access access;
        bool admitted;
    };
    const Case cases[] = {
        {"/Library/Printers/Korvane/Fax", Access::Change, true},
        {"/Applications/Korvane/Installer", Access::Change, true},
        {"/Library/Printers", Access::Change, false},
        {"/Library/Keep/important", Access::Change, false},
        {"/Library/Keep/important", Access::Read, true},
        {"/Library/Keep/important", Access::Inspect, true},
        {"relative/path", Access::Inspect, false},
        {"/Library/./Printers/Korvane", Access::Change, false},
        {"/Library/Printers/Korvane/../../Keep", Access::Change, false},
        {"/Library/Printers/Korvane/\x1b", Access::Change, false},
    };
    for (const Case& c : cases) {
        const std::optional<QString> admitted = guard.admit(QString::fromLatin1(c.path), c.access);
        EXPECT_EQ(admitted.has_value(), c.admitted) << c.path;
        if (admitted) {
            EXPECT_EQ(*admitted, root + QLatin1String(c.path));
        }
    }
    EXPECT_FALSE(
        guard.admit(QString(QStringLiteral("/Library/Printers/") + QString(5000, 'a')), Access::Change));
    // A path already inside the root is taken as it is.
    EXPECT_EQ(guard.admit(root + "/Library/Printers/Korvane/Fax", Access::Change),
        root + "/Library/Printers/Korvane/Fax");

    // A final link is removed as the link; a link on the way is refused.
    QFile::link(m_system.path("/Library/Keep"), m_system.path("/Library/Printers/Korvane/keep"));
    EXPECT_TRUE(guard.admit("/Library/Printers/Korvane/keep", Access::Inspect));
    EXPECT_FALSE(guard.admit("/Library/Printers/Korvane/keep/important", Access::Change));

    // Programs run only when nobody but root (or the tool's user) can have changed them.
    const QString script = m_system.path("/Library/Printers/Korvane/Common/Uninstall.sh");
    writeFile(script, "#!/bin/sh\nexit 0\n");
    ::chmod(QFile::encodeName(script).constData(), 0755);
    ::chmod(QFile::encodeName(m_system.root()).constData(), 0755);
    EXPECT_TRUE(guard.admit("/Library/Printers/Korvane/Common/Uninstall.sh", Access::Run));
    ::chmod(QFile::encodeName(script).constData(), 0777);
    EXPECT_FALSE(guard.admit("/Library/Printers/Korvane/Common/Uninstall.sh", Access::Run));
}

TEST_F(InstallToolTest, TheProgramFindsItsRootFromItsPlaceAndSpeaksTheProtocol)
{
    const QString operations = list({operation("Delete", "/Library/Printers/Korvane/Drivers")});
    using nexolt::testsupport::ChildProcess;
    ChildProcess::Options options;
    options.environment = {{"NEXOLT_SYSTEM_ROOT", "/"}, {"PATH", "/nonexistent"}};
    const ChildProcess::Result result
        = ChildProcess::run({m_system.toolPath().toStdString(), "install", "com.korvane.purgely", "",
                                "/j.plist", operations.toStdString(), parameters().toStdString(), "/"},
            std::chrono::seconds(30), options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("cricket<"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("oK\n"), std::string::npos) << result.output;
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers")));

    EXPECT_EQ(InstallTool::systemRootOfTool("/opt/nexolt/Library/PrivilegedHelperTools/com.x/InstallTool"),
        "/opt/nexolt");
    EXPECT_EQ(InstallTool::systemRootOfTool("/Library/PrivilegedHelperTools/com.x/InstallTool"), "/");
    EXPECT_TRUE(InstallTool::systemRootOfTool("/home/user/InstallTool").isEmpty());
}

TEST_F(InstallToolTest, RunsScriptsOfTheInstallationThatNobodyElseCanChange)
{
    const QString folder = m_system.path("/Applications/Korvane/Installer/MAC_Installer/");
    writeFile(folder + "withInterpreter.sh", "#!/bin/sh\n: > \"$0.ran\"\n");
    writeFile(folder + "plain.sh", ": > \"$0.ran\"\n");
    writeFile(folder + "writable.sh", "#!/bin/sh\n: > \"$0.ran\"\n");
    for (const char* name : {"withInterpreter.sh", "plain.sh"})
        ::chmod(QFile::encodeName(folder + name).constData(), 0755);
    ::chmod(QFile::encodeName(folder + "writable.sh").constData(), 0757);
    const QString installer = m_system.path("/Applications/Korvane/Installer");
    const auto script = [&](const char* name) {
        return QVariantMap {{"Operation", "RunScript"}, {"Path", QStringLiteral("MAC_Installer/") + name},
            {"InstallerPath", installer}};
    };
    QStringList refusals;
    const QStringList lines
        = install(list({script("withInterpreter.sh"), script("plain.sh"), script("writable.sh")}),
            parameters(), &refusals);
    EXPECT_EQ(lines.value(1), "FailUrE 1\n");
    EXPECT_EQ(refusals.size(), 1) << refusals.join('|').toStdString();
    EXPECT_TRUE(exists(folder + "withInterpreter.sh.ran"));
    EXPECT_TRUE(exists(folder + "plain.sh.ran"));
    EXPECT_FALSE(exists(folder + "writable.sh.ran"));
}
