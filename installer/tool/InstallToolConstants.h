#pragma once

#include <QLatin1String>
#include <QtGlobal>

#include <array>

// What the install tool accepts: its verbs, the folders it may change below the system root, and the kinds
// of operations it carries out.
namespace InstallToolPolicy {

// The last is the tool's own folder's, which the installation's own list removes with the uninstaller.
inline constexpr std::array<QLatin1String, 3> kTrustedPrefixes {QLatin1String("/Applications/"),
    QLatin1String("/Library/Printers/"), QLatin1String("/Library/PrivilegedHelperTools/")};
// "install" of the privileged helper alone: bundle identifier, helper path, job description.
inline constexpr int kHelperInstallArgumentCount = 4;
inline constexpr int kEnableArgumentCount = 2;
// The job description is the caller's: read only to see that it names the same identifier.
inline constexpr qint64 kLargestJobDescription = 64 * 1024;

// A nested operations list, one level deep: how a component's own list is named in the common list.
inline constexpr QLatin1String kOperationsOperation("Operations");
inline constexpr QLatin1String kChangeOwnerOperation("ChangeOwner");

// Kinds that only make sense in the user's own session (they open programs or touch the user's Dock or
// folders); as root they are skipped without counting as refused.
// The uninstaller quits the applications and the daemon manager itself, in the user's session, before it
// runs the tool.
inline constexpr std::array<QLatin1String, 6> kSessionOnlyOperations {QLatin1String("Launch"),
    QLatin1String("PrinterDriverUserOptions"), QLatin1String("NXMUserOptions"),
    QLatin1String("DeleteNXMApplicationData"), QLatin1String("KillApplications"),
    QLatin1String("KillDaemonManager")};

inline constexpr const char* kEnvironmentPath = "/usr/sbin:/usr/bin:/sbin:/bin";
inline constexpr const char* kCallerVariable = "PKEXEC_UID";
// Set to "1" by a test that runs the tool as root itself (pkexec never passes it on), the tool writes
// "InstallTool: step N" to its caller's standard error after each operation and reads one line from its
// caller's standard input before it goes on: tests act between two operations without racing.
inline constexpr const char* kStepsVariable = "NEXOLT_INSTALL_TOOL_STEPS";
// The system log's name for the tool's lines.
inline constexpr const char* kLogName = "InstallTool";

} // namespace InstallToolPolicy
