#pragma once

#include "filter/CFFConstants.h"
#include "filter/GPXML.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The status dictionary: what the filter's commands answer from.
struct CFFStatusInfo
{
    // "TONER_CODE": the toner names the status document lists ("TonerK", "TonerC", "TonerM", "TonerY",
    // "InkK", "InkColor", "InkPhoto", in this order).
    std::vector<std::string> tonerCode;
    // "TONER_LEVEL": each toner's level as the device sent it, a signed percentage.
    std::vector<int> tonerLevel;
    // "STATUS_TYPE": CFF::kNoCondition, kWarning or kError.
    int statusType = CFF::kNoCondition;
    // "STATUS_CODE": the name of the status document's entry that the state matches, when one does.
    std::optional<std::string> statusCode;
};

// The command filter's status reader: from a queue's device URI it works out how the device is reached (a
// host named in the URI or resolved through DNS-SD, or the serial number of a USB printer), reads the 8-byte
// status over SNMP or USB, wakes a sleeping USB printer, fetches the status document over HTTP or USB and
// gives the queue's state and toner levels. Blocks while the device answers: net-snmp's time-out and
// retries, four document downloads of at most 10 s without progress each, 3 s per DNS-SD wait. Its details
// go to standard error as the scheduler's debug lines, and a read that fails says so on an error line that
// names the printer. One thread; one reader per run.
class CFFStatus
{
public:
    using StatusBytes = GPXML::StatusBytes;

    // The status; nothing when the device or its status document cannot be read.
    std::optional<CFFStatusInfo> getDeviceStatusInfoWithURI(const char* uri);
    // The host of a network queue's URI (lpd, ipp, socket; mdns and dnssd resolved); nothing otherwise.
    std::optional<std::string> getHostForPrinter(const char* uri);
    bool getPrinterStatus();
    bool getUSBPrinterStatusWithSerialNo(const std::string& serialNumber);
    bool getNetworkPrinterStatusWithAddress(const std::string& host);
    // One SNMP GET of the OID: 1 when an OCTET STRING of 1 to size bytes was copied to buffer, else -1.
    int getNetworkStatusWithAddress(const char* host, uint8_t* buffer, size_t size, const char* oid);
    void sendWakeUpCommandWithSerialNo(const std::string& serialNumber);
    static bool isPowerSaveMode(const StatusBytes& status);
    void getStatusXML();
    void setDebugValue(bool debug) { bDbg = debug; }

    // A Bonjour queue's host name split into service name, type and domain; false when it names none of the
    // service types.
    static bool splitServiceName(
        const std::string& host, std::string& name, std::string& type, std::string& domain);
    // The serial number that a USB queue's URI names (its query's "serial" value, percent-decoded),
    // lower-cased; empty when it names none.
    static std::string serialNumberOfURI(const char* uri);
    // The same as the URI writes it, for messages.
    static std::string serialNumberAsWritten(const char* uri);

    const std::string& currentAddress() const { return m_currentAddress; }
    const std::string& currentSerialNo() const { return m_currentSerialNo; }
    const StatusBytes& curStatusCode() const { return m_curStatusCode; }
    int usbVid() const { return m_usbVid; }
    int usbPid() const { return m_usbPid; }
    const GPXML* cffXML() const { return m_cffXML.get(); }

private:
    bool findUSBDevice(const std::string& serialNumber);
    void fetchNetworkStatusXML();
    void fetchUSBStatusXML();
    CFFStatusInfo statusDictionary() const;
    // The error line of a read that failed, naming the printer as the URI does.
    void reportFailure(const char* networkText, const char* usbText) const;
    static std::optional<std::string> resolveService(const std::string& host);
    static void configureSNMPOnce();

    bool bDbg = false;
    std::string m_currentURI;
    std::string m_currentAddress;
    std::string m_currentSerialNo;
    StatusBytes m_curStatusCode {};
    int m_usbVid = 0;
    int m_usbPid = 0;
    std::unique_ptr<GPXML> m_cffXML;
};
