// The filter under a private scheduler: a command job to a queue of the sample PPD reaches the simulated
// device's state and levels, and the scheduler takes the filter's lines into the queue's attributes.
#include "tests/support/ChildProcess.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::MatchesRegex;

namespace {

namespace fs = std::filesystem;

// The queue is created, printed to and queried under this name, so the three uses must agree.
const std::string kQueue = "Korvane_KC2860";
using Attributes = std::map<std::string, std::string>;

// A missing attribute and an empty one both give an empty string. The waits below can therefore
// run on the empty map that a failed query returns.
std::string valueOf(const Attributes& values, const std::string& name)
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

// Starts a scheduler of its own for each test, with one queue that points at the simulated device
// and runs its jobs through the built filter.
class TrellickSchedulerTest : public ::testing::Test
{
protected:
    TrellickSchedulerTest()
    {
        std::ofstream(m_folder / "commands") << "#CUPS-COMMAND\nReportLevels\n";
        // A request file for ipptool, which replaces $uri with the URI from its command line. The
        // DISPLAY lines choose the columns of the output that attributes() takes apart.
        std::ofstream(m_folder / "attributes.test")
            << "{\n"
               "  OPERATION Get-Printer-Attributes\n"
               "  GROUP operation-attributes-tag\n"
               "  ATTR charset attributes-charset utf-8\n"
               "  ATTR naturalLanguage attributes-natural-language en\n"
               "  ATTR uri printer-uri $uri\n"
               "  ATTR keyword requested-attributes"
               " marker-levels,marker-names,marker-colors,printer-state-reasons\n"
               "  STATUS successful-ok\n"
               "  DISPLAY marker-levels\n"
               "  DISPLAY marker-names\n"
               "  DISPLAY marker-colors\n"
               "  DISPLAY printer-state-reasons\n"
               "}\n";
        m_scheduler.addQueue({kQueue, "socket://" + m_device.address() + ":9100", NEXOLT_SAMPLE_PPD, {}});
    }

