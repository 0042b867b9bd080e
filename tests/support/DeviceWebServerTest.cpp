/*
 * Runs a DeviceWebServer on a leased loopback address and talks to it over real sockets. Each test
 * sets documents, handlers or faults, sends requests with an httplib client, or with TcpClient
 * where the raw bytes matter, and then checks both the answer and the server's record of the
 * request. The fixture's server is new for each test, so no rule or recorded request carries over.
 */
#include "tests/support/DeviceWebServer.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/TcpClient.h"

#include <future>

#include <gtest/gtest.h>
#include <httplib.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

class DeviceWebServerTest : public ::testing::Test
{
protected:
    // Every call makes a new client, so requests share no connection. Tests that expect no answer
    // pass a short timeout to keep the wait brief.
    httplib::Client client(std::chrono::milliseconds readTimeout = 5s)
    {
        httplib::Client result(m_address.text(), 80);
        result.set_read_timeout(readTimeout);
        return result;
    }

    // The address must be declared before the server, which binds to it on construction.
    // Destruction runs the other way round, so the server stops before the address goes.
    LoopbackAddress m_address = LoopbackAddress::leaseIPv4();
    DeviceWebServer m_server {{m_address.text()}};
};

} // namespace

TEST_F(DeviceWebServerTest, ServesDocumentsAndAnswers404Otherwise)
{
    m_server.setDocument("/Glimra/gx.xml", "<gx/>", "text/xml");

    const httplib::Result document = client().Get("/Glimra/gx.xml");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->status, 200);
    EXPECT_EQ(document->body, "<gx/>");
    EXPECT_EQ(document->get_header_value("Content-Type"), "text/xml");

    // Paths match by exact case: "/glimra" is unknown although "/Glimra" has a document.
    EXPECT_EQ(client().Get("/glimra/gx.xml")->status, 404);
    // A path that has a document refuses other methods with 405; 404 means there is no document at
    // all.
    EXPECT_EQ(client().Post("/Glimra/gx.xml", "x", "text/plain")->status, 405);
    m_server.removeDocument("/Glimra/gx.xml");
    EXPECT_EQ(client().Get("/Glimra/gx.xml")->status, 404);
}

TEST_F(DeviceWebServerTest, RecordsEveryRequestWithTheMultipartBodyAsSent)
{
    client().Get("/TMX/TMX.xml?lang=en", {{"X-Probe", "1"}});
    const httplib::MultipartFormDataItems items {{"file", "<root/>", "TMX.xml", "text/xml"}};
    client().Post("/TMX/StoreTMX.cgi", items);

    const std::vector<DeviceWebServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/TMX/TMX.xml?lang=en");
    EXPECT_EQ(requests[0].path, "/TMX/TMX.xml");
    EXPECT_EQ(requests[0].header("x-probe"), "1");
    EXPECT_EQ(requests[1].method, "POST");
    const std::string type = requests[1].header("Content-Type");
    // The 9 is the length of "boundary=". The client library makes up the boundary, so the
    // expected body has to be built from the header that was sent.
    const std::string boundary = type.substr(type.find("boundary=") + 9);
    EXPECT_EQ(requests[1].body,
        "--" + boundary
            + "\r\n"
              "Content-Disposition: form-data; name=\"file\"; filename=\"TMX.xml\"\r\n"
              "Content-Type: text/xml\r\n\r\n<root/>\r\n--"
            + boundary + "--\r\n");
    m_server.clearRequests();
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(DeviceWebServerTest, TakesAMultipartBodyThatDoesNotFollowItsDeclaredBoundary)
{
    m_server.setHandler("POST", "/TMX/StoreTMX.cgi", [](const DeviceWebServer::Request&) {
        return DeviceWebServer::Reply {200, "stored", "text/plain", {}};
    });
    // The delimiter lines use another boundary than the "Declared" of the header, so splitting by
    // the header would find no part. The handler must still run, and the body must be recorded
    // byte for byte.
    const std::string body
        = "*-Boundary-*\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n<root/>\r\n*-Boundary-*--\r\n";

    const auto result = client().Post("/TMX/StoreTMX.cgi", body, "multipart/form-data; boundary=Declared");

    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "stored");
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].body, body);
}

