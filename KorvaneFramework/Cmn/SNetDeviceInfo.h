#pragma once

#include "KorvaneFramework/Cmn/ISDeviceInfo.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::Common::Net {

// A device on the network. The ports use the address, the port number and the timings; discovery fills the
// facts after m_port. Makes no port itself: its descendants do.
class SNetDeviceInfo : public ISDeviceInfo
{
public:
    SNetDeviceInfo() = default;
    // A null address gives the empty text.
    SNetDeviceInfo(const STypes::AChar* address, uint16_t port);
    SNetDeviceInfo(const SNetDeviceInfo&) = default;
    SNetDeviceInfo& operator=(const SNetDeviceInfo&) = default;

    ISDevicePort* createPort() const override;
    void deletePort(ISDevicePort* port) const override;

    // IPv4 dotted, IPv6 or a host name.
    TKFString m_ip_address;
    // A second address of the device (discovery); matched when m_ip_address of the wanted one is empty.
    TKFString m_alternate_address;
    // The local interface through which the device answered (discovery).
    TKFString m_local_address;
    TKFString m_extra_address;
    uint16_t m_port = 0;
    TKFString m_model_name;
    TKFString m_vendor_name;
    TKFString m_serial_number;
    // sysDescr
    TKFString m_description;
    TKFString m_ieee1284_id;
    // sysLocation
    TKFString m_system_location;
    // sysName
    TKFString m_system_name;
    // ifNumber
    uint32_t m_interface_count = 0;
    TKFString m_hardware_address;
};

} // namespace KorvaneFramework::Common::Net
