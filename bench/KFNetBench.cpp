// The framework's sockets and address texts against the C library: a TCP port's write to a loopback peer
// against a plain blocking send loop, and IPv6 parsing and printing against inet_pton and inet_ntop.
#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"
#include "bench/BenchCompare.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace KorvaneFramework;

namespace {

// A loopback listener that reads and drops whatever its connections send.
class Sink
{
public:
    // The port is left zero for the bind, so the system picks a free one and getsockname reads it
    // back for the clients.
    Sink()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] {
            // A negative accept ends the thread, which is how the destructor stops it.
            for (int connection; (connection = ::accept(m_listener, nullptr, nullptr)) >= 0;)
                m_readers.emplace_back([connection] {
                    std::vector<char> buffer(1 << 16);
                    while (::recv(connection, buffer.data(), buffer.size(), 0) > 0) {
                    }
                    ::close(connection);
                });
        });
    }
    // The shutdown wakes the acceptor from its blocking accept. It is joined before the readers
    // because it appends to m_readers, which must not grow while being walked. A reader ends only
    // when its peer closes or recv fails, so a client connection left open would block here.
    ~Sink()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        for (std::thread& reader : m_readers)
            reader.join();
    }

    uint16_t port() const { return m_port; }

private:
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_acceptor;
    std::vector<std::thread> m_readers;
};

void TcpPortWrite(benchmark::State& state)
{
    const std::vector<char> job(size_t(state.range(0)), 'j');
    const Sink sink;
    Common::ISDevicePort* port = Common::Net::STCPDeviceInfo("127.0.0.1", sink.port()).createPort();
    port->open();
    const int floor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(sink.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(floor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Both connections are made before this point, so connecting is in neither side's time.
    compareToFloor(
        state,
        [&] {
            uint32_t done = 0;
            port->write(job.data(), uint32_t(job.size()), done, 5000);
        },
        [&] {
            for (size_t sent = 0; sent < job.size();) {
                // send may take only part of the job, hence the loop. MSG_NOSIGNAL turns a closed
                // connection into an error result instead of a SIGPIPE that would kill the bench.
                const ssize_t result = ::send(floor, job.data() + sent, job.size() - sent, MSG_NOSIGNAL);
                if (result <= 0)
                    break;
                sent += size_t(result);
            }
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    // Both clients are let go before sink leaves scope, since its destructor waits for the readers
    // of their connections.
    port->releasePort();
    ::close(floor);
}

void IPv6Text(benchmark::State& state)
{
    // Two zero runs of equal length, so printing must choose which to shorten: inet_ntop takes the
    // first and gives 2001:db8::1:0:0:1.
    const char* text = "2001:db8:0:0:1:0:0:1";
    uint8_t bytes[16];
    char printed[INET6_ADDRSTRLEN];
    compareToFloor(
        state,
        [&] {
            // Both sides share bytes and printed; each parses before it prints, so it overwrites
            // what the other left.
            NetSDK::SNet::inet_pton6(text, bytes);
            benchmark::DoNotOptimize(NetSDK::SNet::inet_ntop(AF_INET6, bytes, printed, sizeof printed));
        },
        [&] {
            ::inet_pton(AF_INET6, text, bytes);
            benchmark::DoNotOptimize(::inet_ntop(AF_INET6, bytes, printed, sizeof printed));
        });
}

} // namespace

// The argument is the job size in bytes, read through state.range(0): one run writes 65536 bytes
// at a time, the other 4194304.
BENCHMARK(TcpPortWrite)->Arg(64 * 1024)->Arg(4 * 1024 * 1024);
BENCHMARK(IPv6Text);
