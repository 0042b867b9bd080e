/*
 * Answers HTTP as the simulated device's web server, from documents, statuses, raw bytes and
 * handlers that can change while it runs. Each address has its own cpp-httplib server and accept
 * thread. Their handlers lead into respond, which records the request, holds it while silence or a
 * delay lasts, picks the reply and passes it to deliver, where a fault may replace the library's
 * sending. The tables, request log and fault settings are shared between threads under one mutex.
 * Stopping needs two signals: the condition variable for held requests and the eventfd for
 * connections waiting in poll.
 */
#include "tests/support/DeviceWebServer.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include <arpa/inet.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

namespace nexolt::testsupport {
namespace {

// Largest multipart body taken.
constexpr size_t kBodyCap = 16 << 20;

std::pair<std::string, int> addressOf(const sockaddr_storage& address)
{
    std::array<char, INET6_ADDRSTRLEN> text {};
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        return {text.data(), ntohs(v6.sin6_port)};
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
    return {text.data(), ntohs(v4.sin_port)};
}

} // namespace

// One connection as cpp-httplib's request parser sees it. Unlike the library's own stream it wakes when the
// server stops, lets a handler read a body as it came, and lets the device answer with bytes that are not
// HTTP.
class DeviceWebServer::ConnectionStream final : public httplib::Stream
{
public:
    ConnectionStream(int socket, int stopFd, std::chrono::milliseconds timeout)
        : m_socket(socket), m_stopFd(stopFd), m_timeout(timeout)
    { }

    // Buffered bytes count first, because poll knows nothing of what was already taken off the
    // socket.
    bool is_readable() const override { return m_begin < m_end || wait(POLLIN, m_timeout); }
    bool is_writable() const override { return !m_closed && wait(POLLOUT, m_timeout); }

    // Gives at most what one recv brought, so callers must be ready for fewer bytes than they
    // asked for. The result is 0 when the client closed, and -1 on an error, a timeout or a stop.
    ssize_t read(char* ptr, size_t size) override
    {
        if (m_begin == m_end) {
            if (!wait(POLLIN, m_timeout))
                return -1;
            const ssize_t count = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
            if (count <= 0)
                return count;
            m_begin = 0;
            m_end = static_cast<size_t>(count);
        }
        const size_t taken = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, taken);
        m_begin += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (m_closed)
            return static_cast<ssize_t>(size); // the library's answer after a hijack or abandon is dropped
        if (!wait(POLLOUT, m_timeout))
            return -1;
        return ::send(m_socket, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        ::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        std::tie(ip, port) = addressOf(address);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        std::tie(ip, port) = addressOf(address);
    }

    socket_t socket() const override { return m_socket; }

    // Blocks until the next request can be read: false when the client stayed quiet for `timeout` or the
    // server stops.
    bool waitForRequest(std::chrono::milliseconds timeout) const
    {
        return m_begin < m_end || wait(POLLIN, timeout);
    }

    // Writes bytes past the HTTP layer; the connection then ends.
    void hijack(std::string_view bytes)
    {
        writeRaw(bytes);
        m_closed = true;
    }
    // Writes bytes past the HTTP layer; false once the peer is gone.
    bool writeRaw(std::string_view bytes)
    {
        // send may take just part of the bytes, so the rest is offered again after another wait.
        // MSG_NOSIGNAL turns a vanished client into an error result, where SIGPIPE would by
        // default end the whole process.
        while (!bytes.empty()) {
            if (!wait(POLLOUT, m_timeout))
                return false;
            const ssize_t count = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(count));
        }
        return true;
    }
    bool pause(std::chrono::milliseconds duration)
    {
        return pauseWhileConnected(m_socket, m_stopFd, duration);
    }
    // Ends the connection without an answer.
    void abandon() { m_closed = true; }
    bool closed() const { return m_closed; }

