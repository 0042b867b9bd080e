#include "model/TMXDownloader.h"

#include "model/TMXDebugLog.h"
#include "model/TMXEventWait.h"
#include "model/TMXHTTPTransfer.h"

#include <algorithm>

QByteArray TMXDownloader::downloadURL(const QString& url)
{
    const QByteArray data = TMXDownloader().requestURL(url);
    if (data.isNull())
        DebugMessage("Downloaded nil data.");
    return data;
}

QByteArray TMXDownloader::requestURL(const QString& url)
{
    m_downloadURL = url;
    m_bDownloadFinished = false;
    m_bDownloadError = false;
    TMXHTTPTransfer transfer(m_downloadURL.toStdString());
    if (!transfer.start())
        return {};
    // The passes share one limit, so that passes ending late on a busy machine do not add up beyond it.
    const std::chrono::milliseconds limit = TMXEventWait::now() + kMaximumPasses * kPassLength;
    for (int pass = 0; pass < kMaximumPasses && !transfer.isFinished() && TMXEventWait::now() < limit;
         ++pass) {
        transfer.runUntil(std::min(limit, TMXEventWait::now() + kPassLength));
        DebugMessage("Run loop");
    }
    m_bDownloadFinished = transfer.isFinished();
    if (!m_bDownloadFinished) {
        DebugMessage("Loop count reached 200..");
        transfer.cancel();
        m_bDownloadError = true;
    } else if (!transfer.isComplete() || transfer.responseCode() != 200) {
        // An error page is not the document asked for.
        DebugMessage("Downloading failed with error!!!");
        m_bDownloadError = true;
    } else {
        DebugMessage("Downloaded data successfully");
    }
    if (m_bDownloadError)
        return {};
    // Never null, also when empty: null means no document.
    return QByteArray::fromStdString(transfer.body());
}
