#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/DeviceFault.h"

namespace nexolt::testsupport {

// The simulated device's web server (cpp-httplib): serves the documents a test gives it, records every
// request, and can be made slow, silent or faulty per path. Setters are thread-safe and return at once; they
// apply to the next request.
class DeviceWebServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // as sent: path and query
        std::string path;   // decoded, without the query
        std::vector<std::pair<std::string, std::string>> headers;
        // The body as sent for multipart bodies (so a test sees the exact encoding), decoded otherwise.
        std::string body;

        // The first value of the header, whatever its case; empty when absent.
        std::string header(std::string_view name) const;
    };

    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::vector<std::pair<std::string, std::string>> headers;
    };

    // Answers one request; runs on a worker thread of the server.
    using Handler = std::function<Reply(const Request&)>;

    // Listens on `port` of each address ("127.0.0.N", "::1"); returns once every socket listens, so
    // connections queue from then on. Throws std::runtime_error when a port cannot be bound.
    explicit DeviceWebServer(const std::vector<std::string>& addresses, uint16_t port = 80);
    // Stops listening; requests held by a delay or by silence end without an answer.
    ~DeviceWebServer();
    DeviceWebServer(const DeviceWebServer&) = delete;
    DeviceWebServer& operator=(const DeviceWebServer&) = delete;

    // GET (and HEAD) of `path` answers 200 with these bytes; unknown paths answer 404.
    void setDocument(const std::string& path, std::string bytes, std::string contentType = "text/xml");
    void removeDocument(const std::string& path);
    // Changes the bytes of `path` in place, between two requests; nothing when it serves no document there.
    void editDocument(const std::string& path, const std::function<void(std::string& bytes)>& edit);

    // Every request so far, in the order the server read them.
    std::vector<Request> requests() const;
    // Blocks until at least `count` requests have arrived (true) or `timeout` has passed (false).
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    void clearRequests();

    // Faults. Each answer waits `delay` first.
    void setDelay(std::chrono::milliseconds delay);
    // Silent: requests are read and recorded but not answered until the fault is lifted or the server stops.
    void setSilent(bool silent);
    // Requests of `path` answer this status with an empty body; 0 lifts the fault.
    void setStatus(const std::string& path, int status);
    // Requests of `path` get these raw bytes in place of an HTTP response, then the connection closes; an
    // empty text lifts the fault.
    void setGarbage(const std::string& path, std::string bytes);
    // Requests of `method` on `path` are answered by `handler`, before any other rule; nullptr removes it.
    void setHandler(const std::string& method, const std::string& path, Handler handler);
    // Every answer, whichever rule made it, goes out as the fault says (a handler still runs first).
    void setFault(DeviceFault fault);

private:
    class Listener;
    class ConnectionStream;

    struct Document
    {
        std::string bytes;
        std::string contentType;
    };

    void stop();
    static bool readBody(ConnectionStream& connection, size_t length, std::string& body);
    // The whole answer to one request; false when the connection is to end without one.
    bool respond(const Request& request, ConnectionStream& connection, Reply& reply);
    // Sends the answer through the fault itself, unless there is none (true: the library sends it).
    static bool deliver(const Reply& reply, ConnectionStream& connection, const DeviceFault& fault);

    int m_stopFd = -1;
    std::vector<std::unique_ptr<Listener>> m_listeners;
    std::vector<std::thread> m_threads;

    mutable std::mutex m_mutex;
    std::condition_variable m_faultsChanged;
    mutable std::condition_variable m_requestArrived;
    bool m_stopping = false;
    std::vector<Request> m_requests;
    std::map<std::string, Document> m_documents;
    std::map<std::string, int> m_statuses;
    std::map<std::string, std::string> m_garbage;
    std::map<std::pair<std::string, std::string>, Handler> m_handlers;
    std::chrono::milliseconds m_delay {0};
    bool m_silent = false;
    DeviceFault m_fault;
};

} // namespace nexolt::testsupport
