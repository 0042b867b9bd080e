/*
 * Parses and formats numeric IPv4 and IPv6 texts, resolves host names and lists the local
 * interfaces. The narrow and wide overloads of the public parsers share the templates parseIPv4
 * and parseIPv6, and the isIpAddress tests are built on those. A parser collects into local
 * storage and writes the caller's bytes only after the whole text has passed. convertDNS2IpAddress
 * tries the numeric tests first and calls the resolver only for what is left. Address bytes pass
 * between the functions in network order.
 */
#include "KorvaneFramework/Cmn/SNet.h"

#include "KorvaneFramework/Cmn/KFPrintf.h"
#include "KorvaneFramework/Cmn/KFStringRoutines.h"
#include "KorvaneFramework/Cmn/SAutoSocketSystem.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace KorvaneFramework::NetSDK {
namespace {

template <typename C> bool isDigit(C c)
{
    return c >= C('0') && c <= C('9');
}

template <typename C> bool isSpace(C c)
{
    return c == C(' ') || c == C('\t') || c == C('\n') || c == C('\r') || c == C('\v') || c == C('\f');
}

// The value of c as a digit of base, or -1.
template <typename C> int digitValue(C c, unsigned base)
{
    int value = -1;
    if (c >= C('0') && c <= C('9'))
        value = int(c - C('0'));
    else if (c >= C('a') && c <= C('f'))
        value = int(c - C('a')) + 10;
    else if (c >= C('A') && c <= C('F'))
        value = int(c - C('A')) + 10;
    return value >= 0 && unsigned(value) < base ? value : -1;
}

template <typename C> int parseIPv4(const C* text, uint8_t* out, bool strict, bool allowTrailingSpace)
{
    if (!text || !isDigit(*text))
        return 0;
    uint32_t parts[4] = {};
    int count = 0;
    const C* p = text;
    for (;;) {
        // A digit must stand at the start and after every dot, so "1." and "1..2" fail here. The
        // count test stops a fifth part before it is written past the end of parts.
        if (!isDigit(*p) || count == 4)
            return 0;
        unsigned base = 10;
        // The prefix picks the base: "0x1F" is 31, "010" is 8 and a lone "0" stays decimal. In
        // "09" the octal loop stops at once at the 9, which the tail check below then refuses.
        if (*p == C('0') && (p[1] == C('x') || p[1] == C('X'))) {
            base = 16;
            p += 2;
            if (digitValue(*p, 16) < 0)
                return 0;
        } else if (*p == C('0') && isDigit(p[1])) {
            base = 8;
            ++p;
        }
        if (strict && base != 10)
            return 0;
        uint64_t value = 0;
        // Testing after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap however many digits come.
        for (int digit; (digit = digitValue(*p, base)) >= 0; ++p) {
            value = value * base + unsigned(digit);
            if (value > 0xFFFFFFFFu)
                return 0;
        }
        parts[count++] = uint32_t(value);
        if (*p != C('.'))
            break;
        ++p;
    }
    for (; *p; ++p) {
        if (!allowTrailingSpace || !isSpace(*p))
            return 0;
    }
    if (strict && count != 4)
        return 0;
    // Every part but the last is one byte; the last fills the bytes that are left.
    for (int i = 0; i + 1 < count; ++i) {
        if (parts[i] > 0xFF)
            return 0;
    }
    // In "10.1.258" the last of three parts fills two bytes, so its limit is 65536 and the result
    // is 10.1.1.2. A single part fills four; it skips the test because shifting 1u by 32 is
    // undefined, and the digit loop has already bounded it.
    const int lastBytes = 4 - (count - 1);
    if (lastBytes < 4 && parts[count - 1] >= (1u << (8 * lastBytes)))
        return 0;
    uint32_t address = parts[count - 1];
    for (int i = 0; i + 1 < count; ++i)
        address |= parts[i] << (8 * (3 - i));
    if (out) {
        out[0] = uint8_t(address >> 24);
        out[1] = uint8_t(address >> 16);
        out[2] = uint8_t(address >> 8);
        out[3] = uint8_t(address);
    }
    return 1;
}

// Fills bytes from the left, one 16-bit group at a time, and remembers where "::" stood so that
// the groups after it can be moved to the right end once the text is read.
template <typename C> int parseIPv6(const C* text, uint8_t* out)
{
    if (!text)
        return 0;
    uint8_t bytes[16] = {};
    size_t filled = 0;
    // Where "::" stands, as a count of bytes before it; -1 without one.
    long gap = -1;
    const C* p = text;
    // A leading colon must be the first of two. p then rests on the second, which the loop sees as
    // an empty group and records as a gap at byte 0.
    if (*p == C(':') && *++p != C(':'))
        return 0;
    const C* token = p;
    unsigned value = 0;
    int digits = 0;
    while (const C c = *p++) {
        const int digit = digitValue(c, 16);
        if (digit >= 0) {
            if (++digits > 4)
                return 0;
            value = (value << 4) | unsigned(digit);
            continue;
        }
        if (c == C(':')) {
            // Remembers the start of the next group, because only a later dot shows that its
            // digits were decimal and must be read again as IPv4.
            token = p;
            // A colon with no digits before it marks "::". A second one is refused, since the
            // lengths of the two gaps could not be told apart.
            if (digits == 0) {
                if (gap >= 0)
                    return 0;
                gap = long(filled);
                continue;
            }
            if (*p == 0 || filled + 2 > sizeof bytes)
                return 0;
            bytes[filled++] = uint8_t(value >> 8);
            bytes[filled++] = uint8_t(value);
            value = 0;
            digits = 0;
            continue;
        }
        // The dotted tail is parsed again from its first digit, strictly and to the end of the
        // text, and needs four free bytes. Clearing digits keeps the hexadecimal reading of its
        // first part from being stored as a group after the loop.
        if (c == C('.') && filled + 4 <= sizeof bytes && parseIPv4(token, bytes + filled, true, false) > 0) {
            filled += 4;
            digits = 0;
            break;
        }
        return 0;
    }
    if (digits > 0) {
        if (filled + 2 > sizeof bytes)
            return 0;
        bytes[filled++] = uint8_t(value >> 8);
        bytes[filled++] = uint8_t(value);
    }
    if (gap >= 0) {
        // "::" must stand for at least one group, so eight written groups beside it are refused.
        if (filled == sizeof bytes)
            return 0;
        // For "2001:db8::1" filled is 6 and gap is 4: the last two bytes move to 14 and 15, and
        // bytes 4 to 13 become zero.
        const size_t moved = filled - size_t(gap);
        std::memmove(bytes + sizeof bytes - moved, bytes + gap, moved);
        std::memset(bytes + gap, 0, sizeof bytes - moved - size_t(gap));
        filled = sizeof bytes;
    }
    if (filled != sizeof bytes)
        return 0;
    if (out)
        std::memcpy(out, bytes, sizeof bytes);
    return 1;
}

const char* formatIPv4(const uint8_t* b, char* out, size_t size)
{
    char text[16];
    KFStringRoutines::Snprintf(
        text, sizeof text, "%u.%u.%u.%u", unsigned(b[0]), unsigned(b[1]), unsigned(b[2]), unsigned(b[3]));
    if (std::strlen(text) + 1 > size) {
        errno = ENOSPC;
        return nullptr;
    }
    std::memcpy(out, text, std::strlen(text) + 1);
    return out;
}

const char* formatIPv6(const uint8_t* b, char* out, size_t size)
{
    unsigned groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = unsigned(b[2 * i]) << 8 | b[2 * i + 1];
    // The longest run of two or more zero groups; the first of equal runs.
    int bestStart = -1, bestLength = 0;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        if (j - i >= 2 && j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j > i ? j : i + 1;
    }
    char text[48];
    size_t length = 0;
    const auto append = [&](const char* format, auto... values) {
        length += size_t(KFStringRoutines::Snprintf(text + length, sizeof text - length, format, values...));
    };
    for (int i = 0; i < 8; ++i) {
        // The run itself writes one colon; the second comes from the separator of the group after
        // it, or from the append after the loop when the run reaches the end. So ::1 takes its
        // colons from groups 0 and 7, and all zeros give "::".
        if (bestStart >= 0 && i >= bestStart && i < bestStart + bestLength) {
            if (i == bestStart)
                append(":");
            continue;
        }
        if (i != 0)
            append(":");
        if (i == 6 && bestStart == 0 && (bestLength == 6 || (bestLength == 5 && groups[5] == 0xFFFF))) {
            append("%u.%u.%u.%u", unsigned(b[12]), unsigned(b[13]), unsigned(b[14]), unsigned(b[15]));
            break;
        }
        append("%x", groups[i]);
    }
    if (bestStart >= 0 && bestStart + bestLength == 8)
        append(":");
    if (length + 1 > size) {
        errno = ENOSPC;
        return nullptr;
    }
    std::memcpy(out, text, length + 1);
    return out;
}

struct Resolved
{
    bool any = false;
    bool ordinary = false;
    uint8_t first[16] = {};
    // The first IPv6 answer that is not special.
    uint8_t firstOrdinary[16] = {};
};

// The resolver's first answers of the family for name.
Resolved resolve(const char* name, int family)
{
    Resolved result;
    addrinfo hints {};
    hints.ai_family = family;
    // Naming one socket type keeps getaddrinfo from repeating each address for every type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &list) != 0)
        return result;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family != family || !entry->ai_addr)
            continue;
        const uint8_t* bytes = family == AF_INET
            ? reinterpret_cast<const uint8_t*>(
                &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr)
            : reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr.s6_addr;
        const size_t size = family == AF_INET ? 4 : 16;
        if (!result.any) {
            result.any = true;
            std::memcpy(result.first, bytes, size);
        }
        if (family == AF_INET6 && !result.ordinary && !SNet::isSpecialIPv6(bytes)) {
            result.ordinary = true;
            std::memcpy(result.firstOrdinary, bytes, size);
        }
    }
    ::freeaddrinfo(list);
    return result;
}

} // namespace

