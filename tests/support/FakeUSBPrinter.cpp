/*
 * Simulates a USB printer in memory, with its answers taken from state that tests set. Control
 * requests are answered at once by control(); bulk output is collected by bulk(), cut into frames
 * by parseFrames(), and the replies are queued as one byte stream for later bulk reads. Bulk
 * transfers need a claimed interface, and unplugging makes transfers fail. One mutex guards the
 * state: the public methods take it, while vendorAnswer(), trayAnswer(), reply() and parseFrames()
 * rely on their caller holding it.
 */
#include "tests/support/FakeUSBPrinter.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"

#include <algorithm>
#include <cstring>

namespace nexolt::testsupport {

using namespace KorvaneFramework::Common::USB;
using KorvaneFramework::Common::ISClock;

namespace {

// In USB terms a request from device to host (0x80), of vendor type (0x40), addressed to an
// interface (0x01).
constexpr uint8_t kVendorIn = 0xC1;
constexpr uint8_t kStatusRequest = 2;
constexpr uint8_t kWakeRequest = 153;
constexpr uint8_t kStatusDocumentRequest = 13;
constexpr uint8_t kTrayRequest = 10;
constexpr uint8_t kScanFaxCodeRequest = 28;
constexpr uint8_t kScanDocumentRequest = 29;
// The block size of the documents, and also the full length of the manual feeder and capacity
// answers.
constexpr size_t kStatusBlock = 255;
// Values of the tray request.
constexpr uint16_t kTraySizes = 0;
constexpr uint16_t kMoreTraySizes = 1;
constexpr uint16_t kTrayCapacities = 5;
constexpr uint16_t kManualFeeder = 6;
constexpr uint8_t kAbsent = 0xFF;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBulkOutEndpoint = 0x01;
// The top bit marks an IN endpoint. bulk() looks only at that bit, not at the endpoint number.
constexpr uint8_t kBulkInEndpoint = 0x82;
constexpr uint8_t kInterfaceNumber = 0;

// The four bytes from offset on must already exist; 300 is stored as 00 00 01 2C.
void putBigEndian32(FakeUSBPrinter::Bytes& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = uint8_t(value >> 24);
    bytes[offset + 1] = uint8_t(value >> 16);
    bytes[offset + 2] = uint8_t(value >> 8);
    bytes[offset + 3] = uint8_t(value);
}

uint32_t bigEndian32(const FakeUSBPrinter::Bytes& bytes, size_t offset)
{
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16
        | uint32_t(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// A document asked for in 255-byte blocks: value 0 its length in bytes 2 to 5, value k its block k.
FakeUSBPrinter::Bytes blockAnswer(const FakeUSBPrinter::Bytes& document, uint16_t value)
{
    // A 300-byte document gives the header 00 00 00 00 01 2C 00 00.
    if (value == 0) {
        FakeUSBPrinter::Bytes header(8, 0);
        putBigEndian32(header, 2, uint32_t(document.size()));
        return header;
    }
    // Blocks count from 1. Of 300 bytes, block 1 holds the first 255 and block 2 the other 45;
    // block 3 starts at 510 and is empty, which the host sees as a successful transfer of no
    // bytes.
    const size_t offset = size_t(value - 1) * kStatusBlock;
    if (offset >= document.size())
        return {};
    const size_t count = std::min(kStatusBlock, document.size() - offset);
    return FakeUSBPrinter::Bytes(document.begin() + long(offset), document.begin() + long(offset + count));
}

void putCodes(FakeUSBPrinter::Bytes& answer, size_t at, const std::optional<FakeUSBPrinter::Tray>& tray)
{
    answer[at] = tray ? tray->size : kAbsent;
    answer[at + 1] = tray ? tray->type : kAbsent;
}

} // namespace

FakeUSBPrinter::FakeUSBPrinter(uint16_t vendorId, uint16_t productId, std::string serialNumber)
    : m_vendorId(vendorId), m_productId(productId), m_serialNumber(std::move(serialNumber))
{ }

void FakeUSBPrinter::setNames(std::string vendorName, std::string productName)
{
    std::lock_guard lock(m_mutex);
    m_vendorName = std::move(vendorName);
    m_productName = std::move(productName);
}

void FakeUSBPrinter::setSerialNumber(std::optional<std::string> serialNumber)
{
    std::lock_guard lock(m_mutex);
    m_serialNumber = std::move(serialNumber);
}

void FakeUSBPrinter::setDeviceId(std::string deviceId)
{
    std::lock_guard lock(m_mutex);
    m_deviceId = std::move(deviceId);
}

// Sent exactly as given in place of the ID built from m_deviceId, so the answer must bring its own
// two length bytes.
void FakeUSBPrinter::answerDeviceId(Bytes answer)
{
    std::lock_guard lock(m_mutex);
    m_rawDeviceId = std::move(answer);
}

// Joins the queue behind replies still waiting, and is cut by cutBulkReplies() like any other.
void FakeUSBPrinter::queueBulkReply(const Bytes& bytes)
{
    std::lock_guard lock(m_mutex);
    reply(bytes);
}

void FakeUSBPrinter::setKernelDriver(bool bound)
{
    std::lock_guard lock(m_mutex);
    m_kernelDriver = bound;
}

void FakeUSBPrinter::setPrinterInterface(bool printer)
{
    std::lock_guard lock(m_mutex);
    m_printerInterface = printer;
}

void FakeUSBPrinter::setBulkEndpoints(bool in, bool out)
{
    std::lock_guard lock(m_mutex);
    m_bulkIn = in;
    m_bulkOut = out;
}

// Puts the device in a configuration without counting it; only configure(), which handles call,
// raises the count.
void FakeUSBPrinter::setConfiguration(int value)
{
    std::lock_guard lock(m_mutex);
    m_configuration = value;
}

void FakeUSBPrinter::setStatus(const StatusBytes& status)
{
    std::lock_guard lock(m_mutex);
    m_status = status;
}

void FakeUSBPrinter::setSleeping(bool sleeping)
{
    std::lock_guard lock(m_mutex);
    m_sleeping = sleeping;
}

void FakeUSBPrinter::setStatusDocument(Bytes document)
{
    std::lock_guard lock(m_mutex);
    m_statusDocument = std::move(document);
    // A new document also lifts an earlier refusal, so refuseStatusDocument() has to come after
    // this call to take effect.
    m_refuseStatusDocument = false;
}

void FakeUSBPrinter::refuseStatusDocument()
{
    std::lock_guard lock(m_mutex);
    m_refuseStatusDocument = true;
}

// Applies to this exact pair of request and value and replaces the built-in answer with its side
// effects: a scripted wake request doesn't wake the printer.
void FakeUSBPrinter::answerControl(uint8_t request, uint16_t value, Bytes answer)
{
    std::lock_guard lock(m_mutex);
    m_scripted[{request, value}] = std::move(answer);
}

void FakeUSBPrinter::failControl(uint8_t request, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    // An entry without a value makes the request stall, whereas a missing entry falls back to the
    // built-in answer.
    m_scripted[{request, value}] = std::nullopt;
}

void FakeUSBPrinter::setTrays(const Trays& trays)
{
    std::lock_guard lock(m_mutex);
    m_trays = trays;
}

void FakeUSBPrinter::setScanAndFaxCode(const StatusBytes& code)
{
    std::lock_guard lock(m_mutex);
    m_scanAndFaxCode = code;
}

void FakeUSBPrinter::setScanDocument(Bytes document)
{
    std::lock_guard lock(m_mutex);
    m_scanDocument = std::move(document);
}

void FakeUSBPrinter::setSettingsDocument(Bytes document)
{
    std::lock_guard lock(m_mutex);
    m_settings = std::move(document);
}

void FakeUSBPrinter::setCapabilityDocument(Bytes document)
{
    std::lock_guard lock(m_mutex);
    m_capabilities = std::move(document);
}

void FakeUSBPrinter::setPicture(Bytes picture)
{
    std::lock_guard lock(m_mutex);
    m_picture = std::move(picture);
}

void FakeUSBPrinter::acceptSettingsWrites(bool accept)
{
    std::lock_guard lock(m_mutex);
    m_acceptWrites = accept;
}

// Takes effect as a reply is queued, so replies already waiting keep their full length. The limit
// counts for each reply separately.
void FakeUSBPrinter::cutBulkReplies(size_t keep)
{
    std::lock_guard lock(m_mutex);
    m_replyLimit = keep;
}

// Affects bulk reads only: writes are still taken and their replies pile up, to be read once the
// silence is lifted.
void FakeUSBPrinter::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void FakeUSBPrinter::endRepliesWithoutShortPacket(bool without)
{
    std::lock_guard lock(m_mutex);
    m_noShortPacket = without;
}

// The pause comes before each read that has data to give. If it is longer than the read's timeout,
// the read times out and the data stays queued.
void FakeUSBPrinter::setBulkPace(std::chrono::milliseconds pause, size_t bytesPerRead)
{
    std::lock_guard lock(m_mutex);
    m_pace = pause;
    m_bytesPerRead = bytesPerRead;
}

void FakeUSBPrinter::setHeldByOtherProgram(bool held)
{
    std::lock_guard lock(m_mutex);
    m_heldByOther = held;
}

void FakeUSBPrinter::unplug()
{
    std::lock_guard lock(m_mutex);
    m_attached = false;
}

std::vector<FakeUSBPrinter::ControlRequest> FakeUSBPrinter::controlRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_controlRequests;
}

FakeUSBPrinter::Bytes FakeUSBPrinter::bulkReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_bulkReceived;
}

FakeUSBPrinter::Bytes FakeUSBPrinter::writtenSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

bool FakeUSBPrinter::isSleeping() const
{
    std::lock_guard lock(m_mutex);
    return m_sleeping;
}

bool FakeUSBPrinter::interfaceClaimed() const
{
    std::lock_guard lock(m_mutex);
    return m_claimed;
}

bool FakeUSBPrinter::kernelDriverAttached() const
{
    std::lock_guard lock(m_mutex);
    // A claim detaches the driver only for as long as it lasts, so this turns true again after the
    // release.
    return m_kernelDriver && !m_kernelDetached;
}

int FakeUSBPrinter::setConfigurationCount() const
{
    std::lock_guard lock(m_mutex);
    return m_setConfigurationCount;
}

bool FakeUSBPrinter::attached() const
{
    std::lock_guard lock(m_mutex);
    return m_attached;
}

SUSBDeviceEntry FakeUSBPrinter::entry(const std::string& path, uint32_t locationId) const
{
    std::lock_guard lock(m_mutex);
    SUSBDeviceEntry entry;
    entry.path = path;
    entry.vendorId = m_vendorId;
    entry.productId = m_productId;
    entry.locationId = locationId;
    entry.serialNumber = m_serialNumber;
    entry.vendorName = m_vendorName;
    entry.productName = m_productName;
    entry.configurationCount = 1;
    SUSBInterfaceEntry interface;
    interface.number = kInterfaceNumber;
    // 0xFF is the vendor-specific class, so the interface doesn't pass for a printer.
    interface.interfaceClass = m_printerInterface ? kUSBPrintingClass : 0xFF;
    interface.configurationValue = 1;
    // A missing endpoint is simply not listed; bulk() doesn't check these flags.
    if (m_bulkOut)
        interface.endpoints.push_back({kBulkOutEndpoint, kUSBBulk, kMaxPacketSize});
    if (m_bulkIn)
        interface.endpoints.push_back({kBulkInEndpoint, kUSBBulk, kMaxPacketSize});
    entry.interfaces.push_back(interface);
    return entry;
}

std::optional<std::string> FakeUSBPrinter::kernelDeviceId() const
{
    std::lock_guard lock(m_mutex);
    // The system knows the ID only through its own driver, so there is none while a claim has that
    // driver detached. A raw answer set with answerDeviceId() plays no part here.
    if (m_kernelDriver && !m_kernelDetached && m_printerInterface)
        return m_deviceId;
    return std::nullopt;
}

// No value means the request stalls; an empty answer is a success with no bytes. Scripted answers
// are looked up first.
std::optional<FakeUSBPrinter::Bytes> FakeUSBPrinter::vendorAnswer(uint8_t request, uint16_t value)
{
    if (const auto scripted = m_scripted.find({request, value}); scripted != m_scripted.end())
        return scripted->second;
    switch (request) {
    case kStatusRequest: {
        Bytes status(m_status.begin(), m_status.end());
        // Changes only the copy, so the status that was set shows again after waking.
        if (m_sleeping)
            status[1] = status[2] = status[3] = 0xAA;
        return status;
    }
    case kWakeRequest:
        // Waking is immediate: the next status request already gets the real status.
        m_sleeping = false;
        return Bytes(8, 0);
    case kStatusDocumentRequest:
        if (m_sleeping)
            return std::nullopt;
        // Only the length request is refused. The text has eight bytes like a real header, so the
        // host can't tell the two apart by length.
        if (value == 0 && m_refuseStatusDocument)
            return Bytes {'M', 'P', 'S', '-', 'M', 'O', 'D', 'E'};
        return blockAnswer(m_statusDocument, value);
    case kTrayRequest:
        return trayAnswer(value);
    case kScanFaxCodeRequest:
        return Bytes(m_scanAndFaxCode.begin(), m_scanAndFaxCode.end());
    case kScanDocumentRequest:
        return blockAnswer(m_scanDocument, value);
    default:
        return std::nullopt;
    }
}

FakeUSBPrinter::Bytes FakeUSBPrinter::trayAnswer(uint16_t value) const
{
    switch (value) {
    case kTraySizes: {
        Bytes answer(8, 0);
        // Each tray takes two bytes, size then type, with the multi-purpose tray between trays 1
        // and 2. Bytes 6 and 7 stay zero.
        putCodes(answer, 0, m_trays.tray1);
        putCodes(answer, 2, m_trays.mpTray);
        putCodes(answer, 4, m_trays.tray2);
        return answer;
    }
    case kMoreTraySizes: {
        Bytes answer(8, 0);
        putCodes(answer, 0, m_trays.tray3);
        putCodes(answer, 2, m_trays.tray4);
        return answer;
    }
    case kManualFeeder: {
        Bytes answer(kStatusBlock, 0);
        putCodes(answer, 0, m_trays.manualFeeder);
        return answer;
    }
    case kTrayCapacities: {
        Bytes answer(kStatusBlock, 0);
        // Four bytes per tray, capacity then level, high byte first: capacity 500 and level 100
        // give 01 F4 00 64.
        size_t at = 0;
        for (const auto& tray :
            {m_trays.tray1, m_trays.mpTray, m_trays.tray2, m_trays.tray3, m_trays.tray4}) {
            if (tray) {
                answer[at] = uint8_t(tray->capacity >> 8);
                answer[at + 1] = uint8_t(tray->capacity);
                answer[at + 2] = uint8_t(tray->level >> 8);
                answer[at + 3] = uint8_t(tray->level);
            }
            // Moves on for an absent tray too, so each tray keeps its place. Absence shows as
            // zeros here, not as kAbsent.
            at += 4;
        }
        return answer;
    }
    default:
        // An unknown value is a successful transfer of this text, not a stall.
        return Bytes {'N', 'O', 'T', 'S', 'P', 'P', 'R', 'T'};
    }
}

int FakeUSBPrinter::control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
    uint8_t* data, uint16_t length, uint32_t timeout, uint32_t& done)
{
    std::lock_guard lock(m_mutex);
    done = 0;
    if (!m_attached)
        return kIOReturnNoDevice;
    // Recorded before the answer is chosen, so stalled requests appear in the list; requests to an
    // unplugged printer don't.
    m_controlRequests.push_back({requestType, request, value, index, length, ISClock::instance().now()});
    std::optional<Bytes> answer;
    if (requestType == kGetDeviceIdRequestType && request == kGetDeviceIdRequest) {
        if (!m_printerInterface)
            return kIOUSBPipeStalled;
        if (m_rawDeviceId) {
            answer = m_rawDeviceId;
        } else {
            // The length prefix counts its own two bytes, high byte first: a 50-character ID is
            // announced as 52, or 00 34.
            const uint32_t total = uint32_t(m_deviceId.size() + 2);
            answer = Bytes {uint8_t(total >> 8), uint8_t(total)};
            answer->insert(answer->end(), m_deviceId.begin(), m_deviceId.end());
        }
    } else if (requestType == kVendorIn) {
        answer = vendorAnswer(request, value);
    }
    if (!answer)
        return kIOUSBPipeStalled;
    // The host gets no more than it asked for: with length 8, a 255-byte answer is cut to its
    // first 8 bytes.
    done = uint32_t(std::min<size_t>(answer->size(), length));
    // An empty answer may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (done > 0)
        std::memcpy(data, answer->data(), done);
    return kIOReturnSuccess;
}

