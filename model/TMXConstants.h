#pragma once

#include <QLatin1String>

// Names and keys of the printer model that more than one class uses.
namespace TMX {

// Editions, as the Info.plist key "Vendor" names them.
inline constexpr QLatin1String kVendorKorvane("Korvane");
inline constexpr QLatin1String kVendorVorn("Vorn");
inline constexpr QLatin1String kVendorPellion("Pellion");

// Info.plist keys.
inline constexpr QLatin1String kInfoVendor("Vendor");
inline constexpr QLatin1String kInfoBundleName("CFBundleName");
inline constexpr QLatin1String kInfoPrinterSite("PrinterSite");
inline constexpr QLatin1String kInfoPrinterApplicationName("PrinterApplicationName");
inline constexpr QLatin1String kInfoPrinterApplication("Printer Application");
inline constexpr QLatin1String kInfoOrderSupplies("Order Supplies");
inline constexpr QLatin1String kInfoDebugValue("DEBUG_VALUE");
inline constexpr QLatin1String kInfoWriteSettingsFile("WRITE_SETTINGS_FILE");

// The printer address table.
inline constexpr QLatin1String kApplicationDataFileFormat("/Library/Application Support/%1/%2/PrinterIPTable.plist");
inline constexpr QLatin1String kPrinterIPAddressKey("PrinterIPAddress");
inline constexpr QLatin1String kDeviceURIKey("DeviceURI");
inline constexpr QLatin1String kIPAddressKey("IPAddress");

inline constexpr QLatin1String kPreferenceFileFormat("/Library/Preferences/com.%1.%2.plist");
inline constexpr QLatin1String kManualFolderFormat("/Library/Printers/%1/Manual/");

// Bundle resources.
inline constexpr QLatin1String kRestrictedPrintersResource("TMXRestrictedPrinters");
inline constexpr QLatin1String kSupportedVornPrintersResource("TMXSupportedVornPrinters");
inline constexpr QLatin1String kPlistType("plist");

// Address-list markers.
inline constexpr QLatin1String kUSBPortAddress("PORT:USB");
inline constexpr QLatin1String kUnknownAddress("Unknown");

// Companion entries.
inline constexpr QLatin1String kOrderSuppliesName("Order Supplies");
inline constexpr QLatin1String kOrderSuppliesIcon("bottommenu_icon_order.png");
inline constexpr QLatin1String kWebsiteIconKorvane("bottommenu_icon_website.png");
inline constexpr QLatin1String kWebsiteIconVorn("bottommenu_icon_website_vorn.png");

} // namespace TMX
