#pragma once

#include <QLatin1String>

// Names, paths and waits of the scan, fax and device-data features. The outside services' message protocol
// (channels, keys, commands) is shared with the shell and lives in app/TMXShellConstants.h.
namespace TMXFeature {

// The daemon manager, by the edition's vendor: its bundle identifier is also its bus name and the name of
// the notice of the exit exchange; its path is resolved under the system root.
inline constexpr QLatin1String kDaemonManagerBundleIdentifierFormat("com.%1.NXM.DaemonManager");
inline constexpr QLatin1String
    kDaemonManagerPathFormat("/Library/Printers/%1/Daemon/NXMDM/DaemonManager.app");
inline constexpr QLatin1String kExitObject("EXIT");

// The quit guard ends the application this long after the quit request; the daemon manager's answers to
// "EXIT" are taken for this many one-second slices.
inline constexpr int kQuitGuardSeconds = 8;
inline constexpr int kExitExchangeSlices = 32;

} // namespace TMXFeature
