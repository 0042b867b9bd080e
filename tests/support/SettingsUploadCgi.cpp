/*
 * Plays the device's upload page: a request passes a forced status, then the login, then the check
 * of its multipart body, and the first that fails decides the reply. An accepted document is
 * recorded and handed to the callback. The mutex guards the settings and the documents, so a test
 * can change them while requests are served.
 */
#include "tests/support/SettingsUploadCgi.h"

#include <string_view>

namespace nexolt::testsupport {
namespace {

constexpr std::string_view kFirstLine = "*---------Boundary---------*\r\n";
constexpr std::string_view kLastLine = "\r\n*---------Boundary---------*--\r\n";
constexpr std::string_view kPartHeadEnd = "\r\n\r\n";
constexpr std::string_view kDisposition = "Content-Disposition: form-data; name=\"tmx_download\"\r\n";

// Encodes three bytes as four characters and pads a short last group: "a:b" gives "YTpi", "a:"
// gives "YTo=" and "a" gives "YQ==".
std::string base64(std::string_view bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // The cast keeps bytes from 0x80 up from being sign-extended into the rest of the group.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<uint8_t>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

} // namespace

DeviceWebServer::Reply SettingsUploadCgi::answer(const DeviceWebServer::Request& request)
{
    std::unique_lock lock(m_mutex);
    // While a status is forced, neither login nor body is looked at and nothing is recorded; 0
    // turns this off.
    if (m_status != 0)
        return {m_status, {}, "text/plain", {}};
    if (m_authorization && request.header("Authorization") != *m_authorization)
        return {401, "Unauthorized", "text/plain", {{"WWW-Authenticate", "Basic realm=\"device\""}}};
    const std::optional<std::string> document = documentOf(request.body);
    if (!document)
        return {400, "Bad Request", "text/plain", {}};
    m_documents.push_back(*document);
    // The callback is copied and run after unlocking, so it may call the setters or documents()
    // without blocking on a lock its own thread holds. The document is already in the list by
    // then.
    const auto stored = m_onStored;
    lock.unlock();
    if (stored)
        stored(*document);
    return {200, "OK", "text/html", {}};
}

std::optional<std::string> SettingsUploadCgi::documentOf(const std::string& body)
{
    const std::string_view text(body);
    if (!text.starts_with(kFirstLine) || !text.ends_with(kLastLine))
        return std::nullopt;
    const std::string_view part
        = text.substr(kFirstLine.size(), text.size() - kFirstLine.size() - kLastLine.size());
    // The first blank line ends the part's head; later ones belong to the document.
    const size_t headEnd = part.find(kPartHeadEnd);
    if (headEnd == std::string_view::npos || !part.starts_with(kDisposition))
        return std::nullopt;
    // The document is followed by a line end of its own before the closing delimiter line.
    const std::string_view content = part.substr(headEnd + kPartHeadEnd.size());
    if (!content.ends_with("\r\n"))
        return std::nullopt;
    // Only one line end is cut: content "X\r\n\r\n" gives "X\r\n". Content of just a line end
    // gives an empty document, which is still accepted.
    return std::string(content.substr(0, content.size() - 2));
}

std::string SettingsUploadCgi::basicAuthorization(const std::string& userID, const std::string& password)
{
    return "Basic " + base64(userID + ":" + password);
}

void SettingsUploadCgi::setLogin(std::string userID, std::string password)
{
    std::lock_guard lock(m_mutex);
    // Kept as the finished header value, so answer() compares whole strings and decodes nothing.
    m_authorization = basicAuthorization(userID, password);
}

void SettingsUploadCgi::clearLogin()
{
    std::lock_guard lock(m_mutex);
    m_authorization.reset();
}

void SettingsUploadCgi::setStatus(int status)
{
    std::lock_guard lock(m_mutex);
    m_status = status;
}

void SettingsUploadCgi::setOnStored(std::function<void(const std::string& document)> stored)
{
    std::lock_guard lock(m_mutex);
    m_onStored = std::move(stored);
}

std::vector<std::string> SettingsUploadCgi::documents() const
{
    std::lock_guard lock(m_mutex);
    // A copy made under the lock, so the caller can walk it while further uploads arrive.
    return m_documents;
}

} // namespace nexolt::testsupport
