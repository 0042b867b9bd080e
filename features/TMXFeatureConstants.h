#pragma once

#include <QLatin1String>

#include <cstdint>

// Names, paths and waits of the scan, fax and device-data features. The outside services' message protocol
// (channels, keys, commands) is shared with the shell and lives in app/TMXShellConstants.h.
namespace TMXFeature {

// The daemon manager, by the edition's vendor: its bundle identifier is also its bus name and the name of
// the notice of the exit exchange; its path is resolved under the system root.
inline constexpr QLatin1String kDaemonManagerBundleIdentifierFormat("com.%1.NXM.DaemonManager");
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

// Capability document paths of scanning and faxing to the computer.
inline constexpr QLatin1String kScan2PCPath("root/DeviceCapability/SoftwareInterfaceInfo/Scan2PC");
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
inline constexpr QLatin1String kNetworkPort("Network");
inline constexpr QLatin1String kUSBPort("USB");
inline constexpr QLatin1String kUSBAddress("PORT:USB");

// The user defaults that the scan and fax panes touch.
inline constexpr QLatin1String kPrefixDefault("Prefix");
inline constexpr QLatin1String kCustomSizeDefault("CustomSize");
inline constexpr QLatin1String kSelectedWatermarkTextIndexDefault("SeletedWatermarkTextIndex");

} // namespace TMXFeature
