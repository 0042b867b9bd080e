#include "model/TMXDeviceURL.h"

#include <algorithm>

bool TMXDeviceURL::isIPv6(std::string_view address)
{
    return address.find(':') != std::string_view::npos;
}

std::string TMXDeviceURL::httpURL(std::string_view address, std::string_view path)
{
    // The address comes from a queue or a device: anything but a host or an address literal (a user part,
    // a path, a query, blanks) would send the request elsewhere, so it gives no URL at all.
    const auto hostCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == ':' || c == '%' || c == '_';
    };
    if (address.empty() || !std::all_of(address.begin(), address.end(), hostCharacter))
        return {};
    if (!isIPv6(address))
        return "http://" + std::string(address) + std::string(path);
    std::string literal;
    for (const char c : address)
        literal += c == '%' ? std::string("%25") : std::string(1, c);
    return "http://[" + literal + "]" + std::string(path);
}
