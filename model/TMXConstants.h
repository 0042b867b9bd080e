#pragma once

#include <QLatin1String>

#include <cstdint>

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

// USB vendor requests on endpoint zero: device to host, vendor type, to the interface.
inline constexpr uint8_t kUSBVendorRequestType = 0xC1;
inline constexpr uint8_t kUSBStatusRequest = 2;
inline constexpr uint8_t kUSBTrayRequest = 10;
inline constexpr uint8_t kUSBStatusDocumentRequest = 13;
inline constexpr uint8_t kUSBScanFaxStatusRequest = 28;
inline constexpr uint8_t kUSBScanDocumentRequest = 29;
inline constexpr uint8_t kUSBWakeRequest = 153;
inline constexpr uint8_t kUSBExtendedCommandRequest = 224;
inline constexpr uint16_t kUSBExtendedCommandValue = 256;
inline constexpr uint16_t kUSBExtendedCommandLength = 512;
inline constexpr uint16_t kUSBStatusLength = 8;
// The status and scan documents travel in blocks of this many bytes.
inline constexpr uint16_t kUSBDocumentBlockSize = 255;
// Time-outs of the raw requests and of those through the framework's device, in milliseconds.
inline constexpr uint32_t kUSBRawRequestTimeout = 5000;
inline constexpr uint32_t kUSBDeviceRequestTimeout = 2000;
// How long a device woken from its power-save mode is given before a document is read.
inline constexpr int kUSBWakeUpSeconds = 3;

} // namespace TMX
