/*
 * Keeps a list of fake printers and plays the USB back end on top of it. Listing turns each
 * attached printer into an entry whose path encodes its index; opening looks that path up again
 * and returns a handle that passes every transfer on to the printer. The backend's mutex guards
 * only the list, as each printer locks its own state.
 */
#include "tests/support/FakeUSBBackend.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"

namespace nexolt::testsupport {

using namespace KorvaneFramework::Common::USB;

namespace {

// A device's path is its place in the attach order: "1-1", "1-2", ...
std::string pathOf(size_t index)
{
    return "1-" + std::to_string(index + 1);
}

class FakeUSBDeviceHandle final : public ISUSBDeviceHandle
{
public:
    // The handle shares ownership of the printer but holds the counter by reference, so it must be
    // closed before the backend is destroyed.
    FakeUSBDeviceHandle(std::shared_ptr<FakeUSBPrinter> device, std::atomic<int>& openHandles)
        : m_device(std::move(device)), m_openHandles(openHandles)
    {
        ++m_openHandles;
    }
    ~FakeUSBDeviceHandle() override
    {
        // Closing gives back a claim the caller left open; otherwise the next handle could not
        // claim the interface.
        if (m_claimed)
            m_device->release(0);
        --m_openHandles;
    }

    int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
        uint16_t length, uint32_t timeout, uint32_t& done) override
    {
        return m_device->control(requestType, request, value, index, data, length, timeout, done);
    }
    int getConfiguration(int& value) override { return m_device->getConfiguration(value); }
    int setConfiguration(int value) override { return m_device->configure(value); }
    int claimInterface(uint8_t number) override
    {
        const int result = m_device->claim(number);
        // A failed second claim must not forget the first one, or the destructor would not release
        // it.
        m_claimed = m_claimed || result == kIOReturnSuccess;
        return result;
    }
    int releaseInterface(uint8_t number) override
    {
        m_claimed = false;
        return m_device->release(number);
    }
    int bulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override
    {
        return m_device->bulk(endpoint, data, size, timeout, done);
    }
    int asyncBulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override
    {
        // Does the same as bulkTransfer and returns only when the transfer has ended.
        return m_device->bulk(endpoint, data, size, timeout, done);
    }

private:
    std::shared_ptr<FakeUSBPrinter> m_device;
    std::atomic<int>& m_openHandles;
    bool m_claimed = false;
};

} // namespace

FakeUSBBackend::FakeUSBBackend()
{
    ISUSBBackend::install(this);
}

FakeUSBBackend::~FakeUSBBackend()
{
    ISUSBBackend::install(nullptr);
}

std::shared_ptr<FakeUSBPrinter> FakeUSBBackend::attach(std::shared_ptr<FakeUSBPrinter> device)
{
    std::lock_guard lock(m_mutex);
    m_devices.push_back(device);
    return device;
}

std::shared_ptr<FakeUSBPrinter> FakeUSBBackend::attach(
    uint16_t vendorId, uint16_t productId, std::string serialNumber)
{
    return attach(std::make_shared<FakeUSBPrinter>(vendorId, productId, std::move(serialNumber)));
}

std::vector<SUSBDeviceEntry> FakeUSBBackend::listDevices()
{
    std::lock_guard lock(m_mutex);
    std::vector<SUSBDeviceEntry> entries;
    for (size_t i = 0; i < m_devices.size(); ++i) {
        // Unplugged printers are skipped but keep their index, so the paths of the others don't
        // shift. The first printer gets location 0x01100000, the second 0x01200000.
        if (m_devices[i]->attached())
            entries.push_back(m_devices[i]->entry(pathOf(i), 0x01000000u | uint32_t(i + 1) << 20));
    }
    return entries;
}

// Finds unplugged printers too; callers that need a live one check attached() themselves.
std::shared_ptr<FakeUSBPrinter> FakeUSBBackend::find(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (pathOf(i) == path)
            return m_devices[i];
    }
    return nullptr;
}

std::optional<std::string> FakeUSBBackend::systemDeviceId(const SUSBDeviceEntry& device, uint8_t)
{
    const auto fake = find(device.path);
    return fake ? fake->kernelDeviceId() : std::nullopt;
}

std::unique_ptr<ISUSBDeviceHandle> FakeUSBBackend::open(const SUSBDeviceEntry& device, int& result)
{
    // Counted before the lookup, so failed opens are included.
    ++m_openCount;
    auto fake = find(device.path);
    if (!fake || !fake->attached()) {
        result = kIOReturnNoDevice;
        return nullptr;
    }
    result = kIOReturnSuccess;
    return std::make_unique<FakeUSBDeviceHandle>(std::move(fake), m_openHandles);
}

} // namespace nexolt::testsupport
