/*
 * Tests the job accounting pane from the bytes it sends to the texts it shows. The helpers build a
 * quota payload and frame it as a device reply; the fixture starts a simulated device and selects
 * a printer with its address, so a query from the pane has a target. Some tests call the static
 * request and exchange functions or hand a payload straight to the controller, others fill in the
 * two fields and ask. Queries from the pane run in the background, so settleWorkers() has to come
 * before quotas or alerts are read.
 */
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTreeViewCell.h"
#include "features/TMXJobAccountingController.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/gui/PaneProgress.h"
#include "tests/app/ShellTestEnvironment.h"
#include "tests/support/DemoPrinters.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WorkerWait.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

namespace {

constexpr const char* kJobAccountingOID = "1.3.6.1.4.1.236.11.5.11.81.3.2.14.0";

using Quota = PjlResponder::JobAccountingQuota;

// A quota payload: per entry (colour copy, mono copy, colour print, mono print, scan, fax) total, used,
// permission and limit flag.
std::string payload(const PjlResponder::JobAccountingQuotas& entries, size_t size = 80)
{
    return PjlResponder::jobAccountingPayload(entries, size);
}

// NetworkExchangeWithTheDevice gets exactly this body back as its payload, so the exchange strips
// the frame that is added here.
std::string reply(const std::string& body, int32_t declared = -1)
{
    return PjlResponder::jobAccountingFrame(body, declared);
}

// The size is passed along because payloads and requests hold zero bytes; a conversion from the
// pointer alone would stop at the first one.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

class JobAccountingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto info = std::make_shared<TMXPrinterInfo>();
        info->setIpAddressArray({QString::fromStdString(m_device.address())});
        m_printer->setPrinterInfo(info);
        m_printer->setPrinterName("Accounts");
        // getQuotaInformation() takes no address, so the selected printer is what leads it to the
        // simulated device.
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(m_printer);
    }
    // The list is shared and outlives the fixture; a printer left selected would carry the address
    // of a stopped device into the next test.
    void TearDown() override { TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr); }

    QString address() const { return QString::fromStdString(m_device.address()); }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the device and the printer and goes last.
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
};

} // namespace

TEST(JobAccountingRequest, CarriesTheAccountInItsFixedFields)
{
    const QByteArray request = TMXJobAccountingController::getBuffer("jdoe", "s3cret");
    // 16 header bytes, 32 for the ID, 128 for the password and 17 zeros make 193. The slices below
    // rely on this size, so a wrong one ends the test here.
    ASSERT_EQ(request.size(), 193);
    // The length 16 is given because the literal holds zeros. Its last byte, 0xB1, is 177, which
    // equals the 32 + 128 + 17 bytes after the header.
    EXPECT_EQ(request.left(16), QByteArray("\x1B\x91\0\0\0\0\0\x04\0\0\0\x01\0\0\0\xB1", 16));
    EXPECT_EQ(request.mid(16, 32), QByteArray("jdoe").leftJustified(32, '\0'));
    EXPECT_EQ(request.mid(48, 128), QByteArray("s3cret").leftJustified(128, '\0'));
    EXPECT_EQ(request.mid(176), QByteArray(17, '\0'));

    // Too long: cut to leave the terminating zero, never in the middle of a character.
    const QByteArray longRequest
        = TMXJobAccountingController::getBuffer(QString(30, 'a') + "é", QString(200, 'p'));
    EXPECT_EQ(longRequest.size(), 193);
    // With one byte kept for the zero, 31 are left for text. The é takes two bytes in UTF-8 and
    // would need 30 + 2 = 32, so it is dropped whole and two zeros follow the 30 letters.
    EXPECT_EQ(longRequest.mid(16, 32), QByteArray(30, 'a').leftJustified(32, '\0'));
    // Letters of one byte can use the field up to its limit: 127 of the 200, then the zero.
    EXPECT_EQ(longRequest.mid(48, 128), QByteArray(127, 'p') + QByteArray(1, '\0'));
}