int FakeUSBPrinter::getConfiguration(int& value) const
{
    std::lock_guard lock(m_mutex);
    value = m_configuration;
    return m_attached ? kIOReturnSuccess : kIOReturnNoDevice;
}

int FakeUSBPrinter::configure(int value)
{
    std::lock_guard lock(m_mutex);
    if (!m_attached)
        return kIOReturnNoDevice;
    m_configuration = value;
    // Setting the value already in force counts as well.
    ++m_setConfigurationCount;
    return kIOReturnSuccess;
}

int FakeUSBPrinter::claim(uint8_t number)
{
    std::lock_guard lock(m_mutex);
    if (!m_attached)
        return kIOReturnNoDevice;
    if (number != kInterfaceNumber)
        return kIOReturnBadArgument;
    // A second claim fails even when it comes from the handle that holds the first.
    if (m_heldByOther || m_claimed)
        return kIOReturnExclusiveAccess;
    m_kernelDetached = m_kernelDriver;
    m_claimed = true;
    return kIOReturnSuccess;
}

int FakeUSBPrinter::release(uint8_t number)
{
    std::lock_guard lock(m_mutex);
    if (!m_claimed || number != kInterfaceNumber)
        return kIOReturnBadArgument;
    // The claim ends even after an unplug, which shows only in the result.
    m_claimed = false;
    m_kernelDetached = false;
    return m_attached ? kIOReturnSuccess : kIOReturnNoDevice;
}

