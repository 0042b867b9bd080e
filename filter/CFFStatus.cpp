/*
 * Works out from a queue's device URI how the device is reached, reads its state and its status
 * document, and turns both into the queue's toner levels and condition. getDeviceStatusInfoWithURI
 * drives the steps in a fixed order: address or serial number, status bytes, a wake request for a
 * sleeping USB device, document, result. The steps hand data on through members: the address or
 * the serial number selects network or USB, the USB ids stay zero until a device is matched, and
 * the document pointer stays null until a fetch succeeds. Helpers at the top decode URIs and route
 * messages to the scheduler's log.
 */
#include "filter/CFFStatus.h"

#include "filter/CFFConstants.h"
#include "filter/FilterCommands.h"
#include "filter/IOKyrUSB.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/KFConstants.h"
#include "model/HTTPDownload.h"
#include "model/TMXDeviceURL.h"
#include "model/TMXEventWait.h"

#include <cups/cups.h>
#include <dns_sd.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

using KorvaneFramework::Common::ISClock;

namespace {

// A detail for the scheduler's debug log.
void debug(const char* text)
{
    // The text itself serves as the format, so a "%s" in it would vanish and "%%" would shrink to
    // one sign. Pass fixed texts here, and device or library text as an argument of LogMessage.
    LogMessage(CFF::kDebugLevel, text);
}

// Called by net-snmp for each line it logs, once configureSNMPOnce has registered it. Surrounding
// white space is trimmed because LogMessage turns a line end into a blank, and a line of white
// space alone is dropped.
int snmpLogLine(int, int, void* serverArgument, void*)
{
    const auto* line = static_cast<const snmp_log_message*>(serverArgument);
    std::string_view text = line && line->msg ? line->msg : "";
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Passed as an argument, not as the format, so percent signs in the library's text survive.
    if (!text.empty())
        LogMessage(CFF::kDebugLevel, "%s", {std::string(text)});
    return SNMPERR_SUCCESS;
}

std::string lowerCase(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which bytes above 0x7F
    // would be where char is signed.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    // Gives 0 to 15, or -1 for a character that is no hexadecimal digit: "C" becomes "c", then 2 +
    // 10 = 12.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Each "%XX" as its byte; a "%" without two hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound makes sure that both digits exist before either is read; "%4" at the end of
        // the text is copied as it stands.
        const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            // "%2F" gives 2 << 4 | 15 = 47, the byte of "/". The two digits are then skipped here
            // and the "%" by the loop itself.
            decoded += char(high << 4 | low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A URI's parts, as the scheduler's library separates and decodes them.
struct URIParts
{
    // Read the parts only after separate() has filled them; the arrays have no initial value.
    char scheme[HTTP_MAX_URI];
    char userPass[HTTP_MAX_URI];
    char host[HTTP_MAX_URI];
    char resource[HTTP_MAX_URI];
    int port = 0;

    // False when the text is no URI.
    bool separate(const char* uri)
    {
        // Codes above OK are the library's warnings, such as an unknown scheme or a missing
        // resource; the parts are still usable then. Errors lie below OK.
        return httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, userPass, sizeof userPass,
                   host, sizeof host, &port, resource, sizeof resource)
            >= HTTP_URI_STATUS_OK;
    }
    bool isBonjour() const { return std::strcmp(scheme, "mdns") == 0 || std::strcmp(scheme, "dnssd") == 0; }
};

// The service name of a Bonjour queue's URI, for a message; empty for another URI.
std::string serviceNameOfURI(const char* uri)
{
    URIParts parts;
    if (!parts.separate(uri) || !parts.isBonjour())
        return {};
    std::string name;
    std::string type;
    std::string domain;
    // A Bonjour host with none of the known service types is shown whole, so the message still
    // names something the user can recognize.
    return CFFStatus::splitServiceName(parts.host, name, type, domain) ? name : std::string(parts.host);
}

// The error line of a URI that leads to no device: the Bonjour name that cannot be found, else otherText.
void reportUnfoundService(const char* uri, const char* otherText)
{
    // A null uri is allowed, as the caller may pass an unset environment variable; it leads to
    // otherText.
    if (const std::string service = uri ? serviceNameOfURI(uri) : std::string(); !service.empty())
        LogMessage(CFF::kErrorLevel, "The printer \"%s\" cannot be found on the network.", {service});
    else
        LogMessage(CFF::kErrorLevel, otherText);
}

// Runs inside DNSServiceProcessResult, on the thread of resolveService, whose target string is the
// context. The name is copied because it is only valid during the call. On an error the target
// stays empty, and that is what the waiting loop tests.
void DNSSD_API resolved(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error, const char*,
    const char* hostTarget, uint16_t, uint16_t, const unsigned char*, void* context)
{
    if (error == kDNSServiceErr_NoError && hostTarget)
        *static_cast<std::string*>(context) = hostTarget;
}

} // namespace

std::optional<CFFStatusInfo> CFFStatus::getDeviceStatusInfoWithURI(const char* uri)
{
    if (!uri) {
        debug("getDeviceStatusInfoWithURI : URI is NULL");
        // The scheduler's library resolves a Bonjour queue's name before the reader sees it, and gives no
        // URI when it cannot find the printer.
        reportUnfoundService(std::getenv("DEVICE_URI"), "The queue names no device.");
        return std::nullopt;
    }
    m_currentURI = uri;
    if (const std::optional<std::string> host = getHostForPrinter(uri)) {
        // Another computer's queue: that computer reads the device, nothing failed here.
        if (m_currentURI.find("ipp") != std::string::npos
            && lowerCase(m_currentURI).find("/printers/") != std::string::npos) {
            LogMessage(CFF::kDebugLevel, "getDeviceStatusInfoWithURI : Shared printer URI  = %s", {*host});
            return std::nullopt;
        }
        m_currentAddress = *host;
    } else {
        // Also reached when a network URI gave no usable host. Such a URI normally has no "serial"
        // item either, so both members stay empty and the next test ends the run.
        m_currentSerialNo = serialNumberOfURI(uri);
    }
    if (m_currentAddress.empty() && m_currentSerialNo.empty()) {
        debug("getDeviceStatusInfoWithURI : Port has no info");
        reportUnfoundService(uri, "The device URI names neither a network address nor a USB serial number.");
        return std::nullopt;
    }
    if (!getPrinterStatus()) {
        debug("getDeviceStatusInfoWithURI : Connection Fail");
        // Both texts are handed over and reportFailure picks one by whether an address is known;
        // its "%s" takes the address or the serial number.
        reportFailure(
            "The printer at %s does not answer.", "The USB printer with serial number %s does not answer.");
        return std::nullopt;
    }
    // The USB ids are set only by findUSBDevice, so a network device never gets the wake request
    // or the pause.
    if (m_usbVid != 0 && m_usbPid != 0 && isPowerSaveMode(m_curStatusCode)) {
        // State and levels stay those read before the wake.
        sendWakeUpCommandWithSerialNo(m_currentSerialNo);
        ISClock::instance().sleepFor(CFF::kWakeUpPause);
    }
    getStatusXML();
    // A failed fetch leaves the pointer null, while a document that was fetched can still carry
    // its own fail flag; both end the read.
    if (!m_cffXML || m_cffXML->isfail) {
        debug("getDeviceStatusInfoWithURI : XML get Fail");
        // No attached device carries the serial number: its status counted as read, all zero.
        if (m_currentAddress.empty() && (m_usbVid == 0 || m_usbPid == 0))
            reportFailure("", "No USB printer with serial number %s is connected.");
        else
            reportFailure("The printer at %s answered, but its status details cannot be read.",
                "The USB printer with serial number %s answered, but its status details cannot be read.");
        return std::nullopt;
    }
    return statusDictionary();
}

void CFFStatus::reportFailure(const char* networkText, const char* usbText) const
{
    // The address decides, as in getStatusXML. The serial number is taken from the URI again
    // because m_currentSerialNo is lower-cased for comparison and would not look like the one the
    // user knows.
    if (!m_currentAddress.empty())
        LogMessage(CFF::kErrorLevel, networkText, {m_currentAddress});
    else
        LogMessage(CFF::kErrorLevel, usbText, {serialNumberAsWritten(m_currentURI.c_str())});
}

// Needs a loaded document: m_cffXML is dereferenced without a test, and the caller has checked it.
CFFStatusInfo CFFStatus::statusDictionary() const
{
    struct Toner
    {
        const char* name;
        size_t byte;
        bool named;
    };
    // An entry with an empty value counts as not listed.
    const auto listed = [this](const char* name) {
        const auto found = m_cffXML->tonerDic.find(name);
        return found != m_cffXML->tonerDic.end() && !found->second.empty();
    };
    // The order is a contract with WriteTonerLevel, which takes level 0 as black and 1 to 3 as
    // cyan, magenta and yellow. Ink and toner names share status bytes 4 to 6, so the document
    // decides which name a byte's level is given under.
    const Toner toners[] = {
        {"TonerK", 4, listed("TonerK") || m_cffXML->bBlackToner},
        {"TonerC", 5, listed("TonerC") || m_cffXML->bCyanToner},
        {"TonerM", 6, listed("TonerM") || m_cffXML->bMagentaToner},
        {"TonerY", 7, listed("TonerY") || m_cffXML->bYellowToner},
        {"InkK", 4, listed("InkK")},
        {"InkColor", 5, listed("InkColor")},
        {"InkPhoto", 6, listed("InkPhoto")},
    };
    CFFStatusInfo status;
    for (const Toner& toner : toners) {
        if (!toner.named)
            continue;
        // Names and levels are appended together, so the same index in both lists means the same
        // supply.
        status.tonerCode.emplace_back(toner.name);
        // The byte is read as signed: 0x64 stays 100, while 0xFE becomes -2, the scheduler's value
        // for an unknown level. Without the int8_t step it would be 254.
        status.tonerLevel.push_back(int(int8_t(m_curStatusCode[toner.byte])));
    }
    const uint8_t flags = m_curStatusCode[0];
    // Warning is tested first, so a status with both bits set, such as 0x06, is reported as a
    // warning.
    status.statusType = (flags & CFF::kWarningBit) ? CFF::kWarning
        : (flags & CFF::kErrorBit)                 ? CFF::kError
                                                   : CFF::kNoCondition;
    // The code stays unset when no entry matches, and the ReportStatus command then writes no
    // state line.
    if (std::string code = m_cffXML->getStatus(m_curStatusCode); !code.empty())
        status.statusCode = std::move(code);
    return status;
}

std::optional<std::string> CFFStatus::getHostForPrinter(const char* uri)
{
    URIParts parts;
    if (!parts.separate(uri)) {
        debug("getHostForPrinter() could not get the device uri. error = 0");
        return std::nullopt;
    }
    const char* host = parts.host;
    const std::string_view kind(parts.scheme);
    // The comparison is exact. A scheme that is neither here nor a Bonjour one, such as usb, gives
    // nothing, which sends the caller on to the serial number.
    if (kind == "lpd" || kind == "ipp" || kind == "socket") {
        if (!*host) {
            debug("getHostForPrinter() could not get the host from the device URI.");
            return std::nullopt;
        }
        if (std::strlen(host) > CFF::kMaximumHostLength)
            return std::nullopt;
        return std::string(host);
    }
    if (parts.isBonjour()) {
        if (!*host || std::strlen(host) > CFF::kMaximumHostLength)
            return std::nullopt;
        // The host part of a Bonjour URI is the service's full name, already percent-decoded by
        // separate(), so it must be resolved before it can be connected to.
        return resolveService(host);
    }
    return std::nullopt;
}

bool CFFStatus::splitServiceName(
    const std::string& host, std::string& name, std::string& type, std::string& domain)
{
    // "Office._ipp._tcp.local." gives the name "Office", the type "_ipp._tcp." and the domain
    // "local.". The order of the list decides, not the position in the text, and the outputs are
    // left untouched when nothing matches.
    for (const char* serviceType : CFF::kServiceTypes) {
        const size_t at = host.find(serviceType);
        if (at == std::string::npos)
            continue;
        name = host.substr(0, at);
        if (!name.empty() && name.back() == '.')
            name.pop_back();
        type = serviceType;
        domain = host.substr(at + type.size());
        return true;
    }
    return false;
}

std::optional<std::string> CFFStatus::resolveService(const std::string& host)
{
    std::string name;
    std::string type;
    std::string domain;
    if (!splitServiceName(host, name, type, domain))
        return std::nullopt;
    ::setenv("AVAHI_COMPAT_NOWARN", "1", 0);
    std::string target;
    DNSServiceRef resolver = nullptr;
    // The call only starts the query; the answer arrives through resolved(), which writes to
    // target. So target must outlive the resolver.
    if (DNSServiceResolve(&resolver, 0, kDNSServiceInterfaceIndexAny, name.c_str(), type.c_str(),
            domain.c_str(), &resolved, &target)
        != kDNSServiceErr_NoError)
        return std::nullopt;
    pollfd socket {DNSServiceRefSockFD(resolver), POLLIN, 0};
    // Each wait ends at the resolver's answer or after 3 s without one; a resolver that keeps talking
    // without an answer gets a few waits' worth in all.
    const std::chrono::milliseconds limit = TMXEventWait::now() + 4 * CFF::kResolveWait;
    while (target.empty() && socket.fd >= 0) {
        // Each round waits 3 s at most but never past the overall limit of 4 * 3 = 12 s.
        const std::chrono::milliseconds deadline = std::min(limit, TMXEventWait::now() + CFF::kResolveWait);
        int ready = 0;
        // A slice that passes without data and a wait broken by a signal are both repeated. When
        // the deadline is over, the loop leaves ready at 0 or below, which ends the outer loop
        // too.
        while (ready == 0 || (ready < 0 && errno == EINTR)) {
            const int slice = TMXEventWait::sliceUntil(deadline);
            if (slice <= 0)
                break;
            ready = ::poll(&socket, 1, slice);
        }
        // DNSServiceProcessResult blocks when there is nothing to read, so it is called only after
        // poll has reported the socket.
        if (ready <= 0 || DNSServiceProcessResult(resolver) != kDNSServiceErr_NoError)
            break;
    }
    // Every way out of the loop comes through here; it ends the query and closes its socket, so
    // socket.fd must not be used afterwards.
    DNSServiceRefDeallocate(resolver);
    return target.empty() ? std::nullopt : std::optional(target);
}

std::string CFFStatus::serialNumberOfURI(const char* uri)
{
    return lowerCase(serialNumberAsWritten(uri));
}

std::string CFFStatus::serialNumberAsWritten(const char* uri)
{
    const std::string_view text(uri ? uri : "");
    const size_t question = text.find('?');
    if (question == std::string_view::npos)
        return {};
    std::string_view query = text.substr(question + 1);
    // Drops a fragment; without a "#" find gives npos and substr keeps the whole query.
    query = query.substr(0, query.find('#'));
    // The first item of that name; "interface=1" and others may follow.
    for (;;) {
        const size_t next = query.find('&');
        const std::string_view item = query.substr(0, next);
        const size_t equals = item.find('=');
        // The item's name must match exactly, in lower case. A bare "serial" without "=" ends the
        // search with an empty result.
        if (item.substr(0, equals) == "serial")
            return percentDecoded(equals == std::string_view::npos ? "" : item.substr(equals + 1));
        if (next == std::string_view::npos)
            return {};
        query.remove_prefix(next + 1);
    }
}

bool CFFStatus::getPrinterStatus()
{
    if (!m_currentSerialNo.empty())
        return getUSBPrinterStatusWithSerialNo(m_currentSerialNo);
    if (!m_currentAddress.empty())
        return getNetworkPrinterStatusWithAddress(m_currentAddress);
    // With neither serial number nor address the status is still set to a defined failure pattern.
    std::memcpy(m_curStatusCode.data(), CFF::kNetworkFailStatus, CFF::kStatusLength);
    return false;
}

// True means that the device list could be read, not that the device was found. Callers must test
// m_usbVid and m_usbPid, which stay zero when no serial number matches.
bool CFFStatus::findUSBDevice(const std::string& serialNumber)
{
    std::vector<KyrUSBDeviceEntry> devices;
    if (IOKyrUSB().getUsbDevList(devices) != 0) {
        debug("getUSBPrinterStatusWithSerialNo : get usb dev list fail");
        return false;
    }
    const std::string wanted = lowerCase(serialNumber);
    for (const KyrUSBDeviceEntry& device : devices) {
        // Devices that report no serial number are passed over. Both sides are lower-cased because
        // the wanted number may come in either case.
        if (device.SerialNumber && lowerCase(*device.SerialNumber) == wanted) {
            m_usbVid = device.Vid;
            m_usbPid = device.Pid;
            break;
        }
    }
    return true;
}

bool CFFStatus::getUSBPrinterStatusWithSerialNo(const std::string& serialNumber)
{
    bool read = false;
    // Ids found by an earlier call are used again without listing the devices anew.
    if (m_usbVid != 0 && m_usbPid != 0) {
        read = true;
    } else if (findUSBDevice(serialNumber)) {
        // No attached device carries the serial number: the status stays zero and counts as read.
        if (m_usbVid == 0 || m_usbPid == 0)
            return true;
        read = true;
    }
    if (read) {
        IOKyrUSB usb;
        StatusBytes status {};
        // Only a full 8-byte answer counts. It is read into a local buffer, so a short or failed
        // transfer never leaves a half-written state in m_curStatusCode.
        read = usb.initDevVID(m_usbVid, m_usbPid, serialNumber) == 0
            && usb.getUsbDeviceRequestVID(CFF::kVendorRequestType, CFF::kStatusRequest, 0, 0, status.data(),
                   uint16_t(status.size()), CFF::kRequestTimeoutMs)
                == int(status.size());
        // Runs whether or not the device could be opened or answered.
        usb.releasePDev();
        if (read)
            m_curStatusCode = status;
    }
    if (!read) {
        debug("getUSBPrinterStatusWithSerialNo : USB connection fails");
        std::memcpy(m_curStatusCode.data(), CFF::kUSBFailStatus, CFF::kStatusLength);
    }
    return read;
}

bool CFFStatus::getNetworkPrinterStatusWithAddress(const std::string& host)
{
    StatusBytes status {};
    // A reply shorter than 8 bytes is accepted; the remaining bytes are zero.
    if (getNetworkStatusWithAddress(host.c_str(), status.data(), status.size(), CFF::kStatusOID) == 1) {
        m_curStatusCode = status;
        return true;
    }
    debug("getNetworkPrinterStatusWithAddress : Network connection fails");
    std::memcpy(m_curStatusCode.data(), CFF::kNetworkFailStatus, CFF::kStatusLength);
    return false;
}

void CFFStatus::configureSNMPOnce()
{
    // No configuration files, no persistent state and no MIB files: the filter runs the same whatever the
    // machine has installed, and leaves nothing behind.
    static std::once_flag once;
    // Has to run before the first session is described, since these options govern what the
    // library loads and stores.
    std::call_once(once, [] {
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        // Neither a MIB folder to index nor a MIB module to read: OIDs are given in numbers.
        netsnmp_set_mib_directory("");
        ::setenv("MIBS", "", 1);
        // The library's own lines go to the scheduler's debug log, like the filter's details.
        snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, snmpLogLine, nullptr);
        // Without this the library does not hand its log lines to the registered callback.
        snmp_enable_calllog();
    });
}

