#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class TMXPrinter;

// One upload of a settings document to a network printer: an HTTP/1.1 POST of the device's multipart form to
// its settings CGI, carrying the printer's device login as Basic authorization when asked to. The transfer
// runs on the calling thread, a worker: it blocks until the device has answered, or until 20 s (by the clock
// seam) have passed without a request byte going out. Only a whole answer counts: its header block ended
// and its body as long as it declared. It never follows a redirect. The state may be read
// from any thread; everything else belongs to the thread that runs the upload. One instance serves the
// attempts of one save, one after the other.
class HTTPUpload
{
public:
    // States.
    static constexpr int kRunning = 1;
    // The device took the document (200).
    static constexpr int kComplete = 2;
    // The device wants the login (401), or authorization was asked for while the printer holds none.
    static constexpr int kAuthorizationError = 3;
    // Any other answer, or a transfer that broke or stalled.
    static constexpr int kFailed = 4;

    // How often the progress is looked at, and how long it may stand still.
    static constexpr std::chrono::milliseconds kProgressInterval {250};
    static constexpr std::chrono::seconds kStallLimit {20};

    // serverURL is the device's "http://<address>/TMX/StoreTMX.cgi"; the login is read from the printer's
    // device configuration at each start. State: running, no authorization, debug off.
    HTTPUpload(const QString& serverURL, std::shared_ptr<const TMXPrinter> printer);
    HTTPUpload(const HTTPUpload&) = delete;
    HTTPUpload& operator=(const HTTPUpload&) = delete;

    void setDataToSend(const QString& document) { m_dataToSend = document; }
    const QString& dataToSend() const { return m_dataToSend; }
    void setBAuthorization(bool authorization) { m_bAuthorization = authorization; }
    bool bAuthorization() const { return m_bAuthorization; }
    // With the switch on, progress and outcome lines go to the system log; never the login.
    void setDebugValue(bool debug) { m_dbgVal = debug; }
    int nHttpState() const { return m_nHttpState.load(); }
    // The caller sets kRunning before it starts the same upload again.
    void setHttpState(int state) { m_nHttpState.store(state); }
    // Uploads started by this instance.
    int upCount() const { return m_upCount; }
    // The body of the device's last answer.
    const QByteArray& responsePost() const { return m_responsePost; }

    // Body of a detached worker: runs the upload to its end, then calls finished, the caller's hand-over to
    // the main thread (which ends the progress indicator there).
    void checkLogin(const std::function<void()>& finished);
    // Sends the request and returns once the state is final.
    void startUpload();

    // The form as the device takes it: the document between the device's delimiter lines.
    static QByteArray uploadBody(const QString& document);
    // "Basic " and the Base64 of the UTF-8 bytes of "userID:password"; empty when the encoding is longer
    // than 248 characters.
    static QByteArray basicAuthorization(const QString& userID, const QString& password);

private:
    // Runs the transfer of the multi handle to its end; its result.
    int perform(void* multi);
    static size_t appendToResponse(char* data, size_t size, size_t count, void* self);
    static size_t headerLine(char* data, size_t size, size_t count, void* self);
    static int trackUploadProgress(void* self, int64_t, int64_t, int64_t, int64_t written);
    // False once the request has stood still for kStallLimit.
    bool upload(int64_t written);
    void debugLine(const QString& line) const;

    QString m_serverURL;
    std::shared_ptr<const TMXPrinter> m_printer;
    int64_t m_nUploadSize = 0;
    int64_t m_prevWritten = 0;
    std::chrono::milliseconds m_lastProgress {0};
    std::chrono::milliseconds m_trackTimer {0};
    int m_upCount = 0;
    bool m_bAuthorization = false;
    QByteArray m_responsePost;
    bool m_headerEnded = false;
    bool m_dbgVal = false;
    QString m_dataToSend;
    std::atomic<int> m_nHttpState {kRunning};
};
