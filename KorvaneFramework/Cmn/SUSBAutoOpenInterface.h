#pragma once

#include "KorvaneFramework/Cmn/SUSBInterfaceHandle.h"

namespace KorvaneFramework::Common::USB {

// Closes an opened interface at scope exit unless told to keep it open.
class SUSBAutoOpenInterface
{
public:
    explicit SUSBAutoOpenInterface(SUSBInterfaceHandle& interface) : m_interface(interface) { }
    ~SUSBAutoOpenInterface();
    SUSBAutoOpenInterface(const SUSBAutoOpenInterface&) = delete;
    SUSBAutoOpenInterface& operator=(const SUSBAutoOpenInterface&) = delete;

    // USBInterfaceOpen: claims the interface; a result code.
    int open() { return m_interface.open(); }
    void keepOpen() { m_keepOpen = true; }

private:
    SUSBInterfaceHandle& m_interface;
    bool m_keepOpen = false;
};

} // namespace KorvaneFramework::Common::USB