int CFFStatus::getNetworkStatusWithAddress(const char* host, uint8_t* buffer, size_t size, const char* oid)
{
    // Not the library's full start (init_snmp): an SNMPv1 session needs only what describing a session sets
    // up, while the full start would also read MIB and configuration files and make SNMPv3's user model
    // from OpenSSL's random generator.
    configureSNMPOnce();
    netsnmp_session session;
    snmp_sess_init(&session);
    // The transport is named, so a host text is only ever a host; an IPv6 literal needs its brackets.
    std::string peer
        = TMXDeviceURL::isIPv6(host) ? "udp6:[" + std::string(host) + "]" : "udp:" + std::string(host);
    std::string community = KorvaneFramework::SNMPSDK::kDefaultCommunity;
    // The session only points into peer and community, so both strings must live at least until
    // snmp_open has returned.
    session.peername = peer.data();
    session.version = SNMP_VERSION_1;
    session.community = reinterpret_cast<u_char*>(community.data());
    session.community_len = community.size();
    netsnmp_session* opened = snmp_open(&session);
    if (!opened) {
        snmp_perror("ack");
        return -1;
    }
    int result = -1;
    ::oid name[MAX_OID_LEN];
    // Holds the array's capacity on the way in and the number of OID parts on the way out.
    size_t nameLength = MAX_OID_LEN;
    netsnmp_pdu* response = nullptr;
    if (read_objid(oid, name, &nameLength)) {
        netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
        snmp_add_null_var(request, name, nameLength);
        // The library takes over the request and frees it, also on failure; the response is ours
        // to free. An SNMPv1 device reports an unknown OID through errstat in an otherwise
        // successful exchange, so both are tested.
        if (snmp_synch_response(opened, request, &response) == STAT_SUCCESS && response
            && response->errstat == SNMP_ERR_NOERROR) {
            for (const netsnmp_variable_list* value = response->variables; value;
                 value = value->next_variable) {
                if (value->type != ASN_OCTET_STR)
                    continue;
                // The first octet string decides: when it is empty or longer than the buffer, the
                // result stays -1 and later values are not tried.
                if (value->val_len >= 1 && value->val_len <= size) {
                    // Clears the buffer first, so a value of 5 bytes in a buffer of 8 leaves bytes
                    // 5 to 7 zero.
                    std::memset(buffer, 0, size);
                    std::memcpy(buffer, value->val.string, value->val_len);
                    result = 1;
                }
                break;
            }
        }
    }
    if (response)
        snmp_free_pdu(response);
    snmp_close(opened);
    return result;
}