TEST_F(JobAccountingTest, QuotaTextsFollowPermissionAndLimit)
{
    TMXJobAccountingController controller;
    const QString notAvailable = "Not Available / Not Available";
    EXPECT_EQ(controller.quotaArray(), QStringList(6, notAvailable));

    // Colour copy, mono copy, colour print, mono print, scan, fax.
    controller.storeAccountInfo(bytes(payload({Quota {50, 20}, Quota {0, 0, false},
        Quota {100, 0, true, false}, Quota {7, 9}, Quota {1, 1}, Quota {0, 0, false}})));
    // The rows are not in payload order: the two print modes come first, then the two copy modes,
    // scan and fax. A text is the rest over the total: 50 - 20 gives "30 / 50", and 7 - 9 gives
    // "-2 / 7", so an overdrawn quota shows as negative and is not cut to zero. Without the limit
    // flag the numbers give way to "- / Unlimited".
    const QStringList expected {"- / Unlimited", "-2 / 7", "30 / 50", notAvailable, "0 / 1", notAvailable};
    EXPECT_EQ(controller.quotaArray(), expected);
    EXPECT_EQ(controller.quotaInformation().value("ColorCopy"), "30 / 50");
    EXPECT_EQ(controller.quotaInformation().value("ColorPrint"), "- / Unlimited");
    // A mode without permission has no key here; only quotaArray() has a text for it.
    EXPECT_FALSE(controller.quotaInformation().contains("MonoCopy"));

    // Each reply shows only its own account: a row without permission is not available, not the quota the
    // row showed for the account asked before; no permission at all resets every row.
    controller.storeAccountInfo(bytes(payload({Quota {5, 1}, Quota {0, 0, false}, Quota {0, 0, false},
        Quota {0, 0, false}, Quota {0, 0, false}, Quota {0, 0, false}})));
    EXPECT_EQ(controller.quotaArray(),
        (QStringList {notAvailable, notAvailable, "4 / 5", notAvailable, notAvailable, notAvailable}));
    controller.storeAccountInfo(bytes(payload({Quota {0, 0, false}, Quota {0, 0, false}, Quota {0, 0, false},
        Quota {0, 0, false}, Quota {0, 0, false}, Quota {0, 0, false}})));
    EXPECT_EQ(controller.quotaArray(), QStringList(6, notAvailable));

    // A payload too short for its flags reads them as zero.
    controller.storeAccountInfo(bytes(payload({Quota {50, 20}, {}, {}, {}, {}, {}}, 60)));
    // Colour copy therefore counts as not permitted, in spite of its 50 and 20.
    EXPECT_EQ(controller.quotaArray(), QStringList(6, notAvailable));
}

TEST_F(JobAccountingTest, NetworkExchangeWithTheDevice)
{
    const std::string body = payload({Quota {50, 20}, Quota {10, 0}, Quota {0, 0, true, false}, {}, {}, {}});
    m_device.pjl().setJobAccountingReply(reply(body));
    const QByteArray request = TMXJobAccountingController::getBuffer("jdoe", "1234");
    const auto exchange = TMXJobAccountingController::getJobAccountInfoNW(address(), request);
    EXPECT_EQ(exchange.failure, TMXJobAccountingController::Failure::None);
    EXPECT_EQ(exchange.payload, bytes(body));
    // The wait comes first because at(0) needs a recorded job. The comparison then shows that the
    // request arrives byte for byte as it was built.
    ASSERT_TRUE(m_device.waitForPjlJobs(1));
    EXPECT_EQ(bytes(m_device.pjlJobs().at(0)), request);

    // A length beyond 100, and a device that stays silent: not responding.
    m_device.pjl().setJobAccountingReply(reply(std::string(101, '\0')));
    // 101 is the first length over the bound. The device does answer here, but the result is the
    // same as for silence, so a caller has one failure to handle for both.
    EXPECT_EQ(TMXJobAccountingController::getJobAccountInfoNW(address(), request).failure,
        TMXJobAccountingController::Failure::NotResponding);
    m_device.pjl().setJobAccountingReply({});
    EXPECT_EQ(TMXJobAccountingController::getJobAccountInfoNW(address(), request).failure,
        TMXJobAccountingController::Failure::NotResponding);
}

