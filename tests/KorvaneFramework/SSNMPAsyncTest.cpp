/*
 * Checks asynchronous SNMP requests over loopback addresses, where simulated devices and a small
 * hand-written UDP agent answer. The tests call requestAsync in two forms: one gathers the
 * answering hosts in a list, the other hands each host to a functor that can end the listening.
 * They then check which hosts arrive, in which order and with which local address, depending on
 * the interface choice, the broadcast flag and the merging flag. The last two tests look beneath
 * requestAsync, at reading a source address and at preparing a request, without sending anything.
 */
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/SSNMP.h"
#include "KorvaneFramework/Cmn/SSNMPGetAllHostFunctor.h"
#include "KorvaneFramework/Cmn/SSNMPRequest.h"
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::SNMPSDK;
using namespace nexolt::testsupport;

namespace {

// Passed to each requestAsync call here. Loopback answers need only a fraction of it, but a much
// smaller value could miss an agent thread that is scheduled late.
constexpr uint32_t kListenMs = 300;

// Records every host and stops after a set number of answers (0: never).
class RecordingReceiver : public ISSNMPFunctor
{
public:
    explicit RecordingReceiver(uint32_t stopAfter = 0) : m_stopAfter(stopAfter) { }

    bool execute(const SSNMPHost& host) override
    {
        // The host is copied, so the tests can read it after the request has ended.
        hosts.push_back(host);
        // The counter belongs to the base class and is not advanced here. The test for 0 has to
        // come first: an unsigned count is always at least 0, so the comparison alone would stop
        // at the first host.
        return m_stopAfter != 0 && getCounter() >= m_stopAfter;
    }

    std::vector<SSNMPHost> hosts;

private:
    uint32_t m_stopAfter;
};

std::string text(const SSNMPHost& host, const char* oid)
{
    SSNMPOidValue value;
    return host.getOidValue(TKFString(oid), value) ? value.m_str_value.c_str() : "<none>";
}

// The local IPv4 addresses a request of interface choice 0 leaves from after the unbound one.
std::vector<std::string> localIPv4Addresses()
{
    std::vector<NetSDK::SNetInterface> interfaces;
    // The order of the interface list is kept, because a test pairs these addresses one by one
    // with the hosts it receives.
    NetSDK::SNet::getLocalNetInterfaces(interfaces, AF_INET, false);
    std::vector<std::string> addresses;
    for (const auto& entry : interfaces)
        addresses.emplace_back(entry.m_address.c_str());
    return addresses;
}

// A UDP socket on port 161 of a leased loopback address.
int bindAgentSocket(const std::string& address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    // SNMP agents listen on 161. Ports below 1024 usually need extra rights to bind, so the tests
    // depend on how they are run.
    local.sin_port = htons(161);
    ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        throw std::runtime_error("cannot bind " + address + ":161");
    // The caller owns the descriptor and has to close it.
    return fd;
}

// An agent that answers the first request it receives twice: first from another address than the one
// asked (as a forger or a second device would), then from its own.
class ForgingAgent
{
public:
    // Both sockets are bound before the constructor returns. A request sent straight afterwards is
    // queued by the kernel, even if the thread has not reached its poll yet.
    ForgingAgent()
        : m_asked(LoopbackAddress::leaseIPv4()), m_other(LoopbackAddress::leaseIPv4()),
          m_askedFd(bindAgentSocket(m_asked.text())), m_otherFd(bindAgentSocket(m_other.text())),
          m_thread([this] { run(); })
    { }
    ~ForgingAgent()
    {
        // The join comes first, because the thread still uses both descriptors. It ends after one
        // packet or after five seconds without one, so destroying an agent that was never asked
        // can block that long. The leases are members and go only after the sockets are closed.
        m_thread.join();
        ::close(m_askedFd);
        ::close(m_otherFd);
    }

