#include "KorvaneFramework/Cmn/SNet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <string>
#include <vector>

using namespace KorvaneFramework;
using NetSDK::SNet;

namespace {

// Reads exactly four bytes in network order. It does not go through SNet::inet_ntop, so a parsing
// test cannot fail or pass because of the formatter.
std::string ipv4Text(const uint8_t* b)
{
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "."
        + std::to_string(b[3]);
}

// The lenient reading of text, or "-" when it does not parse.
std::string lenient(const char* text)
{
    uint8_t bytes[4] = {};
    // Only a return of 1 counts as parsed. The false argument picks the lenient reading: "127.1"
    // gives 1 with it and 0 with true.
    return SNet::inet_pton4(text, bytes, false) == 1 ? ipv4Text(bytes) : "-";
}

// Parses and formats again. "-" means the text did not parse and "null" that the bytes could not
// be formatted, so a failed row shows which half went wrong.
std::string roundTrip(const char* text)
{
    uint8_t bytes[16];
    // The bytes are uninitialised until the parse succeeds, so the early return must stay ahead of
    // the formatting.
    if (SNet::inet_pton6(text, bytes) != 1)
        return "-";
    // Longer than any IPv6 text, which takes at most 46 bytes with its terminator, so lack of
    // space cannot be the cause of a "null" here.
    char out[64];
    return SNet::inet_ntop(AF_INET6, bytes, out, sizeof out) ? out : "null";
}

} // namespace

TEST(SNetTest, ClassifiesAddressTexts)
{
    // In this table dns is true just where neither numeric form matches, even for the empty text,
    // and linkLocal is set only together with ipv6.
    struct Case
    {
        const char* text;
        bool ipv4, ipv6, dns, linkLocal;
    };
    // Here IPv4 means four plain decimal parts: hex, a leading zero and short forms count as
    // names. A space is accepted after the address but not before it. "fe8::1" is 0fe8::1 in full,
    // so it lies outside fe80::/10, and "1:2:3:4:5:6:7::" is valid although its "::" stands for a
    // single group.
    const Case cases[] = {
        {"192.168.1.10", true, false, false, false},
        {"192.168.1", false, false, true, false},
        {"0x7f.0.0.1", false, false, true, false},
        {"010.0.0.1", false, false, true, false},
        {"256.1.1.1", false, false, true, false},
        {"1.2.3.4.5", false, false, true, false},
        {"1.2.3.4 ", true, false, false, false},
        {" 1.2.3.4", false, false, true, false},
        {"fe80::1%en0", false, true, false, true},
        {"FE80::1", false, true, false, true},
        {"fe8::1", false, true, false, false},
        {"2001:db8::1", false, true, false, false},
        {"::1", false, true, false, false},
        {"::", false, true, false, false},
        {"1:2:3:4:5:6:7:8", false, true, false, false},
        {"1:2:3:4:5:6:7::", false, true, false, false},
        {"::ffff:192.0.2.1", false, true, false, false},
        {"1:2:3:4:5:6:192.0.2.1", false, true, false, false},
        {"1:2:3:4:5:6:7:8:9", false, false, true, false},
        {"1::2::3", false, false, true, false},
        {":1::2", false, false, true, false},
        {"1:2:", false, false, true, false},
        {"12345::", false, false, true, false},
        {"::192.0.2", false, false, true, false},
        {"::0x1.2.3.4", false, false, true, false},
        {"g::1", false, false, true, false},
        {"printer.local", false, false, true, false},
        {"", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SNet::isIpAddressIPv4(c.text), c.ipv4);
        EXPECT_EQ(SNet::isIpAddressIPv6(c.text), c.ipv6);
        EXPECT_EQ(SNet::isIpAddressDNS(c.text), c.dns);
        EXPECT_EQ(SNet::isIpAddressIPv6LinkLocal(c.text), c.linkLocal);
    }
    // A null text must be answered with false instead of being read.
    EXPECT_FALSE(SNet::isIpAddressIPv4(nullptr));
    EXPECT_FALSE(SNet::isIpAddressIPv6(nullptr));
}

