/*
 * Cleans up device texts and classifies them by fixed marks from SDiscoveryConstants.h. The
 * functions keep no state, and apart from the ROM mark the comparisons are case-sensitive.
 */
#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"

#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace KorvaneFramework::DiscoverySDK {
namespace {

bool containsNoCase(std::string_view text, std::string_view word)
{
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
    }) != text.end();
}

} // namespace

void SDiscoveryUtils::RefineString(TKFString& text)
{
    static constexpr char kTrimmed[] = " \t\"";
    const uint32_t first = text.find_first_not_of(kTrimmed, 0, ECaseSensitivity::One);
    if (first == TKFString::npos) {
        text.clear();
        return;
    }
    const uint32_t last = text.find_last_not_of(kTrimmed, first, ECaseSensitivity::One);
    // Both ends are inclusive, hence the + 1: with first 2 and last 3, two characters are kept.
    text = text.copy(first, last - first + 1);
}

bool SDiscoveryUtils::IsPrinter(const TKFString& description)
{
    const std::string_view text(description.c_str(), description.length());
    const auto holds = [&text](std::string_view mark) { return text.find(mark) != std::string_view::npos; };
    if (std::any_of(std::begin(kPrinterModelMarks), std::end(kPrinterModelMarks), holds))
        return true;
    if (holds(kPrintServerMark) && holds(kPrintServerPrinterMark)
        && containsNoCase(text, kPrintServerRomMark))
        return true;
    return holds(kPrintServerCardMark)
        || std::any_of(std::begin(kPrinterMakerMarks), std::end(kPrinterMakerMarks), holds);
}

// Runs in three steps that build on each other: shorten or clear the vendor, fill an empty one
// from the model, then replace the generic name. An empty vendor with a model holding "ZB-"
// becomes "Korvane".
void SDiscoveryUtils::ProcessOfModelAndVendorName(TKFString& model, TKFString& vendor)
{
    // This view points into vendor's own characters, so it must not be used once vendor has been
    // changed; the last step makes a new view for that reason.
    const std::string_view name(vendor.c_str(), vendor.length());
    const auto prefix = std::find_if(std::begin(kVendorPrefixes), std::end(kVendorPrefixes),
        [&name](std::string_view word) { return name.substr(0, word.size()) == word; });
    if (prefix != std::end(kVendorPrefixes))
        vendor = TKFString(*prefix);
    else if (name.substr(0, std::string_view(kUnsetVendor).size()) == kUnsetVendor)
        vendor.clear();

    const std::string_view modelText(model.c_str(), model.length());
    if (vendor.empty()) {
        // The first mark found wins, so the table's order matters if a model holds several.
        for (const SModelVendorMark& entry : kModelVendorMarks) {
            if (modelText.find(entry.mark) != std::string_view::npos) {
                vendor = TKFString(entry.vendor);
                break;
            }
        }
    }
    if (std::string_view(vendor.c_str()) == kGenericMfpVendor
        && modelText.find(kGenericMfpModelMark) != std::string_view::npos)
        vendor = TKFString(kGenericMfpMaker);
}
} // namespace KorvaneFramework::DiscoverySDK
