/*
 * Runs a TcpService on a leased loopback address and checks through TcpClient what it answers,
 * what it records and what the client sees when the service stops.
 */
#include "tests/support/TcpService.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/TcpClient.h"

#include <future>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

TEST(TcpService, AnswersEachConnectionAndRecordsWhatItReceived)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    TcpService service(address.text(), 9100, [](TcpConnection& connection) {
        while (const std::optional<std::string> line = connection.readUntil("\n"))
            connection.write("echo " + *line);
    });

    EXPECT_EQ(TcpClient::exchange(address.text(), 9100, "one\ntwo\n"), "echo one\necho two\n");
    // Ten bytes including the final NUL, hence the explicit length. They hold no newline, so
    // readUntil gives nothing and the handler returns without an answer.
    EXPECT_EQ(TcpClient::exchange(address.text(), 9100, std::string("\x1B%-12345X\0", 10)), "");

    EXPECT_EQ(
        service.received(), (std::vector<std::string> {"one\ntwo\n", std::string("\x1B%-12345X\0", 10)}));
}

TEST(TcpService, StopWakesHandlersWaitingForTheirPeer)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    std::promise<void> reading;
    TcpService service(address.text(), 0, [&](TcpConnection& connection) {
        reading.set_value();
        connection.read(1, 1h);
    });
    auto client = std::async(
        std::launch::async, [&] { return TcpClient::exchange(address.text(), service.port(), "", 1h); });
    // Ensures that the connection has been accepted and its handler started before stop runs.
    reading.get_future().wait();

    service.stop();

    // An empty string means the client saw an orderly close; a failure would give no value.
    EXPECT_EQ(client.get(), "");
}
