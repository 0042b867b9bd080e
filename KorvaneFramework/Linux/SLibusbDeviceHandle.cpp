/*
 * Runs configuration, interface and data transfers on one open libusb device and reports framework
 * codes. The object owns the handle and remembers claimed interfaces, so the destructor can
 * release them before closing. Control and plain bulk transfers block inside libusb with libusb's
 * time-out, while asyncBulkTransfer submits a transfer and drives the events itself until
 * onTransferDone marks its local state completed or the deadline passes. The context must outlive
 * the object.
 */
#include "KorvaneFramework/Linux/SLibusbDeviceHandle.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Linux/SLibusbBackend.h"

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace KorvaneFramework::Common::USB {
namespace {

using std::chrono::milliseconds;

// Events are handled in slices so that the deadline, kept on the clock seam, is looked at between them.
constexpr milliseconds kEventSlice {50};

// Lives on the stack of asyncBulkTransfer and is written by the callback, so that method may not
// return while a submitted transfer is pending.
struct AsyncTransfer
{
    int completed = 0;
    libusb_transfer_status status = LIBUSB_TRANSFER_ERROR;
    int actualLength = 0;
};

extern "C" void LIBUSB_CALL onTransferDone(libusb_transfer* transfer)
{
    auto* state = static_cast<AsyncTransfer*>(transfer->user_data);
    state->status = transfer->status;
    state->actualLength = transfer->actual_length;
    // Set last: the waiting loop stops on this flag, and the two fields above are read after it.
    state->completed = 1;
}

void handleEventsFor(libusb_context* context, milliseconds slice, int& completed)
{
    // A 50 ms slice becomes 0 s and 50000 µs. Passing completed lets libusb return at once when
    // another thread has already handled the event.
    timeval tv {};
    tv.tv_sec = time_t(slice.count() / 1000);
    tv.tv_usec = suseconds_t(slice.count() % 1000 * 1000);
    libusb_handle_events_timeout_completed(context, &tv, &completed);
}

int transferResult(libusb_transfer_status status)
{
    switch (status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return kIOReturnSuccess;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return kIOReturnTimeout;
    case LIBUSB_TRANSFER_CANCELLED:
        return kIOReturnAborted;
    case LIBUSB_TRANSFER_STALL:
        return kIOUSBPipeStalled;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return kIOReturnNoDevice;
    default:
        return kIOReturnError;
    }
}

// libusb takes 0 as no time limit in its blocking calls; asyncBulkTransfer does not use this and
// treats 0 as a deadline already reached.
unsigned int libusbTimeout(uint32_t timeout)
{
    return unsigned(std::min<uint32_t>(timeout, UINT_MAX));
}

} // namespace

SLibusbDeviceHandle::SLibusbDeviceHandle(libusb_context* context, libusb_device_handle* handle)
    : m_context(context), m_handle(handle)
{
    // A kernel printer driver is set aside while we hold its interface and gets it back on release.
    libusb_set_auto_detach_kernel_driver(m_handle, 1);
}

SLibusbDeviceHandle::~SLibusbDeviceHandle()
{
    for (const uint8_t number : m_claimed)
        libusb_release_interface(m_handle, number);
    libusb_close(m_handle);
}

int SLibusbDeviceHandle::controlTransfer(uint8_t requestType, uint8_t request, uint16_t value,
    uint16_t index, uint8_t* data, uint16_t length, uint32_t timeout, uint32_t& done)
{
    done = 0;
    const int moved = libusb_control_transfer(
        m_handle, requestType, request, value, index, data, length, libusbTimeout(timeout));
    // A negative number is an error; zero or more is the count of bytes in the data stage.
    if (moved < 0)
        return SLibusbBackend::translate(moved);
    done = uint32_t(moved);
    return kIOReturnSuccess;
}

int SLibusbDeviceHandle::getConfiguration(int& value)
{
    value = 0;
    return SLibusbBackend::translate(libusb_get_configuration(m_handle, &value));
}

int SLibusbDeviceHandle::setConfiguration(int value)
{
    return SLibusbBackend::translate(libusb_set_configuration(m_handle, value));
}

int SLibusbDeviceHandle::claimInterface(uint8_t number)
{
    const int result = libusb_claim_interface(m_handle, number);
    // libusb accepts a repeated claim of the same interface; one list entry keeps the destructor
    // to a single release.
    if (result == LIBUSB_SUCCESS && std::find(m_claimed.begin(), m_claimed.end(), number) == m_claimed.end())
        m_claimed.push_back(number);
    return SLibusbBackend::translate(result);
}

int SLibusbDeviceHandle::releaseInterface(uint8_t number)
{
    m_claimed.erase(std::remove(m_claimed.begin(), m_claimed.end(), number), m_claimed.end());
    return SLibusbBackend::translate(libusb_release_interface(m_handle, number));
}

int SLibusbDeviceHandle::bulkTransfer(
    uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    done = 0;
    int moved = 0;
    const int result = libusb_bulk_transfer(
        m_handle, endpoint, data, int(std::min<uint32_t>(size, INT_MAX)), &moved, libusbTimeout(timeout));
    // Bytes can have moved before a time-out or another error, so done is set whatever the result.
    done = uint32_t(std::max(moved, 0));
    return SLibusbBackend::translate(result);
}

int SLibusbDeviceHandle::asyncBulkTransfer(
    uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    done = 0;
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer)
        return kIOReturnNoMemory;
    AsyncTransfer state;
    // No time-out of libusb's own: the deadline is ours, on the clock seam.
    libusb_fill_bulk_transfer(transfer, m_handle, endpoint, data, int(std::min<uint32_t>(size, INT_MAX)),
        onTransferDone, &state, 0);
    const int submitted = libusb_submit_transfer(transfer);
    // After a refused submit the callback will not run, so the transfer is freed here without
    // waiting.
    if (submitted != LIBUSB_SUCCESS) {
        libusb_free_transfer(transfer);
        return SLibusbBackend::translate(submitted);
    }

    ISClock& clock = ISClock::instance();
    const milliseconds deadline = clock.now() + milliseconds(timeout);
    while (!state.completed) {
        // With a time-out of 120 ms and nothing arriving, the waits are about 50, 50 and 20 ms.
        const milliseconds left = deadline - clock.now();
        if (left.count() <= 0)
            break;
        handleEventsFor(m_context, std::min(left, kEventSlice), state.completed);
    }
    bool timedOut = false;
    if (!state.completed) {
        timedOut = true;
        // The buffer and the state must outlive the transfer: the kernel gives a cancelled transfer back
        // promptly (also when the device is gone), so this wait is short.
        libusb_cancel_transfer(transfer);
        while (!state.completed)
            handleEventsFor(m_context, kEventSlice, state.completed);
    }
    // A cancelled transfer may still have moved bytes; done reports them along with
    // kIOReturnTimeout, which wins even if the transfer completed during the cancel.
    done = uint32_t(std::max(state.actualLength, 0));
    libusb_free_transfer(transfer);
    return timedOut ? kIOReturnTimeout : transferResult(state.status);
}

} // namespace KorvaneFramework::Common::USB
