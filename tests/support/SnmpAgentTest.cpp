/*
 * Runs the net-snmp command-line tools against a live SnmpAgent and compares what they print with
 * the values set on it. Every test gets a fresh fixture: a leased loopback address, a temporary
 * state folder and an agent that uses both. A test changes the agent through its setters, then
 * run() or get() starts one tool as a child process and returns its output. Many expectations
 * match the output character for character, so they depend on the formatting options that run()
 * passes.
 */
#include "tests/support/SnmpAgent.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include <unistd.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
constexpr const char* kStatus = "1.3.6.1.4.1.236.11.5.1.1.9.15.0";

// Every member has a default, so a test names only what it changes, as in {.version = "1"}.
// Designated initializers must follow the declaration order.
struct Request
{
    std::string version = "2c";
    std::string community = "public";
    std::string timeoutSeconds = "5";
    // Empty: the fixture's agent.
    std::string address {};
};

// For requests that must go unanswered.
const Request kImpatient {.timeoutSeconds = "0.5"};

class SnmpAgentTest : public ::testing::Test
{
protected:
    // One net-snmp command-line tool against the agent: numeric OIDs, octet strings in hex, a single try.
    ChildProcess::Result run(
        const std::string& tool, std::vector<std::string> arguments, const Request& request = {})
    {
        std::vector<std::string> argv {tool, "-v" + request.version, "-c", request.community, "-On", "-Ox"};
        // With no retries, an unanswered request ends after one timeout, about half a second for
        // "0.5". The MIB search path is not a folder, so MIB files installed on the machine cannot
        // change the output.
        argv.insert(argv.end(), {"-t", request.timeoutSeconds, "-r", "0", "-M", "/dev/null", "-m", ""});
        argv.push_back(request.address.empty() ? m_address.text() : request.address);
        // The tools expect the options first, then the agent's address, then the OIDs.
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // A state folder that already holds what the tools create on their first run, so a fresh machine's
        // "Created directory" line never joins the output.
        const std::filesystem::path toolState = m_state.path() / "tools";
        std::filesystem::create_directories(toolState / "cert_indexes");
        ChildProcess::Options options;
        options.environment = {{"SNMP_PERSISTENT_DIR", toolState.string()}};
        // The 30 seconds lie well above the 5-second default for one request, so a tool can report
        // its own timeout first.
        return ChildProcess::run(std::move(argv), std::chrono::seconds(30), std::move(options));
    }

    std::string get(const std::string& oid, const Request& request = {})
    {
        return run("snmpget", {oid}, request).output;
    }

    // The order of these members matters: the agent's initializer uses the address and the folder,
    // and destruction in reverse order ends the agent before either of them goes.
    LoopbackAddress m_address = LoopbackAddress::leaseIPv4();
    TempFolder m_state;
    SnmpAgent m_agent {{m_address.text()}, m_state.path()};
};

} // namespace

