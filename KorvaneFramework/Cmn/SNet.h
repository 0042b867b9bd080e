#pragma once

#include "KorvaneFramework/Cmn/SNetInterface.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KorvaneFramework::NetSDK {

using Common::STypes::AChar;
using Common::STypes::WChar;

// The text up to, not including, the first "%" (where an IPv6 scope starts), or the whole text.
TKFString ThrowOffScopeIdFromIPv6(const AChar* text);

// Address texts and the local interface list. Texts are numeric IPv4 ("192.0.2.7"), numeric IPv6
// ("2001:db8::1", a "%scope" allowed where said) or host names. Nothing here keeps state; the resolver
// calls block their caller.
class SNet
{
public:
    // AF_INET, AF_INET6, or 0 for either (the interface list only).
    using SSocketFamily = int;

    // Dotted decimal with exactly four parts, each 0 to 255.
    static bool isIpAddressIPv4(const AChar* text);
    // An IPv6 text, with or without a scope.
    static bool isIpAddressIPv6(const AChar* text);
    // Neither of the two: a host name (or nothing usable).
    static bool isIpAddressDNS(const AChar* text);
    // An IPv6 text that begins with "fe80", in either case.
    static bool isIpAddressIPv6LinkLocal(const AChar* text);

    // 1 when text is an address of the family (IPv4 in its strict form), written into out (4 or 16 bytes,
    // network order); 0 when it is not; -1 with errno EAFNOSUPPORT for another family.
    static int inet_pton(SSocketFamily family, const AChar* text, void* out);
    // Strict: four decimal parts of at most 255. Lenient: the classic forms a.b.c.d, a.b.c (c fills 16
    // bits), a.b (b fills 24 bits) and a (32 bits), each part decimal, octal ("0" then a digit) or
    // hexadecimal ("0x"). Either may end in white space. out may be null.
    static int inet_pton4(const AChar* text, uint8_t* out, bool strict);
    static int inet_pton4(const WChar* text, uint8_t* out, bool strict);
    // The textual forms of IPv6 addresses, a dotted IPv4 tail included; no scope. out may be null.
    static int inet_pton6(const AChar* text, uint8_t* out);
    static int inet_pton6(const WChar* text, uint8_t* out);
    // The numeric text of 4 or 16 address bytes into out; null with errno ENOSPC when it does not fit in
    // size characters, terminator included, or EAFNOSUPPORT for another family. IPv6 comes in its shortest
    // form: lower case, the longest run of zero groups as "::", IPv4-compatible and -mapped addresses with
    // a dotted tail.
    static const AChar* inet_ntop(SSocketFamily family, const void* bytes, AChar* out, size_t size);

    // Puts the 64-bit network prefix of prefixSource in front of address's interface part (a scope is
    // dropped from both). False, address unchanged apart from its scope, when either does not parse.
    static bool StickIPv6Addresses(const AChar* prefixSource, TKFString& address);

    // A numeric text stays as it is; a host name becomes the numeric text of its first IPv4 address, else
    // of its first IPv6 address (with skipSpecial, the first that is not link-local, 2001::/16 or
    // 2002::/16; when all are, the name itself). family, when given, receives AF_INET or AF_INET6. False
    // when nothing resolves.
    static bool convertDNS2IpAddress(
        const AChar* name, TKFString& address, bool skipSpecial, SSocketFamily* family);

    // Appends one entry per address of every local interface that is up, of the family (0: both). IPv4
    // entries carry netmask, network and broadcast, and the address's name when withHostNames asks for
    // the reverse look-up; IPv6 entries carry the address only and skip the special ones. False when the
    // list cannot be read.
    static bool getLocalNetInterfaces(
        std::vector<SNetInterface>& interfaces, SSocketFamily family, bool withHostNames = true);

    // Link-local, 2001::/16 and 2002::/16 addresses, told by their first 16-bit group.
    static bool isSpecialIPv6(const uint8_t* bytes);
};

} // namespace KorvaneFramework::NetSDK
