/*
 * Posts one document over HTTP with libcurl and blocks until the device has answered, failed or
 * stalled. startUpload() builds the body and the request, perform() drives the transfer, and the
 * static callbacks come back to this object through the pointer given to libcurl. The body count
 * and the time of its last change are shared by the progress callback and the loop, which both
 * judge a stall through upload(). The outcome is left in the HTTP state.
 */
#include "model/HTTPUpload.h"

#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXEventWait.h"
#include "model/TMXHTTPTransfer.h"
#include "model/TMXPrinter.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "platform/core/SystemLog.h"

#include <curl/curl.h>

#include <mutex>
#include <type_traits>

using KorvaneFramework::Common::ISClock;

// curl_easy_setopt takes variable arguments, so a callback whose parameter types differ might
// compile unnoticed; this catches it for trackUploadProgress.
static_assert(std::is_same_v<curl_off_t, int64_t>, "progress callback takes curl_off_t");

namespace {

void initializeCurl()
{
    // curl_global_init has to be done before other libcurl use; call_once keeps uploads created on
    // several threads from running it twice or going on before it has ended.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns what one transfer allocates.
struct Transfer
{
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = nullptr;

    ~Transfer()
    {
        // The order matters: the easy handle leaves the multi handle before either is cleaned up,
        // and the header list, which libcurl uses without copying, is freed only after that.
        // Either handle may be null when its creation failed.
        if (multi && curl)
            curl_multi_remove_handle(multi, curl);
        curl_slist_free_all(headers);
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi);
    }
    bool addHeader(const QByteArray& line)
    {
        // Returns null on failure and leaves the old list as it was, so headers is replaced only
        // on success and the destructor can still free what was added before.
        curl_slist* grown = curl_slist_append(headers, line.constData());
        if (grown)
            headers = grown;
        return grown != nullptr;
    }
};

} // namespace

HTTPUpload::HTTPUpload(const QString& serverURL, std::shared_ptr<const TMXPrinter> printer)
    : m_serverURL(serverURL), m_printer(std::move(printer))
{
    initializeCurl();
}

// The upload runs to its end inside this call, so finished is called on the same thread, after
// failures as well; it has to read the state to tell them apart.
void HTTPUpload::checkLogin(const std::function<void()>& finished)
{
    startUpload();
    if (finished)
        finished();
}

void HTTPUpload::startUpload()
{
    // What a previous attempt left behind is cleared, so that an old response or a header seen as
    // ended cannot count for this one.
    ++m_upCount;
    m_prevWritten = 0;
    m_responsePost.clear();
    m_headerEnded = false;

    QByteArray authorization;
    if (m_bAuthorization) {
        // The login is read afresh for each upload. With either half empty nothing is sent, and
        // the state is the same as for a 401 answer.
        const std::shared_ptr<TMXDeviceConfig> config = m_printer ? m_printer->deviceConfig() : nullptr;
        if (!config || config->userID().isEmpty() || config->userPassword().isEmpty()) {
            debugLine(QStringLiteral("upload: no login"));
            setHttpState(kAuthorizationError);
            return;
        }
        authorization = basicAuthorization(config->userID(), config->userPassword());
    }
    // CURLOPT_POSTFIELDS keeps a pointer and does not copy, so body has to outlive the transfer;
    // it is declared before transfer and is therefore destroyed after it.
    const QByteArray body = uploadBody(m_dataToSend);
    m_nUploadSize = body.size();
    const QByteArray url = m_serverURL.toUtf8();

    Transfer transfer;
    CURL* curl = transfer.curl;
    // The chain stops at the first step that fails. The bare "Expect:" removes the header with
    // which libcurl would wait for a 100 answer before a larger body. An empty proxy also
    // overrides one set in the environment, and the explicit size keeps a zero byte from ending
    // the body. The progress callback is called only because NOPROGRESS is set to 0.
    const bool ready = curl && transfer.multi
        && transfer.addHeader(QByteArray("Content-Type: ") + TMX::kUploadContentType)
        && transfer.addHeader("Expect:")
        && (authorization.isEmpty() || transfer.addHeader("Authorization: " + authorization))
        && curl_easy_setopt(curl, CURLOPT_URL, url.constData()) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_PROXY, "") == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData()) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size())) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HTTPUpload::headerLine) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_HEADERDATA, this) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HTTPUpload::appendToResponse) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_WRITEDATA, this) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HTTPUpload::trackUploadProgress) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
        && curl_multi_add_handle(transfer.multi, curl) == CURLM_OK;
    if (!ready) {
        debugLine(QStringLiteral("upload: request not set up"));
        setHttpState(kFailed);
        return;
    }

    // Set before the transfer starts, because upload() measures from both times on its first call.
    m_lastProgress = ISClock::instance().now();
    m_trackTimer = m_lastProgress + kProgressInterval;
    const CURLcode result = CURLcode(perform(transfer.multi));
    // Stays 0 when no response came.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    debugLine(QStringLiteral("upload: result %1, status %2").arg(int(result)).arg(status));
    // A device that stops inside its header has not said that it took the document.
    if (result != CURLE_OK || !m_headerEnded)
        setHttpState(kFailed);
    else if (status == 200)
        setHttpState(kComplete);
    else if (status == 401)
        setHttpState(kAuthorizationError);
    else
        setHttpState(kFailed);
}

