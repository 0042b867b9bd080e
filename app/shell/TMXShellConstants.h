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
inline constexpr QLatin1String kDefaultAppIcon("app.icns");
inline constexpr QLatin1String kOldVornPrinterName("Vorn Printer");
inline constexpr QLatin1String kSaveToKey("SaveTo");

// Window modes: the preference "TMXViewMode" and "LastModeUsed".
inline constexpr int kViewModeLastUsed = 0;
inline constexpr int kViewModeBasic = 1;
inline constexpr int kViewModeAdvanced = 2;
inline constexpr QLatin1String kLastModeBasic("Basic");
inline constexpr QLatin1String kLastModeAdvanced("Advanced");
// The advanced window's list view, stored at every launch.
inline constexpr int kViewTypeList = 2;

// User-defaults keys.
inline constexpr QLatin1String kViewTypeDefault("VIEW_TYPE");
inline constexpr QLatin1String kIsScanPresentDefault("IsScanPresent");
inline constexpr QLatin1String kNotificationCommandDefault("NotificationCommand");

// The companion-application list file and its entries.
inline constexpr QLatin1String kDirectApplicationFile("DirectApplication.plist");
inline constexpr QLatin1String kDirectApplicationNameKey("ApplicationName");
inline constexpr QLatin1String kDirectApplicationImageKey("ImageName");
inline constexpr QLatin1String kDirectApplicationPathKey("FilePath");
inline constexpr QLatin1String kPictoraName("Pictora");
inline constexpr QLatin1String kMeridoxWebServiceName("Meridox Web Service");
inline constexpr QLatin1String kPictoraImage("bottommenu_icon_scan");
inline constexpr QLatin1String kMeridoxWebServiceImage("bottommenu_icon_mws");

// Entries of the strips that are recognised by name.
inline constexpr QLatin1String kKorvanePrinterName("Korvane Printer");
inline constexpr QLatin1String kVornSupportPageName("Vorn Support Page");
inline constexpr QLatin1String kEmbeddedWebServiceName("Embedded Web Service");
inline constexpr QLatin1String kApplicationNotFoundMessage("Application at this path cannot be found.");

// The scan defaults shipped in the resources.
inline constexpr QLatin1String kDefaultScanSettingsFile("defaultScanSettings.plist");
inline constexpr QLatin1String kSettingListKey("SettingList");

// The bus names that the outside services own (their channels are in TMXShellNotifications.h); a reply
// counts only when its sender owns the service's name.
inline constexpr QLatin1String kDev2PCBusName("com.korvane.Dev2PC");
inline constexpr QLatin1String kScrPrtMonBusName("com.korvane.ScrPrtMon");

// Keys of requests and replies.
inline constexpr QLatin1String kCommandKey("Command");
inline constexpr QLatin1String kDataKey("Data");
inline constexpr QLatin1String kPrinterNameKey("PrinterName");
inline constexpr QLatin1String kResultKey("Result");
inline constexpr QLatin1String kReasonKey("Reason");
inline constexpr QLatin1String kRegiByKey("RegiBy");
inline constexpr QLatin1String kScanSettingKey("ScanSetting");
inline constexpr QLatin1String kFaxSettingKey("FaxSetting");
inline constexpr QLatin1String kScrPrtSettingKey("ScrPrtSetting");
inline constexpr QLatin1String kEnabledKey("Enabled");
inline constexpr QLatin1String kDisableStateKey("DisableState");
inline constexpr QLatin1String kValueKey("Value");
inline constexpr QLatin1String kIDKey("ID");
inline constexpr QLatin1String kPasswordKey("Password");
// The scan-ID controller's accepted pair writes its password key in lower case.
inline constexpr QLatin1String kAcceptedPasswordKey("password");

// Results and reasons.
inline constexpr QLatin1String kResultSuccess("SUCCESS");
inline constexpr QLatin1String kResultFail("FAIL");
inline constexpr QLatin1String kResultEnabled("ENABLED");
inline constexpr QLatin1String kResultDisabled("DISABLED");
inline constexpr QLatin1String kReasonDuplicatedID("DUPLICATED_ID");
inline constexpr QLatin1String kReasonRegisteredBy("REGISTERED_BY");
inline constexpr QLatin1String kReasonRegiFull("REGI_FULL");