TKFString ThrowOffScopeIdFromIPv6(const AChar* text)
{
    TKFString result;
    if (!text)
        return result;
    const char* scope = std::strchr(text, '%');
    if (scope)
        result.assign(text, uint32_t(scope - text));
    else
        result.assign(text);
    return result;
}

bool SNet::isIpAddressIPv4(const AChar* text)
{
    uint8_t bytes[4];
    return inet_pton(AF_INET, text, bytes) == 1;
}

bool SNet::isIpAddressIPv6(const AChar* text)
{
    uint8_t bytes[16];
    return text && inet_pton6(ThrowOffScopeIdFromIPv6(text).c_str(), bytes) == 1;
}

bool SNet::isIpAddressDNS(const AChar* text)
{
    return !isIpAddressIPv4(text) && !isIpAddressIPv6(text);
}

bool SNet::isIpAddressIPv6LinkLocal(const AChar* text)
{
    // The parse comes first so that a host name beginning with "fe80" does not pass. After it only
    // the text is compared: "fe90::1" fails here, though isSpecialIPv6 counts its bytes as
    // link-local.
    return isIpAddressIPv6(text) && KFStringRoutines::CompareCaseInsensitive(text, "fe80", 4) == 0;
}

int SNet::inet_pton(SSocketFamily family, const AChar* text, void* out)
{
    if (family == AF_INET)
        return inet_pton4(text, static_cast<uint8_t*>(out), true);
    if (family == AF_INET6)
        return inet_pton6(text, static_cast<uint8_t*>(out));
    errno = EAFNOSUPPORT;
    return -1;
}

