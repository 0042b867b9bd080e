#pragma once

#include <cstdint>

namespace KorvaneFramework::Common::USB {

// An opened USB device. Every operation blocks the calling thread until it is done or its time-out (in
// milliseconds) has passed, and answers a result code of SUSBConstants.h. Destroying the handle releases the
// interfaces it claimed (giving a detached kernel driver back) and closes the device. One thread at a time.
class ISUSBDeviceHandle
{
public:
    virtual ~ISUSBDeviceHandle() = default;

    // One control transfer on endpoint zero; done receives the bytes of the data stage.
    virtual int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
        uint8_t* data, uint16_t length, uint32_t timeout, uint32_t& done)
        = 0;
    // The value of the active configuration; 0 when the device is unconfigured.
    virtual int getConfiguration(int& value) = 0;
    virtual int setConfiguration(int value) = 0;
    // Claims the interface for this program, detaching a kernel driver that holds it; an interface that
    // another program holds is refused with kIOReturnExclusiveAccess at once.
    virtual int claimInterface(uint8_t number) = 0;
    // Releases the interface and gives a detached kernel driver back.
    virtual int releaseInterface(uint8_t number) = 0;
    // A bulk transfer that blocks in the system call until done or timed out.
    virtual int bulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done)
        = 0;
    // A bulk transfer submitted asynchronously whose events are handled on the calling thread until it
    // completes or the time-out (on the clock seam) passes; a timed-out transfer is cancelled and its
    // cancellation waited for, so nothing stays pending. done holds the bytes moved either way.
    virtual int asyncBulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done)
        = 0;
};

} // namespace KorvaneFramework::Common::USB
