/*
 * Chooses the USB back end at each call: the installed one, or the shared libusb one while the
 * pointer is null.
 */
#include "KorvaneFramework/Cmn/ISUSBBackend.h"

#include "KorvaneFramework/Linux/SLibusbBackend.h"

#include <atomic>

namespace KorvaneFramework::Common::USB {
namespace {

// Not owned: replacing a back end does not delete the previous one.
std::atomic<ISUSBBackend*> gInstalled {nullptr};

} // namespace

ISUSBBackend& ISUSBBackend::instance()
{
    ISUSBBackend* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : SLibusbBackend::sharedBackend();
}

void ISUSBBackend::install(ISUSBBackend* backend)
{
    gInstalled.store(backend, std::memory_order_release);
}

} // namespace KorvaneFramework::Common::USB
