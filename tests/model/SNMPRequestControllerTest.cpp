/*
 * Checks SNMP requests and answers at two levels: the static functions against messages built by
 * hand, and whole exchanges over loopback sockets. The hand-built messages share the field layout
 * of the requests, so one fixed offset finds the object in both. Socket tests give the controller
 * an agent's address, open its socket and then ask. The agent is either a simulated device or a
 * scripted one that answers from its own thread with the datagrams a test makes.
 */
#include "model/SNMPRequestController.h"
#include "model/TMXConstants.h"
#include "model/TMXEventWait.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// A BER element with a short or long length.
QByteArray ber(uint8_t tag, const QByteArray& contents)
{
    QByteArray element(1, char(tag));
    const qsizetype size = contents.size();
    // A size below 128 is its own length byte, while larger ones need a count byte first: 200
    // becomes 81 C8 and 300 becomes 82 01 2C. Two length bytes are the longest form here, so
    // contents must not exceed 65535 bytes.
    if (size < 0x80)
        element += char(size);
    else if (size < 0x100)
        element += QByteArray("\x81") + char(size);
    else
        element += QByteArray("\x82") + char(size >> 8) + char(size & 0xFF);
    return element + contents;
}

// The default object has the 14-byte length of a real one but equals neither request's object,
// which suits tests that look only at the PDU type or the value.
QByteArray message(uint8_t pduTag, const QByteArray& value, const QByteArray& object = QByteArray(14, '\1'))
{
    // The explicit count matters, since a "\0" literal read as a C string would give an empty
    // array. The same INTEGER zero serves as version, request ID, error status and error index.
    const QByteArray zero = ber(0x02, QByteArray(1, '\0'));
    const QByteArray binding = ber(0x30, ber(0x06, object) + value);
    return ber(0x30, zero + ber(0x04, "public") + ber(pduTag, zero + zero + zero + ber(0x30, binding)));
}

// The object that a request names, as its OID's contents.
QByteArray objectOf(const SNMPRequestController::Request& request)
{
    // The object starts after 30 bytes: 2 of outer header, 3 of version, 8 of community, 2 of PDU
    // header, 9 for three integers, and 2 each for the binding list, the binding and the OID
    // header. This holds only while every length before it fits one byte.
    return QByteArray(reinterpret_cast<const char*>(request.data()), request.size()).mid(30, 14);
}

// An agent on a loopback address of its own that answers every request with the datagrams `answer` makes.
class ScriptedAgent
{
public:
    using Answer = std::function<std::vector<QByteArray>(const QByteArray& request)>;

    explicit ScriptedAgent(Answer answer)
        : m_address(LoopbackAddress::leaseIPv4()), m_answer(std::move(answer))
    {
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_port = htons(161);
        inet_pton(AF_INET, m_address.text().c_str(), &local.sin_addr);
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            throw std::runtime_error("cannot bind " + m_address.text() + ":161");
        // The thread starts last, because run() uses the answer function and the bound socket as
        // soon as it begins.
        m_thread = std::thread([this] { run(); });
    }
    ~ScriptedAgent()
    {
        m_stop = true;
        // The loop looks at m_stop at least once per 20 ms poll, so the join is short unless an
        // answer is being made. The socket is closed only afterwards, as the thread may still be
        // polling it.
        m_thread.join();
        close(m_socket);
    }

