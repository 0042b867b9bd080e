/*
 * Fetches documents over HTTP from a simulated device, through the one-call downloader, the
 * stateful HTTPDownload and the capability fetch, and compares the bytes, states and request
 * counts with what the device's profile holds. Each test first sets how the device answers, then
 * runs a fetch, then reads back the requests that the device recorded. Tests of time limits
 * install a faster clock before they read the start time, so that the start, the waits and the end
 * are measured alike.
 */
#include "model/HTTPDownload.h"
#include "model/TMXCapXMLDownloader.h"
#include "model/TMXConstants.h"
#include "model/TMXDownloader.h"
#include "model/TMXEventWait.h"
#include "model/TMXHTTPTransfer.h"
#include "model/TMXNetAddress.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WaitScaledClock.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// Each path serves twice: as the end of the URL requested and as the key of the expected bytes in
// the profile, so it must match the profile's spelling exactly.
const std::string kStatusPath = "/Glimra/gx.xml";
const std::string kCapabilityPath = "/tmx/CAP.xml";

// A fast clock on a machine so busy that the thread gets the processor back late after every wait that
// reached its end: each such wake-up moves the clock on by `lateness` more.
class LateWakingClock final : public KorvaneFramework::Common::ISClock
{
public:
    // The lateness counts in this clock's own milliseconds and costs no real time: it is an offset
    // added to the inner clock's reading.
    LateWakingClock(double speedUp, std::chrono::milliseconds lateness)
        : m_clock(speedUp), m_lateness(lateness.count())
    { }

    std::chrono::milliseconds now() const override { return m_clock.now() + late(); }
    // A sleep runs to its end, so it adds the lateness each time, with no check like the one in
    // realTimeUntil.
    void sleepFor(std::chrono::milliseconds duration) override
    {
        m_clock.sleepFor(duration);
        m_late += m_lateness;
    }
    // Callers give deadlines in the shifted time that now() reports, so the lateness so far is
    // taken off before the inner clock is asked. With 500 ms of lateness, a deadline of 2000 is
    // 1500 to the inner clock; without the subtraction, waits would grow longer with each late
    // wake-up.
    std::chrono::milliseconds realTimeUntil(std::chrono::milliseconds deadline) const override
    {
        const std::chrono::milliseconds real = m_clock.realTimeUntil(deadline - late());
        // Zero means that the deadline has passed, which is the wake-up that comes late. A wait
        // cut short by an event still has time left and adds nothing.
        if (real.count() == 0)
            m_late += m_lateness;
        return real;
    }

private:
    std::chrono::milliseconds late() const { return std::chrono::milliseconds(m_late.load()); }

    WaitScaledClock m_clock;
    const int64_t m_lateness;
    // Mutable because the const realTimeUntil adds to it, and atomic because other threads may
    // read the clock during a wait.
    mutable std::atomic<int64_t> m_late {0};
};

class HTTPDocumentTest : public ::testing::Test
{
protected:
    QString url(const std::string& path) const
    {
        return TMXNetAddress::httpURL(
            QString::fromStdString(m_device.address()), QString::fromStdString(path));
    }
    // The device is built from this same profile, so these are the bytes it should serve.
    QByteArray profileDocument(const std::string& path) const
    {
        return QByteArray::fromStdString(m_profile.documents().at(path).bytes);
    }
    // Counts since the device started or since the last clearHttpRequests(); a comparison that
    // holds adds 1.
    size_t requestsOf(const std::string& path) const
    {
        size_t count = 0;
        for (const auto& request : m_device.httpRequests())
            count += request.path == path;
        return count;
    }
    // Runs the capability fetch's download loop against the device.
    QByteArray capabilityDocument() const
    {
        // A new downloader for each call, so that no state of an earlier fetch carries over into
        // the next count of attempts.
        TMXCapXMLDownloader downloader;
        downloader.setSDevNetAddress(QString::fromStdString(m_device.address()));
        return downloader.getCapabilityXML();
    }

