/*
 * Posts a settings document to a simulated device and checks both the state in which the upload
 * ends and what the device received. The fixture's run() makes one attempt on a worker thread, and
 * tests repeat it on the same HTTPUpload after changing the login or the device's behaviour. The
 * authorization flag and the stored login therefore last from one attempt to the next within a
 * test. The credential encoding is also tested alone, without a device.
 */
#include "model/HTTPUpload.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"

#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace nexolt::testsupport;

namespace {

// The accented letter is one character but two bytes in UTF-8, so a length or an encoding taken
// from characters would show in the body.
const QString kDocument
    = QString::fromUtf8("<?xml version=\"1.0\"?><TMX><Setting ID=\"Name\">Caf\u00e9</Setting></TMX>");

class HTTPUploadTest : public testing::Test
{
protected:
    HTTPUploadTest()
    {
        // setLogin() writes through this configuration, so it has to exist before any test stores
        // a login.
        m_printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        m_upload.setDataToSend(kDocument);
    }

    void setLogin(const QString& userID, const QString& password)
    {
        m_printer->deviceConfig()->setUserID(userID);
        m_printer->deviceConfig()->setUserPassword(password);
    }
    // Runs one attempt as the settings page does: state running, then the upload on a worker of its own.
    int run()
    {
        // The callback below takes any state other than kRunning as the end, so a state left from
        // an earlier attempt would make it report too soon.
        m_upload.setHttpState(HTTPUpload::kRunning);
        bool finished = false;
        std::thread worker(
            [&] { m_upload.checkLogin([&] { finished = m_upload.nHttpState() != HTTPUpload::kRunning; }); });
        // Joining makes the worker's write to finished visible here and keeps the captured local
        // alive until the worker is done.
        worker.join();
        // Stays false if the callback never came, or came while the state was still kRunning.
        EXPECT_TRUE(finished);
        return m_upload.nHttpState();
    }
    // Gives a blank request when none arrived, since back() on an empty list is undefined.
    DeviceWebServer::Request lastRequest() const
    {
        const auto requests = m_device.httpRequests();
        return requests.empty() ? DeviceWebServer::Request {} : requests.back();
    }

    // The order of these members matters: m_upload is initialised last, from the device's address
    // and the printer.
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
    HTTPUpload m_upload {
        QString::fromStdString("http://" + m_device.address() + "/TMX/StoreTMX.cgi"), m_printer};
};

} // namespace

TEST_F(HTTPUploadTest, TheDeviceReceivesTheFormByteForByte)
{
    EXPECT_EQ(run(), HTTPUpload::kComplete);

    const DeviceWebServer::Request request = lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/TMX/StoreTMX.cgi");
    EXPECT_EQ(
        request.header("Content-Type"), "multipart/form-data; boundary=WebKitFormBoundaryWzHvODvKwSddIehH");
    // With an Expect header the client could hold the body back until the device agreed to take
    // it.
    EXPECT_EQ(request.header("Expect"), "");
    EXPECT_EQ(request.header("Authorization"), "");
    EXPECT_EQ(request.body,
        "*---------Boundary---------*\r\nContent-Disposition: form-data; name=\"tmx_download\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n"
            + kDocument.toStdString() + "\r\n\r\n*---------Boundary---------*--\r\n");
    EXPECT_EQ(m_device.settingsUpload().documents(), std::vector<std::string> {kDocument.toStdString()});
    EXPECT_EQ(m_upload.upCount(), 1);
}

TEST_F(HTTPUploadTest, ARefusedUploadAsksForTheLoginAndSucceedsWithIt)
{
    m_device.settingsUpload().setLogin("admin", "s3cret");

    EXPECT_EQ(run(), HTTPUpload::kAuthorizationError);

    // What the login dialog does, then the settings page's next attempt.
    setLogin("admin", "s3cret");
    // The flag stays set, so the attempt with the wrong password below needs only a new login.
    m_upload.setBAuthorization(true);
    EXPECT_EQ(run(), HTTPUpload::kComplete);
    EXPECT_EQ(lastRequest().header("Authorization"), "Basic YWRtaW46czNjcmV0");

    setLogin("admin", "wrong");
    EXPECT_EQ(run(), HTTPUpload::kAuthorizationError);
    // Still the one document of the accepted attempt: neither refusal stored anything.
    EXPECT_EQ(m_device.settingsUpload().documents().size(), 1u);
}

TEST_F(HTTPUploadTest, AuthorizationWithoutAStoredLoginSendsNothing)
{
    m_upload.setBAuthorization(true);
    for (const auto& [userID, password] : {std::pair {"", "pw"}, std::pair {"admin", ""}}) {
        setLogin(userID, password);
        EXPECT_EQ(run(), HTTPUpload::kAuthorizationError);
    }
    // The state is the same as after a refusal by the device, so only the empty request list shows
    // that the upload stopped before sending.
    EXPECT_TRUE(m_device.httpRequests().empty());
}

