#pragma once

#include <QLatin1String>

#include <chrono>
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

// PJL jobs over TCP 9100 and the address book over TCP 9403.
inline constexpr uint16_t kPJLPort = 9100;
inline constexpr uint16_t kAddressBookPort = 9403;
// Every job begins and ends with the universal exit language sequence.
inline constexpr char kUEL[] = "\x1B%-12345X";
inline constexpr char kPJLLine[] = "@PJL\r\n";
inline constexpr char kPJLInfoStatus[] = "@PJL INFO STATUS";
inline constexpr char kPJLInquirePSFileSys[] = "@PJL INQUIRE PSFILESYS";
inline constexpr char kPJLInquirePSDIMMSize[] = "@PJL INQUIRE PSDIMMSIZE";
inline constexpr char kPJLInquirePSHDDSize[] = "@PJL INQUIRE PSHDDSIZE";
inline constexpr char kPJLInquirePSFormInfo[] = "@PJL INQUIRE PSFRMINFO=";
inline constexpr char kPJLInquirePSFontInfo[] = "@PJL INQUIRE PSFNTINFO=";
inline constexpr char kPJLDIMM[] = "DIMM";
inline constexpr char kPJLHDD[] = "HDD";
inline constexpr char kPJLDirectoryList[] = "@PJL FSPSDIRLIST NAME=";
inline constexpr char kPJLMacroInfo[] = "@PJL FSMACROINFO";
inline constexpr char kPJLFontInfo[] = "@PJL FSFONTINFO";
inline constexpr char kPJLMacroID[] = "@PJL FSMACROID = ";
inline constexpr char kPJLPSDeleteFont[] = "@PJL PSDELETEFONT NAME=";
inline constexpr char kPJLPSMultiDeleteFont[] = "@PJL PSMULTIDELETEFONT NAME=";
inline constexpr char kPJLPSDeleteForm[] = "@PJL PSDELETEFORM NAME=";
inline constexpr char kPJLPSMultiDeleteForm[] = "@PJL PSMULTIDELETEFORM NAME=";
inline constexpr char kPJLMultiJobEnd[] = "@PJL FLASH MULTIJOBEND\r\n";
inline constexpr char kPJLTestPrint[] = "@PJL TEST PRINT = ";
inline constexpr char kPJLFlashFormat[] = "@PJL FLASH FORMAT";
inline constexpr char kPJLReady[] = "FMU=GOOD";
inline constexpr char kPJLBusy[] = "FMU=BUSY";
// The resource folders of the PostScript listings, by storage kind, and the listings' names.
inline constexpr char kPJLDIMMResource[] = "1:/RESOURCE";
inline constexpr char kPJLHDDResource[] = "0:/RESOURCE";
inline constexpr char kPJLForms[] = "forms";
inline constexpr char kPJLFonts[] = "fonts";
// Keys of the PCL font and macro deletion texts that the caller passes.
inline constexpr QLatin1String kPJLSingleCommandKey("Single");
inline constexpr QLatin1String kPJLMultipleCommandKey("Multiple");
inline constexpr QLatin1String kPJLEndCommandKey("End");
// Storage kinds of the PSFILESYS answer.
inline constexpr int kStorageNone = 0;
inline constexpr int kStorageDIMM = 1;
inline constexpr int kStorageHDD = 2;
// Keys of the storage information.
inline constexpr QLatin1String kTotalMemoryKey("TotalMemory");
inline constexpr QLatin1String kAvailableMemoryKey("AvailableMemory");
inline constexpr QLatin1String kUsedMemoryKey("UsedMemory");
// Keys of the PostScript font and form names.
inline constexpr QLatin1String kPSFontKey("Font");
inline constexpr QLatin1String kPSFormKey("Form");
// Answers of the readiness query.
inline constexpr int kPJLStatusUnknown = 0;
inline constexpr int kPJLStatusReady = 1;
inline constexpr int kPJLStatusBusy = 2;
// Reply sizes and the offsets of their 16-character fields.
inline constexpr uint32_t kPJLStatusReplySize = 512;
inline constexpr uint32_t kPJLFileSysReplySize = 26;
inline constexpr int kPJLFileSysKindOffset = 24;
inline constexpr uint32_t kPJLDIMMSizeReplySize = 58;
inline constexpr uint32_t kPJLHDDSizeReplySize = 57;
inline constexpr int kPJLDIMMTotalOffset = 25;
inline constexpr int kPJLDIMMAvailableOffset = 41;
inline constexpr int kPJLHDDTotalOffset = 24;
inline constexpr int kPJLHDDAvailableOffset = 40;
inline constexpr uint32_t kPJLDIMMInfoReplySize = 62;
inline constexpr uint32_t kPJLHDDInfoReplySize = 61;
inline constexpr int kPJLDIMMListingSizeOffset = 45;
inline constexpr int kPJLHDDListingSizeOffset = 44;
inline constexpr int kPJLFieldSize = 16;
inline constexpr uint32_t kPJLListReplySize = 4096;
// FSMACROINFO: enabled id, count, then 16-bit ids; FSFONTINFO: count, then records of 26 bytes.
inline constexpr int kPJLMacroHeaderSize = 4;
inline constexpr int kPJLMacroIDSize = 2;
inline constexpr int kPJLFontHeaderSize = 2;
inline constexpr int kPJLFontRecordSize = 26;
inline constexpr int kPJLFontTypeFaceOffset = 3;
inline constexpr int kPJLFontTypeFaceSize = 20;
inline constexpr int kPJLFontSymbolSetOffset = 23;
inline constexpr int kPJLFontSymbolSetSize = 3;
// The macro id that disables every macro.
inline constexpr int kPJLNoMacroID = 65535;
// Time-out of every PJL write and read and of the address book's writes, in milliseconds.
inline constexpr uint32_t kPJLTimeoutMs = 5000;
// How long the device is given to store deleted fonts or macros, and a downloaded file.
inline constexpr std::chrono::seconds kPJLDeletionWait {30};
inline constexpr std::chrono::seconds kPJLDownloadWait {40};
// Where the transports differ: the storage kinds they know, the pieces of a file download, and the pauses
// of an address-book write before the device's result and before its last 4 bytes.
inline constexpr int kTCPHighestStorageKind = 4;
inline constexpr int kUSBHighestStorageKind = 3;
inline constexpr uint32_t kTCPFileChunkSize = 1460;
inline constexpr uint32_t kUSBFileChunkSize = 4096;
inline constexpr std::chrono::milliseconds kTCPBookSettlePause
    = std::chrono::seconds(2) + std::chrono::seconds(5);