TEST(SNetTest, LenientIPv4FormsFollowTheClassicRules)
{
    // With fewer than four parts the last one fills all remaining bytes: in "10.1.65535" it has 16
    // bits and gives 255.255, while 65536 no longer fits. 2130706433 is 0x7F000001, hence
    // 127.0.0.1. A leading 0 means octal, so 0177 is 127 and "08" fails on its digit 8. White
    // space may end the text, but nothing may follow it.
    const std::pair<const char*, const char*> cases[] = {
        {"127.1", "127.0.0.1"},
        {"2130706433", "127.0.0.1"},
        {"0x7f.1", "127.0.0.1"},
        {"0177.0.0.01", "127.0.0.1"},
        {"10.1.65535", "10.1.255.255"},
        {"10.16777215", "10.255.255.255"},
        {"4294967295", "255.255.255.255"},
        {"1.2.3.4\t", "1.2.3.4"},
        {"10.1.65536", "-"},
        {"10.16777216", "-"},
        {"4294967296", "-"},
        {"256.1", "-"},
        {"08.1.1.1", "-"},
        {"0x.1.1.1", "-"},
        {"1..2", "-"},
        {"1.2.3.", "-"},
        {"1.2.3.4 x", "-"},
        {"a.b.c.d", "-"},
    };
    // The helper returns a std::string, so this compares characters and not the two pointers.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(lenient(text), expected) << text;

    // The wide form reads the same way.
    uint8_t bytes[4] = {};
    ASSERT_EQ(SNet::inet_pton4(L"127.1", bytes, false), 1);
    EXPECT_EQ(ipv4Text(bytes), "127.0.0.1");
    EXPECT_EQ(SNet::inet_pton4(L"127.1", bytes, true), 0);
    uint8_t v6[16] = {};
    // The dotted tail fills bytes 12 to 15. Byte 10 is therefore the first 0xFF of the mapped
    // prefix, and byte 15 is the last decimal part.
    EXPECT_EQ(SNet::inet_pton6(L"::ffff:10.0.0.1", v6), 1);
    EXPECT_EQ(v6[10], 0xFF);
    EXPECT_EQ(v6[15], 1);
}

TEST(SNetTest, IPv6TextsComeBackInTheirShortestForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"::ffff:192.168.0.1", "::ffff:192.168.0.1"},
        {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
        {"2001:DB8::", "2001:db8::"},
        {"::", "::"},
        {"::1", "::1"},
        {"1::", "1::"},
        {"::192.0.2.1", "::192.0.2.1"},
        {"0:0:0:0:0:0:0:1", "::1"},
        {"fe80:0:0:0:1:0:0:0", "fe80::1:0:0:0"},
        {"1:0:2:0:3:0:4:0", "1:0:2:0:3:0:4:0"},
        {"0001:0db8:0000:0000:0000:0000:0000:00ff", "1:db8::ff"},
        {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(roundTrip(text), expected) << text;
}

TEST(SNetTest, ConversionErrorsSetTheErrorNumber)
{
    uint8_t bytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 168, 0, 1};
    char out[64];
    // A successful call need not reset errno, so it is cleared first; otherwise an old value could
    // satisfy the check.
    errno = 0;
    EXPECT_EQ(SNet::inet_ntop(AF_INET6, bytes, out, 18), nullptr);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_NE(SNet::inet_ntop(AF_INET6, bytes, out, 19), nullptr);
    EXPECT_STREQ(out, "::ffff:192.168.0.1");
    EXPECT_EQ(SNet::inet_ntop(AF_INET, bytes + 12, out, 11), nullptr);
    EXPECT_STREQ(SNet::inet_ntop(AF_INET, bytes + 12, out, 12), "192.168.0.1");

    errno = 0;
    EXPECT_EQ(SNet::inet_ntop(AF_UNIX, bytes, out, sizeof out), nullptr);
    EXPECT_EQ(errno, EAFNOSUPPORT);
    errno = 0;
    // An unsupported family gives -1, which keeps it apart from the 0 of a text that does not
    // parse.
    EXPECT_EQ(SNet::inet_pton(AF_UNIX, "1.2.3.4", bytes), -1);
    EXPECT_EQ(errno, EAFNOSUPPORT);
}

