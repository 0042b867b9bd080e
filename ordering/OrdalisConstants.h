#pragma once

#include <QLatin1String>

#include <array>
#include <cstdint>

// Names, keys and device objects of the supplies-ordering program.
namespace Ordalis {

// The data file and the language tables, in the bundle's resource folder.
inline constexpr QLatin1String kDataFileName("Torder.dat");
inline constexpr QLatin1String kLanguageFileFormat("Torder_%1.trs");
inline constexpr QLatin1String kFallbackLanguageFileCode("en");
// Both are short texts of the installation; a longer file is not read.
inline constexpr qint64 kMaximumFileSize = 1024 * 1024;

// The bundle's localized text that names the language of the tables, the codes that have a table, and the
// code taken for any other.
inline constexpr QLatin1String kLanguageSettingKey("Language Setting");
inline constexpr std::array<QLatin1String, 7> kLanguageCodes {QLatin1String("EN"), QLatin1String("IT"),
    QLatin1String("FN"), QLatin1String("DT"), QLatin1String("GR"), QLatin1String("PT"), QLatin1String("SP")};
inline constexpr QLatin1String kDefaultLanguageCode("EN");

// Sections and keys of the data file.
inline constexpr QLatin1String kWebLinkSection("WebLink");
inline constexpr QLatin1String kPhoneSection("Phone");
inline constexpr QLatin1String kOrderURLKey("ORDER_URL_TITLE");
inline constexpr QLatin1String kRecycleURLKey("RECYCLE_URL_TITLE");
inline constexpr QLatin1String kPremierURLKey("PREMIER_URL_TITLE");

// Keys of the language table.
inline constexpr QLatin1String kApplicationNameKey("ordalis");
inline constexpr QLatin1String kDefaultCountryKey("0x0409");
inline constexpr QLatin1String kTitleKey("TO_TITLE");
inline constexpr QLatin1String kTextKey("TO_TEXT");
inline constexpr QLatin1String kOnlineTitleKey("TO_TITLE_ONLINE");
inline constexpr QLatin1String kOnlineTextKey("TO_TEXT_ONLINE");
inline constexpr QLatin1String kPhoneTitleKey("TO_TITLE_PHONE");
inline constexpr QLatin1String kPhoneTextKey("TO_TEXT_PHONE");
inline constexpr QLatin1String kRecycleTitleKey("TO_TITLE_RECYCLE");
inline constexpr QLatin1String kRecycleTextKey("TO_TEXT_RECYCLE");
inline constexpr QLatin1String kPreferencesButtonKey("TO_BUTTON_PREF");
inline constexpr QLatin1String kCloseButtonKey("TO_BUTTON_CLOSE");
inline constexpr QLatin1String kPreferenceCheckKey("TO_PREF_CHECK");
inline constexpr QLatin1String kPreferenceTitleKey("TO_PREF_TITLE");
inline constexpr QLatin1String kPreferenceTextKey("TO_PREF_TEXT");
inline constexpr QLatin1String kPreferenceOKKey("TO_PREF_BUTTON_OK");
inline constexpr QLatin1String kPreferenceCancelKey("TO_PREF_BUTTON_CANCEL");
inline constexpr QLatin1String kLevelTitleKey("TO_TITLE_LEVEL");
inline constexpr QLatin1String kNoPhoneKey("TO_COMBO_PHONE");
// The label that the window's service-tag field carries before the tag is known.
inline constexpr QLatin1String kServiceTagLabel("Service Tag");

// Launch arguments, each given as "-key value".
inline constexpr QLatin1String kPortArgument("port");
inline constexpr QLatin1String kModelNameArgument("modelName");
inline constexpr QLatin1String kVendorIDArgument("vendorID");
inline constexpr QLatin1String kProductIDArgument("productID");
inline constexpr QLatin1String kIPAddressArgument("ipAddress");

// Window titles: model and application name; model, address and application name.
inline constexpr QLatin1String kUSBTitleFormat("%1(USB)-%2");
inline constexpr QLatin1String kNetworkTitleFormat("%1(%2)-%3");

// The device's service tag over SNMP; over USB the vendor request with this code.
inline constexpr char kServiceTagOID[] = "1.3.6.1.4.1.236.11.5.11.55.2.1.12.1";
inline constexpr uint8_t kUSBServiceTagRequest = 3;
// Both USB requests ask for this many bytes, and only an answer of exactly kUSBAnswerSize counts.
inline constexpr uint16_t kUSBRequestSize = 16;
inline constexpr uint32_t kUSBAnswerSize = 8;
// The status byte that holds the black toner's percentage.
inline constexpr int kBlackTonerByte = 4;

// Gauge pictures, each for black-toner percentages up to its limit; above the last one the gauge stays.
struct GaugeStep
{
    int upTo;
    QLatin1String image;
};
inline constexpr std::array<GaugeStep, 7> kGaugeSteps {{{0, QLatin1String("inkCanister_k05")},
    {10, QLatin1String("inkCanister_k15")}, {25, QLatin1String("inkCanister_k20")},
    {50, QLatin1String("inkCanister_k40")}, {70, QLatin1String("inkCanister_k60")},
    {90, QLatin1String("inkCanister_k80")}, {100, QLatin1String("inkCanister_k100")}}};
// What the gauge shows until the device has told its level.
inline constexpr QLatin1String kUnknownGaugeImage("inkCanister_unknown");

// Links and the phone number. Sizes are in the original platform's points, each one device-independent
// pixel.
inline constexpr QLatin1String kHTTPPrefix("http://");
inline constexpr QLatin1String kHTTPSPrefix("https://");
inline constexpr QLatin1String kLinkFontFamily("Lucida Grande");
inline constexpr int kLinkFontSize = 13;
inline constexpr QLatin1String kPhoneFontFamily("Lucida Grande");
inline constexpr int kPhoneFontSize = 10;

} // namespace Ordalis
