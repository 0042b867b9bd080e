// Running the install tool and reading its result, the code conversions and the repair of the helper.
#include "installer/authorization/PrivilegedInstall.h"
#include "installer/authorization/Authorization.h"
#include "installer/authorization/Elevator.h"
#include "installer/authorization/InstallToolOutput.h"
#include "installer/authorization/ResultCodes.h"
#include "platform/core/PropertyList.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace installer::test;

namespace {

// The library reads the variable once per process, so it is set before any test runs.
const bool kLogging = qputenv("BASLogInteractions", "1");

// Puts nothing in front of the command, so the tool runs directly as the user running the tests.
// No rights are acquired, which leaves nothing to revoke.
class DirectElevator : public Elevator
{
public:
    QStringList commandFor(const QString& tool, const QStringList& arguments) const override
    {
        return QStringList {tool} + arguments;
    }
    void revokeRights() const override { }
};

// A tool that writes the given lines (printf formats of /bin/sh) and exits.
class ScriptedTool
{
public:
    // The script lies in m_folder and lasts as long as this object. writeFile leaves it without an
    // execute bit, so the permissions have to be set before run().
    explicit ScriptedTool(const QString& body)
    {
        m_path = QString::fromStdString((m_folder / "tool").string());
        writeFile(m_path, "#!/bin/sh\n" + body.toUtf8() + "\n");
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int32_t run()
    {
        Authorization authorization;
        return PrivilegedInstall::RunInstallToolAsRoot(
            authorization, m_path, "install", {"com.korvane.purgely"});
    }
    const QString& path() const { return m_path; }

private:
    nexolt::testsupport::TempFolder m_folder {"scripted-tool"};
    QString m_path;
};

// Elevator is handed a pointer to a member of the fixture, so TearDown takes it back before the
// fixture is destroyed.
class PrivilegedInstallTest : public ::testing::Test
{
protected:
    void SetUp() override { Elevator::install(&m_elevator); }
    void TearDown() override { Elevator::install(nullptr); }
    DirectElevator m_elevator;
};

} // namespace

// Each script is one way for a tool to end. "FailUrE 13" becomes 100013, while 150 comes back
// unchanged; 89 and -60006 both give -128. Without a valid result line the answer is -1278: no
// output, a failure of 0, text after "oK", or "oK" without its line feed. Other output before the
// result, even a line of 3000 characters, does not matter.
TEST_F(PrivilegedInstallTest, ReadsTheToolsResultLine)
{
    struct Case
    {
        const char* script;
        int32_t result;
    };
    const Case cases[] = {
        {"echo 'cricket<123>bat'; echo working; echo 'still working'; echo oK", 0},
        {"echo 'cricket<'$$'>bat'; echo 'FailUrE 13'", 100013},
        {"echo 'FailUrE 150'", 150},
        {"exit 0", -1278},
        {"echo 'FailUrE 0'; echo 'oK but not quite'", -1278},
        {"echo 'FailUrE 89'", -128},
        {"echo 'FailUrE -60006'", -128},
        {"printf 'oK'", -1278},
        {"head -c 3000 /dev/zero | tr '\\0' x; echo; echo oK", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptedTool(QString::fromLatin1(c.script)).run(), c.result) << c.script;
}

TEST_F(PrivilegedInstallTest, LogsItsArgumentsWhenAskedTo)
{
    ASSERT_TRUE(kLogging);
    ScriptedTool tool("echo 'cricket<7>bat'; echo oK");
    // Capturing starts just before the run, so the tool's path has to be the first thing logged.
    // The 7 expected below is the number the script prints, not its real process id.
    testing::internal::CaptureStderr();
    EXPECT_EQ(tool.run(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.substr(0, log.find('\n')), "args[0] = " + tool.path().toStdString());
    EXPECT_NE(log.find(">oK\n"), std::string::npos);
    EXPECT_NE(log.find("childPID=7\n"), std::string::npos);
}

TEST_F(PrivilegedInstallTest, KeepsWhatTheToolSaysItLeftUndone)
{
    // The script writes 41 notes, more than are kept. The first must still be the first
    // afterwards, without its "NotDone " prefix, so a full report turns away later notes and does
    // not push out earlier ones. The closing 16 is returned as 100016.
    ScriptedTool tool("echo 'cricket<7>bat'; echo 'NotDone /x was not removed (y: Busy)'; "
                      "for i in $(seq 40); do echo \"NotDone step $i\"; done; echo 'FailUrE 16'");
    Authorization authorization;
    PrivilegedInstall::ToolReport report;
    EXPECT_EQ(
        PrivilegedInstall::RunInstallToolAsRoot(authorization, tool.path(), "remove", {}, &report), 100016);
    EXPECT_TRUE(report.started);
    ASSERT_EQ(report.notes.size(), InstallToolOutput::kMostNotes) << "bounded";
    EXPECT_EQ(report.notes.first(), "/x was not removed (y: Busy)");
}

// Text after "bat" keeps the line from counting, so the id stays -1. The next line sets it to 12,
// and the later 99 does not replace it.
TEST(InstallToolOutputTest, TakesTheProcessIdOnceAndOnlyWholeLines)
{
    InstallToolOutput output;
    EXPECT_FALSE(output.take("cricket<12>bat trailing\n"));
    EXPECT_EQ(output.processId(), -1);
    EXPECT_FALSE(output.take("cricket<12>bat\n"));
    EXPECT_FALSE(output.take("cricket<99>bat\n"));
    EXPECT_EQ(output.processId(), 12);
    EXPECT_EQ(output.take("oK\n"), 0);
    EXPECT_EQ(output.result(), 0);
}

// From 100001 to 100102 the errno is the status less 100000, and 100103 is already outside and
// stays as it is. The range from -3200 to -3278 is no plain offset: -3202 gives 3, but -3210 gives
// 35. Statuses without a counterpart, such as -3279 and -50, come back unchanged. The other way,
// 13 becomes 100013, while 0 and 103 are kept.
TEST(ResultCodesTest, ConvertsBetweenErrnoAndStatus)
{
    const std::pair<int32_t, int> toErrno[]
        = {{0, 0}, {100001, 1}, {100102, 102}, {100103, 100103}, {-108, 12}, {-3200, 1}, {-3201, 2},
            {-3202, 3}, {-3210, 35}, {-3278, 91}, {-3279, -3279}, {-50, -50}};
    for (const auto& [status, errnum] : toErrno)
        EXPECT_EQ(ResultCodes::BASOSStatusToErrno(status), errnum) << status;
    EXPECT_EQ(ResultCodes::BASErrnoToOSStatus(13), 100013);
    EXPECT_EQ(ResultCodes::BASErrnoToOSStatus(103), 103);
    EXPECT_EQ(ResultCodes::BASErrnoToOSStatus(0), 0);
}

TEST_F(PrivilegedInstallTest, FindsTheToolOnlyAtItsPlaceUnderTheSystemRoot)
{
    InstalledSystem system;
    // The variable holds for the whole process, so it is unset at the end; later tests would
    // otherwise look below a folder that is gone.
    qputenv("NEXOLT_SYSTEM_ROOT", system.root().toUtf8());
    QString path;
    EXPECT_EQ(PrivilegedInstall::GetToolPath("com.korvane.purgely", "InstallTool", &path), 0);
    EXPECT_EQ(path, system.toolPath());
    // InstalledSystem puts only InstallTool in place, so asking for HelperTool has to fail.
    EXPECT_EQ(PrivilegedInstall::GetToolPath("com.korvane.purgely", "HelperTool", &path), -4960);
    EXPECT_EQ(PrivilegedInstall::GetToolPath("../..", "InstallTool", &path), -4960);
    qunsetenv("NEXOLT_SYSTEM_ROOT");
}

// A script stands in for the install tool and records each call beside itself, so the test can
// check which command a repair sends for failure codes 1 and 2.
TEST_F(PrivilegedInstallTest, RepairsTheHelperThroughTheInstallTool)
{
    nexolt::testsupport::TempFolder root {"helper-repair"};
    qputenv("NEXOLT_SYSTEM_ROOT", QByteArray::fromStdString(root.path().string()));
    const QString folder = QString::fromStdString(root.path().string())
        + "/Library/PrivilegedHelperTools/com.korvane.purgely/";
    // The tool keeps its arguments and a copy of the job description, which lives only while it runs.
    writeFile(folder + "InstallTool",
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/arguments\"\n"
        "[ -z \"$4\" ] || cp \"$4\" \"${0%/*}/job\"\necho oK\n");
    QFile::setPermissions(folder + "InstallTool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Authorization authorization;
    // The helper is not there yet, so this repair fails although the install tool is in place.
    EXPECT_EQ(PrivilegedInstall::BASFixFailure(
                  authorization, "com.korvane.purgely", "InstallTool", "HelperTool", 2),
        -4960);
    writeFile(folder + "HelperTool");
    QFile::setPermissions(folder + "HelperTool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Read afresh after each repair, because every run of the script overwrites the file. The
    // empty piece after the last line feed is skipped.
    const auto arguments = [&] {
        QFile file(folder + "arguments");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    // Code 1 only enables the helper: the tool gets two arguments, so the script has no fourth one
    // to copy.
    EXPECT_EQ(PrivilegedInstall::BASFixFailure(
                  authorization, "com.korvane.purgely", "InstallTool", "HelperTool", 1),
        0);
    EXPECT_EQ(arguments(), QStringList({"enable", "com.korvane.purgely"}));

    EXPECT_EQ(PrivilegedInstall::BASFixFailure(
                  authorization, "com.korvane.purgely", "InstallTool", "HelperTool", 2),
        0);
    const QStringList install = arguments();
    // Ends the test here if the count is wrong, since at(3) below needs a fourth argument.
    ASSERT_EQ(install.size(), 4);
    EXPECT_EQ(install.mid(0, 3), QStringList({"install", "com.korvane.purgely", folder + "HelperTool"}));
    EXPECT_TRUE(install.at(3).contains("/BASTemp-"));
    // The job description is already deleted when the repair returns, so its contents are checked
    // in the script's copy.
    EXPECT_FALSE(QFileInfo::exists(install.at(3)));
    const QVariantMap job = PropertyList::readDictionary(folder + "job");
    EXPECT_EQ(job.value("Label").toString(), "com.korvane.purgely");
    // QMap returns its keys sorted, so this order does not depend on how the job description was
    // written.
    EXPECT_EQ(job.value("Units").toMap().keys(),
        QStringList({"com.korvane.purgely.service", "com.korvane.purgely.socket"}));
    qunsetenv("NEXOLT_SYSTEM_ROOT");
}
