#pragma once

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "model/TMXXmlDocument.h"

#include <QLatin1String>

#include <array>
#include <chrono>
#include <cstdint>

// Names and keys of the printer model that more than one class uses.
namespace TMX {

// Editions, as the Info.plist key "Vendor" names them.
inline constexpr QLatin1String kVendorKorvane("Korvane");
inline constexpr QLatin1String kVendorVorn("Vorn");
inline constexpr QLatin1String kVendorPellion("Pellion");

// Info.plist keys.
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

// SNMP objects of the maker's devices and of the standard MIBs, read with the framework's community
// (KorvaneFramework::SNMPSDK::kDefaultCommunity).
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
inline constexpr uint8_t kBERObjectIdentifier = 0x06;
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
// The status document's order links (their OEM attribute names the edition that sells the toner).
inline constexpr QLatin1String kStatusTonerOrderPath("StatusMonitorInfo/URL/TonerOrder");

// The cached printer picture, below the application-support folder.
inline constexpr QLatin1String kPrinterImageBaseName("printerImage");
inline constexpr QLatin1String kDefaultImageExtension("gif");

// A printer's connection types: how the toner read asks the device, the value of the "-port" argument by
// which nexolt names a printer to ordalis, and the supported ports that the capability document lists.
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
// Each reply is taken within the time-outs of the reads it is allowed, however the device spreads its bytes:
// an answer to a query or a directory listing one read, a macro or font list two (the list and its rest).
inline constexpr uint32_t kPJLReplyReads = 1;
inline constexpr uint32_t kPJLListReads = 2;
inline constexpr uint32_t kPJLReplyBudgetMs = kPJLTimeoutMs * kPJLReplyReads;
inline constexpr uint32_t kPJLListBudgetMs = kPJLTimeoutMs * kPJLListReads;
// A PJL answer ends with a form feed; one that comes shorter than its layout is complete there.
inline constexpr char kPJLAnswerEnd = '\f';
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

// Address-book exchanges: the reply header's book length and result, big-endian.
inline constexpr int kBookLengthOffset = 12;
inline constexpr int kBookResultOffset = 16;
inline constexpr uint32_t kBookResultSize = 4;
// A book declared shorter than this is no book.
inline constexpr uint32_t kBookMinimumLength = 4096;
// The reply time-out when the book's description gives none. A read's header comes within one of them, its
// header and book within two, however many pieces the book comes in; a write's header within one and its
// result within kPJLTimeoutMs.
inline constexpr uint32_t kBookDefaultTimeoutMs = 20000;
inline constexpr uint32_t kBookReadReads = 2;
inline constexpr uint32_t kBookWriteHeaderReads = 1;
inline constexpr uint32_t kBookResultBudgetMs = kPJLTimeoutMs;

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

// Largest document or answer taken from a device: the suite's one cap.
using KorvaneFramework::kMaximumDocumentSize;
// Deepest element nesting read from a document (the root counting as 1).
inline constexpr int kMaximumDocumentDepth = TMXXmlDocument::kMaximumDepth;

} // namespace TMX