TEST(SNetTest, ScopesAndPrefixes)
{
    // The cut is made at the first percent sign, so a second one goes with the rest.
    EXPECT_STREQ(NetSDK::ThrowOffScopeIdFromIPv6("fe80::1%en0%x").c_str(), "fe80::1");
    EXPECT_STREQ(NetSDK::ThrowOffScopeIdFromIPv6("fe80::1").c_str(), "fe80::1");

    // The second argument is both input and output. It keeps its own last four groups, a:b:c:d,
    // and takes the first four, 2001:db8:1:2, from the other address; that one's final 5 and the
    // scope id are dropped.
    TKFString address("fe80::a:b:c:d%en0");
    ASSERT_TRUE(SNet::StickIPv6Addresses("2001:db8:1:2::5", address));
    EXPECT_STREQ(address.c_str(), "2001:db8:1:2:a:b:c:d");

    // On failure the text stays as it was, scope id included.
    address = "fe80::1%en0";
    EXPECT_FALSE(SNet::StickIPv6Addresses("not an address", address));
    EXPECT_STREQ(address.c_str(), "fe80::1%en0");
    address = "nonsense%en0";
    EXPECT_FALSE(SNet::StickIPv6Addresses("2001:db8::1", address));
}

TEST(SNetTest, SpecialIPv6AddressesAreLinkLocalAnd2001And2002)
{
    // fe80::/10 runs from fe80 to febf, so fec0 is the first group past it. 2001 and 2002 are
    // matched by the whole first group, which the neighbours 2000 and 2003 confirm.
    const std::pair<const char*, bool> cases[] = {
        {"fe80::1", true},
        {"febf::1", true},
        {"2001:db8::1", true},
        {"2002:c000:204::1", true},
        {"fec0::1", false},
        {"::1", false},
        {"fd00::2", false},
        {"2003::1", false},
        {"2000::1", false},
    };
    for (const auto& [text, special] : cases) {
        uint8_t bytes[16];
        // ASSERT ends the test at a row that does not parse, since the bytes would be
        // uninitialised below.
        ASSERT_EQ(SNet::inet_pton6(text, bytes), 1) << text;
        EXPECT_EQ(SNet::isSpecialIPv6(bytes), special) << text;
    }
}

TEST(SNetTest, ConvertsNamesAndKeepsNumericTexts)
{
    struct Case
    {
        const char* name;
        const char* address;
        int family;
    };
    // Only texts the resolver answers from the hosts file: nothing leaves the machine.
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.7", AF_INET},
        {"fe80::1%lo", "fe80::1%lo", AF_INET6},
        {"localhost", "127.0.0.1", AF_INET},
    };
    for (const Case& c : cases) {
        TKFString address;
        // 0 is no row's family, so a call that leaves the family unwritten is caught.
        int family = 0;
        ASSERT_TRUE(SNet::convertDNS2IpAddress(c.name, address, true, &family)) << c.name;
        EXPECT_STREQ(address.c_str(), c.address);
        EXPECT_EQ(family, c.family);
    }
    TKFString address;
    EXPECT_FALSE(SNet::convertDNS2IpAddress("", address, true, nullptr));
    EXPECT_FALSE(SNet::convertDNS2IpAddress(nullptr, address, true, nullptr));
}

TEST(SNetTest, ListsTheLoopbackInterface)
{
    std::vector<NetSDK::SNetInterface> interfaces;
    ASSERT_TRUE(SNet::getLocalNetInterfaces(interfaces, AF_INET, false));
    // The exact values are checked only inside the branch for 127.0.0.1. Without this flag a list
    // lacking that address would pass unnoticed.
    bool loopback = false;
    for (const auto& entry : interfaces) {
        EXPECT_TRUE(SNet::isIpAddressIPv4(entry.m_address.c_str()));
        if (std::string(entry.m_address.c_str()) == "127.0.0.1") {
            loopback = true;
            EXPECT_STREQ(entry.m_netmask.c_str(), "255.0.0.0");
            EXPECT_STREQ(entry.m_network.c_str(), "127.0.0.0");
            EXPECT_STREQ(entry.m_broadcast.c_str(), "127.255.255.255");
            EXPECT_TRUE(entry.m_host_name.empty());
        }
    }
    EXPECT_TRUE(loopback);

    // This list may be empty, as on a machine without IPv6, but the call must still succeed.
    // Link-local addresses are expected to be left out, and the netmask stays empty.
    std::vector<NetSDK::SNetInterface> ipv6;
    ASSERT_TRUE(SNet::getLocalNetInterfaces(ipv6, AF_INET6, false));
    for (const auto& entry : ipv6) {
        EXPECT_TRUE(SNet::isIpAddressIPv6(entry.m_address.c_str())) << entry.m_address.c_str();
        EXPECT_FALSE(SNet::isIpAddressIPv6LinkLocal(entry.m_address.c_str()));
        EXPECT_TRUE(entry.m_netmask.empty());
    }
}
