/*
 * Puts one device together from separate servers on a leased loopback address. The web server and
 * the SNMP agent listen on IPv6 too when that is leased, while PJL and the address book use the
 * IPv4 address alone. Handlers pass incoming requests to responder members of the device, so those
 * members have to outlive the servers. A stored settings upload flows back into the document that
 * the web server hands out, which links the POST and GET sides.
 */
#include "tests/support/SimulatedDevice.h"

#include "tests/support/KorvaneDeviceDocuments.h"

#include <stdexcept>

namespace nexolt::testsupport {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kPjlPort = 9100;
constexpr uint16_t kAddressBookPort = 9403;
constexpr const char* kSettingsPath = "/TMX/TMX.xml";

} // namespace

SimulatedDevice::SimulatedDevice(const KorvaneDeviceProfile& profile) : SimulatedDevice(profile, Options {})
{ }

SimulatedDevice::SimulatedDevice(const KorvaneDeviceProfile& profile, Options options)
    : m_address(
        options.address.empty() ? LoopbackAddress::leaseIPv4() : LoopbackAddress::lease(options.address)),
      m_ipv6(options.ipv6 ? std::optional(LoopbackAddress::leaseIPv6()) : std::nullopt),
      m_state("nexolt-device")
{
    m_web = std::make_unique<DeviceWebServer>(addresses(), kHttpPort);
    m_agent = std::make_unique<SnmpAgent>(addresses(), m_state.path());
    m_agent->setValues(profile.snmpValues());
    loadDocuments(profile);
    m_web->setHandler("POST", SettingsUploadCgi::kPath,
        [this](const DeviceWebServer::Request& request) { return m_settingsUpload.answer(request); });
    // What the device stores it serves from then on, so a save shows when its settings are read again.
    m_settingsUpload.setOnStored([this](const std::string& saved) {
        // The document is edited in place under the path that clients read; when appliedSettings
        // gives nothing, it stays as it was.
        m_web->editDocument(kSettingsPath, [&saved](std::string& settings) {
            if (std::optional<std::string> applied = KorvaneDeviceDocuments::appliedSettings(settings, saved))
                settings = std::move(*applied);
        });
    });
    m_pjlService = std::make_unique<TcpService>(
        address(), kPjlPort, [this](TcpConnection& connection) { m_pjl.serve(connection); });
    m_addressBookService = std::make_unique<TcpService>(
        address(), kAddressBookPort, [this](TcpConnection& connection) { m_addressBook.serve(connection); });
}

SimulatedDevice::~SimulatedDevice()
{
    // Stopped in the reverse order of their start, while the responders that the handlers reach
    // through this still exist.
    m_services.clear();
    m_addressBookService.reset();
    m_pjlService.reset();
    m_agent.reset();
    m_web.reset();
}

void SimulatedDevice::loadDocuments(const KorvaneDeviceProfile& profile)
{
    for (const auto& [path, document] : profile.documents())
        m_web->setDocument(path, document.bytes, document.contentType);
}

void SimulatedDevice::setFault(uint16_t port, DeviceFault fault)
{
    switch (port) {
    case kHttpPort:
        m_web->setFault(std::move(fault));
        break;
    case kPjlPort:
        m_pjl.setFault(std::move(fault));
        break;
    case kAddressBookPort:
        m_addressBook.setFault(std::move(fault));
        break;
    default:
        throw std::invalid_argument("the simulated device has no faults for port " + std::to_string(port));
    }
}

std::optional<std::string> SimulatedDevice::ipv6Address() const
{
    return m_ipv6 ? std::optional(m_ipv6->text()) : std::nullopt;
}

TcpService& SimulatedDevice::addTcpService(uint16_t port, TcpService::Handler handler)
{
    // Each service sits behind its own pointer, so the returned reference stays valid when the
    // vector grows.
    return *m_services.emplace_back(std::make_unique<TcpService>(address(), port, std::move(handler)));
}

std::vector<std::string> SimulatedDevice::addresses() const
{
    // IPv4 goes first: SnmpAgent refuses a list that starts with an IPv6 address and sends its
    // start probe to the first entry.
    std::vector<std::string> result {m_address.text()};
    if (m_ipv6)
        result.push_back(m_ipv6->text());
    return result;
}

} // namespace nexolt::testsupport
