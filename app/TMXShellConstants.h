/*
 * Holds the fixed strings and numbers that the shell's classes must agree on, grouped by where
 * they are used. They are inline, so the sources that include them share one definition, and
 * Latin-1, so other scripts do not fit here. Some name stored data: after a preference key
 * changes, values saved under the old one are no longer found.
 */
#pragma once

#include <QLatin1String>

// Names, keys and paths of the application shell that more than one class uses.
namespace TMXShell {

// Preference-file keys.
inline constexpr QLatin1String kViewModeKey("TMXViewMode");
inline constexpr QLatin1String kLastModeUsedKey("LastModeUsed");
inline constexpr QLatin1String kApplicationManagementKey("ApplicationManagement");
inline constexpr QLatin1String kApplicationBoxPreferenceKey("ApplicationBoxPreference");
inline constexpr QLatin1String kApplicationListPreferenceKey("ApplicationListPreference");
inline constexpr QLatin1String kProfileDetailsKey("ProfileDetails");
inline constexpr QLatin1String kAppNameKey("AppName");
inline constexpr QLatin1String kAppPathKey("AppPath");
inline constexpr QLatin1String kAppIconPathKey("AppIconPath");
// This and the printer name below are values, not keys.
inline constexpr QLatin1String kDefaultAppIcon("app.icns");
inline constexpr QLatin1String kOldVornPrinterName("Vorn Printer");
inline constexpr QLatin1String kSaveToKey("SaveTo");

// User-defaults keys.
inline constexpr QLatin1String kViewTypeDefault("VIEW_TYPE");
inline constexpr QLatin1String kIsScanPresentDefault("IsScanPresent");
inline constexpr QLatin1String kNotificationCommandDefault("NotificationCommand");

// The companion-application list file and its entries.
inline constexpr QLatin1String kDirectApplicationFile("DirectApplication.plist");
// These entries use other key names than the preference file: the name is "ApplicationName" here
// and "AppName" there, so an entry cannot be copied across unchanged.
inline constexpr QLatin1String kDirectApplicationNameKey("ApplicationName");
inline constexpr QLatin1String kDirectApplicationImageKey("ImageName");
inline constexpr QLatin1String kDirectApplicationPathKey("FilePath");
inline constexpr QLatin1String kPictoraName("Pictora");
inline constexpr QLatin1String kMeridoxWebServiceName("Meridox Web Service");
inline constexpr QLatin1String kPictoraImage("bottommenu_icon_scan");
inline constexpr QLatin1String kMeridoxWebServiceImage("bottommenu_icon_mws");

// The scan defaults shipped in the resources.
inline constexpr QLatin1String kDefaultScanSettingsFile("defaultScanSettings.plist");
inline constexpr QLatin1String kSettingListKey("SettingList");

// Distributed notices to the outside scan/fax service and their keys.
inline constexpr QLatin1String kDev2PCNotificationCenter("_Dev2PC_Notification_Center_");
// The outside service must use the same spelling, so a change here alone breaks the exchange.
inline constexpr QLatin1String kCommandKey("Command");
inline constexpr QLatin1String kDataKey("Data");
inline constexpr QLatin1String kPrinterNameKey("PrinterName");

// In-process notices.
inline constexpr QLatin1String kControlValueChangedNotification("TMXControlValueChanged");
inline constexpr QLatin1String kTextViewDidChangeNotification("TMXTextViewDidChange");
inline constexpr QLatin1String kButtonHoverNotification("ButtonHoverNotification");

// Companion applications, as absolute paths under the system root.
inline constexpr QLatin1String kPictoraBundleFormat("/Applications/%1/Pictora.app");
// This is the bundle path above with the inner executable added, so both need the same folder
// argument to mean one installation.
inline constexpr QLatin1String
    kPictoraExecutableFormat("/Applications/%1/Pictora.app/Contents/MacOS/Pictora");
// Equals kPictoraBundleFormat with "Korvane" as its argument.
inline constexpr QLatin1String kKorvanePictoraBundle("/Applications/Korvane/Pictora.app");
inline constexpr QLatin1String
    kKorvanePictoraExecutable("/Applications/Korvane/Pictora.app/Contents/MacOS/Pictora");
inline constexpr QLatin1String
    kChromiraExecutable("/Applications/Korvane/Korvane Chromira.app/Contents/MacOS/Korvane Chromira");

// Tags of the companion buttons that the controller launches.
inline constexpr int kPictoraTag = 1000;
inline constexpr int kKorvanePictoraTag = 1001;
// 1002 has no constant here, so the tags are not a gapless range to loop over.
inline constexpr int kWebServiceTag = 1003;
inline constexpr int kChromiraTag = 1004;

// Help.
inline constexpr QLatin1String kHelpStartPageFormat("HELP/%1/start_here.htm");
// No separator stands between the first two arguments: "guides/", "en" and "3" give
// "guides/en/Guide_3.pdf", while "guides" would give "guidesen/Guide_3.pdf".
inline constexpr QLatin1String kVornGuideFormat("%1%2/Guide_%3.pdf");

} // namespace TMXShell
