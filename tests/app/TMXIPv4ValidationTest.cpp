/*
 * Fixes the numeric results of the IPv4 checks and the messages made from them. The checks take
 * address, gateway and mask as typed text and return 0 when nothing is wrong, or a number for the
 * rule that failed. Several rules can be broken at once, so the tables also fix which of them is
 * reported. The message tests pass such numbers back in, together with the typed text and the name
 * of the field.
 */
#include "app/shell/TMXIPv4Validation.h"

#include <gtest/gtest.h>

using V = TMXIPv4Validation;

TEST(IPv4Validation, AddressGatewayAndMaskTable)
{
    const struct
    {
        const char* address;
        const char* gateway;
        const char* mask;
        // In these rows 1 to 4 concern the address (its form, its first number, loopback, its last
        // number), 5 and 6 the mask, 7 a network or broadcast address, 9 and 11 the gateway, and
        // 13 a gateway on another segment.
        uint32_t expected;
    } cases[] = {
        {"192.168.1.10", "192.168.1.1", "255.255.255.0", 0},
        {"10.0.0.128", "10.0.0.129", "255.255.255.128", 7}, // network address
        {"10.0.0.127", "10.0.0.1", "255.255.255.128", 7}, // broadcast address
        {"10.255.255.255", "10.0.0.1", "255.0.0.0", 4}, // the last number fails before the broadcast rule
        {"192.168.1.10", "192.168.2.1", "255.255.255.0", 13},
        {"127.0.0.1", "127.0.0.2", "255.0.0.0", 3},
        {"0.1.2.3", "1.1.1.1", "255.0.0.0", 2},
        {"224.0.0.1", "1.1.1.1", "255.0.0.0", 2},
        {"1.2.3.255", "1.1.1.1", "255.0.0.0", 4},
        {"1.2.3.0", "1.1.1.1", "255.0.0.0", 4},
        {"1..2.3", "1.1.1.1", "255.0.0.0", 1},
        {"1.2.3", "1.1.1.1", "255.0.0.0", 1},
        {"1.2.3.4.5", "1.1.1.1", "255.0.0.0", 1},
        {"1.2.3.256", "1.1.1.1", "255.0.0.0", 1},
        {"1.2.3.-1", "1.1.1.1", "255.0.0.0", 1}, // a negative value counts as above 255
        {"1.2.3.4", "127.0.0.1", "255.0.0.0", 11},
        {"1.2.3.4", "1.2.3", "255.0.0.0", 9},
        {"1.2.3.4", "1.1.1.1", "255.0.255.0", 6},
        {"10.1.3.20", "10.1.2.1", "255.255.254.0", 0}, // a /23 spans two third numbers
        {"10.1.3.255", "10.1.2.1", "255.255.254.0", 4},
        {"10.1.1.20", "10.1.2.1", "255.255.254.0", 13},
        {"10.1.255.20", "10.0.0.1", "255.254.0.0", 0},
        {"1.2.3.4", "1.1.1.1", "255.0.0", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(V::validateIPAddress(c.address, c.gateway, c.mask), c.expected)
            << c.address << " " << c.gateway << " " << c.mask;
    EXPECT_EQ(V::validateIPAddress("999", QString(), "1"), 0u); // an absent gateway checks nothing
    EXPECT_EQ(V::checkIPAddressWithSubnetMask("10.0.0.0", "255.0.0.0"), 7u);
    EXPECT_EQ(V::checkIPAddressWithSubnetMask("10.255.255.255", "255.0.0.0"), 7u);
}

TEST(IPv4Validation, FormatAndMaskRules)
{
    EXPECT_EQ(V::checkFormat("1.1.1.1"), 0u); // seven characters pass the length rule
    EXPECT_EQ(V::checkFormat("001.001.001.0001"), 1u); // sixteen do not
    EXPECT_EQ(V::checkFormat("1a.2.3.4"), 0u); // letters after the digits are not refused
    EXPECT_EQ(V::checkFormat(QString()), 0u);
    // The same kinds of mistake that validateIPAddress() reports as 3, 2 and 4 for the address
    // come back from here as 11, 10 and 12.
    EXPECT_EQ(V::checkIPAddressFormat("127.0.0.1"), 11u);
    EXPECT_EQ(V::checkIPAddressFormat("0.1.2.3"), 10u);
    EXPECT_EQ(V::checkIPAddressFormat("1.2.3.0"), 12u);
    // 253 is 11111101 in binary, so a zero stands before a one and the mask has a gap. A last
    // number of 254 leaves a single host bit, which the network and broadcast addresses use up.
    const struct
    {
        const char* mask;
        uint32_t expected;
    } masks[] = {
        // every run of leading ones from /1 to /30 is a mask
        {"128.0.0.0", 0}, {"254.0.0.0", 0}, {"255.0.0.0", 0}, {"255.128.0.0", 0}, {"255.254.0.0", 0},
        {"255.255.0.0", 0}, {"255.255.254.0", 0}, {"255.255.255.0", 0}, {"255.255.255.252", 0},
        // a gap in the ones, no network, or no room for a host
        {"255.0.255.0", 6}, {"255.255.253.0", 6}, {"255.254.255.0", 6}, {"255.255.255.1", 6}, {"0.0.0.255", 6},
        {"0.0.0.0", 6}, {"255.255.255.254", 6}, {"255.255.255.255", 6}, {"255.255.1", 5}};
    for (const auto& m : masks)
        EXPECT_EQ(V::checkSubnetMask(m.mask), m.expected) << m.mask;
    // The first number lands in the highest byte: 192 is C0, 168 is A8, 1 is 01 and 10 is 0A.
    EXPECT_EQ(V::getIntFromIPAddress("192.168.1.10"), 0xC0A8010Au);
    // The mask comes first here, while checkIPAddressWithSubnetMask() takes the address first.
    EXPECT_EQ(V::getSubnetIDFrom("255.255.255.0", "192.168.1.10"), "192.168.1.0");
    EXPECT_TRUE(V::getSubnetIDFrom(QString(), "1.2.3.4").isNull());
}

TEST(IPv4Validation, MessagesInsertTheTypedPartAndTheName)
{
    // The inserted part depends on the number: 10 and 2 quote the first number of the typed
    // address, 12 the last one. With a null name the text falls back to its own wording, such as
    // "IP address" or "Gateway". The texts are compared character by character, spacing included.
    EXPECT_EQ(V::getErrorMessageFor(10, "0.1.2.3", "DNS Server"),
              "DNS Server address starting with 0 are not valid.Please specify a value between 1 and 223.");
    EXPECT_EQ(V::getErrorMessageFor(2, "0.1.2.3", QString()),
              "IP address starting with 0 are not valid.Please specify a value between 1 and 223.");
    EXPECT_EQ(V::getErrorMessageFor(12, "1.2.3.255", QString()),
              "Gateway address ending with 255 are not valid.Please specify a value between 1 and 254.");
    EXPECT_EQ(V::getErrorMessageFor(9, "x", "Proxy"),
              "The Proxy  must consist of 4 numbers from 0 to 255,separated by periods.");
    EXPECT_EQ(
        V::getErrorMessageFor(13, "", QString()),
        "The gateway is not on the same network segment that is defined by IP address and subnet mask. "
        "Do you want to continue?");
    // Numbers without a message give a null string, and so does 0, which means success.
    for (uint32_t status : {0u, 8u, 14u})
        EXPECT_TRUE(V::getErrorMessageFor(status, "1.2.3.4", QString()).isNull()) << status;
    EXPECT_EQ(V::getErrorMessageForControlName("WiFiIPAddress", 11, "127.0.0.1"),
              "The Wifi IP address starting with 127 are not valid because they are reserved for loopback "
              "addresses.Please specify some other valid value between 1 and 223.");
    // Both the control name and the number must have a message: the same 11 gives nothing for
    // "IPAddress", and "WiFiIPAddress" gives nothing for 1.
    EXPECT_TRUE(V::getErrorMessageForControlName("IPAddress", 11, "127.0.0.1").isNull());
    EXPECT_TRUE(V::getErrorMessageForControlName("WiFiIPAddress", 1, "1").isNull());
}