    // Must stay declared before m_device, whose initialiser reads it.
    KorvaneDeviceProfile m_profile = KorvaneDeviceProfile::colour();
    SimulatedDevice m_device {m_profile};
};

} // namespace

TEST_F(HTTPDocumentTest, DownloaderFetchesTheWholeDocumentOnce)
{
    const QByteArray document = TMXDownloader::downloadURL(url(kStatusPath));
    EXPECT_EQ(document, profileDocument(kStatusPath));
    EXPECT_EQ(requestsOf(kStatusPath), 1u);
    // A total of one also rules out a request for some other path. It is an ASSERT because front()
    // on an empty list is undefined.
    ASSERT_EQ(m_device.httpRequests().size(), 1u);
    EXPECT_EQ(m_device.httpRequests().front().method, "GET");
}

TEST_F(HTTPDocumentTest, DownloaderFailuresGiveNoDocument)
{
    m_device.setHttpStatus("/error", 500);
    m_device.setHttpGarbage("/garbage", "\x01\x02 not HTTP at all\r\n\r\n");
    m_device.setDocument("/empty", "");
    for (const std::string path : {"/missing", "/error", "/garbage"})
        EXPECT_TRUE(TMXDownloader::downloadURL(url(path)).isNull()) << path;
    // An empty document is still a document.
    const QByteArray empty = TMXDownloader::downloadURL(url("/empty"));
    // isEmpty() is true for a null array as well, so only isNull() tells a fetched empty document
    // from a failure.
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    // Nothing listens on this port of the device.
    EXPECT_TRUE(TMXDownloader::downloadURL(
        QString::fromStdString("http://" + m_device.address() + ":1" + kStatusPath))
                    .isNull());
}

TEST_F(HTTPDocumentTest, DownloaderGivesUpOnASilentDeviceAfterItsPasses)
{
    ScaledClock clock(1000);
    // Declared after the clock, so it is destroyed first, while the clock that it refers to still
    // exists.
    ScopedClock installed(clock);
    m_device.setHttpSilent(true);
    const auto start = TMXEventWait::now();
    EXPECT_TRUE(TMXDownloader::downloadURL(url(kStatusPath)).isNull());
    const auto waited = TMXEventWait::now() - start;
    const auto limit = TMXDownloader::kMaximumPasses * TMXDownloader::kPassLength;
    EXPECT_GE(waited, limit);
    // One request for all the passes: a pass is a further wait for the same answer, not another
    // try.
    EXPECT_EQ(requestsOf(kStatusPath), 1u);
}

TEST_F(HTTPDocumentTest, DownloaderKeepsItsLimitWhenEveryPassEndsLate)
{
    LateWakingClock clock(500, 500ms);
    ScopedClock installed(clock);
    m_device.setHttpSilent(true);
    const auto start = TMXEventWait::now();
    EXPECT_TRUE(TMXDownloader::downloadURL(url(kStatusPath)).isNull());
    const auto waited = TMXEventWait::now() - start;
    const auto limit = TMXDownloader::kMaximumPasses * TMXDownloader::kPassLength;
    EXPECT_GE(waited, limit);
    // The lower bound catches giving up early, this one catches lateness that adds up: if each
    // pass were timed from its own late start, every pass would push the end back by another 500
    // ms.
    EXPECT_LE(waited, limit * 5 / 4);
}

TEST_F(HTTPDocumentTest, DownloadOfAnIPv6Device)
{
    SimulatedDevice device(m_profile, {.address = {}, .ipv6 = true});
    const QString address = QString::fromStdString(*device.ipv6Address());
    // An IPv6 address needs brackets in a URL, so this goes through httpURL() rather than joining
    // strings as the closed-port case does.
    EXPECT_EQ(TMXDownloader::downloadURL(TMXNetAddress::httpURL(address, TMX::kGXXMLPath)),
        profileDocument(kStatusPath));
}