void CFFStatus::sendWakeUpCommandWithSerialNo(const std::string& serialNumber)
{
    // The device list is read only when the ids are still unknown. The second test then covers a
    // list that was read but held no match.
    if ((m_usbVid == 0 || m_usbPid == 0) && !findUSBDevice(serialNumber))
        return;
    if (m_usbVid == 0 || m_usbPid == 0)
        return;
    IOKyrUSB usb;
    if (usb.initDevVID(m_usbVid, m_usbPid, serialNumber) == 0) {
        std::array<uint8_t, CFF::kStatusLength> ignored {};
        // The answer and the result are dropped: whether the wake worked shows when the document
        // is fetched.
        usb.getUsbDeviceRequestVID(CFF::kVendorRequestType, CFF::kWakeUpRequest, 0, 0, ignored.data(),
            uint16_t(ignored.size()), CFF::kRequestTimeoutMs);
    }
    usb.releasePDev();
}

bool CFFStatus::isPowerSaveMode(const StatusBytes& status)
{
    // All three bytes must carry the mark. Neither failure pattern does, so a failed read is never
    // taken for sleep.
    return status[1] == CFF::kPowerSaveMark && status[2] == CFF::kPowerSaveMark
        && status[3] == CFF::kPowerSaveMark;
}

// Gives no result of its own: when neither way is open or the fetch fails, m_cffXML stays as it
// was, null in a fresh reader.
void CFFStatus::getStatusXML()
{
    if (!m_currentAddress.empty())
        fetchNetworkStatusXML();
    else if (m_usbVid != 0 && m_usbPid != 0)
        fetchUSBStatusXML();
}

