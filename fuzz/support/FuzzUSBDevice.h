#pragma once

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/ISUSBBackend.h"
#include "fuzz/support/FuzzInput.h"

#include <atomic>
#include <optional>
#include <string>

namespace nexolt::fuzz {

// A clock whose waits take no time: a sleep moves its time on, so that every loop bounded by time or by
// tries ends at once. Installed for its lifetime.
class FuzzClock final : public KorvaneFramework::Common::ISClock
{
public:
    FuzzClock() { install(this); }
    ~FuzzClock() override { install(nullptr); }
    std::chrono::milliseconds now() const override { return std::chrono::milliseconds(m_now.load()); }
    void sleepFor(std::chrono::milliseconds duration) override { m_now += duration.count(); }

private:
    std::atomic<long long> m_now {0};
};

// A USB back end with one attached printer whose every answer comes from the input: first its vendor name,
// product name and serial number (one that does not come: the device has none), then the answer to each
// transfer in on endpoint zero or the bulk pipe, in order. Transfers out always succeed; the system never
// offers a device ID, so it is asked for. Installed for its lifetime; one thread.
class FuzzUSBBackend final : public KorvaneFramework::Common::USB::ISUSBBackend
{
public:
    static constexpr uint16_t kVendorId = 0x0b7a;
    static constexpr uint16_t kProductId = 0x0042;

    explicit FuzzUSBBackend(FuzzInput& input);
    ~FuzzUSBBackend() override;
    FuzzUSBBackend(const FuzzUSBBackend&) = delete;
    FuzzUSBBackend& operator=(const FuzzUSBBackend&) = delete;

    const std::optional<std::string>& serialNumber() const { return m_entry.serialNumber; }

    std::vector<KorvaneFramework::Common::USB::SUSBDeviceEntry> listDevices() override;
    std::optional<std::string> systemDeviceId(
        const KorvaneFramework::Common::USB::SUSBDeviceEntry& device, uint8_t interfaceNumber) override;
    std::unique_ptr<KorvaneFramework::Common::USB::ISUSBDeviceHandle> open(
        const KorvaneFramework::Common::USB::SUSBDeviceEntry& device, int& result) override;

    // The printer's description, with the names given.
    static KorvaneFramework::Common::USB::SUSBDeviceEntry printerEntry(std::optional<std::string> vendorName,
        std::optional<std::string> productName, std::optional<std::string> serialNumber);

private:
    FuzzInput& m_input;
    KorvaneFramework::Common::USB::SUSBDeviceEntry m_entry;
};

// Stands between the code and another back end (a test's fake printer) and writes, in the form that
// FuzzUSBBackend reads, the first device's names and every answer it gives: how a target's seeds are made.
// Installed for its lifetime.
class RecordingUSBBackend final : public KorvaneFramework::Common::USB::ISUSBBackend
{
public:
    RecordingUSBBackend(KorvaneFramework::Common::USB::ISUSBBackend& inner, FuzzRecording& recording);
    ~RecordingUSBBackend() override;

    std::vector<KorvaneFramework::Common::USB::SUSBDeviceEntry> listDevices() override;
    std::optional<std::string> systemDeviceId(
        const KorvaneFramework::Common::USB::SUSBDeviceEntry& device, uint8_t interfaceNumber) override;
    std::unique_ptr<KorvaneFramework::Common::USB::ISUSBDeviceHandle> open(
        const KorvaneFramework::Common::USB::SUSBDeviceEntry& device, int& result) override;

private:
    KorvaneFramework::Common::USB::ISUSBBackend& m_inner;
    FuzzRecording& m_recording;
};

} // namespace nexolt::fuzz