TEST_F(JobAccountingTest, GetQuotaShowsTheDeviceCountersOrTheNotRespondingMessage)
{
    TMXJobAccountingController controller;
    QWidget* view = controller.jobAccountingView();
    ASSERT_NE(view, nullptr);
    // Widgets are looked up by object name, so a renamed field breaks these tests when they run,
    // not when they compile.
    view->findChild<QLineEdit*>("jobAccountIDField")->setText("jdoe");
    view->findChild<QLineEdit*>("jobAccountPasswordField")->setText("1234");
    m_device.pjl().setJobAccountingReply(reply(payload({Quota {50, 20}, {}, {}, {}, {}, Quota {9, 4}})));
    // Returns before the reply is in: the progress is up right after the call and gone once
    // settleWorkers() has let the answer through.
    controller.getQuotaInformation();
    // The pane waits for the device; the window does not.
    EXPECT_TRUE(PaneProgress::isShown(view));
    ASSERT_TRUE(settleWorkers());
    EXPECT_FALSE(PaneProgress::isShown(view));
    EXPECT_EQ(controller.quotaArray().at(TMXJobAccountingController::ColorCopy), "30 / 50");
    EXPECT_TRUE(m_desktop.alerts.isEmpty());

    // Drawn top to bottom, each cell takes the text it shows as its job-account text: the last row's
    // remain. Both headers are centred.
    auto* table = view->findChild<TMXTableView*>("quotaTableView");
    ASSERT_NE(table, nullptr);
    // grab() paints the view without showing it on screen. The cells take their job-account text
    // while they are painted, so without this call there would be nothing to read below.
    view->grab();
    QStringList lastDrawn;
    for (int column = 0; column < table->numberOfColumns(); ++column) {
        auto* cell = dynamic_cast<TMXTreeViewCell*>(table->tableColumn(column).dataCell());
        ASSERT_NE(cell, nullptr);
        // One data cell serves all rows of its column and keeps the text painted last, here the
        // fax row with 9 - 4 = 5 left.
        lastDrawn << cell->jobAccountInfoString();
        EXPECT_EQ(table->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignCenter));
    }
    EXPECT_EQ(lastDrawn, (QStringList {"FAX", "5 / 9"}));

    m_device.pjl().setJobAccountingReply(reply(std::string(101, '\0')));
    controller.getQuotaInformation();
    ASSERT_TRUE(settleWorkers());
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts.at(0).message,
        "Device is not responding. Please check that it is turned on and it's connection status.");
    // The failed query raises its alert and leaves the quotas of the last good reply in place.
    EXPECT_EQ(controller.quotaArray().at(TMXJobAccountingController::ColorCopy), "30 / 50");
}

TEST_F(JobAccountingTest, EnterAsksAndAPaneShownAgainDropsTheAnswerStillOnItsWay)
{
    TMXJobAccountingController controller;
    QWidget* view = controller.jobAccountingView();
    auto* id = view->findChild<QLineEdit*>("jobAccountIDField");
    auto* password = view->findChild<QLineEdit*>("jobAccountPasswordField");
    id->setText("jdoe");
    password->setText("1234");
    m_device.pjl().setJobAccountingReply(reply(payload({Quota {50, 20}, {}, {}, {}, {}, {}})));
    for (QLineEdit* field : {id, password}) {
        // Empties the rows before each key press; otherwise the second field would pass on the
        // answer to the first.
        controller.refreshQuotaArray();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(settleWorkers());
        EXPECT_EQ(controller.quotaArray().at(TMXJobAccountingController::ColorCopy), "30 / 50")
            << field->objectName().toStdString();
    }

    // The pane shown again (for another printer, perhaps) starts over: neither the answer nor a failure
    // of the query asked before reaches it.
    const QStringList reset(6, "Not Available / Not Available");
    // A usable reply and a silent device: if the pane still listened after the reset, the first
    // would fill the colour copy row and the second would raise an alert.
    for (const std::string& answer : {reply(payload({Quota {9, 1}, {}, {}, {}, {}, {}})), std::string()}) {
        m_device.pjl().setJobAccountingReply(answer);
        controller.getQuotaInformation();
        // The reset has to come between asking and settling, while the query is still open; after
        // settleWorkers() it would only clear an answer already shown.
        controller.refreshQuotaArray();
        ASSERT_TRUE(settleWorkers());
        EXPECT_EQ(controller.quotaArray(), reset);
        EXPECT_FALSE(PaneProgress::isShown(view));
    }
    EXPECT_TRUE(m_desktop.alerts.isEmpty());
}

