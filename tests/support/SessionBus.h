#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <optional>
#include <string>

namespace nexolt::testsupport {

// A private D-Bus session bus: its own dbus-daemon on a socket in a temporary folder, with no service
// activation, so a test never reaches a bus of the machine. The daemon stops with the fixture, and every
// program still connected to it loses its bus.
class SessionBus
{
public:
    // Throws std::runtime_error when the daemon does not start.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The address to connect to ("unix:path=...,guid=...").
    const std::string& address() const { return m_address; }
    // Points DBUS_SESSION_BUS_ADDRESS at this bus, for this process's later connections and the programs it
    // starts; the destructor puts the former value back.
    void exportAddress();

private:
    TempFolder m_folder{"nexolt-bus"};
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_address;
    bool m_exported = false;
    std::optional<std::string> m_previousAddress;
};

} // namespace nexolt::testsupport