// Commands.
inline constexpr QLatin1String kGetScanSettingCommand("GET_SCANSETTING");
inline constexpr QLatin1String kEnableScan2PCCommand("ENABLE_SCAN2PC");
inline constexpr QLatin1String kDisableScan2PCCommand("DISABLE_SCAN2PC");
inline constexpr QLatin1String kOverwriteScan2PCCommand("OVERWRITE_SCAN2PC");
inline constexpr QLatin1String kChangeIDPWCommand("CHANGE_IDPW");
inline constexpr QLatin1String kGetFaxSettingCommand("GET_FAXSETTING");
inline constexpr QLatin1String kChangeFaxSettingCommand("CHANGE_FAXSETTING");
inline constexpr QLatin1String kEnableFax2PCCommand("ENABLE_FAX2PC");
inline constexpr QLatin1String kDisableFax2PCCommand("DISABLE_FAX2PC");
inline constexpr QLatin1String kGetScrPrtSettingCommand("GET_SCRPRTSETTING");
inline constexpr QLatin1String kEnableScrPrtCommand("ENABLE_SCRPRT");
inline constexpr QLatin1String kDisableScrPrtCommand("DISABLE_SCRPRT");
inline constexpr QLatin1String kEnableStateCommand("ENABLE_STATE");
// Words of the kept command that route a scan/fax reply to a pane (compared without regard to case).
inline constexpr QLatin1String kScanCommandWord("SCAN");
inline constexpr QLatin1String kFaxCommandWord("FAX");

// The reply watch and its alerts.
inline constexpr int kReplyTimeOutSeconds = 15;
inline constexpr QLatin1String
    kCommunicationErrorMessage("Communication error : Please close and open again this application.");
inline constexpr QLatin1String kDuplicateScanIDMessage(
    "It is not possible to enable scan from device panel due to duplicate Scan ID, please try with "
    "different Scan ID.");

