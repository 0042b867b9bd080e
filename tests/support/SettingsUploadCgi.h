#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/DeviceWebServer.h"

namespace nexolt::testsupport {

// The simulated device's settings CGI, POST "/TMX/StoreTMX.cgi": takes the body as it came, splits it on the
// device's literal delimiter lines, checks the Basic authorization against the login a test sets and stores
// the document. Answers 200 when it stored the document, 401 for a missing or wrong login, 400 for a body it
// cannot split, or the status a test forces. Setters are thread-safe and apply to the next request.
class SettingsUploadCgi
{
public:
    static constexpr const char* kPath = "/TMX/StoreTMX.cgi";

    DeviceWebServer::Reply answer(const DeviceWebServer::Request& request);

    // Requests must carry this login; without one, any request is taken.
    void setLogin(std::string userID, std::string password);
    void clearLogin();
    // Every request is answered with this status and nothing is stored; 0 lifts it.
    void setStatus(int status);
    // Runs with each document stored, before the answer goes out (as a device applies what it stores).
    void setOnStored(std::function<void(const std::string& document)> stored);
    // The documents stored, oldest first.
    std::vector<std::string> documents() const;

    // The document of a body split on the delimiter lines; nothing when the body is not one.
    static std::optional<std::string> documentOf(const std::string& body);
    // The value of the Authorization header for a login.
    static std::string basicAuthorization(const std::string& userID, const std::string& password);

private:
    mutable std::mutex m_mutex;
    std::optional<std::string> m_authorization;
    int m_status = 0;
    std::vector<std::string> m_documents;
    std::function<void(const std::string&)> m_onStored;
};

} // namespace nexolt::testsupport
