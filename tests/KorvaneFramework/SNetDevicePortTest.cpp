/*
 * Drives the TCP, UDP and paired UDP device ports over loopback against peers played by the test
 * program. The usual path is to set up a peer, describe its address in an info object, let that
 * object create a port, then open the port and exchange data while checking both the result and
 * the byte count. TCP peers are callbacks given to TcpService; UDP peers are plain sockets that
 * the test itself reads, so a datagram has to be sent before the blocking receive. Ports held in
 * smart pointers go back through releasePort.
 */
#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUDPDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUDPDevicePort.h"
#include "KorvaneFramework/Cmn/SUDPPairDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUDPPairDevicePort.h"

#include "tests/support/LoopbackAddress.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/TcpService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Common;
using namespace KorvaneFramework::Common::Net;
using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

constexpr uint16_t kPjlPort = 9100;

// Ports are given back through releasePort, never by delete. unique_ptr doesn't call its deleter
// for a null pointer, so an info object that makes no port needs no extra check.
struct PortDeleter
{
    void operator()(ISDevicePort* port) const { port->releasePort(); }
};
using Port = std::unique_ptr<ISDevicePort, PortDeleter>;

Port tcpPort(const std::string& address, uint16_t port, uint32_t connectTimeout = 2000)
{
    STCPDeviceInfo info(address.c_str(), port);
    // Must be set before createPort, because a port keeps a copy of its description and later
    // changes don't reach it.
    info.m_connect_timeout = connectTimeout;
    return Port(info.createPort());
}

std::string pattern(size_t size)
{
    std::string bytes(size, '\0');
    // The factor 7 alone would repeat every 256 bytes; i / 251 shifts the sequence slowly. Byte 0
    // is 0, but byte 256 is 1792 + 1, which is 1 after the cut to a char. Lost or swapped blocks
    // therefore show up in the comparison.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// A UDP socket of the test itself on the address, at a port the system picks.
class UdpPeer
{
public:
    explicit UdpPeer(const std::string& address) : m_address(address)
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        // Port 0 asks the system for a free port, and the number is known only after the bind,
        // from getsockname.
        sockaddr_in local = endpoint(0);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
        m_port = ntohs(local.sin_port);
    }
    ~UdpPeer() { ::close(m_socket); }

    uint16_t port() const { return m_port; }
    // One datagram and where it came from.
    std::pair<std::string, sockaddr_in> receive()
    {
        // Blocks until a datagram arrives. One longer than 2048 bytes would be cut to the buffer.
        char buffer[2048];
        sockaddr_in from {};
        socklen_t length = sizeof from;
        const ssize_t size
            = ::recvfrom(m_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        // An error gives -1, which must not be converted to a size; it becomes an empty string
        // instead.
        return {std::string(buffer, size > 0 ? size_t(size) : 0), from};
    }
    void sendTo(const sockaddr_in& to, const std::string& bytes)
    {
        ::sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

private:
    // Takes the port in host order and stores it in network order, as the socket calls expect.
    sockaddr_in endpoint(uint16_t port) const
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        ::inet_pton(AF_INET, m_address.c_str(), &address.sin_addr);
        return address;
    }

    std::string m_address;
    int m_socket = -1;
    uint16_t m_port = 0;
};

} // namespace

