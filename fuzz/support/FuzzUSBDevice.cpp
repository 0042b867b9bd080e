/*
 * Plays a USB printer out of a fuzz input, and records another back end's exchange in the same
 * form. FuzzUSBBackend takes three names from the input when it is built, then opens handles that
 * go on reading the same input, so the order of calls decides which bytes a transfer gets.
 * RecordingUSBBackend logs the same three names and then the result of each inbound transfer,
 * which keeps a recording aligned with what a replay consumes. The input or recording is held by
 * reference and must outlive the back end and its handles.
 */
#include "fuzz/support/FuzzUSBDevice.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"

#include <algorithm>
#include <cstring>

namespace nexolt::fuzz {

using namespace KorvaneFramework::Common::USB;
using KorvaneFramework::Common::ISClock;

namespace {

constexpr uint8_t kBulkOut = 0x01;
constexpr uint8_t kBulkIn = 0x82;
constexpr uint16_t kPacketSize = 512;
// The top bit of an endpoint address gives the direction: 0x82 & 0x80 is set, so that pipe moves
// data in, while 0x01 moves it out. A control transfer's request type uses the same bit.
constexpr uint8_t kDirectionIn = 0x80;

// The bytes are taken as they are, so a name may hold zero bytes or invalid UTF-8. A missing
// answer stays distinct from an empty name.
std::optional<std::string> textOf(const std::optional<Bytes>& answer)
{
    if (!answer)
        return std::nullopt;
    return std::string(answer->begin(), answer->end());
}

std::optional<Bytes> bytesOf(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return Bytes(text->begin(), text->end());
}

// The next answer into the buffer; a missing one takes the whole time-out, on the clock seam.
int answer(FuzzInput& input, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    // Set first, so that a time-out reports no bytes moved.
    done = 0;
    const std::optional<Bytes> bytes = input.next();
    if (!bytes) {
        // With FuzzClock installed this only moves its time on, so code that measures the time-out
        // sees it pass without a real wait.
        ISClock::instance().sleepFor(std::chrono::milliseconds(timeout));
        return kIOReturnTimeout;
    }
    // What does not fit is lost with its answer and not kept for the next transfer: a 64-byte
    // answer to an 18-byte read moves 18 bytes and drops 46.
    done = uint32_t(std::min<size_t>(bytes->size(), size));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (done > 0)
        std::memcpy(data, bytes->data(), done);
    return kIOReturnSuccess;
}

// Only inbound transfers consume input; the other calls succeed with fixed results and leave the
// sequence where it is.
class FuzzDeviceHandle final : public ISUSBDeviceHandle
{
public:
    explicit FuzzDeviceHandle(FuzzInput& input) : m_input(input) { }

    int controlTransfer(uint8_t requestType, uint8_t, uint16_t, uint16_t, uint8_t* data, uint16_t length,
        uint32_t timeout, uint32_t& done) override
    {
        // Outbound data is not looked at; the full length is reported as sent.
        if (!(requestType & kDirectionIn)) {
            done = length;
            return kIOReturnSuccess;
        }
        return answer(m_input, data, length, timeout, done);
    }
    int getConfiguration(int& value) override
    {
        value = 1;
        return kIOReturnSuccess;
    }
    int setConfiguration(int) override { return kIOReturnSuccess; }
    int claimInterface(uint8_t) override { return kIOReturnSuccess; }
    int releaseInterface(uint8_t) override { return kIOReturnSuccess; }
    int bulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override
    {
        if (!(endpoint & kDirectionIn)) {
            done = size;
            return kIOReturnSuccess;
        }
        return answer(m_input, data, size, timeout, done);
    }
    int asyncBulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override
    {
        // Completes before it returns, so the asynchronous path draws from the input in the same
        // order as the synchronous one.
        return bulkTransfer(endpoint, data, size, timeout, done);
    }

private:
    // Shared with the back end and with every other handle it opens: there is one sequence, not
    // one for each handle.
    FuzzInput& m_input;
};

// Records what the inner handle moves in; the code under test sees the same.
class RecordingDeviceHandle final : public ISUSBDeviceHandle
{
public:
    RecordingDeviceHandle(std::unique_ptr<ISUSBDeviceHandle> inner, FuzzRecording& recording)
        : m_inner(std::move(inner)), m_recording(recording)
    { }