// The advanced window.
// Its toolbar: items by identifier and tag (the tags drive the choice of the pane), and their pictures.
inline constexpr QLatin1String kAdvancedToolbarIdentifier("Toolbar Identifier");
inline constexpr QLatin1String kViewsItemIdentifier("Views Item Identifier");
inline constexpr QLatin1String kHomeItemIdentifier("Home Item Identifier");
inline constexpr QLatin1String kDeviceSettingsItemIdentifier("DeviceSettings Item Identifier");
inline constexpr QLatin1String kPCScanSettingsItemIdentifier("PCScanSettings Item Identifier");
inline constexpr QLatin1String kPCFaxSettingsItemIdentifier("PCFaxSettings Item Identifier");
inline constexpr QLatin1String kJobAccountingItemIdentifier("JobAccounting Item Identifier");
inline constexpr QLatin1String kScreePrintItemIdentifier("ScreePrint Item Identifier");
inline constexpr QLatin1String kApplicationModeItemIdentifier("ApplicationMode Item Identifier");
inline constexpr QLatin1String kRefreshItemIdentifier("Refresh Item Identifier");
inline constexpr QLatin1String kPreferencesItemIdentifier("Preferences Item Identifier");
inline constexpr QLatin1String kHelpItemIdentifier("Help Item Identifier");
inline constexpr QLatin1String kAboutItemIdentifier("About Item Identifier");
inline constexpr QLatin1String kFlexibleSpaceItemIdentifier("FlexibleSpace Item Identifier");
inline constexpr QLatin1String kSpaceItemIdentifier("Space Item Identifier");
inline constexpr int kViewsTag = 0;
inline constexpr int kHomeTag = 1;
inline constexpr int kDeviceSettingsTag = 2;
inline constexpr int kPCFaxSettingsTag = 3;
inline constexpr int kPCScanSettingsTag = 4;
inline constexpr int kJobAccountingTag = 5;
inline constexpr int kScreenPrintTag = 6;
inline constexpr QLatin1String kHomeToolbarIcon("topmenu_icon_home.png");
inline constexpr QLatin1String kDeviceToolbarIcon("topmenu_icon_device.png");
inline constexpr QLatin1String kFaxToolbarIcon("topmenu_icon_fax.png");
inline constexpr QLatin1String kScanToolbarIcon("topmenu_icon_scan.png");
inline constexpr QLatin1String kAlertToolbarIcon("topmenu_icon_Job_Accounting.png");
inline constexpr QLatin1String kScreenPrintToolbarIcon("print_screen_n.png");
inline constexpr QLatin1String kRefreshToolbarIcon("topmenu_icon_refresh.png");
inline constexpr QLatin1String kPreferenceToolbarIcon("topmenu_icon_prefernce.png");
inline constexpr QLatin1String kAboutToolbarIcon("topmenu_icon_about.png");
inline constexpr QLatin1String kApplicationModeToolbarIcon("icon_mode.png");
inline constexpr QLatin1String kHelpToolbarIcon("topmenu_icon_help.png");
inline constexpr QLatin1String kViewsToolbarIcon("topmenu_icon_view.png");
// The daemon manager's bundle identifier by the edition's vendor: also its bus name and the name of the
// notice of its exit exchange; the toolbar looks for it among the running processes.
inline constexpr QLatin1String kDaemonManagerBundleIDFormat("com.%1.NXM.DaemonManager");
// The user default of the printer list's look.
inline constexpr int kViewTypeTree = 1;
// The printer list: its groups, its columns and the pictures of a printer's state.
inline constexpr QLatin1String kAllPrintersGroup("All Printers");
inline constexpr QLatin1String kActivePrintersGroup("Active Printers");
inline constexpr QLatin1String kInactivePrintersGroup("Inactive Printers");
inline constexpr QLatin1String kPrinterListColumn("tableView");
inline constexpr QLatin1String kModelNameColumn("ModelName");
inline constexpr QLatin1String kStatusColumn("Status");
inline constexpr QLatin1String kPortColumn("Port");
inline constexpr QLatin1String kActiveStatus("Active");
inline constexpr QLatin1String kInactiveStatus("Inactive");
inline constexpr QLatin1String kPrinterOffImage("icon54_device_single-printer_off_D.png");
inline constexpr QLatin1String kPrinterWarningImage("icon54_device_single-printer_warning.png");
inline constexpr QLatin1String kPrinterErrorImage("icon54_device_single-printer_error.png");
inline constexpr QLatin1String kPrinterReadyImage("icon54_device_single-printer.png");
// The capability document's element that names the device-settings connections, its children, and the copy
// that the "WRITE_SETTINGS_FILE" switch writes beside the application.
inline constexpr QLatin1String kPSUCapabilityPath("DeviceCapability/SoftwareInterfaceInfo/PSU");
inline constexpr QLatin1String kPSUNetworkElement("NETWORK");
inline constexpr QLatin1String kPSUUSBElement("USB");
inline constexpr QLatin1String kMWSLinkAttribute("isMWSLink");
inline constexpr QLatin1String kCapabilityCopyFile("CAP.xml");
// The extended-command word of a device with screen print.
inline constexpr QLatin1String kScreenPrintCommandWord("SCR");
// The message panes.
inline constexpr QLatin1String kLinkToProgramImage("linktoProgram.png");
inline constexpr QLatin1String kInfoImage("info.png");
inline constexpr QLatin1String kLinkToProgramButton("Link To Program");
inline constexpr QLatin1String kNotSupportedMessage("Nexolt is not supported by the selected device.");
inline constexpr QLatin1String kNotSupportedLinkMessage("Link below and use the program.");
inline constexpr QLatin1String kMeridoxWebServiceButton("Meridox Web Service");
inline constexpr QLatin1String kMeridoxWebServiceMessage(
    "You can see Meridox Web Service to configure device settings. Please click following button to open "
    "Meridox Web Service.");
inline constexpr QLatin1String
    kMeridoxWebServiceShortMessage("You can see Meridox Web Service to configure device settings.");
inline constexpr QLatin1String
    kMeridoxWebServiceLinkMessage("Please click following button to open Meridox Web Service.");
inline constexpr QLatin1String kGuideScreenMessage(
    "Current version of Nexolt you installed does not support device setting of this device properly. "
    "Please install Nexolt of this device");
// The device login dialog.
inline constexpr QLatin1String kInvalidEntryMessage("Invalid Entry!");

// Companion applications, as absolute paths under the system root.
inline constexpr QLatin1String kPictoraBundleFormat("/Applications/%1/Pictora.app");
inline constexpr QLatin1String
    kPictoraExecutableFormat("/Applications/%1/Pictora.app/Contents/MacOS/Pictora");
inline constexpr QLatin1String kKorvanePictoraBundle("/Applications/Korvane/Pictora.app");
inline constexpr QLatin1String
    kKorvanePictoraExecutable("/Applications/Korvane/Pictora.app/Contents/MacOS/Pictora");
inline constexpr QLatin1String kChromiraBundle("/Applications/Korvane/Korvane Chromira.app");
inline constexpr QLatin1String
    kChromiraExecutable("/Applications/Korvane/Korvane Chromira.app/Contents/MacOS/Korvane Chromira");

