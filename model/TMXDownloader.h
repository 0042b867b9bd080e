#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// A synchronous fetch of a device document into memory: the calling thread blocks until the body is in or
// the fetch gave up (after 200 passes of one second). Worker threads only.
class TMXDownloader
{
public:
    static constexpr int kMaximumPasses = 200;
    static constexpr std::chrono::seconds kPassLength {1};

    // The whole body of a reply with status 200; null on any failure.
    static QByteArray downloadURL(const QString& url);
    QByteArray requestURL(const QString& url);

private:
    QString m_downloadURL;
    bool m_bDownloadFinished = false;
    bool m_bDownloadError = false;
};
