/*
 * Cuts single values out of a device ID and answers from them who made the device and what it can
 * do. Everything rests on GetValueFromString; the capability checks look for keywords in the mode
 * value, and a missing or empty value counts as no match.
 */
#include "KorvaneFramework/Cmn/SDeviceIdParser.h"

#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"

#include <string_view>

namespace KorvaneFramework::DiscoverySDK {

// For key "MDL" in "MFG:AB;MDL:X1;" the key is at 7, the value starts at 11 and the next ';' is at
// 13, which gives "X1".
TKFString SDeviceIdParser::GetValueFromString(const TKFString& deviceId, const char* key)
{
    const std::string_view text(deviceId.c_str(), deviceId.length());
    const std::string_view wanted(key ? key : "");
    const size_t position = wanted.empty() ? std::string_view::npos : text.find(wanted);
    if (position == std::string_view::npos)
        return {};
    // The character after the key is its colon.
    const size_t start = position + wanted.size() + 1;
    // True when the key ends the text with no character after it.
    if (start > text.size())
        return {};
    // Searched from the key, not from the value, so that a ';' in the colon's place is noticed.
    // For "MDL;CLS:P" it lies before start, and the result is empty instead of text from the next
    // field.
    const size_t end = text.find(';', position);
    const size_t stop = end == std::string_view::npos || end < start ? text.size() : end;
    TKFString value;
    if (end != std::string_view::npos && end < start)
        return value;
    value.assign(text.data() + start, uint32_t(stop - start));
    SDiscoveryUtils::RefineString(value);
    return value;
}

TKFString SDeviceIdParser::GetVendorName(const TKFString& deviceId)
{
    return GetValueFromString(deviceId, SECTION_MANUFACTURER);
}

TKFString SDeviceIdParser::GetModelName(const TKFString& deviceId)
{
    return GetValueFromString(deviceId, SECTION_MODEL);
}

bool SDeviceIdParser::CheckMode(const TKFString& deviceId, const char* keyword)
{
    const TKFString mode = GetValueFromString(deviceId, SECTION_MODE);
    return !mode.empty() && std::string_view(mode.c_str()).find(keyword) != std::string_view::npos;
}

bool SDeviceIdParser::IsScanner(const TKFString& deviceId)
{
    return CheckMode(deviceId, KEY_SCANNER);
}

bool SDeviceIdParser::IsFax(const TKFString& deviceId)
{
    return CheckMode(deviceId, KEY_FAX);
}

bool SDeviceIdParser::IsFax2(const TKFString& deviceId)
{
    return CheckMode(deviceId, KEY_FAX_2);
}

bool SDeviceIdParser::IsWhatDiscover(const TKFString& deviceId, SWhatDiscover what)
{
    // A request that includes printers accepts every device, even one without a mode value.
    if (what & kDiscoverPrinter)
        return true;
    const TKFString mode = GetValueFromString(deviceId, SECTION_MODE);
    if (mode.empty())
        return false;
    const std::string_view value(mode.c_str());
    // One requested kind that matches is enough.
    return ((what & kDiscoverScanner) && value.find(KEY_SCANNER) != std::string_view::npos)
        || ((what & kDiscoverFax) && value.find(KEY_FAX) != std::string_view::npos)
        || ((what & kDiscoverFax2) && value.find(KEY_FAX_2) != std::string_view::npos);
}

} // namespace KorvaneFramework::DiscoverySDK
