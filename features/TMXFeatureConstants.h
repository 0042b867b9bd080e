#pragma once

#include "model/TMXConstants.h"

#include <QLatin1String>

#include <cstdint>

// Names, paths and waits of the scan, fax and device-data features. The outside services' message protocol
// (channels, keys, commands) is shared with the shell and lives in app/shell/TMXShellConstants.h.
namespace TMXFeature {

// The daemon manager, by the edition's vendor (its bundle identifier is the shell's,
// TMXShell::kDaemonManagerBundleIDFormat): its path, resolved under the system root.
inline constexpr QLatin1String kDaemonManagerPathFormat(
    "/Library/Printers/%1/Daemon/NXMDM/DaemonManager.app");
inline constexpr QLatin1String kExitObject("EXIT");

// The quit guard ends the application this long after the quit request; the daemon manager's answers to
// "EXIT" are taken for this many one-second slices.
inline constexpr int kQuitGuardSeconds = 8;
inline constexpr int kExitExchangeSlices = 32;

// Job accounting: the quota request over TCP 9100 (or USB) and its reply.
inline constexpr uint16_t kJobAccountingPort = 9100;
inline constexpr int kJobAccountingRequestSize = 193;
inline constexpr int kJobAccountingHeaderSize = 16;
inline constexpr unsigned char kJobAccountingSignature0 = 0x1B;
inline constexpr unsigned char kJobAccountingSignature1 = 0x91;
inline constexpr unsigned char kJobAccountingRequestKind = 0x04;
inline constexpr unsigned char kJobAccountingRequestVersion = 0x01;
inline constexpr int kJobAccountingBodySize = 177;
inline constexpr int kJobAccountingIDOffset = 16;
inline constexpr int kJobAccountingIDField = 32;
inline constexpr int kJobAccountingPasswordOffset = 48;
inline constexpr int kJobAccountingPasswordField = 128;
inline constexpr int kJobAccountingMaxPayload = 100;
inline constexpr int kJobAccountingFirstEntry = 4;
inline constexpr int kJobAccountingEntrySize = 8;
inline constexpr int kJobAccountingPermissionOffset = 68;
inline constexpr int kJobAccountingLimitOffset = 74;
inline constexpr int kJobAccountingHeaderReads = 100;
inline constexpr int kJobAccountingReadMs = 10;
inline constexpr char kJobAccountingOID[] = "1.3.6.1.4.1.236.11.5.11.81.3.2.14.0";
inline constexpr char kJobAccountingEnabledByte = 2;
// Vendor request of the USB presence test: type 0xC1, request 4, 8 bytes, byte 7 equal to 1.
inline constexpr uint8_t kJobAccountingUSBRequestType = 0xC1;
inline constexpr uint8_t kJobAccountingUSBRequest = 4;
inline constexpr int kJobAccountingUSBReplySize = 8;
inline constexpr QLatin1String kDeviceNotRespondingMessage(
    "Device is not responding. Please check that it is turned on and it's "
    "connection status.");
inline constexpr QLatin1String kJobAccountingIDMissingMessage("Please enter the Job Accounting ID.");

// Capability document paths of scanning and faxing to the computer; the Scan2PC element itself is the
// shell's (TMXShell::kScan2PCCapabilityPath), which decides whether the toolbar offers scanning.
inline constexpr QLatin1String kScan2PCInfoPath(
    "root/DeviceCapability/SoftwareInterfaceInfo/Scan2PC/Scan2PCInfo");
inline constexpr QLatin1String kScanSupportedPortPath(
    "DeviceCapability/SoftwareInterfaceInfo/Scan2PC/Scan2PCInfo/SupportedPort");
inline constexpr QLatin1String kFax2PCPath("root/DeviceCapability/SoftwareInterfaceInfo/Fax2PC");
inline constexpr QLatin1String kFaxSupportedPortPath(
    "DeviceCapability/SoftwareInterfaceInfo/Fax2PC/Fax2PCInfo/SupportedPort");
inline constexpr QLatin1String kMultiForwardSupportPath(
    "DeviceCapability/SoftwareInterfaceInfo/Fax2PC/MultiForwardSupport");
inline constexpr QLatin1String kInterfaceVersionKey("InterfaceVersion");
inline constexpr QLatin1String kScan2PCSupportedVersionsKey("SCAN2PC_SUPPORTED_VERSIONS");
inline constexpr QLatin1String kFax2PCSupportedVersionsKey("FAX2PC_SUPPORTED_VERSIONS");

// The user defaults that the scan and fax panes touch.
inline constexpr QLatin1String kPrefixDefault("Prefix");
inline constexpr QLatin1String kSelectedWatermarkTextIndexDefault("SeletedWatermarkTextIndex");

// The address book's description on the settings page (the attributes it shares with every setting, TYPE,
// MIN, MAX and the TRUE and FALSE values, are the settings document's: TMXSettingsConstants.h).
inline constexpr QLatin1String kUserbasedaddressbook("Userbasedaddressbook");
inline constexpr QLatin1String kPhonebook("Phonebook");
inline constexpr QLatin1String kEmailbook("Emailbook");
inline constexpr QLatin1String kUSERBASEDADDRESSBOOK("USERBASEDADDRESSBOOK");
inline constexpr QLatin1String kSINGLEGROUP("SINGLEGROUP");
inline constexpr QLatin1String kEmailBookAttribute("EmailBook");
inline constexpr QLatin1String kGet("Get");
inline constexpr QLatin1String kSet("Set");
inline constexpr QLatin1String kTimeoutValue("TimeoutValue");
inline constexpr QLatin1String kHostToPrinter("HostToPrinter");
inline constexpr QLatin1String kPrinterToHost("PrinterToHost");
inline constexpr QLatin1String kHEADERSIZE("HEADERSIZE");
inline constexpr QLatin1String kSIZE("SIZE");
inline constexpr QLatin1String kDATA("DATA");
inline constexpr QLatin1String kDataSuffix("Data");
inline constexpr QLatin1String kEntryNumber("EntryNumber");
inline constexpr QLatin1String kGroupFlag("GroupFlag");
inline constexpr QLatin1String kBusyFlag("BusyFlag");
inline constexpr QLatin1String kName("Name");
inline constexpr QLatin1String kPhoneNumber("PhoneNumber");
inline constexpr QLatin1String kEmailAddress("EmailAddress");
inline constexpr QLatin1String kTOTALENTRY("TOTALENTRY");
inline constexpr QLatin1String kNOGROUPDATA("NOGROUPDATA");
inline constexpr QLatin1String kFAXGROUPDATA("FAXGROUPDATA");
inline constexpr QLatin1String kEMAILGROUPDATA("EMAILGROUPDATA");
inline constexpr QLatin1String kBUSYDATA("BUSYDATA");
inline constexpr QLatin1String kNOBUSYDATA("NOBUSYDATA");
inline constexpr QLatin1String kEMAILGROUPMEMBERS("EMAILGROUPMEMBERS");
inline constexpr QLatin1String kSINGLEGROUPMEMBERS("SINGLEGROUPMEMBERS");

// The largest book and the largest record field a description may declare: a book is held in memory whole.
inline constexpr uint32_t kMaximumBookSize = uint32_t(TMX::kMaximumDocumentSize);
inline constexpr uint32_t kMaximumRequestBlockSize = 64u * 1024;

// PJL of the storage dialogs. \r\n ends every command line; ESC starts the PCL escapes.
inline constexpr char kPSDownloadFontFormat[] = "@PJL PSDOWNLOADFONT NAME=%1 SIZE=%2\r\n";
inline constexpr char kPSDownloadFormFormat[] = "@PJL PSDOWNLOADFORM NAME=%1 SIZE=%2\r\n";
inline constexpr char kFSDownloadFontFormat[] = "@PJL FSDOWNLOADFONT SIZE=%1\r\n\x1b*c%2D";
inline constexpr char kFSDownloadMacroFormat[] = "@PJL FSDOWNLOADMACRO SIZE=%1\r\n\x1b&f%2Y\x1b&f0X";
inline constexpr char kFSDeleteMacro[] = "@PJL\r\n@PJL FSDELETEMACRO";
inline constexpr char kFSMultiDeleteMacro[] = "@PJL\r\n@PJL FSMULTIDELETEMACRO";
inline constexpr char kFSDeleteFont[] = "@PJL\r\n@PJL FSDELETEFONT";
inline constexpr char kFSMultiDeleteFont[] = "@PJL\r\n@PJL FSMULTIDELETEFONT";
inline constexpr QLatin1String kFont("Font");
inline constexpr QLatin1String kForm("Form");
inline constexpr QLatin1String kMacro("Macro");
inline constexpr QLatin1String kAll("All");
// What marks an ASCII Type 1 font file.
inline constexpr char kAdobeFontMark[] = "%!PS-AdobeFont";
inline constexpr char kFontNameMark[] = "/FontName";
inline constexpr int kFontNameMaximumLength = 999;
// The PCL ID field: digits only, at most five.
inline constexpr QLatin1String kIDCharacters("0123456789");
inline constexpr int kIDLengthLimit = 5;

// The address dialogs' name fields accept only these; the refused set counts only without them.
inline constexpr QLatin1String kNameAllowedCharacters(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 +-.,'*#@~`!$%^&()_=|{}[]:;?/><");
inline constexpr QLatin1String kNameUnallowedCharacters("\"<>\\");
inline constexpr QLatin1String kFaxCharactersPellion("1234567890#*-,");
inline constexpr QLatin1String kFaxCharacters("1234567890#*-");

// Header images of the check-box columns.
inline constexpr QLatin1String kCheckboxOffState("checkbox_offState.png");
inline constexpr QLatin1String kCheckboxOnState("checkbox_onState.png");

} // namespace TMXFeature
