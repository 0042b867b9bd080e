#pragma once

#include "KorvaneFramework/Cmn/ISUSBBackend.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nexolt::testsupport {

// A Korvane USB printer inside the test process, reached through FakeUSBBackend. It answers the printer
// class's device-ID request, the vendor requests on endpoint zero (status, wake, status document in 255-byte
// blocks, paper trays, scan and fax code, scan document, and any scripted answer) and the escape-framed
// exchanges on its bulk pipes (settings and capability documents, settings writes, the printer picture). It
// can sleep (status bytes 1 to 3 are AA until the wake request), answer short, fall silent, be held by
// another program and be unplugged. It records what it was sent. Thread-safe.
class FakeUSBPrinter
{
public:
    using Bytes = std::vector<uint8_t>;
    using StatusBytes = std::array<uint8_t, 8>;

    struct ControlRequest
    {
        uint8_t requestType;
        uint8_t request;
        uint16_t value;
        uint16_t index;
        uint16_t length;
        // When it arrived, on the clock seam.
        std::chrono::milliseconds at;
    };

    static constexpr uint16_t kMaxPacketSize = 512;

    FakeUSBPrinter(uint16_t vendorId, uint16_t productId, std::string serialNumber);

    // Identity.
    void setNames(std::string vendorName, std::string productName);
    void setSerialNumber(std::optional<std::string> serialNumber);
    void setDeviceId(std::string deviceId);
    // The device-ID request is answered with these bytes as they stand (length bytes included).
    void answerDeviceId(Bytes answer);
    // The kernel's printer driver holds the interface and offers the device ID in sysfs.
    void setKernelDriver(bool bound);
    // A device whose only interface is of another class than the printer's.
    void setPrinterInterface(bool printer);
    void setBulkEndpoints(bool in, bool out);
    // The active configuration (0: unconfigured).
    void setConfiguration(int value);

    // Endpoint zero.
    void setStatus(const StatusBytes& status);
    // Sleeping: status bytes 1 to 3 read AA and the status document is refused until the wake request.
    void setSleeping(bool sleeping);
    void setStatusDocument(Bytes document);
    // The status document header says "MPS-MODE".
    void refuseStatusDocument();
    // A scripted answer to the vendor request (0xC1) with this request and value; an empty one moves
    // nothing.
    void answerControl(uint8_t request, uint16_t value, Bytes answer);
    // The vendor request with this request and value stalls.
    void failControl(uint8_t request, uint16_t value);

    // One paper tray: its size and type codes (0xFF a field that is absent, size 0x80 an empty tray), its
    // capacity and its level in sheets.
    struct Tray
    {
        uint8_t size = 0;
        uint8_t type = 0;
        uint16_t capacity = 0;
        uint16_t level = 0;
    };
    // The trays that the tray request (10) reports; nullopt: the tray is not there.
    struct Trays
    {
        std::optional<Tray> tray1;
        std::optional<Tray> mpTray;
        std::optional<Tray> tray2;
        std::optional<Tray> tray3;
        std::optional<Tray> tray4;
        std::optional<Tray> manualFeeder;
    };
    // By default tray 1 holds A4 plain paper (250 sheets, 200 in) and the multi-purpose tray Letter plain
    // paper (100 sheets, empty).
    void setTrays(const Trays& trays);

    // The scan and fax code (request 28) and the scan document (request 29: its length, then its 255-byte
    // blocks). Without a scan document the length is 0.
    void setScanAndFaxCode(const StatusBytes& code);
    void setScanDocument(Bytes document);

    // Bulk pipes.
    void setSettingsDocument(Bytes document);
    void setCapabilityDocument(Bytes document);
    void setPicture(Bytes picture);
    // Whether settings writes are acknowledged.
    void acceptSettingsWrites(bool accept);
    // Bytes the bulk IN pipe delivers next, whatever was sent.
    void queueBulkReply(const Bytes& bytes);
    // Every reply on the bulk IN pipe is cut to at most this many bytes.
    void cutBulkReplies(size_t keep);
    // The bulk IN pipe never delivers (reads time out).
    void setSilent(bool silent);
    // Replies end without a short or zero-length packet, as when a reply fills whole packets: a bulk IN
    // read that asks for more than is waiting takes what is waiting and ends by its time-out.
    void endRepliesWithoutShortPacket(bool without);
    // Every bulk IN read waits this long (by the clock seam) before it delivers, and delivers at most this
    // many bytes; a read whose time-out is shorter ends by it with nothing. A slow or a dripping device.
    void setBulkPace(std::chrono::milliseconds pause, size_t bytesPerRead = SIZE_MAX);
    // Another program has claimed the printer interface.
    void setHeldByOtherProgram(bool held);

    void unplug();

    // What it saw.
    std::vector<ControlRequest> controlRequests() const;
    Bytes bulkReceived() const;
    // The last settings document written by either frame.
    Bytes writtenSettings() const;
    bool isSleeping() const;
    bool interfaceClaimed() const;
    bool kernelDriverAttached() const;
    int setConfigurationCount() const;

    // For the back end.
    bool attached() const;
    KorvaneFramework::Common::USB::SUSBDeviceEntry entry(const std::string& path, uint32_t locationId) const;
    std::optional<std::string> kernelDeviceId() const;
    int control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
        uint16_t length, uint32_t timeout, uint32_t& done);
    int getConfiguration(int& value) const;
    int configure(int value);
    int claim(uint8_t number);
    int release(uint8_t number);
    int bulk(uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done);

private:
    std::optional<Bytes> vendorAnswer(uint8_t request, uint16_t value);
    Bytes trayAnswer(uint16_t value) const;
    void parseFrames();
    void reply(const Bytes& bytes);

    mutable std::mutex m_mutex;
    uint16_t m_vendorId;
    uint16_t m_productId;
    std::optional<std::string> m_serialNumber;
    std::string m_vendorName = "Korvane";
    std::string m_productName = "ZB-100";
    std::string m_deviceId = "MFG:Korvane;MDL:ZB-100;CMD:PJL,PCL;";
    std::optional<Bytes> m_rawDeviceId;
    bool m_kernelDriver = false;
    bool m_kernelDetached = false;
    bool m_printerInterface = true;
    bool m_bulkIn = true;
    bool m_bulkOut = true;
    int m_configuration = 1;
    int m_setConfigurationCount = 0;
    StatusBytes m_status {};
    bool m_sleeping = false;
    Bytes m_statusDocument;
    bool m_refuseStatusDocument = false;
    Trays m_trays {
        Tray {10, 0, 250, 200}, Tray {0, 0, 100, 0}, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    StatusBytes m_scanAndFaxCode {};
    Bytes m_scanDocument;
    std::map<std::pair<uint8_t, uint16_t>, std::optional<Bytes>> m_scripted;
    Bytes m_settings;
    Bytes m_capabilities;
    Bytes m_picture;
    bool m_acceptWrites = true;
    size_t m_replyLimit = SIZE_MAX;
    bool m_silent = false;
    bool m_noShortPacket = false;
    std::chrono::milliseconds m_pace {0};
    size_t m_bytesPerRead = SIZE_MAX;
    bool m_heldByOther = false;
    bool m_claimed = false;
    bool m_attached = true;
    std::vector<ControlRequest> m_controlRequests;
    Bytes m_bulkReceived;
    Bytes m_pending;
    std::deque<uint8_t> m_replies;
    Bytes m_written;
};

} // namespace nexolt::testsupport