void CFFStatus::fetchNetworkStatusXML()
{
    HTTPDownload download(TMXDeviceURL::httpURL(m_currentAddress, CFF::kGXXMLPath));
    download.setDebugValue(bDbg);
    // A new attempt starts as soon as one fails; each ends by itself after 10 s without progress.
    bool received = false;
    for (int attempt = 0; attempt < CFF::kDownloadAttempts && !received; ++attempt) {
        // Set before the download starts, so the wait below does not see the outcome of the
        // previous attempt.
        download.setGetHTTPresponse(HTTPDownload::kRunning);
        download.getDataFromURL();
        const std::chrono::milliseconds limit = TMXEventWait::now() + CFF::kAttemptLimit;
        // The run loop is served in slices of 1 s at most and the state is checked between them.
        // With 15 s per attempt, four attempts wait about 60 s at the longest.
        while (download.isGetHTTPresponse() == HTTPDownload::kRunning && TMXEventWait::now() < limit)
            download.runRunLoopUntil(std::min(limit, TMXEventWait::now() + CFF::kRunLoopSlice));
        // An attempt still running at its limit counts as failed.
        received = download.isGetHTTPresponse() == HTTPDownload::kDone;
    }
    if (!received) {
        debug("[File Saved]: GX.XML save failed.");
        return;
    }
    // Created only once data has arrived, so a null pointer keeps meaning that no document was
    // fetched.
    m_cffXML = std::make_unique<GPXML>();
    m_cffXML->loadXML(download.getResponseData());
}

