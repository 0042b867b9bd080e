#pragma once

// Constants of the device-access framework.
namespace KorvaneFramework {

namespace Logger {

// Log modules, one per layer.
constexpr char KF_CMN_USB[] = "KF_CMN_USB";
constexpr char KF_CMN_NET[] = "KF_CMN_NET";
constexpr char KF_CMN_DEVICE[] = "KF_CMN_DEVICE";
constexpr char KF_NET_SDK[] = "KF_NET_SDK";
constexpr char KF_SNMP_SDK[] = "KF_SNMP_SDK";
constexpr char KF_DISCOVERY_SDK[] = "KF_DISCOVERY_SDK";

// The logger's policy file and shared log file, both relative to the current directory.
constexpr char kPolicyFilePath[] = "./Debug.plist";
constexpr char kLogFilePath[] = "./Log.txt";

// Mode bits of a module in the policy file.
constexpr unsigned kModeConsole = 1;
constexpr unsigned kModeLogFile = 2;

} // namespace Logger

// The largest file the framework reads whole.
constexpr unsigned long kMaxReadFileSize = 16ul * 1024 * 1024;

} // namespace KorvaneFramework