TEST_F(SnmpAgentTest, WalkAnswersEveryTypeExactly)
{
    // The explicit length keeps the NUL, which would otherwise end the string after "A". The seven
    // bytes also hold a newline, a two-byte UTF-8 character and 0xFF, which is not valid UTF-8.
    const std::string text("A\0B\xC3\xA9\n\xFF", 7);
    m_agent.setValue("1.3.6.1.4.1.236.1.1", SnmpValue::text(text));
    m_agent.setValue("1.3.6.1.4.1.236.1.2", SnmpValue::integer(-42));
    // Above 2147483647, so it would not survive a signed 32-bit step on the way.
    m_agent.setValue("1.3.6.1.4.1.236.1.3", SnmpValue::gauge(4000000000u));
    m_agent.setValue("1.3.6.1.4.1.236.1.4", SnmpValue::counter(7));
    // Time ticks are hundredths of a second: 8640000 / 100 = 86400 seconds, the "1 day,
    // 0:00:00.00" expected below.
    m_agent.setValue("1.3.6.1.4.1.236.1.5", SnmpValue::timeTicks(8640000));
    m_agent.setValue("1.3.6.1.4.1.236.1.6", SnmpValue::objectId(*SnmpOid::parse("1.3.6.1.4.1.236")));
    m_agent.setValue("1.3.6.1.4.1.236.1.7", SnmpValue::ipAddress("192.0.2.7"));
    m_agent.setValue("1.3.6.1.4.1.236.1.8", SnmpValue::text(""));
    // Sorted by sub-identifier, not as text: .10 comes after .9.
    m_agent.setValue("1.3.6.1.4.1.236.1.10", SnmpValue::integer(10));
    m_agent.setValue("1.3.6.1.4.1.236.1.9", SnmpValue::integer(9));

    const ChildProcess::Result walk = run("snmpwalk", {"1.3.6.1.4.1.236.1"});

    EXPECT_EQ(walk.exitCode, 0);
    // The last line repeats the final OID because the walk asks for what follows it and the agent
    // reports the end of its view.
    EXPECT_EQ(walk.output,
        ".1.3.6.1.4.1.236.1.1 = Hex-STRING: 41 00 42 C3 A9 0A FF \n"
        ".1.3.6.1.4.1.236.1.2 = INTEGER: -42\n"
        ".1.3.6.1.4.1.236.1.3 = Gauge32: 4000000000\n"
        ".1.3.6.1.4.1.236.1.4 = Counter32: 7\n"
        ".1.3.6.1.4.1.236.1.5 = Timeticks: (8640000) 1 day, 0:00:00.00\n"
        ".1.3.6.1.4.1.236.1.6 = OID: .1.3.6.1.4.1.236\n"
        ".1.3.6.1.4.1.236.1.7 = IpAddress: 192.0.2.7\n"
        ".1.3.6.1.4.1.236.1.8 = \"\"\n"
        ".1.3.6.1.4.1.236.1.9 = INTEGER: 9\n"
        ".1.3.6.1.4.1.236.1.10 = INTEGER: 10\n"
        ".1.3.6.1.4.1.236.1.10 = No more variables left in this MIB View"
        " (It is past the end of the MIB tree)\n");
}

TEST_F(SnmpAgentTest, StatusBytesReadBackExactlyOverV1AndV2c)
{
    m_agent.setValue(kStatus, SnmpValue::bytes({0x06, 0xAA, 0xAA, 0xAA, 0x80, 0xFF, 0x64, 0x00}));

    for (const std::string version : {"1", "2c"})
        EXPECT_EQ(get(kStatus, {.version = version}),
            ".1.3.6.1.4.1.236.11.5.1.1.9.15.0 = Hex-STRING: 06 AA AA AA 80 FF 64 00 \n")
            << "SNMPv" << version;
}

// No wait stands between a change and the request after it, so an answer from an outdated table
// would fail here.
TEST_F(SnmpAgentTest, ChangesShowInTheNextAnswer)
{
    m_agent.setValue(kSysName, SnmpValue::text("one"));
    EXPECT_EQ(get(kSysName), ".1.3.6.1.2.1.1.5.0 = Hex-STRING: 6F 6E 65 \n");

    m_agent.setValue(kSysName, SnmpValue::text("two"));
    EXPECT_EQ(get(kSysName), ".1.3.6.1.2.1.1.5.0 = Hex-STRING: 74 77 6F \n");

    m_agent.removeValue(kSysName);
    EXPECT_EQ(get(kSysName), ".1.3.6.1.2.1.1.5.0 = No Such Instance currently exists at this OID\n");
    // An SNMPv1 agent refuses the whole request.
    EXPECT_NE(get(kSysName, {.version = "1"}).find("noSuchName"), std::string::npos);

    m_agent.setValue(kSysName, SnmpValue::text("three"));
    m_agent.clearValues();
    // Walking from this high in the tree also shows that the agent adds no objects of its own
    // beside the table.
    EXPECT_EQ(run("snmpwalk", {"1.3.6.1"}).output,
        ".1.3.6.1 = No more variables left in this MIB View"
        " (It is past the end of the MIB tree)\n");
}