TEST_F(HTTPDocumentTest, HTTPDownloadStates)
{
    HTTPDownload download(url(kCapabilityPath).toStdString());
    EXPECT_EQ(download.isGetHTTPresponse(), HTTPDownload::kIdle);
    // The caller sets the running state before it starts the download; the loop below tests that
    // state and would not be entered from kIdle.
    download.setGetHTTPresponse(HTTPDownload::kRunning);
    download.getDataFromURL();
    // Waits in slices of at most a second and looks at the state after each. The loop has no limit
    // of its own and relies on the download to leave kRunning.
    while (download.isGetHTTPresponse() == HTTPDownload::kRunning)
        download.runRunLoopUntil(TMXEventWait::now() + 1s);
    EXPECT_EQ(download.isGetHTTPresponse(), HTTPDownload::kDone);
    EXPECT_EQ(QByteArray::fromStdString(download.getResponseData()), profileDocument(kCapabilityPath));

    m_device.setHttpStatus(kCapabilityPath, 404);
    // The same object is used again, so the kDone of the first download has to be replaced, or the
    // loop could end on the old result.
    download.setGetHTTPresponse(HTTPDownload::kRunning);
    download.getDataFromURL();
    while (download.isGetHTTPresponse() == HTTPDownload::kRunning)
        download.runRunLoopUntil(TMXEventWait::now() + 1s);
    EXPECT_EQ(download.isGetHTTPresponse(), HTTPDownload::kFailed);
}

TEST_F(HTTPDocumentTest, HTTPDownloadFailsTenSecondsAfterItsRequestWentOut)
{
    ScaledClock clock(100);
    ScopedClock installed(clock);
    // Far past the download's 10 s by the test clock, however slow the machine: a held answer ends with the
    // device.
    m_device.setHttpDelay(10s);
    HTTPDownload download(url(kCapabilityPath).toStdString());
    download.setGetHTTPresponse(HTTPDownload::kRunning);
    const auto start = TMXEventWait::now();
    download.getDataFromURL();
    while (download.isGetHTTPresponse() == HTTPDownload::kRunning)
        download.runRunLoopUntil(TMXEventWait::now() + 1s);
    EXPECT_EQ(download.isGetHTTPresponse(), HTTPDownload::kFailed);
    // The limit is a number of progress ticks times their interval. Only the lower bound is
    // checked, as a busy machine may end the download later.
    const auto limit = HTTPDownload::kProgressTicksLimit * HTTPDownload::kProgressInterval;
    EXPECT_GE(TMXEventWait::now() - start, limit);
}

TEST_F(HTTPDocumentTest, CapabilityFetchMakesAtMostFourAttempts)
{
    EXPECT_EQ(capabilityDocument(), profileDocument(kCapabilityPath));
    EXPECT_EQ(requestsOf(kCapabilityPath), 1u);

    // Without this, the successful fetch above would be counted too and the total would be one
    // more than the maximum.
    m_device.clearHttpRequests();
    m_device.setHttpStatus(kCapabilityPath, 404);
    EXPECT_TRUE(capabilityDocument().isNull());
    EXPECT_EQ(requestsOf(kCapabilityPath), size_t(TMXCapXMLDownloader::kMaximumAttempts));
}

TEST_F(HTTPDocumentTest, BodiesAreCapped)
{
    // One byte over the cap, the smallest body that must be refused.
    m_device.setDocument("/huge", std::string(TMX::kMaximumDocumentSize + 1, 'x'));
    EXPECT_TRUE(TMXDownloader::downloadURL(url("/huge")).isNull());
    // The counter is static and may already hold earlier transfers, so only its growth is
    // compared: one download, one request.
    const quint64 before = TMXHTTPTransfer::requestCount();
    TMXDownloader::downloadURL(url(kStatusPath));
    EXPECT_EQ(TMXHTTPTransfer::requestCount(), before + 1);
}