TEST_F(HTTPUploadTest, AnyOtherAnswerFailsAndRedirectsAreNotFollowed)
{
    m_device.settingsUpload().setStatus(500);
    EXPECT_EQ(run(), HTTPUpload::kFailed);

    m_device.setHttpHandler("POST", "/TMX/StoreTMX.cgi", [](const DeviceWebServer::Request&) {
        return DeviceWebServer::Reply {302, {}, "text/plain", {{"Location", "/TMX/Elsewhere.cgi"}}};
    });
    EXPECT_EQ(run(), HTTPUpload::kFailed);
    // One request for the 500 and one for the 302; a followed redirect would have made a third.
    EXPECT_EQ(m_device.httpRequests().size(), 2u);

    // The handler goes first, so that it cannot answer in place of the garbage.
    m_device.setHttpHandler("POST", "/TMX/StoreTMX.cgi", nullptr);
    m_device.setHttpGarbage("/TMX/StoreTMX.cgi", "not HTTP at all");
    EXPECT_EQ(run(), HTTPUpload::kFailed);
}

TEST_F(HTTPUploadTest, ADeviceThatNeverAnswersFailsAfterTwentySecondsWithoutProgress)
{
    ScaledClock clock(100);
    ScopedClock installed(clock);
    m_device.setHttpSilent(true);
    const auto start = clock.now();

    EXPECT_EQ(run(), HTTPUpload::kFailed);

    // Only the lower bound is checked: the upload must not give up before the stall limit, but a
    // busy machine may notice it later.
    EXPECT_GE(clock.now() - start, HTTPUpload::kStallLimit);
    m_device.setHttpSilent(false);
}

TEST_F(HTTPUploadTest, OnlyAWholeAnswerSaysTheDocumentWasTaken)
{
    SkipClock clock;
    ScopedClock installed(clock);
    const std::string statusLine = "HTTP/1.1 200 OK\r\n";
    // The answer breaks off after the 17 bytes of the status line, then at the default place, then
    // with 7 body bytes where the header promises 9. A success status alone must not count as
    // success.
    for (const DeviceFault& cut :
        {DeviceFault::midReplyClose(statusLine.size()), DeviceFault::midReplyClose(),
            DeviceFault::garbage(statusLine + "Content-Length: 9\r\n\r\nnot all")}) {
        SCOPED_TRACE(cut.name() + ", " + std::to_string(cut.keep.value_or(0)));
        m_device.setFault(80, cut);
        EXPECT_EQ(run(), HTTPUpload::kFailed);
    }
    m_device.setFault(80, DeviceFault::none());
    // The same upload completes once the fault is gone, so the failures above came from the cut
    // answers.
    EXPECT_EQ(run(), HTTPUpload::kComplete);
}

TEST(HTTPUploadAuthorization, CredentialsAreEncodedFromTheirUtf8BytesUpTo248Characters)
{
    // The name takes 5 bytes in UTF-8, so with the colon and password 8 bytes are encoded, giving
    // 12 characters including one of padding.
    EXPECT_EQ(HTTPUpload::basicAuthorization(QString::fromUtf8("J\u00f6rg"), "pw"), "Basic SsO2cmc6cHc=");
    // 186 bytes of "ID:password" make 248 Base64 characters; 187 are too many.
    const QString id(92, 'a');
    // 92 + 1 + 93 = 186 bytes are 62 groups of three, each giving 4 characters: 248, after the 6
    // of "Basic ". One byte more starts another group and makes 252.
    EXPECT_EQ(HTTPUpload::basicAuthorization(id, QString(93, 'b')).size(), 6 + 248);
    EXPECT_TRUE(HTTPUpload::basicAuthorization(id, QString(94, 'b')).isEmpty());
    EXPECT_TRUE(HTTPUpload::basicAuthorization(id, QString(93, 'b') + QChar(0xE9)).isEmpty());
}

TEST_F(HTTPUploadTest, CredentialsTooLongToEncodeGoOutWithoutTheHeader)
{
    // 100 + 1 + 100 = 201 bytes would need 268 characters, over the limit. Unlike an empty login,
    // this does not stop the upload, and the device accepts it because no login is set there.
    setLogin(QString(100, 'a'), QString(100, 'b'));
    m_upload.setBAuthorization(true);

    EXPECT_EQ(run(), HTTPUpload::kComplete);
    EXPECT_EQ(lastRequest().header("Authorization"), "");
}