TEST(STCPDevicePortTest, SendsALargeWriteInFullAndReadsTheAnswer)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    // 204,800 bytes, more than three times the default m_data_portion_size of 65,536.
    const std::string job = pattern(200 * 1024);
    TcpService device(address.text(), kPjlPort, [&](TcpConnection& connection) {
        size_t received = 0;
        // TCP keeps no message boundaries, so chunks are counted until the whole job is in. An
        // empty chunk ends the callback without an answer, which keeps it from looping for ever.
        while (received < job.size()) {
            const std::string chunk = connection.read();
            if (chunk.empty())
                return;
            received += chunk.size();
        }
        connection.write("@PJL INFO STATUS\r\nCODE=10001\r\n\f");
    });

    Port port = tcpPort(address.text(), kPjlPort);
    ASSERT_TRUE(port->open());
    ASSERT_TRUE(port->isOpened());
    uint32_t done = 0;
    ASSERT_TRUE(port->write(job.data(), uint32_t(job.size()), done, 5000));
    EXPECT_EQ(done, job.size());

    std::string answer;
    char buffer[256];
    // The answer may come in pieces, so reading goes on until its closing form feed or a failed
    // read. Only the first done bytes of the buffer are valid after each read.
    while (answer.find('\f') == std::string::npos && port->read(buffer, sizeof buffer, done, 5000))
        answer.append(buffer, done);
    EXPECT_EQ(answer, "@PJL INFO STATUS\r\nCODE=10001\r\n\f");
    EXPECT_TRUE(port->close());
    // Closing a closed port succeeds as well.
    EXPECT_TRUE(port->close());
    EXPECT_FALSE(port->isOpened());
    ASSERT_EQ(device.received().size(), 1u);
    EXPECT_EQ(device.received()[0], job);
}

TEST(STCPDevicePortTest, AReadGivesWhatHasArrivedAndFailsOnSilenceOrTheEnd)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    std::promise<void> readerDone;
    TcpService device(address.text(), kPjlPort, [&](TcpConnection& connection) {
        connection.write(std::string(40, 'x'));
        connection.readUntil("bye");
    });
    Port port = tcpPort(address.text(), kPjlPort);
    ASSERT_TRUE(port->open());

    char buffer[100];
    uint32_t done = 0;
    std::string got;
    while (got.size() < 40 && port->read(buffer, sizeof buffer, done, 5000))
        got.append(buffer, done);
    EXPECT_EQ(got, std::string(40, 'x'));
    // The device now waits for "bye" and sends nothing, so both a zero and a short time-out must
    // end in failure.
    EXPECT_FALSE(port->read(buffer, sizeof buffer, done, 0));
    EXPECT_FALSE(port->read(buffer, sizeof buffer, done, 50));

    // The device ends the connection: the read fails with nothing.
    ASSERT_TRUE(port->write("bye", 3, done, 5000));
    // A value other than zero shows that the failing read itself resets the count.
    done = 7;
    EXPECT_FALSE(port->read(buffer, sizeof buffer, done, 5000));
    EXPECT_EQ(done, 0u);

    uint32_t count = 0;
    EXPECT_FALSE(port->requestOnEndpointZero(0xC0, 0, 0, 0, buffer, 8, count, 1000));
}

TEST(STCPDevicePortTest, ARefusedConnectionFailsAndTheNextOpenTriesAgain)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    // Nothing listens on the leased address yet, so the connection is refused.
    Port port = tcpPort(address.text(), kPjlPort);
    EXPECT_FALSE(port->open());
    EXPECT_FALSE(port->isOpened());
    uint32_t done = 0;
    EXPECT_FALSE(port->write("x", 1, done, 1000));

    // A blocking connect (connect time-out 0) to the same port once the device listens.
    TcpService device(address.text(), kPjlPort, [](TcpConnection&) {});
    // The same port object that failed before is opened again; the earlier failure must leave it
    // usable.
    EXPECT_TRUE(port->open());
    Port blocking = tcpPort(address.text(), kPjlPort, 0);
    EXPECT_TRUE(blocking->open());

    // The cast gives both list elements one type; a bare nullptr beside a literal would not let
    // the loop deduce one. A null and an empty address both end up as an empty string, and opening
    // fails.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        STCPDeviceInfo info(empty, kPjlPort);
        EXPECT_TRUE(info.m_ip_address.empty());
        Port none(info.createPort());
        EXPECT_FALSE(none->open());
        EXPECT_FALSE(none->isOpened());
    }
}

