/*
 * Pins down how the eight status bytes of a printer are read: state from byte 0, toner from bytes
 * 4 to 7, the sleep mark, and the scan and fax keys. It also checks how device addresses become
 * URLs. The tests are tables of inputs and expected results with no device behind them.
 */
#include "model/TMXDeviceStatus.h"
#include "model/TMXNetAddress.h"
#include "model/TMXUSBIOManager.h"

#include <gtest/gtest.h>

using Bytes = TMXPrinter::StatusBytes;

TEST(TMXDeviceStatus, StateFromByteZero)
{
    struct Case
    {
        uint8_t byte0;
        int state;
    };
    // Bit 04 wins over bit 02, so 06 and FF give 2 and only a lone 02 gives 1. Bits 01 and 08
    // change nothing from the 3 of an all-clear byte.
    const Case cases[] = {{0x00, 3}, {0x01, 3}, {0x08, 3}, {0x02, 1}, {0x04, 2}, {0x06, 2}, {0xFF, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(TMXDeviceStatus::printerState(Bytes {c.byte0}), c.state) << int(c.byte0);
    EXPECT_EQ(TMXDeviceStatus::printerState(std::optional<Bytes>()), 0);
}

TEST(TMXDeviceStatus, TonerLevels)
{
    struct Case
    {
        uint8_t byte;
        std::optional<TMXDeviceStatus::TonerLevel> level;
    };
    // A set top bit means no toner is installed, whatever the lower bits say. Otherwise the byte
    // is a percentage up to 0x64, which is 100, and 0x65 to 0x7F have no reading.
    const Case cases[] = {
        {0x80, TMXDeviceStatus::TonerLevel {false, 0}},
        {0xFF, TMXDeviceStatus::TonerLevel {false, 0}},
        {0x00, TMXDeviceStatus::TonerLevel {true, 0}},
        {0x64, TMXDeviceStatus::TonerLevel {true, 100}},
        {0x65, std::nullopt},
        {0x7F, std::nullopt},
    };
    for (const Case& c : cases) {
        for (int toner = 0; toner < 4; ++toner) {
            Bytes bytes {};
            bytes[4 + toner] = c.byte;
            const auto level = TMXDeviceStatus::tonerLevel(bytes, toner);
            // This must stop the test on a mismatch, because the lines below read c.level after
            // testing only `level`.
            ASSERT_EQ(level.has_value(), c.level.has_value()) << int(c.byte);
            if (level) {
                EXPECT_EQ(level->installed, c.level->installed);
                EXPECT_EQ(level->percentage, c.level->percentage);
            }
        }
    }
}

TEST(TMXDeviceStatus, SleepMarkAndScanFaxKeys)
{
    // Only bytes 1 to 3 count, and all must be AA; one AB fails.
    EXPECT_TRUE(TMXUSBIOManager::isP2Mode(Bytes {0x06, 0xAA, 0xAA, 0xAA, 0x80, 0x12, 0x00, 0x65}));
    EXPECT_FALSE(TMXUSBIOManager::isP2Mode(Bytes {0x00, 0xAA, 0xAA, 0xAB}));
    const Bytes code {1, 2, 3, 4, 5, 6, 7, 8};
    // Each key keeps its own half and fills the other with FF.
    EXPECT_EQ(TMXDeviceStatus::scanKey(code), (Bytes {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(TMXDeviceStatus::faxKey(code), (Bytes {0xFF, 0xFF, 0xFF, 0xFF, 5, 6, 7, 8}));
}

TEST(TMXNetAddress, DeviceURLsBracketIPv6)
{
    EXPECT_EQ(TMXNetAddress::httpURL("192.168.1.20", "/Glimra/gx.xml"), "http://192.168.1.20/Glimra/gx.xml");
    EXPECT_EQ(TMXNetAddress::httpURL("printer.local", "/tmx/CAP.xml"), "http://printer.local/tmx/CAP.xml");
    EXPECT_EQ(TMXNetAddress::httpURL("fe80::1", "/images/a.gif"), "http://[fe80::1]/images/a.gif");
    // The zone's "%" must itself be escaped as %25 inside a URL.
    EXPECT_EQ(TMXNetAddress::httpURL("fe80::1%eth0", "/x"), "http://[fe80::1%25eth0]/x");
    for (const char* bad : {"x@evil.example", "host/other", "host?q", "host#f", "ho st", "", "h\\x"})
        EXPECT_TRUE(TMXNetAddress::httpURL(bad, "/x").isEmpty()) << bad;
    EXPECT_FALSE(TMXNetAddress::isNetworkAddress("Unknown"));
    EXPECT_FALSE(TMXNetAddress::isNetworkAddress("PORT:USB"));
    EXPECT_FALSE(TMXNetAddress::isNetworkAddress(""));
    EXPECT_TRUE(TMXNetAddress::isNetworkAddress("::1"));
}
