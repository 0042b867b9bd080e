/*
 * Runs one GET in time slices on the caller's thread and turns its end into a state the caller
 * polls. While m_streamFromPost is set the transfer is live; each ending releases it, which also
 * stops the run loop. The body is then kept in m_responsePost.
 */
#include "model/HTTPDownload.h"

#include "model/TMXEventWait.h"
#include "model/TMXHTTPTransfer.h"

#include "KorvaneFramework/Cmn/KFSystemLog.h"

HTTPDownload::HTTPDownload(std::string serverURL) : m_serverURL(std::move(serverURL))
{ }

// Defined here because the header only forward-declares TMXHTTPTransfer, which unique_ptr needs
// complete to delete.
HTTPDownload::~HTTPDownload() = default;

void HTTPDownload::debugLine(const char* line) const
{
    if (m_bDbg)
        KorvaneFramework::WriteSystemLogLine(line);
}

void HTTPDownload::getDataFromURL()
{
    m_timecount = 0;
    m_responsePost.clear();
    m_streamFromPost = std::make_unique<TMXHTTPTransfer>(m_serverURL);
    if (!m_streamFromPost->start()) {
        debugLine("Stream Open fail");
        m_streamFromPost.reset();
        m_nGetHTTP = kFailed;
        return;
    }
    m_trackTimer = TMXEventWait::now() + kProgressInterval;
}

std::string HTTPDownload::getResponseData() const
{
    return m_streamFromPost ? m_streamFromPost->body() : m_responsePost;
}

void HTTPDownload::runRunLoopUntil(std::chrono::milliseconds deadline)
{
    while (m_streamFromPost) {
        m_streamFromPost->runUntil(std::min(deadline, m_trackTimer));
        if (m_streamFromPost->isFinished()) {
            transferComplete();
            return;
        }
        // A slow slice can pass several ticks; each counts.
        while (m_streamFromPost && TMXEventWait::now() >= m_trackTimer) {
            // Counted from the tick's due time, not from now: with ticks due at 250 and 500, a
            // slice ending at 600 counts two and leaves 750 as the next. The loop tests the stream
            // again because a tick can end the transfer.
            m_trackTimer += kProgressInterval;
            trackGetProgress();
        }
        if (TMXEventWait::now() >= deadline)
            return;
    }
}

void HTTPDownload::trackGetProgress()
{
    if (!m_streamFromPost)
        return;
    const long written = m_streamFromPost->requestBytesWritten();
    if (written != m_prevWritten) {
        m_prevWritten = written;
        m_timecount = 0;
    } else {
        ++m_timecount;
    }
    if (m_timecount >= kProgressTicksLimit) {
        debugLine("Time out!!");
        transferError();
    }
}

void HTTPDownload::transferComplete()
{
    if (!m_streamFromPost->isComplete()) {
        transferError();
        return;
    }
    // Read before closeStream() destroys the transfer.
    const long status = m_streamFromPost->responseCode();
    if (status == 200) {
        debugLine("get file succees");
        m_nGetHTTP = kDone;
    } else {
        debugLine(status == 0 ? "res header nil" : "get file fail");
        m_nGetHTTP = kFailed;
    }
    closeStream();
}

void HTTPDownload::transferError()
{
    debugLine("Http Error");
    closeStream();
    m_nGetHTTP = kFailed;
}

// Needs a live stream. A failed transfer's partial body is kept too, so the state has to be read
// before the data is used.
void HTTPDownload::closeStream()
{
    m_responsePost = m_streamFromPost->body();
    m_streamFromPost.reset();
}