inline constexpr std::chrono::milliseconds kTCPBookResultPause = std::chrono::seconds(2);
inline constexpr std::chrono::milliseconds kUSBBookSettlePause = std::chrono::seconds(1);
inline constexpr std::chrono::milliseconds kUSBBookResultPause = std::chrono::seconds(1);
// In-process notice of a file download's progress, with the percentage sent.
inline constexpr QLatin1String kBytesWrittenNotification("BytesWritten");
inline constexpr QLatin1String kPercentageKey("Percentage");

// Address-book exchanges: the reply header's book length and result, big-endian.
inline constexpr int kBookLengthOffset = 12;
inline constexpr int kBookResultOffset = 16;
inline constexpr uint32_t kBookResultSize = 4;
// A book declared shorter than this is no book.
inline constexpr uint32_t kBookMinimumLength = 4096;
inline constexpr uint32_t kBookDefaultTimeoutMs = 20000;

// The settings upload: the device's CGI and its multipart form.
inline constexpr QLatin1String kStoreTMXPath("/TMX/StoreTMX.cgi");
inline constexpr char kUploadContentType[]
    = "multipart/form-data; boundary=WebKitFormBoundaryWzHvODvKwSddIehH";
// The delimiter lines of the body differ from the boundary the header declares; devices expect them so.
inline constexpr char kUploadBodyStart[] = "*---------Boundary---------*\r\n"
                                           "Content-Disposition: form-data; name=\"tmx_download\"\r\n";
inline constexpr char kUploadPartType[] = "Content-Type: application/octet-stream\r\n\r\n";
inline constexpr char kUploadDocumentEnd[] = "\r\n";
inline constexpr char kUploadBodyEnd[] = "\r\n*---------Boundary---------*--\r\n";
// Basic credentials longer than this in Base64 are not sent.
inline constexpr int kUploadMaximumCredentialLength = 248;

// Largest document or answer taken from a device.
inline constexpr qint64 kMaximumDocumentSize = 16 * 1024 * 1024;

} // namespace TMX