    // The connection whose request the calling worker thread is answering.
    static inline thread_local ConnectionStream* s_current = nullptr;

private:
    // Watches the socket and the stop signal together; a stop wins even when data is there too.
    // Hang-ups and errors also set revents and count as ready, so the recv or send that follows
    // reports them. A signal that interrupts poll starts the full timeout again.
    bool wait(short events, std::chrono::milliseconds timeout) const
    {
        std::array<pollfd, 2> entries {pollfd {m_socket, events, 0}, pollfd {m_stopFd, POLLIN, 0}};
        int ready = 0;
        do {
            ready = ::poll(entries.data(), entries.size(), static_cast<int>(timeout.count()));
        } while (ready < 0 && errno == EINTR);
        return ready > 0 && entries[1].revents == 0 && entries[0].revents != 0;
    }

    int m_socket;
    int m_stopFd;
    std::chrono::milliseconds m_timeout;
    std::array<char, 4096> m_buffer {};
    // The unread bytes are those of m_buffer from m_begin up to, but not including, m_end; equal
    // values mean there are none.
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_closed = false;
};

// One listening socket. It replaces the library's connection loop with one over ConnectionStream.
class DeviceWebServer::Listener final : public httplib::Server
{
public:
    explicit Listener(int stopFd) : m_stopFd(stopFd) { }

    // What stop() does, also before the accept loop has begun (when stop() would do nothing).
    void halt()
    {
        // The exchange gives the socket to one caller. A second halt finds INVALID_SOCKET and so
        // cannot close a descriptor number that has been reused meanwhile.
        const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
        if (socket != INVALID_SOCKET) {
            ::shutdown(socket, SHUT_RDWR);
            ::close(socket);
        }
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        ConnectionStream connection(socket, m_stopFd, std::chrono::seconds(read_timeout_sec_));
        // The library passes handlers no stream, so this thread-local pointer is how they reach
        // the connection. It points at a local object and is cleared before that object goes out
        // of scope.
        ConnectionStream::s_current = &connection;
        bool ok = true;
        for (size_t left = keep_alive_max_count_; left > 0 && !connection.closed(); --left) {
            if (!connection.waitForRequest(std::chrono::seconds(keep_alive_timeout_sec_)))
                break;
            bool closedByRequest = false;
            ok = process_request(connection, left == 1, closedByRequest, nullptr);
            if (!ok || closedByRequest)
                break;
        }
        ConnectionStream::s_current = nullptr;
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return ok;
    }

    int m_stopFd;
};

// The body of a request whose head was read: exactly length bytes, at most kBodyCap.
bool DeviceWebServer::readBody(ConnectionStream& connection, size_t length, std::string& body)
{
    // Checked before the resize, so a huge declared length allocates nothing. A length of exactly
    // 16 MiB still passes.
    if (length > kBodyCap)
        return false;
    body.resize(length);
    // One read brings at most the 4096 bytes of the stream's buffer, so a body of 10000 bytes
    // takes at least three. Reading through the connection also picks up body bytes that arrived
    // together with the head.
    for (size_t got = 0; got < length;) {
        const ssize_t count = connection.read(body.data() + got, length - got);
        if (count <= 0)
            return false;
        got += static_cast<size_t>(count);
    }
    return true;
}

std::string DeviceWebServer::Request::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    return {};
}