// Supplies ordering: the Vorn edition's ordering program (under the system root) and its launch arguments;
// the device's order link in its status document; the edition's fallback page, whose host the Info.plist may
// set.
inline constexpr QLatin1String
    kOrdalisExecutableFormat("/Applications/%1/ordalis.app/Contents/MacOS/ordalis");
inline constexpr QLatin1String kOrdalisPortArgument("-port");
inline constexpr QLatin1String kOrdalisVendorIDArgument("-vendorID");
inline constexpr QLatin1String kOrdalisProductIDArgument("-productID");
inline constexpr QLatin1String kOrdalisIPAddressArgument("-ipAddress");
inline constexpr QLatin1String kOrdalisModelNameArgument("-modelName");
inline constexpr QLatin1String kTonerOrderPath("URL/TonerOrder");
inline constexpr QLatin1String kOEMAttribute("OEM");
inline constexpr QLatin1String kOEMVorn("VORN");
inline constexpr QLatin1String kLanguageCodePlaceholder("[LANGUAGE_CODE]");
inline constexpr QLatin1String kVornSuppliesHostInfoKey("SuppliesOrderHost");
inline constexpr QLatin1String kDefaultVornSuppliesHost("supplies.vorn.example");
inline constexpr QLatin1String
    kVornSuppliesPage("/sna/printersupplies.aspx?c=us&cs=04&l=en&s=bsd&seg=bsd&step=4");

// Tags of the companion buttons that the controller launches (those above kLastPlainTag).
inline constexpr int kLastPlainTag = 999;
inline constexpr int kPictoraTag = 1000;
inline constexpr int kKorvanePictoraTag = 1001;
inline constexpr int kPDFTag = 1002;
inline constexpr int kWebServiceTag = 1003;
inline constexpr int kChromiraTag = 1004;

// The printer tables that the controller serves, by tag, and the toner table's columns.
inline constexpr int kPaperTableTag = 100;
inline constexpr int kTonerTableTag = 200;
inline constexpr QLatin1String kTonerNameColumn("TonerName");
inline constexpr QLatin1String kTonerImageColumn("TonerImage");
inline constexpr QLatin1String kTonerPercentageColumn("TonerPercentage");
inline constexpr QLatin1String kTonerIDColumn("TonerID");
// What a table cell shows, translated, for a value that the device does not give.
inline constexpr QLatin1String kNotAvailable("Not Available");
// Paper-table columns: their identifiers read as integers.
inline constexpr int kPaperInputColumn = 0;
inline constexpr int kPaperCapacityColumn = 1;
inline constexpr int kPaperSizeColumn = 2;
inline constexpr int kPaperLevelColumn = 3;
inline constexpr int kPaperTypeColumn = 4;
inline constexpr QLatin1String kPaperLevelImageFormat("ico_paper-level_%1.png");

// The basic window's toolbar: items by identifier and tag.
inline constexpr QLatin1String kBasicModeToolbar("BasicModeToolbar");
inline constexpr QLatin1String kSwitchModeToolbarIdentifier("SwitchModeToolbarIdentifier");
inline constexpr QLatin1String kRefreshToolbarIdentifier("RefreshToolbarIdentifier");
inline constexpr QLatin1String kPreferencesToolbarIdentifier("PreferencesToolbarIdentifier");
inline constexpr QLatin1String kHelpToolbarIdentifier("HelpToolbarIdentifier");
inline constexpr QLatin1String kAboutToolbarIdentifier("AboutToolbarIdentifier");
inline constexpr int kSwitchModeTag = 8;
inline constexpr int kRefreshTag = 9;
inline constexpr int kPreferencesTag = 10;
inline constexpr int kAboutTag = 11;
inline constexpr int kHelpTag = 12;

// Pictures of the basic window.
inline constexpr QLatin1String kDefaultPrinterImage("printerImage.png");
inline constexpr QLatin1String kNoInformationImage("icon_noinformation.png");

// The capability document's element of scanning to the computer (the scan pane reads below it); the cache
// folder's files that stay at start.
inline constexpr QLatin1String kScan2PCCapabilityPath("root/DeviceCapability/SoftwareInterfaceInfo/Scan2PC");
inline constexpr QLatin1String kNoCapabilityLogLine("capXMlData is nil");

// Help.
inline constexpr QLatin1String kHelpStartPageFormat("HELP/%1/start_here.htm");
inline constexpr QLatin1String kVornGuideFormat("%1%2/Guide_%3.pdf");

} // namespace TMXShell
