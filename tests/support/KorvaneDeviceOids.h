#pragma once

// The SNMP objects that a Korvane device serves and the application reads.
namespace nexolt::testsupport::oids {

// Maker's private MIB.
inline constexpr const char* kDeviceId = "1.3.6.1.4.1.236.11.5.1.1.1.26.0";
inline constexpr const char* kStatus = "1.3.6.1.4.1.236.11.5.1.1.9.15.0";
inline constexpr const char* kScanStatus = "1.3.6.1.4.1.236.11.5.1.1.9.16.0";
inline constexpr const char* kExtendedCommands = "1.3.6.1.4.1.236.11.5.11.53.33.4.1.2.1.1";
inline constexpr const char* kMachineImageName = "1.3.6.1.4.1.236.11.5.11.64.1.2.1.999.1";
inline constexpr const char* kServiceTag = "1.3.6.1.4.1.236.11.5.11.55.2.1.12.1";
// 2 when job accounting is on.
inline constexpr const char* kJobAccounting = "1.3.6.1.4.1.236.11.5.11.81.3.2.14.0";

// System group.
inline constexpr const char* kSysDescr = "1.3.6.1.2.1.1.1.0";
inline constexpr const char* kSysObjectId = "1.3.6.1.2.1.1.2.0";
inline constexpr const char* kSysUpTime = "1.3.6.1.2.1.1.3.0";
inline constexpr const char* kSysContact = "1.3.6.1.2.1.1.4.0";
inline constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
inline constexpr const char* kSysLocation = "1.3.6.1.2.1.1.6.0";

// Interfaces and printer MIB.
inline constexpr const char* kIfPhysAddress1 = "1.3.6.1.2.1.2.2.1.6.1";
inline constexpr const char* kIfPhysAddress2 = "1.3.6.1.2.1.2.2.1.6.2";
inline constexpr const char* kSerialNumber = "1.3.6.1.2.1.43.5.1.1.17.1";

// Paper-tray columns: the tray index (1, 2, ...) is appended.
inline constexpr const char* kTrayName = "1.3.6.1.2.1.43.8.2.1.13.1.";
inline constexpr const char* kTrayCapacity = "1.3.6.1.2.1.43.8.2.1.9.1.";
inline constexpr const char* kTrayMediaName = "1.3.6.1.2.1.43.8.2.1.12.1.";
inline constexpr const char* kTrayLevel = "1.3.6.1.2.1.43.8.2.1.10.1.";
inline constexpr const char* kTrayMediaType = "1.3.6.1.2.1.43.8.2.1.21.1.";

} // namespace nexolt::testsupport::oids