int SNet::inet_pton4(const AChar* text, uint8_t* out, bool strict)
{
    return parseIPv4(text, out, strict, true);
}

int SNet::inet_pton4(const WChar* text, uint8_t* out, bool strict)
{
    return parseIPv4(text, out, strict, true);
}

int SNet::inet_pton6(const AChar* text, uint8_t* out)
{
    return parseIPv6(text, out);
}

int SNet::inet_pton6(const WChar* text, uint8_t* out)
{
    return parseIPv6(text, out);
}

const AChar* SNet::inet_ntop(SSocketFamily family, const void* bytes, AChar* out, size_t size)
{
    if (family == AF_INET)
        return formatIPv4(static_cast<const uint8_t*>(bytes), out, size);
    if (family == AF_INET6)
        return formatIPv6(static_cast<const uint8_t*>(bytes), out, size);
    errno = EAFNOSUPPORT;
    return nullptr;
}

bool SNet::StickIPv6Addresses(const AChar* prefixSource, TKFString& address)
{
    uint8_t prefix[16];
    if (!prefixSource || inet_pton6(ThrowOffScopeIdFromIPv6(prefixSource).c_str(), prefix) != 1)
        return false;
    // The scope goes before the parse can fail, so a caller that must keep it on failure has to
    // pass a copy.
    address = ThrowOffScopeIdFromIPv6(address.c_str());
    uint8_t bytes[16];
    if (inet_pton6(address.c_str(), bytes) != 1)
        return false;
    // With the prefix source 2001:db8:0:5::9, the address fe80::1 becomes 2001:db8:0:5::1.
    std::memcpy(bytes, prefix, 8);
    char text[INET6_ADDRSTRLEN];
    if (!inet_ntop(AF_INET6, bytes, text, sizeof text))
        return false;
    return address.assign(text);
}

