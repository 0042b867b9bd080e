// Address texts from queues and devices: the parsers must stay inside the text, and every address they
// accept must print back to a text that parses to the same bytes.
#include "KorvaneFramework/Cmn/SNet.h"
#include "fuzz/support/FuzzCheck.h"

#include <arpa/inet.h>
#include <cstring>
#include <vector>

using namespace KorvaneFramework;
using NetSDK::SNet;

using nexolt::fuzz::check;

namespace {

void ipv4RoundTrip(const char* text, bool strict)
{
    uint8_t bytes[4];
    if (SNet::inet_pton4(text, bytes, strict) != 1)
        return;
    char printed[16];
    check(SNet::inet_ntop(AF_INET, bytes, printed, sizeof printed) != nullptr);
    uint8_t again[4];
    check(SNet::inet_pton4(printed, again, true) == 1 && std::memcmp(bytes, again, 4) == 0);
}

void ipv6RoundTrip(const char* text)
{
    uint8_t bytes[16];
    if (SNet::inet_pton6(text, bytes) != 1)
        return;
    char printed[46];
    check(SNet::inet_ntop(AF_INET6, bytes, printed, sizeof printed) != nullptr);
    uint8_t again[16];
    check(SNet::inet_pton6(printed, again) == 1 && std::memcmp(bytes, again, 16) == 0);
    // The system's parser agrees on what the shortest form means.
    in6_addr system {};
    check(::inet_pton(AF_INET6, printed, &system) == 1 && std::memcmp(bytes, system.s6_addr, 16) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exact size plus the terminator, so an over-read shows.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* input = text.data();

    ipv4RoundTrip(input, true);
    ipv4RoundTrip(input, false);
    ipv6RoundTrip(input);
    SNet::isIpAddressIPv6LinkLocal(input);
    SNet::isIpAddressDNS(input);

    std::vector<wchar_t> wide(text.begin(), text.end());
    uint8_t bytes[16];
    check(SNet::inet_pton6(wide.data(), bytes) == SNet::inet_pton6(input, bytes));
    check(SNet::inet_pton4(wide.data(), bytes, false) == SNet::inet_pton4(input, bytes, false));

    TKFString address(input);
    SNet::StickIPv6Addresses("2001:db8:1:2::5", address);
    return 0;
}
