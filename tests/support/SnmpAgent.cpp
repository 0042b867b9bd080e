#include "tests/support/SnmpAgent.h"

#include <array>
#include <csignal>
#include <fstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nexolt::testsupport {
namespace {

constexpr uint16_t kSnmpPort = 161;
constexpr auto kStartTimeout = std::chrono::seconds(10);
// The helper serves this subtree (the agent does not pass requests for the whole tree to a helper).
constexpr std::string_view kSubtree = ".1.3.6.1";
// The agent reads a helper's value line into a 4 KiB buffer; hex takes three characters per byte.
constexpr size_t kMaxOctets = 1024;
constexpr std::string_view kHelper = NEXOLT_TESTSUPPORT_BIN_DIR "/nexolt-snmp-passpersist";

// An SNMPv1 GetRequest of sysName.0 with community "public": any answer, even an error, shows that the agent
// and its helper are serving.
// clang-format off
constexpr std::array<uint8_t, 40> kProbe {
    0x30, 0x26,                                                  // message
    0x02, 0x01, 0x00,                                            // SNMPv1
    0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c',                    // community
    0xA0, 0x19,                                                  // GetRequest
    0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00,        // request id 1, no error
    0x30, 0x0E, 0x30, 0x0C,                                      // one variable
    0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x05, 0x00,  // 1.3.6.1.2.1.1.5.0
    0x05, 0x00};                                                 // no value
// clang-format on

std::string transportOf(const std::string& address)
{
    const std::string port = std::to_string(kSnmpPort);
    return address.find(':') != std::string::npos ? "udp6:[" + address + "]:" + port
                                                  : "udp:" + address + ":" + port;
}

bool answersProbe(const std::string& ipv4Address, std::chrono::milliseconds timeout)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in agent {};
    agent.sin_family = AF_INET;
    agent.sin_port = htons(kSnmpPort);
    ::inet_pton(AF_INET, ipv4Address.c_str(), &agent.sin_addr);
    bool answered = false;
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&agent), sizeof agent) == 0
        && ::send(fd, kProbe.data(), kProbe.size(), 0) == static_cast<ssize_t>(kProbe.size())) {
        pollfd entry {fd, POLLIN, 0};
        std::array<uint8_t, 512> reply {};
        answered = ::poll(&entry, 1, static_cast<int>(timeout.count())) == 1
            && ::recv(fd, reply.data(), reply.size(), 0) > 0;
    }
    if (fd >= 0)
        ::close(fd);
    return answered;
}

void check(const SnmpValue& value)
{
    if (value.type() == SnmpValue::Type::OctetString && value.data().size() > kMaxOctets)
        throw std::invalid_argument("the agent serves octet strings of at most 1024 bytes");
}

const SnmpOid& checked(const SnmpOid& oid)
{
    if (!oid.text().starts_with(std::string(kSubtree) + "."))
        throw std::invalid_argument(
            "the agent serves only OIDs below " + std::string(kSubtree) + ": " + oid.text());
    return oid;
}

SnmpOid parseOid(std::string_view text)
{
    const std::optional<SnmpOid> oid = SnmpOid::parse(text);
    if (!oid)
        throw std::invalid_argument("malformed OID: " + std::string(text));
    return checked(*oid);
}

} // namespace

SnmpAgent::SnmpAgent(const std::vector<std::string>& addresses, const std::filesystem::path& stateFolder)
    : m_valuesFile(stateFolder / "snmp-values")
{
    if (addresses.empty() || addresses.front().find(':') != std::string::npos)
        throw std::invalid_argument("the agent needs an IPv4 address first");
    save();
    const std::filesystem::path config = stateFolder / "snmpd.conf";
    std::ofstream file(config);
    file << "rocommunity public default\n"
            "rocommunity6 public default\n"
            "dontLogTCPWrappersConnects yes\n"
         << "pass_persist " << kSubtree << " " << kHelper << "\n";
    if (!file.flush())
        throw std::runtime_error("cannot write " + config.string());
    std::vector<std::string> argv {"snmpd", "-f", "-C", "-c", config.string(),
        // Only what the device needs: its own values and the community check.
        "-I", "pass_persist,vacm_conf", "-Lo", "-M", "/dev/null", "-m", ""};
    for (const std::string& address : addresses)
        argv.push_back(transportOf(address));
    ChildProcess::Options options;
    options.environment = {{"SNMP_PERSISTENT_DIR", (stateFolder / "persistent").string()}, {"MIBS", ""},
        {"NEXOLT_SNMP_VALUES", m_valuesFile.string()}};
    options.outputLog = stateFolder / "snmpd.log";
    // Stopped while silent: nothing but the fault's end may continue it.
    options.ownSession = true;
    m_process = std::make_unique<ChildProcess>(std::move(argv), std::move(options));
    // snmpd logs its version once its ports are open; the probe then also starts the helper.
    if (!m_process->waitForOutput("NET-SNMP version", kStartTimeout)
        || !answersProbe(addresses.front(), kStartTimeout))
        throw std::runtime_error(
            "snmpd did not start on " + addresses.front() + ":\n" + m_process->output());
}

SnmpAgent::~SnmpAgent() = default;

void SnmpAgent::setValue(std::string_view oid, const SnmpValue& value)
{
    check(value);
    std::lock_guard lock(m_mutex);
    m_table.set(parseOid(oid), value);
    save();
}

void SnmpAgent::setValues(const SnmpValueTable::Entries& entries)
{
    for (const auto& [oid, value] : entries) {
        checked(oid);
        check(value);
    }
    std::lock_guard lock(m_mutex);
    for (const auto& [oid, value] : entries)
        m_table.set(oid, value);
    save();
}

void SnmpAgent::removeValue(std::string_view oid)
{
    std::lock_guard lock(m_mutex);
    m_table.remove(parseOid(oid));
    save();
}

void SnmpAgent::clearValues()
{
    std::lock_guard lock(m_mutex);
    m_table.clear();
    save();
}

SnmpValueTable SnmpAgent::values() const
{
    std::lock_guard lock(m_mutex);
    return m_table;
}

void SnmpAgent::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    if (silent != m_silent)
        m_process->signal(silent ? SIGSTOP : SIGCONT);
    m_silent = silent;
}

void SnmpAgent::setDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_table.setDelay(delay);
    save();
}

void SnmpAgent::save()
{
    m_table.save(m_valuesFile);
}

} // namespace nexolt::testsupport
