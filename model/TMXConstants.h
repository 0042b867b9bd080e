#pragma once

#include <QLatin1String>

#include <array>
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
// Values of the paper-tray request: the sizes and types of tray 1, the multi-purpose tray and tray 2; of the
// manual feeder; of trays 3 and 4; the capacities and levels of all trays.
inline constexpr uint16_t kUSBTraySizesValue = 0;
inline constexpr uint16_t kUSBManualFeederValue = 6;
inline constexpr uint16_t kUSBMoreTraySizesValue = 1;
inline constexpr uint16_t kUSBTrayCapacityValue = 5;
inline constexpr uint16_t kUSBTraySizesLength = 8;
inline constexpr uint16_t kUSBLongAnswerLength = 255;
// A tray code for a tray or field that is absent, and the size code of an empty tray.
inline constexpr uint8_t kUSBTrayAbsent = 0xFF;
inline constexpr uint8_t kUSBTrayEmpty = 0x80;
// An answer whose first 8 bytes say so: the device does not support the question.
inline constexpr char kUSBNotSupported[] = "NOTSPPRT";
// The scan and fax state when the device could not tell it.
inline constexpr QLatin1String kStatusUnknown("Status unknown");
// Debug copies.
inline constexpr QLatin1String kGXXMLFileName("GX.xml");

// SNMP objects of the maker's devices and of the standard MIBs, read with this community.
inline constexpr char kSNMPCommunity[] = "public";
inline constexpr char kDeviceIDOID[] = "1.3.6.1.4.1.236.11.5.1.1.1.26.0";
inline constexpr char kStatusOID[] = "1.3.6.1.4.1.236.11.5.1.1.9.15.0";
inline constexpr char kSerialNumberOID[] = "1.3.6.1.2.1.43.5.1.1.17.1";
inline constexpr char kHostNameOID[] = "1.3.6.1.2.1.1.5.0";
inline constexpr char kHardwareAddressOID[] = "1.3.6.1.2.1.2.2.1.6.1";
inline constexpr char kHardwareAddress2OID[] = "1.3.6.1.2.1.2.2.1.6.2";
inline constexpr char kExtendedCommandOID[] = "1.3.6.1.4.1.236.11.5.11.53.33.4.1.2.1.1";
inline constexpr char kMachineImageOID[] = "1.3.6.1.4.1.236.11.5.11.64.1.2.1.999.1";
inline constexpr char kLocationOID[] = "1.3.6.1.2.1.1.6.0";
// Tray columns of the printer MIB's input table; the tray index follows the final dot.
inline constexpr char kTrayNameBaseOID[] = "1.3.6.1.2.1.43.8.2.1.13.1.";
inline constexpr char kTrayCapacityBaseOID[] = "1.3.6.1.2.1.43.8.2.1.9.1.";
inline constexpr char kTrayMediaNameBaseOID[] = "1.3.6.1.2.1.43.8.2.1.12.1.";
inline constexpr char kTrayLevelBaseOID[] = "1.3.6.1.2.1.43.8.2.1.10.1.";
inline constexpr char kTrayMediaTypeBaseOID[] = "1.3.6.1.2.1.43.8.2.1.21.1.";

// The hand-built SNMPv1 GetRequest of the maker's private objects: bytes 39 to 42 name the object below
// 1.3.6.1.4.1.236.11.5, whose final sub-identifier is 0.
inline constexpr uint16_t kSNMPPort = 161;
inline constexpr std::array<uint8_t, 46> kSNMPGetRequest{
    0x30, 0x2C, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA0, 0x1F, 0x02,
    0x01, 0x00, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x14, 0x30, 0x12, 0x06, 0x0E, 0x2B, 0x06,
    0x01, 0x04, 0x01, 0x81, 0x6C, 0x0B, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00};
inline constexpr size_t kSNMPRequestObjectOffset = 39;
// 1.3.6.1.4.1.236.11.5.1.1.9.16.0, the scan and fax code.
inline constexpr std::array<uint8_t, 4> kScanStatusRequestObject{0x01, 0x01, 0x09, 0x10};
// 1.3.6.1.4.1.236.11.5.1.1.1.26.0, the device ID.
inline constexpr std::array<uint8_t, 4> kDeviceIDRequestObject{0x01, 0x01, 0x01, 0x1A};
// BER tags of an answer.
inline constexpr uint8_t kBERSequence = 0x30;
inline constexpr uint8_t kBERInteger = 0x02;
inline constexpr uint8_t kBEROctetString = 0x04;
inline constexpr uint8_t kSNMPGetResponse = 0xA2;

// Value types of the SNMP reads.
inline constexpr QLatin1String kStringType("String");
inline constexpr QLatin1String kIntType("Int");

// Documents on the device's web server, below "http://<address>".
inline constexpr QLatin1String kGXXMLPath("/Glimra/gx.xml");
inline constexpr QLatin1String kCapXMLPath("/tmx/CAP.xml");
inline constexpr QLatin1String kTMXXMLPath("/TMX/TMX.xml");
inline constexpr QLatin1String kScanXMLPath("/scan/scan.xml");
inline constexpr QLatin1String kImagesPath("/images/");

// The cached printer picture, below the application-support folder.
inline constexpr QLatin1String kPrinterImageBaseName("printerImage");
inline constexpr QLatin1String kDefaultImageExtension("gif");

// The connection types of the toner read.
inline constexpr QLatin1String kConnectionUSB("USB");
inline constexpr QLatin1String kConnectionNetwork("Network");

// Toner colours, in the order of the status bytes 4 to 7.
inline constexpr QLatin1String kBlack("Black");
inline constexpr QLatin1String kCyan("Cyan");
inline constexpr QLatin1String kMagenta("Magenta");
inline constexpr QLatin1String kYellow("Yellow");

// Trays that the tray lists show last.
inline constexpr QLatin1String kMPTray("MP Tray");
inline constexpr QLatin1String kManualFeeder("Manual Feeder");

// User-defaults keys written by the path parser.
inline constexpr QLatin1String kPopupItemSequenceKey("PopupItemSequence");
inline constexpr QLatin1String kCustomSizeKey("CustomSize");

// Largest document or answer taken from a device.
inline constexpr qint64 kMaximumDocumentSize = 16 * 1024 * 1024;

} // namespace TMX