void CFFStatus::fetchUSBStatusXML()
{
    std::vector<uint8_t> buffer(CFF::kUSBXMLBufferSize);
    int size = -1;
    // A device still waking up answers with a fraction of the document: it is asked again a few times.
    for (int attempt = 0; attempt < CFF::kUSBXMLAttempts; ++attempt) {
        // The pause stands before each repeat and not after the last try: ten attempts make nine
        // pauses, 9 s besides the transfers.
        if (attempt > 0)
            ISClock::instance().sleepFor(CFF::kUSBXMLRetryPause);
        size = IOKyrUSB::getXMLSpec(buffer.data(), buffer.size(), m_usbVid, m_usbPid, m_currentSerialNo);
        // A negative size is an error and ends the loop at once; only 0 to 1023 bytes are asked
        // for again.
        if (size < 0 || size >= CFF::kUSBXMLMinimumSize)
            break;
    }
    // Catches both the error and a document that stayed too small through all attempts.
    if (size < CFF::kUSBXMLMinimumSize) {
        debug("USB GX.XML download failed.");
        return;
    }
    m_cffXML = std::make_unique<GPXML>();
    // The view covers just the bytes received, not the whole buffer, whose rest is zero filling.
    m_cffXML->loadXML(std::string_view(reinterpret_cast<const char*>(buffer.data()), size_t(size)));
}