    const std::string& asked() const { return m_asked.text(); }
    const std::string& other() const { return m_other.text(); }

private:
    void run()
    {
        pollfd entry {m_askedFd, POLLIN, 0};
        if (::poll(&entry, 1, 5000) != 1)
            return;
        unsigned char packet[1500];
        sockaddr_in from {};
        socklen_t fromLength = sizeof from;
        // The sender's address and port are kept, since both answers go back there.
        const ssize_t length = ::recvfrom(
            m_askedFd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // message SEQUENCE, version INTEGER, community OCTET STRING, then the PDU's tag: a GetRequest
        // becomes a GetResponse of the same request id and the same (NULL) bindings.
        size_t at = 0;
        // Steps over one BER tag and its length, and over the value too unless intoValue is set.
        // For the bytes 04 06 and six letters, at moves to the 06, then on by 1 + 6 to the next
        // tag.
        const auto skipHeader = [&](bool intoValue) {
            ++at;
            // A length byte below 0x80 is the length itself. Otherwise its low seven bits count
            // the length bytes that follow, highest first: 82 01 00 has two of them and means 256.
            const size_t lengthBytes = packet[at] & 0x80 ? (packet[at] & 0x7F) : 0;
            size_t valueLength = lengthBytes ? 0 : packet[at];
            for (size_t i = 0; i < lengthBytes; ++i)
                valueLength = valueLength << 8 | packet[at + 1 + i];
            at += 1 + lengthBytes + (intoValue ? 0 : valueLength);
        };
        // Enters the message, then passes version and community. With one-byte lengths, a one-byte
        // version and a six-letter community, at goes from 0 to 2, 5 and 13, where the PDU's tag
        // stands.
        skipHeader(true);
        skipHeader(false);
        skipHeader(false);
        if (length <= 0 || at >= size_t(length) || packet[at] != 0xA0)
            return;
        // One tag byte is replaced by another, so none of the enclosing lengths change and the
        // packet can go back as it came. The request's error status of 0 serves as "no error" in
        // the answer.
        packet[at] = 0xA2;
        // The foreign answer goes first on purpose: a request that rejects it must keep listening
        // and still accept the proper one.
        for (const int fd : {m_otherFd, m_askedFd})
            ::sendto(fd, packet, size_t(length), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }

    LoopbackAddress m_asked;
    LoopbackAddress m_other;
    int m_askedFd;
    int m_otherFd;
    // Must stay the last member. Members are initialised in the order of declaration, and the
    // thread uses both descriptors as soon as it starts.
    std::thread m_thread;
};

} // namespace

TEST(SSNMPAsyncTest, CollectsEachDeviceFromItsOwnAddress)
{
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (const char* name : {"KC2860-000001", "KC2860-000002", "KM1710-000003"})
        devices.push_back(std::make_unique<SimulatedDevice>(KorvaneDeviceProfile::colour(name)));
    const SSNMPOidDescList oids = {
        {oids::kSysName, SSNMPOidDesc::OVT_STRING},
        {oids::kIfPhysAddress1, SSNMPOidDesc::OVT_BYTE_BUFFER},
    };

    SSNMP snmp(SSNMP::IU_ANY_ADDRESS);
    // One list serves all three calls. Each adds its host at the end, so the list has the order of
    // the devices.
    SSNMPHostList hosts;
    for (const auto& device : devices)
        EXPECT_TRUE(snmp.requestAsync(false, device->address().c_str(), oids, hosts, true, kListenMs));

    // ASSERT, because the loop below dereferences an iterator for each name and would run past the
    // end of a shorter list.
    ASSERT_EQ(hosts.size(), devices.size());
    auto host = hosts.begin();
    // The inner quotes belong to the library's display form of a string value.
    for (const char* name : {"\"KC2860-000001\"", "\"KC2860-000002\"", "\"KM1710-000003\""}) {
        const auto& device = devices[size_t(std::distance(hosts.begin(), host))];
        EXPECT_STREQ(host->m_address.c_str(), device->address().c_str());
        // An unbound request has no local address to report.
        EXPECT_TRUE(host->m_local_address.empty());
        EXPECT_EQ(text(*host, oids::kSysName), name);
        SSNMPOidValue mac;
        ASSERT_TRUE(host->getOidValue(TKFString(oids::kIfPhysAddress1), mac));
        EXPECT_EQ(mac.m_byte_value.size(), 6u);
        ++host;
    }
}

TEST(SSNMPAsyncTest, CollectsPerAddressOrPerLocalAddress)
{
    SimulatedDevice device;
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    const std::vector<std::string> locals = localIPv4Addresses();
    ASSERT_FALSE(locals.empty());

    // Sent unbound, then from each local IPv4 address; each answer names the address it was asked from.
    SSNMP snmp(SSNMP::IU_ALL_INTERFACES);
    SSNMPHostList perLocal;
    ASSERT_TRUE(snmp.requestAsync(false, device.address().c_str(), oids, perLocal, false, kListenMs));
    // One answer to the unbound request and one for each local address. With two local addresses
    // the same device is listed three times, since merging is switched off here.
    ASSERT_EQ(perLocal.size(), locals.size() + 1);
    auto host = perLocal.begin();
    EXPECT_TRUE(host->m_local_address.empty());
    for (const std::string& local : locals) {
        ++host;
        EXPECT_STREQ(host->m_address.c_str(), device.address().c_str());
        EXPECT_EQ(host->m_local_address.c_str(), local);
    }

    // Listed once, taking the first local address it answered through.
    SSNMPHostList perAddress;
    ASSERT_TRUE(snmp.requestAsync(false, device.address().c_str(), oids, perAddress, true, kListenMs));
    ASSERT_EQ(perAddress.size(), 1u);
    // The unbound answer comes first and has no local address. The entry must take one from the
    // next answer and then keep it, whatever later answers bring.
    EXPECT_EQ(perAddress.front().m_local_address.c_str(), locals.front());

    // The list is not cleared: the same answers add nothing.
    ASSERT_TRUE(snmp.requestAsync(false, device.address().c_str(), oids, perAddress, true, kListenMs));
    // The call still returned true: its result tells that an answer came, not that the list grew.
    EXPECT_EQ(perAddress.size(), 1u);
}

TEST(SSNMPAsyncTest, AReceiverThatStopsEndsOnlyTheListeningOfThatEntry)
{
    SimulatedDevice device;
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    SSNMP snmp(SSNMP::IU_ALL_INTERFACES);
    RecordingReceiver receiver(1);
    ASSERT_TRUE(snmp.requestAsync(false, device.address().c_str(), oids, receiver, kListenMs));
    // Every entry still sends and hears its one answer.
    EXPECT_EQ(receiver.getCounter(), localIPv4Addresses().size() + 1);
    EXPECT_EQ(receiver.hosts.size(), receiver.getCounter());
}

TEST(SSNMPAsyncTest, NoAnswerMeansFalseAndNothingDelivered)
{
    SimulatedDevice device;
    SSNMP snmp(SSNMP::IU_ANY_ADDRESS);

    // Nothing listens on the address.
    const LoopbackAddress silent = LoopbackAddress::leaseIPv4();
    // Shared by all three requests below, so its count of 0 after the first two covers both.
    RecordingReceiver receiver;
    const SSNMPOidDescList name = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    EXPECT_FALSE(snmp.requestAsync(false, silent.text().c_str(), name, receiver, kListenMs));

    // An SNMPv1 agent refuses a request for a missing object with an error status: no answer is delivered.
    const SSNMPOidDescList missing = {{"1.3.6.1.2.1.1.99.0", SSNMPOidDesc::OVT_STRING}};
    EXPECT_FALSE(snmp.requestAsync(false, device.address().c_str(), missing, receiver, kListenMs));
    EXPECT_EQ(receiver.getCounter(), 0u);

    // A value that cannot take the wanted form is left out; the host still arrives.
    const SSNMPOidDescList mixed = {
        {oids::kSysName, SSNMPOidDesc::OVT_INTEGER},
        {oids::kSysDescr, SSNMPOidDesc::OVT_STRING},
    };
    EXPECT_TRUE(snmp.requestAsync(false, device.address().c_str(), mixed, receiver, kListenMs));
    ASSERT_EQ(receiver.hosts.size(), 1u);
    // The name is text and was asked for as an integer, so only the description remains.
    EXPECT_EQ(receiver.hosts[0].m_values.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The quote
    // is part of the display form.
    EXPECT_EQ(text(receiver.hosts[0], oids::kSysDescr).rfind("\"Korvane ", 0), 0u);
}

TEST(SSNMPAsyncTest, OnlyABroadcastTakesAnswersFromOtherAddresses)
{
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    for (const bool broadcast : {false, true}) {
        SCOPED_TRACE(broadcast);
        // A new agent for each round, because it answers a single request and then its thread
        // ends.
        ForgingAgent agent;
        SSNMP snmp(SSNMP::IU_ANY_ADDRESS);
        SSNMPHostList hosts;
        // Even with the broadcast flag set, the request goes to the agent's single address, so the
        // flag alone decides whether the second sender is heard.
        ASSERT_TRUE(snmp.requestAsync(broadcast, agent.asked().c_str(), oids, hosts, true, kListenMs));
        std::vector<std::string> addresses;
        for (const SSNMPHost& host : hosts)
            addresses.emplace_back(host.m_address.c_str());
        // Sorted on both sides, so the comparison does not depend on the order of arrival or on
        // which addresses were leased.
        std::sort(addresses.begin(), addresses.end());
        std::vector<std::string> expected = {agent.asked()};
        if (broadcast)
            expected.push_back(agent.other());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(addresses, expected);
    }
}

TEST(SSNMPAsyncTest, RequestsNeedTheStateAndAResolvableHost)
{
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    SSNMPHostList hosts;
    {
        SSNMP snmp(SSNMP::IU_ANY_ADDRESS);
        // The top-level name "invalid" is reserved and never resolves in the public DNS, so this
        // fails at the lookup.
        EXPECT_FALSE(snmp.requestAsync(false, "no-such-host.invalid", oids, hosts, true, kListenMs));
        const SSNMPOidDescList malformed = {{"1..3", SSNMPOidDesc::OVT_STRING}};
        EXPECT_FALSE(snmp.requestAsync(false, "127.0.0.1", malformed, hosts, true, kListenMs));
        // The state belongs to the thread that made the object.
        bool answered = true;
        // Starts out true, so only the call itself can make it false. The thread is joined in the
        // same statement, which keeps the captured references valid.
        std::thread([&] {
            answered = snmp.requestAsync(false, "127.0.0.1", oids, hosts, true, kListenMs);
        }).join();
        EXPECT_FALSE(answered);
    }
    EXPECT_TRUE(hosts.empty());
}

TEST(SSNMPAsyncTest, SourceAddressesComeFromTheLibrarysRendering)
{
    struct Case
    {
        const char* formatted;
        const char* address;
        bool ipv6;
    };
    // The first pair of brackets holds the source, and a second pair after the arrow is ignored. A
    // missing closing bracket means the address runs to the end of the text. Both spellings of the
    // IPv6 transport name are expected to be recognised.
    const Case cases[] = {
        {"UDP: [192.0.2.7]:161->[192.0.2.1]:50123", "192.0.2.7", false},
        {"UDP: [127.0.0.5]:161", "127.0.0.5", false},
        {"UDP/IPv6: [fe80::1]:161", "fe80::1", true},
        {"udp/ipv6: [::1]:161", "::1", true},
        {"UDP: [10.0.0.1", "10.0.0.1", false},
        {"no brackets", "", false},
        {"", "", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.formatted);
        // Both outputs start with wrong values, so every row, even the one without brackets,
        // proves that they are written.
        TKFString address("stale");
        bool ipv6 = !entry.ipv6;
        SSNMPSession::extractIpAddress(TKFString(entry.formatted), address, ipv6);
        EXPECT_STREQ(address.c_str(), entry.address);
        EXPECT_EQ(ipv6, entry.ipv6);
    }
    EXPECT_TRUE(SSNMPRequest::isBroadcastIpAddress(TKFString("255.255.255.255")));
    EXPECT_FALSE(SSNMPRequest::isBroadcastIpAddress(TKFString("127.255.255.255")));
}

TEST(SSNMPAsyncTest, OnlyBroadcastRequestsMayBroadcastOrHearOtherAddresses)
{
    struct Case
    {
        SSNMPRequest::Type type;
        const char* peer;
        int broadcastOption;
        bool anyPeer;
    };
    // Either the broadcast type or the broadcast address turns on both properties. The multicast
    // group ff02::1 accepts answers from other addresses but leaves the socket option off, since
    // IPv6 has no broadcast.
    const Case cases[] = {
        {SSNMPRequest::RT_ASYNC, "127.0.0.1", 0, false},
        {SSNMPRequest::RT_ASYNC, "255.255.255.255", 1, true},
        {SSNMPRequest::RT_BROADCAST, "127.0.0.1", 1, true},
        {SSNMPRequest::RT_ASYNC, "ff02::1", 0, true},
    };
    // Not called below, but it must live as long as the sessions, because it holds the SNMP state
    // they work with.
    SSNMP snmp(SSNMP::IU_ANY_ADDRESS);
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    RecordingReceiver receiver;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.peer);
        // Nothing is sent: the request is only prepared.
        SSNMPHost host(entry.peer, "");
        SSNMPSession session(host, receiver, oids, "public", 1000);
        EXPECT_TRUE(session.isCallback());
        // A session made with a receiver is a callback session, and a synchronous request on it is
        // refused by an exception.
        EXPECT_THROW(SSNMPRequest(session, SSNMPRequest::RT_SYNC), SSNMPRequest::CreateFailedException);
        // Building the request is what sets the socket option and the any-peer flag on the
        // session, so both are read only after this line.
        const SSNMPRequest request(session, entry.type);
        // Neither expected value is -1, so an option that was never written shows up.
        int option = -1;
        socklen_t length = sizeof option;
        ASSERT_EQ(::getsockopt(snmp_sess_transport(session.getSession())->sock, SOL_SOCKET, SO_BROADCAST,
                      &option, &length),
            0);
        EXPECT_EQ(option, entry.broadcastOption);
        EXPECT_EQ(session.isAnyPeer(), entry.anyPeer);
    }
}
