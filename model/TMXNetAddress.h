#pragma once

#include <QString>

// Network addresses of printers as the application holds them: IPv4 dotted, IPv6 in its text form (without
// brackets) or a host name.
class TMXNetAddress
{
public:
    // The text is an IPv6 address (host names and IPv4 addresses hold no ':').
    static bool isIPv6(const QString& address);
    // TMXDeviceURL's "http://<address><path>": empty when the address is not a host name or an address
    // literal.
    static QString httpURL(const QString& address, const QString& path);
    // The host of a URI authority ("host:9100", "[fe80::1]:631", "host"): without the port and the brackets.
    static QString hostWithoutPort(const QString& authority);
    // The text can be asked over the network: not empty, not "Unknown", not the USB marker.
    static bool isNetworkAddress(const QString& address);
};
