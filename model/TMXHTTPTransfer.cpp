/*
 * Runs one HTTP request through libcurl's multi interface, so that the caller decides how long to
 * wait. start() sets up the handles and takes the first step, runUntil() alternates between
 * polling and collect() until the transfer ends or the deadline passes, and the callbacks gather
 * the body and follow the headers. Finished only means that the transfer ended; m_complete tells
 * whether it succeeded. Read the response code before cancel(), which frees the handle it comes
 * from.
 */
#include "model/TMXHTTPTransfer.h"

#include "model/TMXEventWait.h"

#include "KorvaneFramework/Cmn/KFConstants.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <atomic>
#include <mutex>
#include <string_view>

namespace {

std::atomic<uint64_t> gRequestCount {0};

void initializeCurl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // libcurl's start also starts OpenSSL, which would read the text of every error it knows and the
        // system's OpenSSL configuration; a transfer here speaks plain HTTP only, so neither is ever used.
        // (The first start of OpenSSL in the process decides; a program may have started it already.)
        constexpr uint64_t kWithoutTextsOrConfiguration = OPENSSL_INIT_NO_LOAD_SSL_STRINGS
            | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_NO_LOAD_CONFIG;
        // Has to come before curl_global_init, whose own start of OpenSSL would otherwise load
        // both.
        OPENSSL_init_ssl(kWithoutTextsOrConfiguration, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

CURL* easy(void* handle)
{
    return static_cast<CURL*>(handle);
}

CURLM* multi(void* handle)
{
    return static_cast<CURLM*>(handle);
}

} // namespace

TMXHTTPTransfer::TMXHTTPTransfer(std::string url) : m_url(std::move(url))
{
    initializeCurl();
}

TMXHTTPTransfer::~TMXHTTPTransfer()
{
    release();
}

bool TMXHTTPTransfer::start()
{
    release();
    m_body.clear();
    m_finished = false;
    m_complete = false;
    m_headerEnded = false;
    CURL* handle = curl_easy_init();
    CURLM* group = curl_multi_init();
    m_easy = handle;
    m_multi = group;
    // If only one handle was created, it stays in its member and the next release() frees it.
    if (!handle || !group)
        return false;
    // The first step that fails ends the chain, and no request is sent. Redirects are not
    // followed, so a 3xx reply ends as a complete transfer with that code. libcurl keeps the
    // pointer to this object for its callbacks, so the object must stay at its address while the
    // transfer runs.
    bool ok = curl_easy_setopt(handle, CURLOPT_URL, m_url.c_str()) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_PROXY, "") == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
        && curl_easy_setopt(
               handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(KorvaneFramework::kMaximumDocumentSize))
            == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &TMXHTTPTransfer::headerLine) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HEADERDATA, this) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &TMXHTTPTransfer::write) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEDATA, this) == CURLE_OK
        && curl_multi_add_handle(group, handle) == CURLM_OK;
    if (!ok)
        return false;
    ++gRequestCount;
    collect();
    return true;
}

// Returning less than the bytes offered makes libcurl fail the transfer, so an oversized body ends
// as finished but not complete.
size_t TMXHTTPTransfer::write(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<TMXHTTPTransfer*>(self);
    const size_t bytes = size * count;
    // Without a length header the cap is only known as the body grows.
    if (transfer->m_body.size() + bytes > size_t(KorvaneFramework::kMaximumDocumentSize))
        return 0;
    transfer->m_body.append(data, bytes);
    return bytes;
}

size_t TMXHTTPTransfer::headerLine(char* data, size_t size, size_t count, void* self)
{
    trackHeaderLine(data, size * count, static_cast<TMXHTTPTransfer*>(self)->m_headerEnded);
    return size * count;
}

// An interim reply such as 100 Continue has its own header block: its blank line sets the flag,
// and the next status line clears it until the final headers end.
void TMXHTTPTransfer::trackHeaderLine(const char* line, size_t size, bool& headerEnded)
{
    const std::string_view text(line, size);
    if (text.starts_with("HTTP/"))
        headerEnded = false;
    else if (text == "\r\n" || text == "\n")
        headerEnded = true;
}

void TMXHTTPTransfer::collect()
{
    int running = 0;
    curl_multi_perform(multi(m_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi(m_multi), &queued)) {
        if (message->msg == CURLMSG_DONE) {
            m_finished = true;
            // CURLE_OK speaks of the transfer, not of the reply: a 404 page received in full is
            // complete too.
            m_complete = message->data.result == CURLE_OK;
        }
    }
}

void TMXHTTPTransfer::runUntil(std::chrono::milliseconds deadline)
{
    if (!m_multi)
        return;
    while (!m_finished) {
        const int slice = TMXEventWait::sliceUntil(deadline);
        if (slice <= 0)
            return;
        curl_multi_poll(multi(m_multi), nullptr, 0, slice, nullptr);
        collect();
    }
}

long TMXHTTPTransfer::responseCode() const
{
    long code = 0;
    if (m_easy)
        curl_easy_getinfo(easy(m_easy), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

long TMXHTTPTransfer::requestBytesWritten() const
{
    long bytes = 0;
    if (m_easy)
        curl_easy_getinfo(easy(m_easy), CURLINFO_REQUEST_SIZE, &bytes);
    return bytes;
}

void TMXHTTPTransfer::cancel()
{
    // A transfer that already ended keeps its result; only an unfinished one is marked as failed.
    if (!m_finished) {
        m_finished = true;
        m_complete = false;
    }
    release();
}

void TMXHTTPTransfer::release()
{
    // The easy handle has to leave the multi handle before either is freed. Clearing both members
    // afterwards makes a second call do nothing.
    if (m_multi && m_easy)
        curl_multi_remove_handle(multi(m_multi), easy(m_easy));
    if (m_easy)
        curl_easy_cleanup(easy(m_easy));
    if (m_multi)
        curl_multi_cleanup(multi(m_multi));
    m_easy = nullptr;
    m_multi = nullptr;
}

uint64_t TMXHTTPTransfer::requestCount()
{
    return gRequestCount.load();
}