TEST_F(JobAccountingTest, PresenceIsTheDeviceFlagByte)
{
    // A flag byte of 2 means present and 1 absent. A device that does not know the OID counts as
    // absent too, not as a failure.
    const std::pair<std::optional<SnmpValue>, bool> cases[]
        = {{SnmpValue::bytes({2}), true}, {SnmpValue::bytes({1}), false}, {std::nullopt, false}};
    for (const auto& [value, present] : cases) {
        if (value)
            m_device.setSnmpValue(kJobAccountingOID, *value);
        else
            m_device.removeSnmpValue(kJobAccountingOID);
        EXPECT_EQ(TMXJobAccountingController::isJACEnabledNwDevice(address()), present);
    }
}

TEST(JobAccountingOnTheDemoDevice, ItsAccountGetsItsQuotaRowsAndAnEmptyIDIsCaught)
{
    // This test does without the fixture because it starts the demo device instead, so it has to
    // select its printer and clear the selection by itself.
    ShellTestEnvironment environment;
    RecordingDesktopServices desktop;
    const std::unique_ptr<SimulatedDevice> device = DemoPrinters::startColourDevice({});
    const QString address = QString::fromStdString(device->address());
    ASSERT_TRUE(TMXJobAccountingController::isJACEnabledNwDevice(address));
    auto printer = std::make_shared<TMXPrinter>();
    auto info = std::make_shared<TMXPrinterInfo>();
    info->setIpAddressArray({address});
    printer->setPrinterInfo(info);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(printer);
    TMXJobAccountingController controller;
    QWidget* view = controller.jobAccountingView();
    auto* id = view->findChild<QLineEdit*>("jobAccountIDField");
    auto* password = view->findChild<QLineEdit*>("jobAccountPasswordField");
    // Returns the outcome of settleWorkers() so that the caller can assert on it; a fatal
    // assertion needs a function returning void and cannot stand in this lambda.
    const auto ask = [&](const QString& typedID, const QString& typedPassword) {
        id->setText(typedID);
        password->setText(typedPassword);
        controller.getQuotaInformation();
        return settleWorkers();
    };
    const QString notAvailable = "Not Available / Not Available";

    // No ID: said so, and nothing goes to the device.
    ASSERT_TRUE(ask("  ", DemoPrinters::kJobAccountPassword));
    ASSERT_EQ(desktop.alerts.size(), 1);
    EXPECT_EQ(desktop.alerts.at(0).message, "Please enter the Job Accounting ID.");
    EXPECT_TRUE(device->pjlJobs().empty());

    ASSERT_TRUE(ask(DemoPrinters::kJobAccountID, DemoPrinters::kJobAccountPassword));
    EXPECT_EQ(controller.quotaArray(),
        (QStringList {
            "690 / 1000", "- / Unlimited", "380 / 500", "1155 / 2000", "288 / 300", notAvailable}));
    // Another password names no account: no mode is permitted, every row is reset, and nothing is wrong
    // with the device.
    ASSERT_TRUE(ask(DemoPrinters::kJobAccountID, "0000"));
    EXPECT_EQ(controller.quotaArray(), QStringList(6, notAvailable));
    // Still the one alert from the missing ID: an unknown account is a normal reply without
    // permissions, not a failure.
    EXPECT_EQ(desktop.alerts.size(), 1);
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
}
