#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Hand-built SNMPv1 GetRequests for two objects of the maker's private MIB (scan status, device ID), sent
// over plain UDP sockets to a printer's agent on port 161 and read at fixed offsets. Each socket is
// connected to the agent, so only its datagrams arrive, and a datagram that is not a response PDU for the
// object asked for is ignored. An exchange blocks for up to the receive time-out per socket, on the clock
// seam; one thread.
class SNMPRequestController
{
public:
    using Request = std::array<uint8_t, 46>;
    // Answer buffers of the two requests.
    static constexpr size_t kScanStatusAnswerSize = 55;
    static constexpr size_t kDeviceIDAnswerSize = 1024;
    // Offsets of the value's tag, length and bytes in an answer of the request's shape.
    static constexpr size_t kValueTagOffset = 44;
    static constexpr size_t kValueLengthOffset = 45;
    static constexpr size_t kValueOffset = 46;
    // An exchange reads one answer per socket, each within the receive time-out; it ends within their sum.
    static constexpr int kReadsPerSocket = 1;

    SNMPRequestController();
    ~SNMPRequestController();
    SNMPRequestController(const SNMPRequestController&) = delete;
    SNMPRequestController& operator=(const SNMPRequestController&) = delete;

    void setDebugValue(bool debug) { m_dbgVal = debug; }
    void setRcvTimeoutSec(int seconds, int microseconds);
    // The agent's address: IPv4 dotted or IPv6.
    void setSNMPAddress(const QString& address);
    // One socket per address of this host in the family (one when the look-up fails), each bound to an
    // ephemeral port and connected to the agent; true when at least one was made.
    bool createSNMPSock4();
    bool createSNMPSock6();
    // Sends the datagram on every socket; true unless every send failed.
    bool sendPacket(const uint8_t* packet, size_t length);
    // One response datagram per socket into buffer (each overwrites the last); true unless every socket
    // failed.
    bool receiveNext(uint8_t* buffer, size_t length);
    // The 8-byte scan and fax code; false, status untouched, when the agent refuses the object.
    bool getScanStatus(uint8_t status[8]);
    // The device ID from its "MFG" on, as long as the byte before it says; untouched when there is no "MFG".
    bool getDeviceID(QByteArray& deviceID);
    void closeSNMPSock();

    static Request makeScanStatusReq();
    static Request makeDeviceIDReq();
    // The datagram is an SNMP message whose PDU is a GetResponse.
    static bool isResponsePDU(const uint8_t* datagram, size_t length);
    // The datagram is a GetResponse whose first binding names the object that request asks for; errorFree
    // tells whether the agent's error status is 0.
    static bool isAnswerTo(const uint8_t* datagram, size_t length, const Request& request, bool& errorFree);
    // The value of a scan-status answer of length bytes: at most 8 bytes from its fixed offset.
    static void scanStatusFromAnswer(const uint8_t* answer, size_t length, uint8_t status[8]);
    // The device ID of an answer from its "MFG" on; deviceID untouched without one.
    static void deviceIDFromAnswer(const uint8_t* answer, size_t length, QByteArray& deviceID);

private:
    bool createSockets(int family);
    bool exchange(const Request& request, uint8_t* answer, size_t size);
    void debugLine(const QString& line) const;

    int m_timeoutSec = 3;
    int m_timeoutUSec = 0;
    bool m_dbgVal = false;
    std::vector<int> m_pBSock;
    QByteArray m_snmpAddress;
    int m_nSockType = 0;
    size_t m_receivedLength = 0;
    // The request of the running exchange, whose answer alone is read; null outside one.
    const Request* m_request = nullptr;
    bool m_answerErrorFree = false;
};