void FakeUSBPrinter::reply(const Bytes& bytes)
{
    const size_t count = std::min(bytes.size(), m_replyLimit);
    // Replies are joined without borders, so one read can return the end of one and the start of
    // the next.
    m_replies.insert(m_replies.end(), bytes.begin(), bytes.begin() + long(count));
}

// Answers every complete frame in what arrived; an incomplete one waits for more bytes.
void FakeUSBPrinter::parseFrames()
{
    // Each pass removes one frame from the front. Returning early leaves the bytes in place for
    // the next write, and every other path must set used above zero or the loop would not end.
    while (!m_pending.empty()) {
        const Bytes& in = m_pending;
        size_t used = 0;
        // A lone escape byte waits for its successor. Any other first byte makes everything
        // pending be dropped, including frames behind it.
        if (in[0] != kEscape || in.size() < 2) {
            if (in[0] == kEscape)
                return;
            used = in.size();
        } else if (in[1] == 0x24) {
            if (in.size() < 10)
                return;
            const uint8_t document = in[2];
            const uint8_t step = in[3];
            // Every document code other than 0xF4 means the settings.
            const Bytes& source = document == 0xF4 ? m_capabilities : m_settings;
            if (step == 0x02) {
                const uint32_t n = bigEndian32(in, 6);
                // Bytes 6 to 9 give the payload length: with 300 there, the frame is complete at
                // 310 bytes. The sum is made in size_t so that a huge length doesn't wrap round in
                // 32 bits on a 64-bit build.
                if (in.size() < 10 + size_t(n))
                    return;
                used = 10 + n;
                // Keeps the payload without its header and replaces the previous write. A write
                // that is refused is recorded too.
                m_written.assign(in.begin() + 10, in.begin() + long(used));
                // Refusal is ten zero bytes, the same length as the acceptance.
                Bytes answer(10, 0);
                if (m_acceptWrites)
                    answer = {kEscape, 0x24, 0xF5, 0x02, 0, 0, 0, 0, 0, 0};
                reply(answer);
            } else {
                used = 10;
                // Step 0 asks for the length, which goes in bytes 6 to 9; any other step but 2
                // gets the bare document with no header.
                if (step == 0x00) {
                    Bytes answer {kEscape, 0x24, document, 0x00, 0, 0, 0, 0, 0, 0};
                    putBigEndian32(answer, 6, uint32_t(source.size()));
                    reply(answer);
                } else {
                    reply(source);
                }
            }
        } else if (in[1] == 0x23) {
            if (in.size() < 6)
                return;
            // This frame has a 6-byte header with the length in bytes 2 to 5. The outcome is in
            // the last byte of the reply, 0 for accepted and 1 for refused.
            const uint32_t n = bigEndian32(in, 2);
            if (in.size() < 6 + size_t(n))
                return;
            used = 6 + n;
            m_written.assign(in.begin() + 6, in.begin() + long(used));
            reply({kEscape, 0x23, 0, 0, 0, 0, 0, uint8_t(m_acceptWrites ? 0 : 1)});
        } else if (in[1] == 0x91) {
            if (in.size() < 16)
                return;
            used = 16;
            // A 16-byte header, the picture, four zero bytes.
            Bytes answer(16 + m_picture.size() + 4, 0);
            answer[0] = kEscape;
            answer[1] = 0x91;
            putBigEndian32(answer, 12, uint32_t(m_picture.size()));
            std::copy(m_picture.begin(), m_picture.end(), answer.begin() + 16);
            reply(answer);
        } else {
            // The length of an unknown command can't be told, so all pending bytes are dropped
            // with it.
            used = in.size();
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + long(used));
    }
}

