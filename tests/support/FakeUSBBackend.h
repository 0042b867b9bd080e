#pragma once

#include "KorvaneFramework/Cmn/ISUSBBackend.h"
#include "tests/support/FakeUSBPrinter.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace nexolt::testsupport {

// The USB back end of tests: lists the fake devices attached to it, in the order they were attached, and
// opens them in process. It installs itself as the process's back end while it lives; make one per test,
// while no other thread uses USB.
class FakeUSBBackend final : public KorvaneFramework::Common::USB::ISUSBBackend
{
public:
    FakeUSBBackend();
    ~FakeUSBBackend() override;
    FakeUSBBackend(const FakeUSBBackend&) = delete;
    FakeUSBBackend& operator=(const FakeUSBBackend&) = delete;

    // Attaches a printer (or, with setPrinterInterface(false), another device) and gives it back.
    std::shared_ptr<FakeUSBPrinter> attach(std::shared_ptr<FakeUSBPrinter> device);
    std::shared_ptr<FakeUSBPrinter> attach(uint16_t vendorId, uint16_t productId, std::string serialNumber);

    // How many opens were made, and how many handles are open now.
    int openCount() const { return m_openCount.load(); }
    int openHandles() const { return m_openHandles.load(); }

    std::vector<KorvaneFramework::Common::USB::SUSBDeviceEntry> listDevices() override;
    std::optional<std::string> systemDeviceId(
        const KorvaneFramework::Common::USB::SUSBDeviceEntry& device, uint8_t interfaceNumber) override;
    std::unique_ptr<KorvaneFramework::Common::USB::ISUSBDeviceHandle> open(
        const KorvaneFramework::Common::USB::SUSBDeviceEntry& device, int& result) override;

private:
    std::shared_ptr<FakeUSBPrinter> find(const std::string& path) const;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<FakeUSBPrinter>> m_devices;
    std::atomic<int> m_openCount {0};
    std::atomic<int> m_openHandles {0};
};

} // namespace nexolt::testsupport