TEST_F(SnmpAgentTest, AnswersOnlyThePublicCommunityAndOnlyReads)
{
    m_agent.setValue(kSysName, SnmpValue::text("one"));

    // A request with an unknown community gets no answer at all, not an error, so the tool can
    // only time out. The short timeout keeps the test quick.
    EXPECT_NE(
        get(kSysName, {.community = "private", .timeoutSeconds = "0.5"}).find("Timeout"), std::string::npos);
    // This request carries the accepted community, so here the agent does answer, with an error.
    const ChildProcess::Result set = run("snmpset", {kSysName, "s", "two"});
    EXPECT_NE(set.exitCode, 0);
    EXPECT_NE(set.output.find("noAccess"), std::string::npos) << set.output;
}

TEST_F(SnmpAgentTest, SilentAndSlowAgentsTimeOutUntilTheFaultIsLifted)
{
    m_agent.setValue(kSysName, SnmpValue::text("one"));
    const std::string answer = ".1.3.6.1.2.1.1.5.0 = Hex-STRING: 6F 6E 65 \n";

    m_agent.setSilent(true);
    EXPECT_NE(get(kSysName, kImpatient).find("Timeout"), std::string::npos);
    m_agent.setSilent(false);
    EXPECT_EQ(get(kSysName), answer);

    // Three times the 0.5 seconds that kImpatient waits. The helper may still be sleeping for that
    // request when the delay is lifted; the default 5 seconds of the next get() cover the rest of
    // it.
    m_agent.setDelay(1500ms);
    EXPECT_NE(get(kSysName, kImpatient).find("Timeout"), std::string::npos);
    m_agent.setDelay(0ms);
    EXPECT_EQ(get(kSysName), answer);
}

TEST_F(SnmpAgentTest, ASilentAgentStaysSilentWhenJobControlContinuesTheTestsProcessGroup)
{
    // The test leads a group of its own meanwhile, so that the signal undoes no other program's stop (a
    // leak checker stopping its threads), and starts its agent there.
    const pid_t group = ::getpgrp();
    const bool moved = group != ::getpid();
    if (moved) {
        ASSERT_EQ(::setpgid(0, 0), 0);
    }
    // A shared_ptr runs its deleter even for a null pointer, so this restores the group on every
    // way out, a failed ASSERT included. Declared before the agent, it runs after the agent is
    // destroyed.
    const std::shared_ptr<void> rejoin(nullptr, [group, moved](void*) {
        if (moved)
            ::setpgid(0, group);
    });
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    const TempFolder state;
    SnmpAgent agent({address.text()}, state.path());
    agent.setValue(kSysName, SnmpValue::text("one"));
    agent.setSilent(true);

    // As a shell's bg does, or the kernel when the group is left orphaned with a member stopped.
    ASSERT_EQ(::kill(0, SIGCONT), 0);
    // Without this address, get() would ask the fixture's agent, which is not silent.
    Request impatient = kImpatient;
    impatient.address = address.text();
    EXPECT_NE(get(kSysName, impatient).find("Timeout"), std::string::npos);
}

TEST_F(SnmpAgentTest, RefusesValuesItCannotServe)
{
    EXPECT_THROW(m_agent.setValue("1.3.6.1.2..1", SnmpValue::integer(1)), std::invalid_argument);
    // SnmpOid::parse() accepts this text, so the refusal concerns where the OID lies, not how it
    // is written.
    EXPECT_THROW(m_agent.setValue("1.0.8802.1", SnmpValue::integer(1)), std::invalid_argument);
    EXPECT_THROW(m_agent.setValue(kSysName, SnmpValue::text(std::string(1025, 'x'))), std::invalid_argument);
    // The limit is inclusive: 1024 bytes are served, 1025 are refused.
    m_agent.setValue(kSysName, SnmpValue::text(std::string(1024, 'x')));
    const std::string answer = get(kSysName);
    size_t bytes = 0;
    // Each "x" prints as 78, which does not occur in the OID itself. Counting the pairs works
    // however the tool breaks the long hex text into lines.
    for (size_t at = answer.find("78"); at != std::string::npos; at = answer.find("78", at + 2))
        ++bytes;
    EXPECT_EQ(bytes, 1024u);
}
