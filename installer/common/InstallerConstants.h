#pragma once

#include "platform/core/NotificationName.h"

#include <QLatin1String>
#include <QUtf8StringView>

#include <array>
#include <cstdint>

// Names, keys, paths and codes of the installer tools: the uninstaller, its install tool and the operation
// library they share.
namespace Installer {

// Result codes of the uninstaller and its library (signed 32 bits).
inline constexpr int32_t kNoErr = 0;
inline constexpr int32_t kErrnoBase = 100000;
inline constexpr int kLargestCarriedErrno = 102;
inline constexpr int32_t kUserCanceledErr = -128;
inline constexpr int32_t kParamErr = -50;
inline constexpr int32_t kMemFullErr = -108;
inline constexpr int32_t kCoreFoundationUnknownErr = -4960;
inline constexpr int32_t kNoResultLineErr = -1278;
inline constexpr int32_t kAuthorizationCanceled = -60006;
inline constexpr int32_t kCarriedECANCELED = 100089;
inline constexpr int32_t kUnknownCommandErr = 100002;

// The install tool's command line and output lines.
inline constexpr QLatin1String kInstallCommand("install");
inline constexpr QLatin1String kEnableCommand("enable");
// "remove" followed by the names of the chosen components (the component table's, without the model).
inline constexpr QLatin1String kRemoveCommand("remove");
inline constexpr const char* kPidLineFormat = "cricket<%ld>bat\n";
inline constexpr const char* kPidLinePrefix = "cricket<";
inline constexpr const char* kPidLineSuffix = ">bat\n";
inline constexpr const char* kSuccessLine = "oK\n";
inline constexpr const char* kFailureLinePrefix = "FailUrE";
inline constexpr const char* kFailureLineFormat = "FailUrE %d\n";
// Before the result line, one line for each step the tool left undone or refused, in plain words, at most
// kMostNoteLines of them (a last one then says how many more).
inline constexpr const char* kNoteLinePrefix = "NotDone ";
inline constexpr int kMostNoteLines = 10;
// Output lines are read in pieces of at most this many characters.
inline constexpr int kLargestOutputLine = 1023;
inline constexpr const char* kLogInteractionsVariable = "BASLogInteractions";

// The suite's privileged command and its right. polkit takes lower-case action identifiers only.
inline constexpr QLatin1String kExecuteCommandsCommand("ExecuteCommands");
inline constexpr QLatin1String kExecuteCommandsRight("com.korvane.printerDriverInstaller.ExecuteCommands");
inline constexpr QLatin1String kExecuteCommandsRule("is-admin");
inline constexpr QLatin1String kPromptTable("SampleAuthorizationPrompts");

// Keys of the helper exchange's request and response dictionaries, and its frame.
inline constexpr QLatin1String kCommandKey("com.korvane.printerDriverInstaller.command");
inline constexpr QLatin1String kErrorKey("com.korvane.printerDriverInstaller.error");
inline constexpr QLatin1String kDescriptorsKey("com.korvane.printerDriverInstaller.descriptors");
inline constexpr int kLargestCommandName = 1024;
inline constexpr uint32_t kLargestFrame = 1024 * 1024;
inline constexpr QLatin1String kBinaryPlistMagic("bplist");

// Where the privileged pieces live (under the system root) and the job description of the helper.
inline constexpr QLatin1String kPrivilegedHelperToolsFolder("/Library/PrivilegedHelperTools/");
inline constexpr QLatin1String kLaunchDaemonsFolder("/Library/LaunchDaemons/");
inline constexpr QLatin1String kFixJobDescriptionTemplate("BASTemp-XXXXXXXX.plist");
inline constexpr int kUninstallMode = 3;
inline constexpr int kEnableMode = 1;

// The uninstaller's run.
inline constexpr QLatin1String kApplicationName("purgely");
inline constexpr QLatin1String kInstallToolName("InstallTool");
inline constexpr QLatin1String kHelperToolName("HelperTool");
inline constexpr QLatin1String kCommonInstallerArchive("CommonInstaller.zip");
inline constexpr QLatin1String kCommonInstallerFolder("CommonInstaller");
inline constexpr QLatin1String kOperationsFolder("/Operations/");
inline constexpr QLatin1String kOperationPlistPrefix("Operation");
inline constexpr QLatin1String kOperationPlistSuffix(".plist");
inline constexpr int kOldestOperationsVersion = 104;
inline constexpr QLatin1String kCurrentUserKey("CurrentUser");
inline constexpr QLatin1String kCurrentUserGroupKey("CurrentUserGroup");
inline constexpr QLatin1String kOperationsKey("Operations");
// The system root the installation was made for (the common list's key), and the installation's own list,
// beside the common one: what removes the uninstaller and the installation folder once no component is left.
inline constexpr QLatin1String kSystemRootKey("SystemRoot");
inline constexpr QLatin1String kInstallationList("Installation.plist");
inline constexpr QLatin1String kCommonUninstallScript("ClipvaneUninstaller.sh");
inline constexpr QLatin1String kPackageNameColumn("Package Name");
inline constexpr QLatin1String kSelected("1");
inline constexpr QLatin1String kNotSelected("0");

// The uninstaller's texts, looked up in the bundle's "Localizable" table.
inline constexpr QLatin1String kUninstallInProgressText("Uninstall is in progress...");
inline constexpr QLatin1String kUninstallCompletedText("Uninstall completed.");
inline constexpr QLatin1String kUninstallCancelledText("Uninstall cancelled.");
inline constexpr QUtf8StringView kUninstallFinishingText("The removal is finishing\xE2\x80\xA6");
inline constexpr QLatin1String kUninstallFailedText("Uninstall failed:");
inline constexpr QLatin1String kUninstallNoResultText(
    "Uninstall failed: the removal tool ended without saying what it removed, so these may still be there: "
    "%1.");
inline constexpr QLatin1String kUninstallErrorText("Uninstall failed: %1.");
inline constexpr QLatin1String kUninstallNotPreparedText(
    "The uninstall could not start its removal tool (%1): nothing was removed.");
inline constexpr QLatin1String kNotAnInstallationText(
    "Nothing was removed: purgely does not lie in an installation folder.");
inline constexpr QLatin1String kOKText("OK");
inline constexpr QLatin1String kSelectPackageText("Please select the software you want to uninstall.");
inline constexpr QLatin1String kUninstallText("Uninstall");
inline constexpr QLatin1String kCancelText("Cancel");
inline constexpr QLatin1String kContinueText("Continue");
inline constexpr QLatin1String kQuitApplicationsText(
    "No other applications can be running during this uninstall. Click Continue to automatically quit all "
    "other running applications. Click Cancel to leave your disks untouched.");

// The installation's folders. The install step lays the installation out at this place below the system
// root (packaging/ reads it from here), and the install tool takes its operations from there alone.
inline constexpr QLatin1String kInstallationFolder("/Applications/Korvane/Installer/MAC_Installer");
inline constexpr QLatin1String kMACInstallerFolder("MAC_Installer");
inline constexpr QLatin1String kInstallFilesFolder("InstallFiles");
inline constexpr QLatin1String kUninstallFolder("Uninstall");
inline constexpr std::array<QLatin1String, 6> kInstallOptionsComponents {QLatin1String("Wendaro.mpkg"),
    QLatin1String("Contents"), QLatin1String("Plugins"), QLatin1String("UserOptions.bundle"),
    QLatin1String("Contents"), QLatin1String("Resources")};
inline constexpr QLatin1String kInstallOptionsFile("InstallOptions.plist");
inline constexpr QLatin1String kModelFolderKey("MODELFOLDER");
inline constexpr QLatin1String kBundleContents("Contents");

// Components: display names and their folders under "MAC_Installer".
inline constexpr QLatin1String kPrinterDriverName("Printer Driver");
inline constexpr QLatin1String kPrinterDriverFolder("MAC_Printer");
inline constexpr QLatin1String kPrinterManagerName("Printer Manager");
inline constexpr QLatin1String kPrinterManagerFolder("MAC_PrinterManager");
inline constexpr QLatin1String kFaxUtilitiesName("Fax Utilities");
inline constexpr QLatin1String kFaxFolder("MAC_FAX");
inline constexpr QLatin1String kUsersGuideName("User's Guide");
inline constexpr QLatin1String kManualFolder("MAC_Manual");
inline constexpr QLatin1String kOrderSupplyName("ordalis");
inline constexpr QLatin1String kOrderSupplyFolder("OrderSupply");
inline constexpr QLatin1String kPictoraName("Pictora");
inline constexpr QLatin1String kPictoraFolder("MAC_Pictora");
inline constexpr QLatin1String kScanDriverName("Scan Driver");
inline constexpr QLatin1String kTwainFolder("MAC_Twain");
inline constexpr QLatin1String kQuillonFolder("MAC_Quillon");
inline constexpr QLatin1String kICDMFolder("MAC_ICDM");

// Keys of an operation dictionary.
inline constexpr QLatin1String kOperationKey("Operation");
inline constexpr QLatin1String kPathKey("Path");
inline constexpr QLatin1String kExtractToKey("Extract to");
inline constexpr QLatin1String kSourceKey("Source");
inline constexpr QLatin1String kDestinationKey("Destination");
inline constexpr QLatin1String kInstallerPathKey("InstallerPath");
inline constexpr QLatin1String kShortcutPathKey("ShortcutPath");
inline constexpr QLatin1String kApplicationPathKey("ApplicationPath");
inline constexpr QLatin1String kDependsOnKey("DependsOn");
inline constexpr QLatin1String kModelNameKey("ModelName");
inline constexpr QLatin1String kScan2PCPathKey("Scan2PCPath");
inline constexpr QLatin1String kOwnerKey("Owner");
inline constexpr QLatin1String kGroupKey("Group");
inline constexpr QLatin1String kPermissionKey("Permission");
inline constexpr QLatin1String kCurrentUserOwner("_user");
inline constexpr QLatin1String kCurrentUserGroup("_group");
inline constexpr QLatin1String kKillApplicationsOperation("KillApplications");

// User-options and login-window files.
inline constexpr QLatin1String kPrinterDriverKey("PrinterDriver");
inline constexpr QLatin1String kInstallationTypeKey("InstallationType");
inline constexpr QLatin1String kNetworkInstallation("Network");
inline constexpr QLatin1String kNXMKey("NXM");
inline constexpr QLatin1String kKeepNXMtoDockKey("KeepNXMtoDock");
inline constexpr QLatin1String kZarvinSource("/tmp/TempPrinterDriverFiles/Common/Zarvin/");
inline constexpr QLatin1String kZarvinDestination("/Applications/Korvane/Zarvin/");
inline constexpr QLatin1String kZarvinApplet("/Applications/Korvane/Zarvin/ZarvinApplet.html");
inline constexpr QLatin1String kNXMApplicationPath("/Library/Printers/Korvane/Utilities/NXM/nexolt.app/");
inline constexpr QLatin1String kNXMApplicationData("/Library/Application Support/Korvane/nexolt/");
inline constexpr QLatin1String kDSStore(".DS_Store");
inline constexpr QLatin1String kPlistFragment(".plist");
inline constexpr QLatin1String kLoginWindowFile("/Library/Preferences/loginwindow.plist");
inline constexpr QLatin1String kAutoLaunchedApplicationsKey("AutoLaunchedApplicationDictionary");
inline constexpr QLatin1String kHideKey("Hide");

// The daemon manager's exit exchange, as the library runs it.
inline const DistributedNotificationName kDaemonManagerNotification{
    QStringLiteral("com.Korvane.NXM.DaemonManager")};
inline constexpr QLatin1String kExitObject("EXIT");
inline constexpr int kExitExchangePasses = 32;

// The Dock's records.
inline constexpr QLatin1String kDockReadDomain("com.apple.Dock");
inline constexpr QLatin1String kDockWriteDomain("com.apple.dock");
inline constexpr QLatin1String kPersistentAppsKey("persistent-apps");
inline constexpr QLatin1String kTileDataKey("tile-data");
inline constexpr QLatin1String kFileDataKey("file-data");
inline constexpr QLatin1String kURLStringKey("_CFURLString");
inline constexpr QLatin1String kURLStringTypeKey("_CFURLStringType");

// The tools that the file routines run, found on the standard search path.
inline constexpr const char* kStandardSearchPath
    = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
inline constexpr const char* kCopyTool = "cp";
inline constexpr const char* kChownTool = "chown";
inline constexpr const char* kChmodTool = "chmod";
inline constexpr const char* kScriptInterpreter = "/bin/sh";

// Processes spared when the other applications are quit, in the order they are tested; two stand twice.
inline constexpr std::array<const char*, 49> kKillList {"loginwindow", "launchd",
    "AirPort Base Station Agent", "Spotlight", "UserEventAgent", "pboard", "Dock", "ATSServer", "Finder",
    "cupsd", "Installer", "mDNSResponder", "mdworker", "SystemUIServer", "PerformOperations",
    "SecurityAgent", "DashboardClient", "AppleSpell.service", "authorizationhos", "kernel_task", "kextd",
    "DirectoryService", "notifyd", "syslogd", "configd", "distnoted", "securityd", "ntpd", "nmbd", "update",
    "mds", "KernelEventAgent", "kdcmond", "hidd", "fseventsd", "KernelEventAgent", "fseventsd",
    "dynamic_pager", "diskarbitrationd", "blued", "autofsd", "socketilterfw", "krb5kdc", "coreservicesd",
    "WindowServer", "coreaudiod", "pmTool", "smbd", "purgely"};

} // namespace Installer
