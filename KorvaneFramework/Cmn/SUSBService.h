#pragma once

#include "KorvaneFramework/Cmn/ISUSBBackend.h"

#include <memory>

namespace KorvaneFramework::Common::USB {

// A registry entry of the USB layer: an attached device as the back end listed it, or one of its interfaces.
// Copying it retains the entry, resetting it releases it.
struct SUSBService
{
    std::shared_ptr<const SUSBDeviceEntry> device;
    // The interface's index in the device's list; -1 for the device itself.
    int interfaceIndex = -1;

    explicit operator bool() const { return device != nullptr; }
    bool isInterface() const { return device && interfaceIndex >= 0; }
    const SUSBInterfaceEntry* interface() const
    {
        return isInterface() && size_t(interfaceIndex) < device->interfaces.size()
            ? &device->interfaces[size_t(interfaceIndex)]
            : nullptr;
    }
    void reset()
    {
        device.reset();
        interfaceIndex = -1;
    }
};

} // namespace KorvaneFramework::Common::USB