TEST(STCPDevicePortTest, AWriteToAPeerThatStopsReadingFailsAtItsTimeout)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    TcpService device(address.text(), kPjlPort, [](TcpConnection& connection) { connection.read(0, 1h); });
    Port port = tcpPort(address.text(), kPjlPort);
    ASSERT_TRUE(port->open());

    // Five seconds by the clock seam pass in a tenth of a second.
    ScaledClock clock(50);
    ScopedClock scope(clock);
    // 64 MiB is meant to exceed what the socket buffers take while the peer isn't reading, so the
    // write stalls partway. The count then lies above zero and below the full size, and the
    // time-out leaves the port open.
    const std::string job(64 * 1024 * 1024, 'j');
    uint32_t done = 0;
    EXPECT_FALSE(port->write(job.data(), uint32_t(job.size()), done, 5000));
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, job.size());
    EXPECT_TRUE(port->isOpened());
}

TEST(STCPDevicePortTest, AWriteToAPeerThatLeftFailsWithoutASignal)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    TcpService device(address.text(), kPjlPort, [](TcpConnection& connection) { connection.close(); });
    Port port = tcpPort(address.text(), kPjlPort);
    ASSERT_TRUE(port->open());
    char buffer[16];
    uint32_t done = 0;
    // Waits for the peer's close to arrive, so the writes below start on a connection the other
    // side has already ended.
    EXPECT_FALSE(port->read(buffer, sizeof buffer, done, 5000));

    // The first bytes may still be taken; the peer's reset fails a later write with EPIPE, not SIGPIPE.
    const std::string chunk(4096, 'p');
    bool failed = false;
    // Up to 100 chunks, 409,600 bytes in all, give the reset time to arrive; the loop stops at the
    // first failed write.
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !port->write(chunk.data(), uint32_t(chunk.size()), done, 1000);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(port->isOpened());
    EXPECT_TRUE(port->close());
}

TEST(STCPDevicePortTest, ReportsTheLocalAddressInTheFormOfItsFamily)
{
    for (const bool ipv6 : {false, true}) {
        SCOPED_TRACE(ipv6);
        const LoopbackAddress address = ipv6 ? LoopbackAddress::leaseIPv6() : LoopbackAddress::leaseIPv4();
        // Port 0 leaves the choice to the system, and device.port() tells the number to dial.
        TcpService device(address.text(), 0, [](TcpConnection& connection) { connection.read(1, 5s); });
        Port port = tcpPort(address.text(), device.port());
        TKFString text;
        // Without a connection there is no local address to report.
        EXPECT_FALSE(port->getLocalIpAddress(text));
        ASSERT_TRUE(port->open());

        ASSERT_TRUE(port->getLocalIpAddress(text));
        ISDevicePort::IPv4Address v4;
        ISDevicePort::IPv6Address v6;
        // The text form works for both families, while the binary getters accept only their own:
        // ::1 is fifteen zero bytes and a final 1, and an IPv4 loopback address starts with 127.
        if (ipv6) {
            EXPECT_STREQ(text.c_str(), "::1");
            EXPECT_FALSE(port->getLocalIpAddress(v4));
            ASSERT_TRUE(port->getLocalIpAddress(v6));
            EXPECT_EQ(v6[15], 1);
        } else {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(std::string(text.c_str()).rfind("127.", 0), 0u);
            EXPECT_FALSE(port->getLocalIpAddress(v6));
            ASSERT_TRUE(port->getLocalIpAddress(v4));
            EXPECT_EQ(v4[0], 127);
        }
    }
}

