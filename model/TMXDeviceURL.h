#pragma once

#include <string>
#include <string_view>

// Device URLs from a printer's network address (IPv4 dotted, IPv6 in its text form without brackets, or a
// host name), in UTF-8 text and without Qt; TMXNetAddress gives the same to the application.
class TMXDeviceURL
{
public:
    // The text is an IPv6 address (host names and IPv4 addresses hold no ':').
    static bool isIPv6(std::string_view address);
    // "http://<address><path>"; an IPv6 address is bracketed, its zone id escaped. Every device URL is made
    // here. Empty when the address is not a host name or an address literal.
    static std::string httpURL(std::string_view address, std::string_view path);
};
