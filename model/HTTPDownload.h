#pragma once

#include <chrono>
#include <memory>
#include <string>

class TMXHTTPTransfer;

// One HTTP/1.1 GET whose outcome its caller polls: the caller sets the state to running, starts the transfer
// and then serves it on its own thread with runRunLoopUntil, reading the state after each slice. A transfer
// that has not ended 10 s after its request went out fails; so does one answered with any status but 200.
// Needs no Qt: the command filter downloads its status document here.
class HTTPDownload
{
public:
    // States.
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 2;
    static constexpr int kDone = 1;
    static constexpr int kFailed = -1;
    // The progress timer: a tick every 250 ms, and failure after 40 ticks without a change of the count of
    // request bytes written.
    static constexpr std::chrono::milliseconds kProgressInterval {250};
    static constexpr int kProgressTicksLimit = 40;

    explicit HTTPDownload(std::string serverURL);
    ~HTTPDownload();
    HTTPDownload(const HTTPDownload&) = delete;
    HTTPDownload& operator=(const HTTPDownload&) = delete;

    void setDebugValue(bool debug) { m_bDbg = debug; }
    int isGetHTTPresponse() const { return m_nGetHTTP; }
    void setGetHTTPresponse(int state) { m_nGetHTTP = state; }
    // Starts the GET with an empty body and returns at once; a transfer that cannot be set up fails.
    void getDataFromURL();
    // A copy of the body received so far.
    std::string getResponseData() const;
    // Serves the transfer and its progress timer until the installed clock reaches deadline or the transfer
    // has ended. Stands in for the run loop of the original platform, on which the transfer was scheduled.
    void runRunLoopUntil(std::chrono::milliseconds deadline);
    // The timer's action.
    void trackGetProgress();

private:
    void transferComplete();
    void transferError();
    void closeStream();
    void debugLine(const char* line) const;

    std::string m_serverURL;
    bool m_bDbg = false;
    std::unique_ptr<TMXHTTPTransfer> m_streamFromPost;
    std::chrono::milliseconds m_trackTimer {0};
    long m_prevWritten = 0;
    int m_timecount = 0;
    std::string m_responsePost;
    int m_nGetHTTP = kIdle;
};