    int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
        uint16_t length, uint32_t timeout, uint32_t& done) override
    {
        // The inner call must come first, since it fills the buffer and the count that are
        // recorded next.
        const int result
            = m_inner->controlTransfer(requestType, request, value, index, data, length, timeout, done);
        return recorded(requestType, result, data, done);
    }
    int getConfiguration(int& value) override { return m_inner->getConfiguration(value); }
    int setConfiguration(int value) override { return m_inner->setConfiguration(value); }
    int claimInterface(uint8_t number) override { return m_inner->claimInterface(number); }
    int releaseInterface(uint8_t number) override { return m_inner->releaseInterface(number); }
    int bulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override
    {
        const int result = m_inner->bulkTransfer(endpoint, data, size, timeout, done);
        return recorded(endpoint, result, data, done);
    }
    int asyncBulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override
    {
        const int result = m_inner->asyncBulkTransfer(endpoint, data, size, timeout, done);
        return recorded(endpoint, result, data, done);
    }

private:
    // A transfer in (by its direction bit) is written down as what it moved, or as no answer.
    int recorded(uint8_t direction, int result, const uint8_t* data, uint32_t done)
    {
        // Outbound transfers leave no entry, because the replay answers them without reading
        // input; an entry here would shift every later answer.
        if (!(direction & kDirectionIn))
            return result;
        // Any failure is stored as no answer, whatever its code, and the replay returns it as
        // kIOReturnTimeout.
        if (result == kIOReturnSuccess)
            m_recording.add(data, done);
        else
            m_recording.add(std::nullopt);
        return result;
    }

    std::unique_ptr<ISUSBDeviceHandle> m_inner;
    FuzzRecording& m_recording;
};

} // namespace

SUSBDeviceEntry FuzzUSBBackend::printerEntry(std::optional<std::string> vendorName,
    std::optional<std::string> productName, std::optional<std::string> serialNumber)
{
    SUSBDeviceEntry entry;
    entry.path = "1-1";
    entry.vendorId = kVendorId;
    entry.productId = kProductId;
    entry.locationId = 0x01100000;
    entry.vendorName = std::move(vendorName);
    entry.productName = std::move(productName);
    entry.serialNumber = std::move(serialNumber);
    entry.configurationCount = 1;
    SUSBInterfaceEntry interface;
    interface.interfaceClass = kUSBPrintingClass;
    // One bulk pipe each way; the addresses carry the direction bit that the handles test.
    interface.endpoints = {{kBulkOut, kUSBBulk, kPacketSize}, {kBulkIn, kUSBBulk, kPacketSize}};
    entry.interfaces.push_back(interface);
    return entry;
}

FuzzUSBBackend::FuzzUSBBackend(FuzzInput& input) : m_input(input)
{
    // Three separate statements fix the order of the names. As arguments of one call, the next()
    // calls could run in any order and swap them.
    std::optional<std::string> vendorName = textOf(input.next());
    std::optional<std::string> productName = textOf(input.next());
    std::optional<std::string> serialNumber = textOf(input.next());
    m_entry = printerEntry(std::move(vendorName), std::move(productName), std::move(serialNumber));
    // Installed last, when the entry is complete.
    install(this);
}

FuzzUSBBackend::~FuzzUSBBackend()
{
    install(nullptr);
}

std::vector<SUSBDeviceEntry> FuzzUSBBackend::listDevices()
{
    return {m_entry};
}

std::optional<std::string> FuzzUSBBackend::systemDeviceId(const SUSBDeviceEntry&, uint8_t)
{
    return std::nullopt;
}

std::unique_ptr<ISUSBDeviceHandle> FuzzUSBBackend::open(const SUSBDeviceEntry&, int& result)
{
    result = kIOReturnSuccess;
    // A new handle continues where the input stands; opening again does not rewind it.
    return std::make_unique<FuzzDeviceHandle>(m_input);
}

RecordingUSBBackend::RecordingUSBBackend(ISUSBBackend& inner, FuzzRecording& recording)
    : m_inner(inner), m_recording(recording)
{
    // The names are recorded here, before any transfer can be, because FuzzUSBBackend reads them
    // in its constructor.
    const std::vector<SUSBDeviceEntry> devices = inner.listDevices();
    // Without a device the default entry still yields three records, so the transfers start at the
    // same place in the form.
    const SUSBDeviceEntry first = devices.empty() ? SUSBDeviceEntry() : devices.front();
    for (const std::optional<std::string>& name : {first.vendorName, first.productName, first.serialNumber})
        m_recording.add(bytesOf(name));
    install(this);
}

RecordingUSBBackend::~RecordingUSBBackend()
{
    // Puts the inner back end back instead of clearing the slot, so the inner one must outlive
    // this object.
    install(&m_inner);
}

std::vector<SUSBDeviceEntry> RecordingUSBBackend::listDevices()
{
    return m_inner.listDevices();
}

std::optional<std::string> RecordingUSBBackend::systemDeviceId(const SUSBDeviceEntry&, uint8_t)
{
    // As the replay does: the device itself is asked.
    return std::nullopt;
}

std::unique_ptr<ISUSBDeviceHandle> RecordingUSBBackend::open(const SUSBDeviceEntry& device, int& result)
{
    std::unique_ptr<ISUSBDeviceHandle> handle = m_inner.open(device, result);
    // A failed open keeps the inner result code and adds nothing to the recording.
    if (!handle)
        return nullptr;
    return std::make_unique<RecordingDeviceHandle>(std::move(handle), m_recording);
}

} // namespace nexolt::fuzz