TEST_F(DeviceWebServerTest, HandlersAndStatusFaultsComeBeforeDocuments)
{
    m_server.setDocument("/TMX/StoreTMX.cgi", "never");
    m_server.setHandler("POST", "/TMX/StoreTMX.cgi", [](const DeviceWebServer::Request& request) {
        return DeviceWebServer::Reply {
            401, "login " + request.body, "text/plain", {{"WWW-Authenticate", "Basic realm=\"device\""}}};
    });
    m_server.setStatus("/Glimra/gx.xml", 503);

    const httplib::Result login = client().Post("/TMX/StoreTMX.cgi", "form", "text/plain");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 401);
    EXPECT_EQ(login->body, "login form");
    EXPECT_EQ(login->get_header_value("WWW-Authenticate"), "Basic realm=\"device\"");
    EXPECT_EQ(client().Get("/Glimra/gx.xml")->status, 503);

    // With the handler gone the POST falls through to the document on that path, hence 405; the
    // other path never had a document, hence 404.
    m_server.setHandler("POST", "/TMX/StoreTMX.cgi", nullptr);
    m_server.setStatus("/Glimra/gx.xml", 0);
    EXPECT_EQ(client().Post("/TMX/StoreTMX.cgi", "form", "text/plain")->status, 405);
    EXPECT_EQ(client().Get("/Glimra/gx.xml")->status, 404);
}

TEST_F(DeviceWebServerTest, GarbageReplacesTheWholeResponse)
{
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once. The 22 covers the literal's 21 bytes and its closing zero.
    const std::string garbage("\x00\xFFnot HTTP at all\r\n\r\n", 22);
    m_server.setGarbage("/tmx/CAP.xml", garbage);

    EXPECT_EQ(
        TcpClient::exchange(m_address.text(), 80, "GET /tmx/CAP.xml HTTP/1.1\r\nHost: d\r\n\r\n"), garbage);
    EXPECT_FALSE(client().Get("/tmx/CAP.xml"));
    // Both requests count, though neither got an HTTP answer.
    EXPECT_EQ(m_server.requests().size(), 2u);
}

TEST_F(DeviceWebServerTest, SilentAndSlowServersAnswerOnlyOnceTheFaultIsLifted)
{
    m_server.setDocument("/images/KC-2860.gif", "GIF89a");

    m_server.setSilent(true);
    EXPECT_FALSE(client(300ms).Get("/images/KC-2860.gif"));
    // This client waits up to 5 s, so it is still waiting when the fault is lifted after 300 ms.
    auto held = std::async(std::launch::async, [this] { return client().Get("/images/KC-2860.gif"); });
    EXPECT_EQ(held.wait_for(300ms), std::future_status::timeout);
    m_server.setSilent(false);
    const httplib::Result answered = held.get();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->body, "GIF89a");

    m_server.setDelay(10s); // held answers end with the server, so a long delay costs nothing
    EXPECT_FALSE(client(300ms).Get("/images/KC-2860.gif"));
    m_server.setDelay(0ms);
    EXPECT_EQ(client().Get("/images/KC-2860.gif")->status, 200);
}

TEST_F(DeviceWebServerTest, StoppingEndsHeldRequestsWithoutAnAnswer)
{
    auto server = std::make_unique<DeviceWebServer>(std::vector<std::string> {m_address.text()}, 8080);
    server->setSilent(true);
    auto held = std::async(std::launch::async, [this] {
        return TcpClient::exchange(m_address.text(), 8080, "GET / HTTP/1.1\r\nHost: d\r\n\r\n", 30s);
    });
    // Without this wait the server could stop before it had read the request, and no held request
    // would be tested.
    ASSERT_TRUE(server->waitForRequests(1, 10s));

    server.reset();

    EXPECT_EQ(held.get(), std::string());
}
