#include "model/SNMPRequestController.h"
#include "model/TMXConstants.h"
#include "model/TMXEventWait.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// A BER element with a short or long length.
QByteArray ber(uint8_t tag, const QByteArray& contents)
{
    QByteArray element(1, char(tag));
    const qsizetype size = contents.size();
    if (size < 0x80)
        element += char(size);
    else if (size < 0x100)
        element += QByteArray("\x81") + char(size);
    else
        element += QByteArray("\x82") + char(size >> 8) + char(size & 0xFF);
    return element + contents;
}

QByteArray message(uint8_t pduTag, const QByteArray& value)
{
    const QByteArray zero = ber(0x02, QByteArray(1, '\0'));
    const QByteArray binding = ber(0x30, ber(0x06, QByteArray(14, '\1')) + value);
    return ber(0x30, zero + ber(0x04, "public") + ber(pduTag, zero + zero + zero + ber(0x30, binding)));
}

bool isResponse(const QByteArray& datagram)
{
    return SNMPRequestController::isResponsePDU(
        reinterpret_cast<const uint8_t*>(datagram.constData()), size_t(datagram.size()));
}

// Raw requests to one simulated device.
class RawSNMPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_controller.setRcvTimeoutSec(2, 0);
        m_controller.setSNMPAddress(QString::fromStdString(m_device.address()));
        ASSERT_TRUE(m_controller.createSNMPSock4());
    }

    KorvaneDeviceProfile m_profile = KorvaneDeviceProfile::colour();
    SimulatedDevice m_device {m_profile};
    SNMPRequestController m_controller;
};

} // namespace

TEST(SNMPRequestController, RequestsAreTheFixedGetRequests)
{
    const SNMPRequestController::Request scan = SNMPRequestController::makeScanStatusReq();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(scan.data()), scan.size()).toHex(),
        "302c"
        "020100"
        "04067075626c6963"
        "a01f"
        "020100"
        "020100"
        "020100"
        "3014"
        "3012"
        "060e"
        "2b06010401816c0b05"
        "01010910"
        "00"
        "0500");
    const SNMPRequestController::Request id = SNMPRequestController::makeDeviceIDReq();
    EXPECT_EQ(id[39], 0x01);
    EXPECT_EQ(id[42], 0x1A);
    EXPECT_EQ(id[43], 0x00);
}

TEST(SNMPRequestController, OnlyResponsePDUsAreAnswers)
{
    const QByteArray value = ber(0x04, "MFG:Korvane;");
    EXPECT_TRUE(isResponse(message(0xA2, value)));
    EXPECT_TRUE(isResponse(message(0xA2, ber(0x04, QByteArray(300, 'x')))));
    EXPECT_FALSE(isResponse(message(0xA0, value)));
    EXPECT_FALSE(isResponse(message(0xA4, value)));
    EXPECT_FALSE(isResponse(message(0xA2, value).chopped(1)));
    EXPECT_FALSE(isResponse(QByteArray("\x30\x84\xff\xff\xff\xff", 6)));
    EXPECT_FALSE(isResponse(QByteArray()));
}

TEST(SNMPRequestController, AnswersAreReadWithinWhatArrived)
{
    // A device ID of 200 bytes: its length byte C8 stands just before "MFG".
    const QByteArray id = "MFG:Korvane;MDL:KC-2860 MFP;" + QByteArray(172, 'x');
    const QByteArray answer = message(0xA2, ber(0x04, id));
    QByteArray deviceID = "untouched";
    SNMPRequestController::deviceIDFromAnswer(
        reinterpret_cast<const uint8_t*>(answer.constData()), size_t(answer.size()), deviceID);
    EXPECT_EQ(deviceID, id);
    // A length byte that claims more than arrived reads only what arrived.
    QByteArray lying = message(0xA2, ber(0x04, "MFG:K"));
    lying[lying.indexOf("MFG") - 1] = char(0xFF);
    SNMPRequestController::deviceIDFromAnswer(
        reinterpret_cast<const uint8_t*>(lying.constData()), size_t(lying.size()), deviceID);
    EXPECT_EQ(deviceID, "MFG:K");
    deviceID = "untouched";
    const QByteArray noMaker = message(0xA2, ber(0x04, "MDL:KC-2860"));
    SNMPRequestController::deviceIDFromAnswer(
        reinterpret_cast<const uint8_t*>(noMaker.constData()), size_t(noMaker.size()), deviceID);
    EXPECT_EQ(deviceID, "untouched");

    uint8_t status[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    const QByteArray shortAnswer = message(0xA2, ber(0x04, "\x01\x02\x03"));
    SNMPRequestController::scanStatusFromAnswer(
        reinterpret_cast<const uint8_t*>(shortAnswer.constData()), size_t(shortAnswer.size()), status);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<char*>(status), 8), QByteArray("\x01\x02\x03\x09\x09\x09\x09\x09", 8));
}

TEST_F(RawSNMPTest, DeviceIDAndScanStatusFromTheAgent)
{
    QByteArray deviceID;
    ASSERT_TRUE(m_controller.getDeviceID(deviceID));
    EXPECT_EQ(deviceID.toStdString(), m_profile.snmpValues().at(*SnmpOid::parse(oids::kDeviceId)).data());

    uint8_t status[8] = {};
    ASSERT_TRUE(m_controller.getScanStatus(status));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(status), 8), QByteArray("\0\0\0\1\0\0\0\1", 8));
}

TEST_F(RawSNMPTest, LongDeviceIDIsCopiedWhole)
{
    const std::string id = "MFG:Korvane;MDL:KC-2860 MFP;" + std::string(172, 'd');
    m_device.setSnmpValue(oids::kDeviceId, SnmpValue::text(id));
    QByteArray deviceID;
    ASSERT_TRUE(m_controller.getDeviceID(deviceID));
    EXPECT_EQ(deviceID.size(), 200);
    EXPECT_EQ(deviceID.toStdString(), id);
}

TEST_F(RawSNMPTest, SilentAgentFailsAfterTheTimeOut)
{
    ScaledClock clock(50);
    ScopedClock installed(clock);
    m_device.setSnmpSilent(true);
    const auto start = TMXEventWait::now();
    uint8_t status[8] = {};
    EXPECT_FALSE(m_controller.getScanStatus(status));
    EXPECT_GE(TMXEventWait::now() - start, 1s);
}

TEST(SNMPRequestController, IPv6Agent)
{
    SimulatedDevice device(KorvaneDeviceProfile::mono(), {.address = {}, .ipv6 = true});
    SNMPRequestController controller;
    controller.setSNMPAddress(QString::fromStdString(*device.ipv6Address()));
    ASSERT_TRUE(controller.createSNMPSock6());
    QByteArray deviceID;
    ASSERT_TRUE(controller.getDeviceID(deviceID));
    EXPECT_TRUE(deviceID.startsWith("MFG:Korvane;"));
    controller.closeSNMPSock();
    EXPECT_FALSE(controller.getDeviceID(deviceID));
}
