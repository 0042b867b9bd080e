#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/AddressBookStore.h"
#include "tests/support/DeviceWebServer.h"
#include "tests/support/KorvaneDeviceProfile.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/PjlResponder.h"
#include "tests/support/SettingsUploadCgi.h"
#include "tests/support/SnmpAgent.h"
#include "tests/support/TcpService.h"
#include "tests/support/TempFolder.h"

namespace nexolt::testsupport {

// One simulated Korvane device on a loopback address of its own, with the device's real ports: SNMP on UDP
// 161 (the net-snmp agent), HTTP on TCP 80 with the settings CGI, PJL on TCP 9100 and the address book on
// TCP 9403. Values, documents and faults can be changed while it runs;
// every setter is thread-safe and returns at once. Needs root for the low ports. Everything it started stops
// with it, also when a test fails; start it on the test's own thread.
class SimulatedDevice
{
public:
    struct Options
    {
        // This "127.0.0.N" instead of any free one; throws when it is taken.
        std::string address;
        // Also serve SNMP and HTTP on ::1; blocks until no other device holds ::1.
        bool ipv6 = false;
    };

    // Leases an address, starts both services and loads the profile. Blocks until the agent answers and the
    // web server listens; throws std::runtime_error when either cannot start.
    explicit SimulatedDevice(const KorvaneDeviceProfile& profile = KorvaneDeviceProfile::colour());
    SimulatedDevice(const KorvaneDeviceProfile& profile, Options options);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // "127.0.0.N".
    const std::string& address() const { return m_address.text(); }
    // "::1" when the device serves IPv6 too.
    std::optional<std::string> ipv6Address() const;
    // The folder holding the agent's configuration, value table and log.
    const std::filesystem::path& stateFolder() const { return m_state.path(); }

    // SNMP: `oid` is dotted and lies below 1.3.6.1. The agent's next answer shows a change.
    void setSnmpValue(std::string_view oid, const SnmpValue& value) { m_agent->setValue(oid, value); }
    void loadSnmpValues(const KorvaneDeviceProfile& profile) { m_agent->setValues(profile.snmpValues()); }
    void removeSnmpValue(std::string_view oid) { m_agent->removeValue(oid); }
    void clearSnmpValues() { m_agent->clearValues(); }
    SnmpValueTable snmpValues() const { return m_agent->values(); }
    // Silent: requests arrive and nothing answers. Delay: every answer is held back this long.
    void setSnmpSilent(bool silent) { m_agent->setSilent(silent); }
    void setSnmpDelay(std::chrono::milliseconds delay) { m_agent->setDelay(delay); }

    // HTTP: see DeviceWebServer.
    void setDocument(const std::string& path, std::string bytes, std::string contentType = "text/xml")
    {
        m_web->setDocument(path, std::move(bytes), std::move(contentType));
    }
    void removeDocument(const std::string& path) { m_web->removeDocument(path); }
    // Serves the profile's documents (on top of what the server holds).
    void loadDocuments(const KorvaneDeviceProfile& profile);
    std::vector<DeviceWebServer::Request> httpRequests() const { return m_web->requests(); }
    bool waitForHttpRequests(size_t count, std::chrono::milliseconds timeout) const
    {
        return m_web->waitForRequests(count, timeout);
    }
    void clearHttpRequests() { m_web->clearRequests(); }
    void setHttpDelay(std::chrono::milliseconds delay) { m_web->setDelay(delay); }
    void setHttpSilent(bool silent) { m_web->setSilent(silent); }
    void setHttpStatus(const std::string& path, int status) { m_web->setStatus(path, status); }
    void setHttpGarbage(const std::string& path, std::string bytes)
    {
        m_web->setGarbage(path, std::move(bytes));
    }
    void setHttpHandler(const std::string& method, const std::string& path, DeviceWebServer::Handler handler)
    {
        m_web->setHandler(method, path, std::move(handler));
    }

    // Faults of one port, 80, 9100 or 9403: every answer on it goes out as the fault says (see DeviceFault);
    // DeviceFault::none() lifts it. SNMP has its own silence and delay above.
    void setFault(uint16_t port, DeviceFault fault);

    // PJL on TCP 9100: the answers it gives, and every job in the order the connections came.
    PjlResponder& pjl() { return m_pjl; }
    std::vector<std::string> pjlJobs() const { return m_pjlService->received(); }
    // Blocks until `count` PJL connections have ended and are recorded; false after `timeout`.
    bool waitForPjlJobs(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        return m_pjlService->waitForConnections(count, timeout);
    }
    // The address book on TCP 9403, and what each connection sent.
    AddressBookStore& addressBook() { return m_addressBook; }
    std::vector<std::string> addressBookRequests() const { return m_addressBookService->received(); }
    bool waitForAddressBookRequests(
        size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        return m_addressBookService->waitForConnections(count, timeout);
    }
    // POST "/TMX/StoreTMX.cgi".
    SettingsUploadCgi& settingsUpload() { return m_settingsUpload; }

    // Opens a further TCP service of the device on address(); call it from the test's thread. Throws
    // std::runtime_error when the port cannot be bound.
    TcpService& addTcpService(uint16_t port, TcpService::Handler handler);

private:
    std::vector<std::string> addresses() const;

    // Declared in the order they are needed: the services stop before the leases are given back and before
    // the state they answer from.
    PjlResponder m_pjl;
    AddressBookStore m_addressBook;
    SettingsUploadCgi m_settingsUpload;
    LoopbackAddress m_address;
    std::optional<LoopbackAddress> m_ipv6;
    TempFolder m_state;
    std::unique_ptr<DeviceWebServer> m_web;
    std::unique_ptr<SnmpAgent> m_agent;
    std::unique_ptr<TcpService> m_pjlService;
    std::unique_ptr<TcpService> m_addressBookService;
    std::vector<std::unique_ptr<TcpService>> m_services;
};

} // namespace nexolt::testsupport
