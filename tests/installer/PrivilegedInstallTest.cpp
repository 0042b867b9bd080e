// Running the install tool and reading its result, the code conversions and the helper's request frames.
#include "installer/authorization/PrivilegedInstall.h"
#include "installer/authorization/Authorization.h"
#include "installer/authorization/Elevator.h"
#include "installer/authorization/HelperExchange.h"
#include "installer/authorization/InstallToolOutput.h"
#include "installer/authorization/ResultCodes.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

using namespace installer::test;

namespace {

// The library reads the variable once per process, so it is set before any test runs.
const bool kLogging = qputenv("BASLogInteractions", "1");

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

class PrivilegedInstallTest : public ::testing::Test
{
protected:
    void SetUp() override { Elevator::install(&m_elevator); }
    void TearDown() override { Elevator::install(nullptr); }
    DirectElevator m_elevator;
};

} // namespace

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
    testing::internal::CaptureStderr();
    EXPECT_EQ(tool.run(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.substr(0, log.find('\n')), "args[0] = " + tool.path().toStdString());
    EXPECT_NE(log.find(">oK\n"), std::string::npos);
    EXPECT_NE(log.find("childPID=7\n"), std::string::npos);
}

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

TEST(HelperExchangeTest, MovesFramesAndRefusesOversizedOrBinaryOnes)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const QVariantMap request {{"com.korvane.printerDriverInstaller.command", "ExecuteCommands"}};
    ASSERT_EQ(HelperExchange::BASWriteDictionary(request, fds[0]), 0);
    QVariantMap received;
    ASSERT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), 0);
    EXPECT_EQ(received, request);
    size_t index = 9;
    EXPECT_EQ(HelperExchange::FindCommand(received, PrivilegedInstall::commandSet(), &index), 0);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(HelperExchange::FindCommand({{"com.korvane.printerDriverInstaller.command", "Other"}},
                  PrivilegedInstall::commandSet(), nullptr),
        100002);
    EXPECT_EQ(
        HelperExchange::FindCommand({{"com.korvane.printerDriverInstaller.command", QString(1025, 'a')}},
            PrivilegedInstall::commandSet(), nullptr),
        -50);
    EXPECT_EQ(HelperExchange::FindCommand({}, PrivilegedInstall::commandSet(), nullptr), -50);

    // A length of 1,048,577 is refused before any of the body is read.
    const unsigned char tooLong[] = {0x00, 0x10, 0x00, 0x01, 'x'};
    ASSERT_EQ(::write(fds[0], tooLong, sizeof tooLong), static_cast<ssize_t>(sizeof tooLong));
    EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EINVAL);
    char left = 0;
    EXPECT_EQ(::read(fds[1], &left, 1), 1);
    EXPECT_EQ(left, 'x');

    const unsigned char binary[] = {0, 0, 0, 8, 'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    ASSERT_EQ(::write(fds[0], binary, sizeof binary), static_cast<ssize_t>(sizeof binary));
    EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EINVAL);

    ::close(fds[0]);
    EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EPIPE);
    ::close(fds[1]);

    EXPECT_EQ(
        HelperExchange::BASGetErrorFromResponse({{"com.korvane.printerDriverInstaller.error", 100089}}),
        -128);
    EXPECT_EQ(HelperExchange::BASGetErrorFromResponse({}), -4960);
}

TEST_F(PrivilegedInstallTest, FindsTheToolOnlyAtItsPlaceUnderTheSystemRoot)
{
    InstalledSystem system;
    qputenv("NEXOLT_SYSTEM_ROOT", system.root().toUtf8());
    QString path;
    EXPECT_EQ(PrivilegedInstall::GetToolPath("com.korvane.purgely", "InstallTool", &path), 0);
    EXPECT_EQ(path, system.toolPath());
    EXPECT_EQ(PrivilegedInstall::GetToolPath("com.korvane.purgely", "HelperTool", &path), -4960);
    EXPECT_EQ(PrivilegedInstall::GetToolPath("../..", "InstallTool", &path), -4960);
    qunsetenv("NEXOLT_SYSTEM_ROOT");

    const QByteArray job = PrivilegedInstall::jobDescription("com.korvane.purgely");
    EXPECT_TRUE(job.contains("<string>/var/run/com.korvane.purgely.socket</string>"));
    EXPECT_TRUE(job.contains("<string>/Library/PrivilegedHelperTools/com.korvane.purgely</string>"));
}