TEST(SNetDeviceInfoTest, DescriptionsStartWithTheDefaultTimingsAndPortsKeepACopy)
{
    const STCPDeviceInfo info("127.0.0.1", kPjlPort);
    EXPECT_EQ(info.m_connect_timeout, 60000u);
    EXPECT_EQ(info.m_write_command_timeout, 5000u);
    EXPECT_EQ(info.m_read_command_timeout, 5000u);
    EXPECT_EQ(info.m_between_write_and_read_pause, 0u);
    EXPECT_EQ(info.m_whole_timeout, 60000u);
    EXPECT_EQ(info.m_error_retry_pause, 1000u);
    EXPECT_EQ(info.m_error_retry_count, 2u);
    EXPECT_EQ(info.m_data_portion_size, 65536u);
    EXPECT_EQ(info.m_interface_count, 0u);

    // A plain network description makes no port and destroys none.
    const SNetDeviceInfo plain("127.0.0.1", kPjlPort);
    EXPECT_EQ(plain.createPort(), nullptr);
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    TcpService device(address.text(), kPjlPort, [](TcpConnection& connection) { connection.read(1, 5s); });
    STCPDeviceInfo changing(address.text().c_str(), kPjlPort);
    ISDevicePort* port = changing.createPort();
    // This call must leave the port alive, since it is opened further down; the description that
    // made it destroys it at the end.
    plain.deletePort(port);
    changing.deletePort(nullptr);

    // The port dials what the description said when it was made.
    changing.m_ip_address = "";
    changing.m_port = 1;
    EXPECT_TRUE(port->open());
    changing.deletePort(port);
}

TEST(SUDPDevicePortTest, ExchangesDatagramsWithTheDevice)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    UdpPeer device(address.text());
    const SUDPDeviceInfo info(SNetDeviceInfo(address.text().c_str(), device.port()));
    Port port(info.createPort());
    ASSERT_TRUE(port->open());
    uint32_t done = 0;
    ASSERT_TRUE(port->write("ping", 4, done, 1000));
    EXPECT_EQ(done, 4u);
    // The sender's address is kept because it is the only way the device learns where to reply.
    const auto [request, from] = device.receive();
    EXPECT_EQ(request, "ping");

    TKFString local;
    uint16_t localPort = 0;
    ASSERT_TRUE(static_cast<SUDPDevicePort*>(port.get())->getLocalAddressAndPort(local, localPort));
    // The port's own idea of its local port number must agree with what the device saw as the
    // sender.
    EXPECT_EQ(localPort, ntohs(from.sin_port));
    device.sendTo(from, "pong");
    char buffer[16];
    ASSERT_TRUE(port->read(buffer, sizeof buffer, done, 5000));
    EXPECT_EQ(std::string(buffer, done), "pong");
}

TEST(SUDPPairDevicePortTest, SendsFromOneSocketAndReceivesOnTheOther)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    UdpPeer deviceIn(address.text());
    UdpPeer deviceOut(address.text());
    // Requests go to deviceIn's port from the inner description, and answers come from deviceOut's
    // port, given separately.
    const SUDPPairDeviceInfo info(
        SUDPDeviceInfo(SNetDeviceInfo(address.text().c_str(), deviceIn.port())), deviceOut.port(), 0);
    std::unique_ptr<SUDPPairDevicePort, PortDeleter> port(info.createSUDPPairDevicePort());
    ASSERT_TRUE(port->open());
    uint32_t done = 0;
    ASSERT_TRUE(port->write("query", 5, done, 1000));
    const auto [request, outgoing] = deviceIn.receive();
    EXPECT_EQ(request, "query");

    TKFString local;
    uint16_t incomingPort = 0;
    ASSERT_TRUE(port->getLocalAddressAndPort(local, incomingPort));
    // Different numbers prove that receiving has a socket of its own.
    EXPECT_NE(incomingPort, ntohs(outgoing.sin_port));
    // Both sockets share the local address, so the request's source is copied and only its port
    // number replaced.
    sockaddr_in incoming = outgoing;
    incoming.sin_port = htons(incomingPort);
    // Sent from deviceOut, so the answer comes from the second port named in the description and
    // not from the one that took the query.
    deviceOut.sendTo(incoming, "answer");
    char buffer[16];
    ASSERT_TRUE(port->read(buffer, sizeof buffer, done, 5000));
    EXPECT_EQ(std::string(buffer, done), "answer");
    EXPECT_TRUE(port->close());
    EXPECT_FALSE(port->isOpened());
}