DeviceWebServer::DeviceWebServer(const std::vector<std::string>& addresses, uint16_t port)
    : m_stopFd(::eventfd(0, EFD_CLOEXEC))
{
    const auto answer = [this](const httplib::Request& in, std::string body, httplib::Response& out) {
        Request request {in.method, in.target, in.path, {}, std::move(body)};
        for (const auto& [key, value] : in.headers)
            request.headers.emplace_back(key, value);
        Reply reply;
        // False means the connection was answered or abandoned past the library, so out stays as
        // it was and what the library then writes is dropped.
        if (!respond(request, *ConnectionStream::s_current, reply))
            return;
        out.status = reply.status;
        for (const auto& [key, value] : reply.headers)
            out.set_header(key, value);
        out.set_content(reply.body, reply.contentType);
    };
    const auto serve
        = [answer](const httplib::Request& in, httplib::Response& out) { answer(in, in.body, out); };
    // The library would parse a multipart body by its declared boundary and refuse one that does not follow
    // it before any handler runs; devices take such bodies, so they are read here as they come.
    const auto serveMultipart = [answer](const httplib::Request& in, httplib::Response& out) {
        if (!in.is_multipart_form_data() || !in.has_header("Content-Length"))
            return httplib::Server::HandlerResponse::Unhandled;
        std::string body;
        if (!readBody(*ConnectionStream::s_current,
                std::strtoull(in.get_header_value("Content-Length").c_str(), nullptr, 10), body)) {
            out.status = 413;
            return httplib::Server::HandlerResponse::Handled;
        }
        answer(in, std::move(body), out);
        return httplib::Server::HandlerResponse::Handled;
    };
    try {
        for (const std::string& address : addresses) {
            auto listener = std::make_unique<Listener>(m_stopFd);
            listener->set_pre_routing_handler(serveMultipart);
            listener->Get(".*", serve).Post(".*", serve).Put(".*", serve);
            listener->Patch(".*", serve).Delete(".*", serve).Options(".*", serve);
            if (!listener->bind_to_port(address, port))
                throw std::runtime_error("cannot listen on " + address + " port " + std::to_string(port)
                    + ": " + std::strerror(errno));
            // The thread keeps a plain pointer: moving the unique_ptr or growing m_listeners
            // leaves the listener itself in place, and stop joins the threads before it destroys
            // the listeners.
            Listener* running = listener.get();
            m_listeners.push_back(std::move(listener));
            m_threads.emplace_back([running] { running->listen_after_bind(); });
        }
    } catch (...) {
        // A throwing constructor runs no destructor, and destroying a joinable std::thread
        // terminates the process, so threads already started are joined here.
        stop();
        throw;
    }
}

DeviceWebServer::~DeviceWebServer()
{
    stop();
}

// The flag and both wake-ups come before the joins, since a worker held in respond or in poll
// would keep its listener's thread from ending. The event descriptor is closed last because
// workers poll it until they end. A second call finds empty lists and a descriptor of -1, so the
// destructor may follow an explicit stop.
void DeviceWebServer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_faultsChanged.notify_all();
    const uint64_t one = 1;
    // Nothing reads the counter back, so the descriptor stays readable and also wakes connections
    // that begin to wait later.
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof one);
    for (const auto& listener : m_listeners)
        listener->halt();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_listeners.clear();
    if (m_stopFd >= 0)
        ::close(m_stopFd);
    m_stopFd = -1;
}

bool DeviceWebServer::respond(const Request& request, ConnectionStream& connection, Reply& reply)
{
    std::unique_lock lock(m_mutex);
    // Recorded before the holds below, so waitForRequests sees a request that a silent device has
    // not answered.
    m_requests.push_back(request);
    m_requestArrived.notify_all();
    m_faultsChanged.wait(
        lock, [this] { return m_stopping || (!m_silent && m_fault.kind != DeviceFault::Kind::Silent); });
    // This delay runs on real time, unlike a fault's pause, which goes by the clock seam. A stop
    // cuts it short.
    if (m_delay.count() > 0)
        m_faultsChanged.wait_for(lock, m_delay, [this] { return m_stopping; });
    if (m_stopping) {
        connection.abandon();
        return false;
    }
    // Copied after the holds and under the lock: a fault set while the request was held applies to
    // it, and later changes do not.
    const DeviceFault fault = m_fault;
    if (const auto handler = m_handlers.find({request.method, request.path}); handler != m_handlers.end()) {
        // A copy, run without the lock, so the handler can take its time, call the server's
        // setters or even replace itself.
        const Handler answer = handler->second;
        lock.unlock();
        reply = answer(request);
        return deliver(reply, connection, fault);
    }
    if (const auto garbage = m_garbage.find(request.path); garbage != m_garbage.end()) {
        const std::string bytes = garbage->second;
        lock.unlock();
        connection.hijack(bytes);
        return false;
    }
    // A set status wins over a document and needs none to exist. Otherwise the path is checked
    // before the method: POST to an unknown path gives 404, to a stored document 405.
    if (const auto status = m_statuses.find(request.path); status != m_statuses.end()) {
        reply = Reply {status->second, {}, "text/plain", {}};
    } else if (const auto document = m_documents.find(request.path); document == m_documents.end()) {
        reply = Reply {404, "Not Found", "text/plain", {}};
    } else if (request.method != "GET" && request.method != "HEAD") {
        reply = Reply {405, "Method Not Allowed", "text/plain", {{"Allow", "GET, HEAD"}}};
    } else {
        reply = Reply {200, document->second.bytes, document->second.contentType, {}};
    }
    lock.unlock();
    return deliver(reply, connection, fault);
}