int FakeUSBPrinter::bulk(uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    done = 0;
    std::unique_lock lock(m_mutex);
    if (!m_attached)
        return kIOReturnNoDevice;
    if (!m_claimed)
        return kIOReturnNotOpen;
    if (!(endpoint & kUSBEndpointDirectionIn)) {
        m_bulkReceived.insert(m_bulkReceived.end(), data, data + size);
        m_pending.insert(m_pending.end(), data, data + size);
        // Replies are queued before the write returns, so a read right after it finds them.
        parseFrames();
        done = size;
        return kIOReturnSuccess;
    }
    const std::chrono::milliseconds pause = m_pace;
    if (m_silent || m_replies.empty() || pause > std::chrono::milliseconds(timeout)) {
        // Sleeps without the lock so that other threads can still use the printer. A reply queued
        // meanwhile is left for the next read.
        lock.unlock();
        ISClock::instance().sleepFor(std::chrono::milliseconds(timeout));
        return kIOReturnTimeout;
    }
    if (pause.count() > 0) {
        lock.unlock();
        ISClock::instance().sleepFor(pause);
        lock.lock();
    }
    // Worked out after the pause, as the queue may have changed while unlocked. With room for 512,
    // 300 bytes waiting and 64 per read, the read returns 64.
    done = uint32_t(std::min({size_t(size), m_replies.size(), m_bytesPerRead}));
    std::copy_n(m_replies.begin(), done, data);
    m_replies.erase(m_replies.begin(), m_replies.begin() + long(done));
    // The bytes are already copied out and counted in done, so the caller gets data together with
    // the timeout. A read that fills its buffer succeeds as usual.
    if (m_noShortPacket && done < size) {
        // The host keeps waiting for the rest of the transfer.
        lock.unlock();
        ISClock::instance().sleepFor(std::chrono::milliseconds(timeout));
        return kIOReturnTimeout;
    }
    return kIOReturnSuccess;
}

} // namespace nexolt::testsupport