// Returns a CURLcode as an int. Failures of the loop itself are mapped to codes other than
// CURLE_OK, so startUpload() treats them like a failed transfer.
int HTTPUpload::perform(void* group)
{
    auto* multi = static_cast<CURLM*>(group);
    // Served in slices of the clock seam, so that a stalled device is given up at its time, not at the
    // library's next idle call.
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE)
                return message->data.result;
        }
        // Nothing runs any more and no message told how the transfer ended, so it cannot count as
        // a success.
        if (running == 0)
            return CURLE_GOT_NOTHING;
        // The progress callback keeps the count of request bytes; this checks it at the seam's time too.
        if (!upload(m_prevWritten))
            return CURLE_ABORTED_BY_CALLBACK;
        // The wait is bounded by the next progress line or the stall time, whichever comes first,
        // so a silent connection still brings the loop back to its check.
        const std::chrono::milliseconds stall = m_lastProgress + kStallLimit;
        curl_multi_poll(multi, nullptr, 0, TMXEventWait::sliceUntil(std::min(m_trackTimer, stall)), nullptr);
    }
}

QByteArray HTTPUpload::uploadBody(const QString& document)
{
    return TMX::kUploadBodyStart + QByteArray(TMX::kUploadPartType) + document.toUtf8()
        + TMX::kUploadDocumentEnd + TMX::kUploadBodyEnd;
}

QByteArray HTTPUpload::basicAuthorization(const QString& userID, const QString& password)
{
    // The limit applies to the encoded text without "Basic ": base64 makes 4 characters of every 3
    // bytes begun, so a 9-byte login counts as 12.
    const QByteArray encoded = (userID + QLatin1Char(':') + password).toUtf8().toBase64();
    return encoded.size() <= TMX::kUploadMaximumCredentialLength ? "Basic " + encoded : QByteArray();
}

size_t HTTPUpload::appendToResponse(char* data, size_t size, size_t count, void* self)
{
    auto* upload = static_cast<HTTPUpload*>(self);
    const size_t bytes = size * count;
    // Checked before appending, so the response does not grow past the limit. Returning fewer
    // bytes than were handed over makes libcurl abort the transfer, which ends as failed.
    if (upload->m_responsePost.size() + qint64(bytes) > TMX::kMaximumDocumentSize)
        return 0;
    upload->m_responsePost.append(data, qsizetype(bytes));
    return bytes;
}

size_t HTTPUpload::headerLine(char* data, size_t size, size_t count, void* self)
{
    // The flag is passed on for update; startUpload() accepts no status, not even 200, unless it
    // was set.
    TMXHTTPTransfer::trackHeaderLine(data, size * count, static_cast<HTTPUpload*>(self)->m_headerEnded);
    return size * count;
}

int HTTPUpload::trackUploadProgress(void* self, int64_t, int64_t, int64_t, int64_t written)
{
    // Only the last count, the bytes sent, is used. A result other than 0 makes libcurl abort the
    // transfer.
    return static_cast<HTTPUpload*>(self)->upload(written) ? 0 : 1;
}

// Only a changed count of sent bytes is progress. Once the whole body is out the count stands
// still, so the device has to answer within kStallLimit. perform() passes the stored count back
// in, which tests the time alone.
bool HTTPUpload::upload(int64_t written)
{
    const std::chrono::milliseconds now = ISClock::instance().now();
    if (written != m_prevWritten) {
        m_prevWritten = written;
        m_lastProgress = now;
    }
    if (now >= m_trackTimer) {
        // Counted from now, so intervals missed during a long wait are not made up with extra
        // lines.
        m_trackTimer = now + kProgressInterval;
        // 50000 of 200000 bytes gives 25. The test for a size above 0 avoids a division by zero.
        debugLine(QStringLiteral("prog %1").arg(m_nUploadSize > 0 ? written * 100 / m_nUploadSize : 0));
    }
    // Reaching the limit exactly already counts as a stall.
    if (now - m_lastProgress < kStallLimit)
        return true;
    debugLine(QStringLiteral("upload: no progress"));
    return false;
}

void HTTPUpload::debugLine(const QString& line) const
{
    if (m_dbgVal)
        SystemLog::write(line);
}