    const std::string& address() const { return m_address.text(); }

private:
    void run()
    {
        while (!m_stop) {
            pollfd readable {m_socket, POLLIN, 0};
            // A time-out gives 0 and an error -1; both go back to the loop condition, which is how
            // a stop is noticed without traffic.
            if (poll(&readable, 1, 20) != 1)
                continue;
            char request[1500];
            sockaddr_in from {};
            socklen_t fromLength = sizeof from;
            const ssize_t got = recvfrom(
                m_socket, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got <= 0)
                continue;
            // Datagrams leave in the order of the vector, so a test can put a wrong answer ahead
            // of the right one.
            for (const QByteArray& datagram : m_answer(QByteArray(request, got)))
                sendto(m_socket, datagram.constData(), size_t(datagram.size()), 0,
                    reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    LoopbackAddress m_address;
    Answer m_answer;
    int m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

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
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open socket.
        ASSERT_TRUE(m_controller.createSNMPSock4());
    }

    // The profile must stay declared before the device, which is initialised from it.
    KorvaneDeviceProfile m_profile = KorvaneDeviceProfile::colour();
    SimulatedDevice m_device {m_profile};
    SNMPRequestController m_controller;
};

} // namespace

TEST(SNMPRequestController, RequestsAreTheFixedGetRequests)
{
    const SNMPRequestController::Request scan = SNMPRequestController::makeScanStatusReq();
    // The lengths nest: 2c is 44 bytes after the outer header, 1f is 31 after the PDU header, 14
    // is 20 for the binding list and 12 is 18 for the binding, made of a 16-byte OID element and
    // the 2-byte NULL.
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
    // With the object at offset 30, these are its bytes 9, 12 and 13. The scan status request has
    // 01, 10 and 00 there, so byte 12 tells the two objects apart.
    EXPECT_EQ(id[39], 0x01);
    EXPECT_EQ(id[42], 0x1A);
    EXPECT_EQ(id[43], 0x00);
}

TEST(SNMPRequestController, OnlyResponsePDUsAreAnswers)
{
    const QByteArray value = ber(0x04, "MFG:Korvane;");
    EXPECT_TRUE(isResponse(message(0xA2, value)));
    // 300 bytes of value push the enclosing lengths into the two-byte form, which the check must
    // follow as well.
    EXPECT_TRUE(isResponse(message(0xA2, ber(0x04, QByteArray(300, 'x')))));
    EXPECT_FALSE(isResponse(message(0xA0, value)));
    EXPECT_FALSE(isResponse(message(0xA4, value)));
    // One byte less than the outer length promises is enough to refuse the message.
    EXPECT_FALSE(isResponse(message(0xA2, value).chopped(1)));
    // The four length bytes claim 4294967295 bytes, and none follow.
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
    // The length byte before "MFG" goes from 05 to FF, which claims 255 bytes where 5 remain.
    lying[lying.indexOf("MFG") - 1] = char(0xFF);
    SNMPRequestController::deviceIDFromAnswer(
        reinterpret_cast<const uint8_t*>(lying.constData()), size_t(lying.size()), deviceID);
    EXPECT_EQ(deviceID, "MFG:K");
    // The marker is put back because the calls above have overwritten it; without "MFG" in the
    // answer it must survive.
    deviceID = "untouched";
    const QByteArray noMaker = message(0xA2, ber(0x04, "MDL:KC-2860"));
    SNMPRequestController::deviceIDFromAnswer(
        reinterpret_cast<const uint8_t*>(noMaker.constData()), size_t(noMaker.size()), deviceID);
    EXPECT_EQ(deviceID, "untouched");

    // The nines show which bytes were written: a three-byte value fills the first three and leaves
    // the other five alone.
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
    // 200 bytes is past the 127 that a one-byte length can state, so this takes the long form
    // through a real exchange.
    EXPECT_EQ(deviceID.size(), 200);
    EXPECT_EQ(deviceID.toStdString(), id);
}

TEST_F(RawSNMPTest, AScanStatusTheDeviceDoesNotHaveIsNoAnswer)
{
    // The agent refuses the object with an error status: nothing of the answer is the device's code.
    m_device.removeSnmpValue(oids::kScanStatus);
    uint8_t status[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(m_controller.getScanStatus(status));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(status), 8), QByteArray(8, '\x09'));
}

TEST(SNMPRequestController, AnAnswerForAnotherObjectIsPassedOver)
{
    // Before each answer comes one for the other request, as a repeated or late datagram would.
    const QByteArray code("\x00\x00\x00\x02\x00\x00\x00\x01", 8);
    // The lambda runs on the agent's thread and refers to `code`, which is declared before the
    // agent and so outlives that thread.
    ScriptedAgent agent([&](const QByteArray& request) {
        const QByteArray object = request.mid(30, 14);
        const bool askedForID = object == objectOf(SNMPRequestController::makeDeviceIDReq());
        const QByteArray other = objectOf(askedForID ? SNMPRequestController::makeScanStatusReq()
                                                     : SNMPRequestController::makeDeviceIDReq());
        // Both datagrams are well-formed responses with the same request ID of zero, so the object
        // is the only field that marks the first as the wrong one.
        return std::vector<QByteArray> {
            message(0xA2, ber(0x04, askedForID ? code : QByteArray("MFG:Other;")), other),
            message(0xA2, ber(0x04, askedForID ? QByteArray("MFG:Korvane;") : code), object),
        };
    });
    SNMPRequestController controller;
    controller.setSNMPAddress(QString::fromStdString(agent.address()));
    ASSERT_TRUE(controller.createSNMPSock4());
    QByteArray deviceID;
    ASSERT_TRUE(controller.getDeviceID(deviceID));
    EXPECT_EQ(deviceID, "MFG:Korvane;");
    uint8_t status[8] = {};
    ASSERT_TRUE(controller.getScanStatus(status));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(status), 8), code);
}

TEST_F(RawSNMPTest, SilentAgentFailsAfterTheTimeOut)
{
    ScaledClock clock(50);
    // The clock is declared before the object that installs it, so it still exists when that
    // object is destroyed.
    ScopedClock installed(clock);
    m_device.setSnmpSilent(true);
    const auto start = TMXEventWait::now();
    uint8_t status[8] = {};
    EXPECT_FALSE(m_controller.getScanStatus(status));
    // Only a lower bound is checked, at half of the 2 set in SetUp, so a call that gave up at once
    // would fail here.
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
    // The device is still there to answer, so the failure comes from the closed socket alone.
    EXPECT_FALSE(controller.getDeviceID(deviceID));
}