// True leaves the sending to the library; after false the connection ends and the library's answer
// is dropped.
bool DeviceWebServer::deliver(const Reply& reply, ConnectionStream& connection, const DeviceFault& fault)
{
    if (fault.kind == DeviceFault::Kind::None)
        return true;
    if (fault.kind == DeviceFault::Kind::Slow) {
        if (connection.pause(fault.pause))
            return true;
        connection.abandon();
        return false;
    }
    // Built by hand so that the fault works on the bytes of the whole answer, head included: a
    // mid-reply close of a 300-byte answer sends 150 by default. Content-Length still states the
    // full body, so a client can notice the cut.
    std::string raw = "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Reply")
        + "\r\nContent-Type: " + reply.contentType
        + "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [key, value] : reply.headers)
        raw += key + ": " + value + "\r\n";
    raw += "\r\n" + reply.body;
    const FaultChannel channel {[&connection](std::string_view bytes) { return connection.writeRaw(bytes); },
        [&connection](std::chrono::milliseconds duration) { return connection.pause(duration); }};
    sendWithFault(channel, raw, fault);
    connection.abandon();
    return false;
}

void DeviceWebServer::setDocument(const std::string& path, std::string bytes, std::string contentType)
{
    std::lock_guard lock(m_mutex);
    m_documents.insert_or_assign(path, Document {std::move(bytes), std::move(contentType)});
}

// The edit runs under the lock, so a request sees the document before or after it and not halfway;
// it must not call back into the server. For an unknown path it is not called.
void DeviceWebServer::editDocument(
    const std::string& path, const std::function<void(std::string& bytes)>& edit)
{
    std::lock_guard lock(m_mutex);
    if (const auto document = m_documents.find(path); document != m_documents.end())
        edit(document->second.bytes);
}

void DeviceWebServer::removeDocument(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_documents.erase(path);
}

std::vector<DeviceWebServer::Request> DeviceWebServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Counts from the last clearRequests and returns at once if the log is already long enough; false
// means the timeout passed first.
bool DeviceWebServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_requestArrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void DeviceWebServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// Wakes nobody, so a request already waiting keeps the delay it started with.
void DeviceWebServer::setDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_delay = delay;
}

void DeviceWebServer::setSilent(bool silent)
{
    {
        std::lock_guard lock(m_mutex);
        m_silent = silent;
    }
    m_faultsChanged.notify_all();
}

void DeviceWebServer::setStatus(const std::string& path, int status)
{
    std::lock_guard lock(m_mutex);
    if (status == 0)
        m_statuses.erase(path);
    else
        m_statuses.insert_or_assign(path, status);
}

void DeviceWebServer::setGarbage(const std::string& path, std::string bytes)
{
    std::lock_guard lock(m_mutex);
    if (bytes.empty())
        m_garbage.erase(path);
    else
        m_garbage.insert_or_assign(path, std::move(bytes));
}

// Waking the held requests lets those stopped by the Silent fault go on under the new one, unless
// setSilent still holds them.
void DeviceWebServer::setFault(DeviceFault fault)
{
    {
        std::lock_guard lock(m_mutex);
        m_fault = std::move(fault);
    }
    m_faultsChanged.notify_all();
}

// An empty handler removes the entry. A handler is tried before garbage bytes, statuses and
// documents, but for its own method alone; other methods on the path fall through to those.
void DeviceWebServer::setHandler(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    if (handler)
        m_handlers.insert_or_assign({method, path}, std::move(handler));
    else
        m_handlers.erase({method, path});
}

} // namespace nexolt::testsupport
