#pragma once

#include <cstdint>

// Constants of the framework's device discovery: IEEE-1284 device-ID keys and the device-kind mask.
namespace KorvaneFramework::DiscoverySDK {

constexpr char SECTION_MANUFACTURER[] = "MFG";
constexpr char SECTION_MODEL[] = "MDL";
constexpr char SECTION_MODE[] = "MODE";
constexpr char KEY_SCANNER[] = "SCN";
constexpr char KEY_FAX[] = "FAX";
constexpr char KEY_FAX_2[] = "FAX2";

// The device-kind mask: which devices a discovery keeps.
using SWhatDiscover = uint32_t;
constexpr SWhatDiscover kDiscoverPrinter = 1;
constexpr SWhatDiscover kDiscoverScanner = 2;
constexpr SWhatDiscover kDiscoverFax = 4;
constexpr SWhatDiscover kDiscoverFax2 = 8;
constexpr SWhatDiscover kDiscoverAll = 15;

// The request mask of a network discovery: which objects are asked for and which facts are filled.
using SRequestMask = uint32_t;
constexpr SRequestMask kRequestDeviceId = 1;
constexpr SRequestMask kRequestDescription = 2;
constexpr SRequestMask kRequestSerialNumber = 8;
constexpr SRequestMask kRequestSystemName = 16;
constexpr SRequestMask kRequestSystemLocation = 32;
constexpr SRequestMask kRequestIfNumber = 64;
constexpr SRequestMask kRequestMacAddress = 128;

// Where a network discovery sends its request.
constexpr char kDiscoveryBroadcastIPv4[] = "255.255.255.255";
constexpr char kDiscoveryMulticastIPv6[] = "ff02::1";
constexpr uint32_t kDiscoverySyncTimeoutMs = 3000;
// The silence after which a discovery stops listening for answers.
constexpr uint32_t kDiscoveryAsyncTimeoutMs = 500;

// A vendor name that starts with one of these is cut after the word.
constexpr const char* kVendorPrefixes[] = {"Korvane", "Pellion", "Vorn"};
// A vendor name of unset bytes, which some devices report.
constexpr char kUnsetVendor[] = "FF FF FF FF";

// A model text holding the mark names the vendor.
struct SModelVendorMark
{
    const char* mark;
    const char* vendor;
};
constexpr SModelVendorMark kModelVendorMarks[] = {
    {"WQN-", "Korvane"},
    {"ZB-", "Korvane"},
    {"VHZ-", "Korvane"},
    {"WQH-", "Korvane"},
    {"8173d", "VORN"},
    {"Plexaro", "Pellion"},
};
// A vendor "MFP" whose model holds "Type 103" is this maker.
constexpr char kGenericMfpVendor[] = "MFP";
constexpr char kGenericMfpModelMark[] = "Type 103";
constexpr char kGenericMfpMaker[] = "Ricoh";

// A system description holding one of these is a printer.
constexpr const char* kPrinterModelMarks[]
    = {"Korvane ZB", "Korvane VHZ", "Korvane WQN", "Korvane WQH", "Plexaro", "Quintel"};
// A print server's description holds all three (the last in any letter case).
constexpr char kPrintServerMark[] = "JetDirect";
constexpr char kPrintServerPrinterMark[] = "Printer";
constexpr char kPrintServerRomMark[] = "ROM";
constexpr char kPrintServerCardMark[] = "HP ETHERNET";
constexpr const char* kPrinterMakerMarks[] = {"Korvane", "Pellion", "Vorn", "Canon", "Ricoh"};

} // namespace KorvaneFramework::DiscoverySDK