    // lp returns once the job is queued, not when the filter has run, so the tests have to poll
    // for the effect. A failed ASSERT leaves this helper alone; the calling test goes on.
    void submitReportLevels()
    {
        // The document format marks the file as printer commands, which lets the scheduler choose
        // the command filter instead of treating it as text to print.
        const ChildProcess::Result result = ChildProcess::run({"lp", "-h", m_scheduler.serverName(), "-d",
            kQueue, "-o", "document-format=application/vnd.cups-command", (m_folder / "commands").string()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    // The queue's attributes as ipptool reads them: name to value text; empty when it cannot.
    Attributes attributes()
    {
        // The server name is a socket path. Its slashes are escaped so that it can stand as the
        // host of a URI: /run/sock becomes %2Frun%2Fsock.
        std::string socket;
        for (const char c : m_scheduler.serverName())
            socket += c == '/' ? std::string("%2F") : std::string(1, c);
        const ChildProcess::Result result = ChildProcess::run({"ipptool", "-c", "-T", "10",
            "ipp://" + socket + "/printers/" + kQueue, (m_folder / "attributes.test").string()});
        m_lastReply = result.output;
        // A line of names, then a line of values, those holding commas in quotes.
        std::istringstream lines(result.output);
        std::string names;
        std::string row;
        std::getline(lines, names);
        std::getline(lines, row);
        // Begins with one empty field, so back() is valid from the first character on.
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (const char c : row) {
            // Quotes are dropped and switch the meaning of commas: a quoted 65,50,35,80 stays one
            // field.
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        Attributes values;
        // The stream has its own copy of the header line, so names can be reused below for the
        // single column names. With no output at all the first getline fails and the map stays
        // empty.
        std::istringstream header(names);
        for (size_t i = 0; i < fields.size() && std::getline(header, names, ','); ++i)
            values[names] = fields[i];
        return values;
    }

    // Polls the queue's attributes until `done` holds them or a minute passes.
    Attributes waitForAttributes(const std::function<bool(const Attributes&)>& done)
    {
        // After a timeout the last values read are returned without any sign of it, so callers
        // must check them again.
        Attributes values;
        for (const auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(100ms)) {
            values = attributes();
            if (done(values))
                break;
        }
        return values;
    }

    // ipptool's last reply, for failure messages.
    std::string m_lastReply;
    TempFolder m_folder {"nexolt-trellick-queue"};
    SimulatedDevice m_device;
    // Declared last, so it is destroyed first: the scheduler is gone before the device and the
    // folder that its jobs use.
    CupsScheduler m_scheduler {{.filters = {{"trellick", TRELLICK_PATH}}}};
};

} // namespace

TEST_F(TrellickSchedulerTest, ReportLevelsSetsTheQueuesMarkersAndTellsTheDeviceTheDate)
{
    submitReportLevels();
    // Waiting for the levels is enough, since the filter writes levels, names and colours in one
    // line.
    const Attributes values = waitForAttributes(
        [](const Attributes& values) { return !valueOf(values, "marker-levels").empty(); });
    EXPECT_EQ(valueOf(values, "marker-levels"), "65,50,35,80") << m_lastReply << m_scheduler.log();
    EXPECT_EQ(valueOf(values, "marker-names"), "Cyan,Magenta,Yellow,Black");
    EXPECT_EQ(valueOf(values, "marker-colors"), "#00ffff,#ff00ff,#ffff00,#000000");

    // The job's bytes, once the device's PJL port has them.
    ASSERT_TRUE(m_device.waitForPjlJobs(1, 30s));
    // The attributes come from the filter's messages, while the date travels to the device as
    // print data and may arrive later, hence the separate wait before this.
    const std::vector<std::string> received = m_device.pjlJobs();
    ASSERT_EQ(received.size(), 1u);
    // The pattern must match the whole job and leaves the digits open, so a change of date during
    // the test does no harm.
    EXPECT_THAT(received[0], MatchesRegex("@PJL DEFAULT SERVICEDATE=[0-9]{8}\r\n"));
}

TEST_F(TrellickSchedulerTest, ASilentDeviceShowsInTheQueuesStateReasons)
{
    // The device must fall silent before the job is submitted, because the filter reads it while
    // the job runs.
    m_device.setSnmpSilent(true);
    m_device.setHttpSilent(true);
    submitReportLevels();
    const Attributes values = waitForAttributes([](const Attributes& values) {
        return valueOf(values, "printer-state-reasons").find("com.Korvane.General-report")
            != std::string::npos;
    });
    EXPECT_THAT(valueOf(values, "printer-state-reasons"), HasSubstr("com.Korvane.General-report"))
        << m_lastReply << m_scheduler.log();
    // A device that could not be read must not leave levels behind.
    EXPECT_EQ(valueOf(values, "marker-levels"), "");
}

TEST_F(TrellickSchedulerTest, ADeviceReadAgainTakesBackTheReasonThatItCouldNotBeRead)
{
    m_device.setSnmpSilent(true);
    submitReportLevels();
    const auto unreadable = [](const Attributes& values) {
        return valueOf(values, "printer-state-reasons").find("com.Korvane.General-report")
            != std::string::npos;
    };
    // The reason has to be seen here first; otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(unreadable(waitForAttributes(unreadable))) << m_lastReply << m_scheduler.log();

    m_device.setSnmpSilent(false);
    submitReportLevels();
    // Waits for both conditions at once, since a reply may show the new levels while the old
    // reason is still set.
    const Attributes values = waitForAttributes([&](const Attributes& values) {
        return !valueOf(values, "marker-levels").empty() && !unreadable(values);
    });
    EXPECT_EQ(valueOf(values, "marker-levels"), "65,50,35,80") << m_lastReply << m_scheduler.log();
    EXPECT_FALSE(unreadable(values)) << m_lastReply;
}