bool SNet::isSpecialIPv6(const uint8_t* bytes)
{
    const unsigned group = unsigned(bytes[0]) << 8 | bytes[1];
    return (group & 0xFFC0) == 0xFE80 || group == 0x2001 || group == 0x2002;
}

bool SNet::convertDNS2IpAddress(
    const AChar* name, TKFString& address, bool skipSpecial, SSocketFamily* family)
{
    [[maybe_unused]] SAutoSocketSystem socketSystem;
    if (!name || !*name)
        return false;
    const auto setFamily = [family](SSocketFamily value) {
        if (family)
            *family = value;
    };
    if (isIpAddressIPv4(name) || isIpAddressIPv6(name)) {
        setFamily(isIpAddressIPv4(name) ? AF_INET : AF_INET6);
        return address.assign(name);
    }
    char text[INET6_ADDRSTRLEN];
    // IPv6 is asked only when IPv4 gives no answer, so a name that resolves to both comes out as
    // IPv4.
    const Resolved v4 = resolve(name, AF_INET);
    if (v4.any) {
        setFamily(AF_INET);
        return address.assign(inet_ntop(AF_INET, v4.first, text, sizeof text) ? text : name);
    }
    const Resolved v6 = resolve(name, AF_INET6);
    if (v6.any) {
        setFamily(AF_INET6);
        // The result is true although address then holds a name and not a number, so the caller
        // must be able to use either.
        if (skipSpecial && !v6.ordinary)
            return address.assign(name);
        const uint8_t* bytes = skipSpecial ? v6.firstOrdinary : v6.first;
        return address.assign(inet_ntop(AF_INET6, bytes, text, sizeof text) ? text : name);
    }
    return false;
}

bool SNet::getLocalNetInterfaces(
    std::vector<SNetInterface>& interfaces, SSocketFamily family, bool withHostNames)
{
    [[maybe_unused]] SAutoSocketSystem socketSystem;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP))
            continue;
        const int entryFamily = entry->ifa_addr->sa_family;
        char text[INET6_ADDRSTRLEN];
        if (entryFamily == AF_INET && (family == AF_INET || family == 0)) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            const uint32_t ip = ntohl(address->sin_addr.s_addr);
            const uint32_t mask = entry->ifa_netmask
                ? ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr)
                : 0;
            const auto dotted = [&text](uint32_t value) {
                const uint8_t b[4]
                    = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
                return TKFString(formatIPv4(b, text, sizeof text));
            };
            TKFString hostName;
            char name[NI_MAXHOST];
            // NI_NAMEREQD makes the look-up fail when the address has no name, so hostName stays
            // empty instead of repeating the number.
            if (withHostNames
                && ::getnameinfo(
                       entry->ifa_addr, sizeof(sockaddr_in), name, sizeof name, nullptr, 0, NI_NAMEREQD)
                    == 0)
                hostName.assign(name);
            interfaces.emplace_back(
                dotted(ip), hostName, dotted(mask), dotted(ip & mask), dotted(~mask | (ip & mask)));
        } else if (entryFamily == AF_INET6 && (family == AF_INET6 || family == 0)) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (isSpecialIPv6(address->sin6_addr.s6_addr))
                continue;
            interfaces.emplace_back(TKFString(formatIPv6(address->sin6_addr.s6_addr, text, sizeof text)));
        }
    }
    ::freeifaddrs(list);
    return true;
}

} // namespace KorvaneFramework::NetSDK
