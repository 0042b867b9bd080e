/*
 * Checks the records that hold a printer's data, with no device or scheduler involved: their
 * initial values, what they copy, and how they look things up. It also runs the static functions
 * of TMXPrinter that derive the driver type and supported features from plain strings.
 */
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXTonerInfo.h"

#include <gtest/gtest.h>

TEST(TMXPrinterInfo, FreshRecordIsInactiveWithoutAddress)
{
    TMXPrinterInfo info;
    EXPECT_EQ(info.printerStatus(), TMXPrinterInfo::kInactive);
    EXPECT_FALSE(info.isPrinterActive());
    EXPECT_EQ(info.primaryIPAddress(), "Unknown");
    EXPECT_TRUE(info.tonerInfo().isEmpty());
    EXPECT_TRUE(info.gxXMLData().isNull());
    info.setIpAddressArray({"10.0.0.2", "fe80::1"});
    // The primary address is the first of the list, whatever its family.
    EXPECT_EQ(info.primaryIPAddress(), "10.0.0.2");
}

TEST(TMXPrinterInfo, TonerLookupIsCaseSensitive)
{
    auto black = std::make_shared<TMXTonerInfo>();
    black->setSTonerName("Black");
    TMXPrinterInfo info;
    EXPECT_EQ(info.getTonerInfoForColor("Black"), nullptr);
    info.setTonerInfo({black});
    EXPECT_EQ(info.getTonerInfoForColor("Black"), black);
    EXPECT_EQ(info.getTonerInfoForColor("black"), nullptr);
}

// Setting the same list twice replaces it, so there is one tray and not two. The later append
// changes the caller's list alone.
TEST(TMXPrinterInfo, TrayListIsTheRecordsOwnCopy)
{
    QList<std::shared_ptr<TMXPaperInfo>> trays{std::make_shared<TMXPaperInfo>()};
    TMXPrinterInfo info;
    info.setPaperInfo(trays);
    info.setPaperInfo(trays);
    trays.append(std::make_shared<TMXPaperInfo>());
    EXPECT_EQ(info.paperInfo().size(), 1);
}

TEST(TMXPrinter, StatusBytesAreExactlyEight)
{
    TMXPrinter printer;
    EXPECT_EQ(printer.statusByte(), TMXPrinter::StatusBytes{});
    // The buffer is two bytes longer than a status; the trailing 0x77 values must not be taken.
    const uint8_t bytes[10] = {0x04, 0xAA, 0xAA, 0xAA, 0x50, 0xFF, 0x20, 0x10, 0x77, 0x77};
    printer.setStatusByte(bytes);
    EXPECT_EQ(printer.statusByte(), (TMXPrinter::StatusBytes{0x04, 0xAA, 0xAA, 0xAA, 0x50, 0xFF, 0x20, 0x10}));
}

TEST(TMXPrinter, DerivedTests)
{
    struct DriverCase {
        QString makeAndModel;
        int driverType;
    };
    // PS counts only as a word of its own, at either end: "PS3" gives 3, as do empty and null
    // names.
    const DriverCase drivers[] = {
        {"Korvane LP 5000 PS", 1}, {"PS Korvane", 1}, {"Korvane LP PS3", 3},
        {"Korvane LP", 3},         {"", 3},           {QString(), 3},
    };
    for (const auto& c : drivers)
        EXPECT_EQ(TMXPrinter::getDriverType(c.makeAndModel), c.driverType) << c.makeAndModel.toStdString();

    struct ChxCase {
        QString extendedCommand;
        QString printerKind;
        bool supported;
    };
    // With the same commands, "PJL,PCL", a kind containing PS is refused and one without it
    // accepted. CMS, CM3E00 or CM3G00 makes a PS kind supported too.
    const ChxCase chx[] = {
        {QString(), "Korvane LP", false},   {"PJL,PCL", "Korvane LP", true}, {"PJL,PCL", "Korvane LP PS", false},
        {"PJL,CMS", "Korvane LP PS", true}, {"CM3E00", "Korvane PS", true},  {"CM3G00", "PS", true},
    };
    for (const auto& c : chx)
        EXPECT_EQ(TMXPrinter::isCHXSupported(c.extendedCommand, c.printerKind), c.supported)
            << c.extendedCommand.toStdString() << " / " << c.printerKind.toStdString();

    EXPECT_TRUE(TMXPrinter::isTMXSupported("PJL,TMX,PCL"));
    // The match is case-sensitive.
    EXPECT_FALSE(TMXPrinter::isTMXSupported("pjl,tmx"));
    EXPECT_FALSE(TMXPrinter::isTMXSupported(QString()));
}
