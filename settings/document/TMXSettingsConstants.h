/*
 * Gives one spelling to the names, values and document pieces by which settings are read, matched
 * and written back. The constants are inline, so many source files can include them and still
 * share one definition of each. Most are QLatin1String, a pointer and a length over a literal,
 * which needs no allocation. Comparison respects case, so names that differ only in capitals are
 * different constants. The start and end pieces of a document have to be used in matching pairs.
 */
#pragma once

#include <QLatin1String>

// Names of the settings document and of the settings page: elements, attributes, values, notices, Info.plist
// keys and the documents sent back to the device.
namespace TMXSettings {

// The user info of "TMXControlValueChanged" after a reset to defaults (the notices are in
// TMXSettingsNotifications.h).
inline constexpr QLatin1String kOperationKey("Operation");
// The value that stands under kOperationKey in that user info.
inline constexpr QLatin1String kOperationDefault("Default");

// Attributes.
inline constexpr QLatin1String kTYPE("TYPE");
// More than a label: a paper size without it is dropped, a page without it is not made, and on the
// paper page it is the name that joins a tray's elements.
inline constexpr QLatin1String kSTRING("STRING");
// Save fragments are made from this attribute, so an edit has to be written to it before the
// fragment is asked for.
inline constexpr QLatin1String kCURRENT("CURRENT");
inline constexpr QLatin1String kFACTORY("FACTORY");
inline constexpr QLatin1String kSUPPORTED("SUPPORTED");
inline constexpr QLatin1String kDisabledItem("DisabledItem");
// This name and kDisabledItem are in mixed case, unlike their neighbours. XML names respect case,
// so "ISADMINREQUIRED" would not be found.
inline constexpr QLatin1String kIsAdminRequired("IsAdminRequired");
inline constexpr QLatin1String kMAX("MAX");
inline constexpr QLatin1String kMIN("MIN");
inline constexpr QLatin1String kSTEP("STEP");
inline constexpr QLatin1String kUNIT("UNIT");
inline constexpr QLatin1String kBUTTONLABEL("BUTTONLABEL");
inline constexpr QLatin1String kALIGN("ALIGN");
inline constexpr QLatin1String kCATEGORY("CATEGORY");
inline constexpr QLatin1String kCOURIERFLAG("COURIERFLAG");
inline constexpr QLatin1String kSYMBOL("SYMBOL");
inline constexpr QLatin1String kREADONLY("READONLY");
inline constexpr QLatin1String kSymbolSet("SymbolSet");
inline constexpr QLatin1String kMAXTOPMARGIN("MAXTOPMARGIN");
inline constexpr QLatin1String kMAXLEFTMARGIN("MAXLEFTMARGIN");
inline constexpr QLatin1String kLINESPORTRAIT("LINESPORTRAIT");
inline constexpr QLatin1String kLINESLANDSCAPE("LINESLANDSCAPE");
// Text and not a bool: "true" in small letters does not equal it.
inline constexpr QLatin1String kTRUE("TRUE");
inline constexpr QLatin1String kFALSE("FALSE");

// Setting types, in the factory's order.
inline constexpr QLatin1String kCOMBOBOX("COMBOBOX");
inline constexpr QLatin1String kEDITBOX("EDITBOX");
inline constexpr QLatin1String kINTEGER("INTEGER");
inline constexpr QLatin1String kSLIDER("SLIDER");
// With kINTEGER, one of the two types accepted for a custom paper width or height; a number
// element of another type is skipped.
inline constexpr QLatin1String kFLOAT("FLOAT");
inline constexpr QLatin1String kGROUP("GROUP");
inline constexpr QLatin1String kBUTTON("BUTTON");
inline constexpr QLatin1String kCHECKBOX("CHECKBOX");
inline constexpr QLatin1String kSUBGROUP("SUBGROUP");
inline constexpr QLatin1String kSTATICTEXT("STATICTEXT");
// The type of a setting, while kIPAddress further down is the name of one; only the capitals tell
// them apart.
inline constexpr QLatin1String kIPADDRESS("IPADDRESS");
inline constexpr QLatin1String kDIALEDITBOX("DIALEDITBOX");
inline constexpr QLatin1String kDATETIME("DATETIME");
inline constexpr QLatin1String kPWEDITBOX("PWEDITBOX");
inline constexpr QLatin1String kPOPUP("POPUP");
inline constexpr QLatin1String kPASSWORDPOPUP("PASSWORDPOPUP");
inline constexpr QLatin1String kEMULATION("EMULATION");
inline constexpr QLatin1String kEMUL("EMUL");
// The value of "TYPE" that marks a tray's size setting. kPaperSize, in mixed case, is the element
// that holds a column title.
inline constexpr QLatin1String kPAPERSIZE("PAPERSIZE");

// Elements.
inline constexpr QLatin1String kTMXInfo("TMXInfo");
inline constexpr QLatin1String kDependencies("Dependencies");
inline constexpr QLatin1String kXMLVersion("XMLVersion");
inline constexpr QLatin1String kAbout("About");
inline constexpr QLatin1String kEcoDriverPrintSetting("EcoDriverPrintSetting");
inline constexpr QLatin1String kEmulationPageName("Emulation");
// The space rules this out as an XML element name, so it can only match text such as a label.
inline constexpr QLatin1String kPaperOptionString("Paper Option");
inline constexpr QLatin1String kPaperSetupName("PaperSetup");
inline constexpr QLatin1String kDirectory("Directory");
inline constexpr QLatin1String kAddressBook("Address Book");
inline constexpr QLatin1String kHELPTEXT("HELPTEXT");
inline constexpr QLatin1String kAllowedCharacters("AllowedCharacters");
inline constexpr QLatin1String kUnAllowedCharacters("UnAllowedCharacters");
inline constexpr QLatin1String kEmulationSetting("EmulationSetting");
inline constexpr QLatin1String kEmulationSelect("EmulationSelect");
// Matched in two ways on the paper page. A child of the page with exactly this name lists the
// trays, while a tray element only has to end with it, as "Tray1_PaperInfo" does.
inline constexpr QLatin1String kPaperInfo("PaperInfo");
// Only the first one in each child of the paper page is kept for the column titles.
inline constexpr QLatin1String kTableHeader("TableHeader");
inline constexpr QLatin1String kPaperTray("PaperTray");
inline constexpr QLatin1String kPaperSize("PaperSize");
inline constexpr QLatin1String kPaperType("PaperType");
// Has two uses: the key of a column title, and the child of a tray element that holds the custom
// width and height.
inline constexpr QLatin1String kCustomSize("CustomSize");
// Matched as the end of a name, so "Tray1_CustomPaperWidth" sets the width of its tray.
inline constexpr QLatin1String kCustomPaperWidth("CustomPaperWidth");
inline constexpr QLatin1String kCustomPaperHeight("CustomPaperHeight");
inline constexpr QLatin1String kCustomPaperSuffix("_CustomPaper");
inline constexpr QLatin1String kKeySound("KeySound");
inline constexpr QLatin1String kAlarmSound("AlarmSound");
inline constexpr QLatin1String kSoundSetupSpeaker("SoundSetupSpeaker");
inline constexpr QLatin1String kSoundSetupRinger("SoundSetupRinger");
inline constexpr QLatin1String kEcoCopySetting("EcoCopySetting");
inline constexpr QLatin1String kPITCHSIZE("PITCHSIZE");
inline constexpr QLatin1String kPOINTSIZE("POINTSIZE");
inline constexpr QLatin1String kLocationPath("TMXInfo/Network/ConfigurationNetwork/General/Location");
// A path of element names from "TMXInfo" down, parted by slashes. Its last part repeats
// kHideNetworkKey, as that of kLocationPath repeats kLocation, so a renamed element must be
// changed in both places.
inline constexpr QLatin1String kHideNetworkKeyPath("TMXInfo/Network/WiFiDirectSetting/HideNetworkKey");

// Symbol sets of "AllowedCharacters".
inline constexpr QLatin1String kSymbolSetASCII("ASCII");
inline constexpr QLatin1String kSymbolSetMultiLanguage("MultiLanguage");
inline constexpr QLatin1String kSymbolSetAllowedCharOnly("AllowedCharOnly");

// Control names with behaviour of their own.
inline constexpr QLatin1String kConfigurationNetwork("ConfigurationNetwork");
inline constexpr QLatin1String kPrintAccountingList("PrintAccountingList");
inline constexpr QLatin1String kHideNetworkKey("HideNetworkKey");
inline constexpr QLatin1String kWiFiNetworkKey("WiFiNetworkKey");
inline constexpr QLatin1String kPassCode("PassCode");
// Ends with the text of kPassCode, so a test on the end of the name would take both boxes; the
// pop-up compares whole names.
inline constexpr QLatin1String kConfirmPassCode("Confirm_PassCode");
inline constexpr QLatin1String kPassCodePopup("PassCodePopup");
inline constexpr QLatin1String kSecureFaxPrint("SecureFaxPrint");
inline constexpr QLatin1String kSecureReceive("SecureReceive");
inline constexpr QLatin1String kNetworkSettingClear("NetworkSettingClear");
inline constexpr QLatin1String kEcoPassword("Eco_Password");
inline constexpr QLatin1String kEcoSimulator("EcoSimulator");
inline constexpr QLatin1String kAirvell("Airvell");
inline constexpr QLatin1String kStorageInformation("StorageInformation");
inline constexpr QLatin1String kFontAndMacro("FontAndMacro");
inline constexpr QLatin1String kFontAndForm("FontAndForm");
inline constexpr QLatin1String kTimeFormat("TimeFormat");
inline constexpr QLatin1String kTimeFormat12Hour("TimeFormat_12Hour");
inline constexpr QLatin1String kDateTime("DateTime");
inline constexpr QLatin1String kInformation("Information");
inline constexpr QLatin1String kNetwork("Network");
inline constexpr QLatin1String kFaxSettingString("Fax Setting");
// The form without a space, which can be an element name; kFaxSettingString cannot.
inline constexpr QLatin1String kFaxSetting("FaxSetting");
inline constexpr QLatin1String kAssignmentMethod("AssignmentMethod");
inline constexpr QLatin1String kAssignmentMethodStatic("AssignmentMethod_Static");
inline constexpr QLatin1String kIPAddress("IPAddress");
inline constexpr QLatin1String kSubnetMask("SubnetMask");
inline constexpr QLatin1String kGateway("Gateway");
// Ends with the text of kIPAddress, so the two are told apart only by the whole name.
inline constexpr QLatin1String kWiFiIPAddress("WiFiIPAddress");
inline constexpr QLatin1String kPrimaryDNSServer("PrimaryDNSServer");
inline constexpr QLatin1String kSecondaryDNSServer("SecondaryDNSServer");
inline constexpr QLatin1String kHostName("HostName");
inline constexpr QLatin1String kLocation("Location");
inline constexpr QLatin1String kContact("Contact");
inline constexpr QLatin1String kDomain("Domain");
inline constexpr QLatin1String kTollSaveStartTime("TollSaveStartTime");
inline constexpr QLatin1String kTollSaveEndTime("TollSaveEndTime");
inline constexpr QLatin1String kSecureReceiveStartTime("SecureReceiveStartTime");
inline constexpr QLatin1String kSecureReceiveEndTime("SecureReceiveEndTime");
// The same text as kEmulationPageName, so the name alone does not tell the page from the control.
inline constexpr QLatin1String kEmulationControl("Emulation");
// Starts with the text of kEmulationSetting, as does kEmulationPostScript; a test on the start of
// the name takes all three.
inline constexpr QLatin1String kEmulationPCL("EmulationSetting_PCL");
inline constexpr QLatin1String kEmulationPostScript("EmulationSetting_PostScript");
inline constexpr QLatin1String kPCLTypeface("PCL_Typeface");
// The start of a name and not a whole one: "PCL_Typeface_PCL1" begins with it, plain
// "PCL_Typeface" does not.
inline constexpr QLatin1String kPCLTypefacePrefix("PCL_Typeface_PCL");
inline constexpr QLatin1String kPCLSymbolSet("PCL_SymbolSet");
inline constexpr QLatin1String kPCLCourier("PCL_Courier");
inline constexpr QLatin1String kPCLPitch("PCL_Pitch");
inline constexpr QLatin1String kPCLPointSize("PCL_PointSize");
// 26 small letters, 26 capitals, 10 digits and three signs make 65 characters; a space or an
// accented letter is not among them.
inline constexpr QLatin1String kDomainCharacters(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");

// Values of buttons and check boxes.
inline constexpr QLatin1String kNotClicked("NotClicked");
inline constexpr QLatin1String kClicked("Clicked");
// kButtonPressedValue spells this word out again, so the two have to change together.
inline constexpr QLatin1String kPRESSED("PRESSED");
inline constexpr QLatin1String kOn("On");
inline constexpr QLatin1String kOff("Off");
inline constexpr QLatin1String kEnable("Enable");
inline constexpr QLatin1String kDisable("Disable");

// Documents sent to the device.
inline constexpr QLatin1String kXMLDeclaration("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
// An XML declaration must be the very first text of a document, so it goes before this piece. The
// fragments of the settings follow, then kSaveDocumentEnd, which closes the two elements in
// reverse order.
inline constexpr QLatin1String kSaveDocumentStart("<root><TMXInfo>");
inline constexpr QLatin1String kSaveDocumentEnd("</TMXInfo></root>");
inline constexpr QLatin1String kButtonDocumentStart("<root><PrinterSettingsInfo>");
// Closes another inner element than kSaveDocumentEnd does; mixing the pairs gives XML that is not
// well formed.
inline constexpr QLatin1String kButtonDocumentEnd("</PrinterSettingsInfo></root>");
// Follows directly on an opening bracket and the button's name. The leading space keeps name and
// attribute apart, and the end closes the element, so no end tag may follow.
inline constexpr QLatin1String kButtonPressedValue(" CURRENT=\"PRESSED\" />");

// Fetching and sending: the device's paths are the model's (TMX::kTMXXMLPath, TMX::kStoreTMXPath).
inline constexpr QLatin1String kSettingsFileName("TMX.xml");
// Differs from kSettingsFileName, so in one folder neither file overwrites the other.
inline constexpr QLatin1String kUpdatedSettingsFileName("TMXUpdated.xml");

// Info.plist keys.
inline constexpr QLatin1String kUseSettingsFileKey("USE_SETTINGS_FILE");
inline constexpr QLatin1String kCheckTMXXMLVersionKey("CHECK_TMX_XML_VERSION");
inline constexpr QLatin1String kTMXXMLVersionsSupportedKey("TMX_XML_VERSIONS_SUPPORTED");

// Print lists.
inline constexpr int kPrintListCommandSize = 50;
inline constexpr QLatin1String kListFont("Font");
inline constexpr QLatin1String kListMacro("Macro");
inline constexpr QLatin1String kListPSFont("PSFont");
// The sender by which the storage dialogs ask the page to read its lists again.
inline constexpr QLatin1String kRefreshSender("Refresh");
// This and the next two are plain character arrays with a closing zero, so sizeof is one more than
// the length: 10 for these 9 letters.
inline constexpr char kPCLFSFONT[] = "PCLFSFONT";
inline constexpr char kPCLMACRO[] = "PCLMACRO";
inline constexpr char kPSFSFONT[] = "PSFSFONT";

// PJL states.
inline constexpr int kPJLNoAnswer = 0;
// No answer is 0, so both states of a device that did answer test as true.
inline constexpr int kPJLReady = 1;
inline constexpr int kPJLBusy = 2;

} // namespace TMXSettings
