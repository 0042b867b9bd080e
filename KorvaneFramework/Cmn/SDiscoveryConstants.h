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

} // namespace KorvaneFramework::DiscoverySDK
