#pragma once

#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "KorvaneFramework/Cmn/TKFString.h"

namespace KorvaneFramework::DiscoverySDK {

// Reads an IEEE-1284 device ID ("KEY:value;KEY:value;...").
class SDeviceIdParser
{
public:
    // The value after the first occurrence of key (a plain substring search, case counts) up to the next
    // ';', trimmed; empty when the key does not occur.
    static TKFString GetValueFromString(const TKFString& deviceId, const char* key);
    static TKFString GetVendorName(const TKFString& deviceId);
    static TKFString GetModelName(const TKFString& deviceId);
    // The value of "MODE" is not empty and contains keyword.
    static bool CheckMode(const TKFString& deviceId, const char* keyword);
    static bool IsScanner(const TKFString& deviceId);
    static bool IsFax(const TKFString& deviceId);
    static bool IsFax2(const TKFString& deviceId);
    static bool IsWhatDiscover(const TKFString& deviceId, SWhatDiscover what);
};

} // namespace KorvaneFramework::DiscoverySDK
