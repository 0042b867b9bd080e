#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"

namespace KorvaneFramework::DiscoverySDK {

void SDiscoveryUtils::RefineString(TKFString& text)
{
    static constexpr char kTrimmed[] = " \t\"";
    const uint32_t first = text.find_first_not_of(kTrimmed, 0, ECaseSensitivity::One);
    if (first == TKFString::npos) {
        text.clear();
        return;
    }
    const uint32_t last = text.find_last_not_of(kTrimmed, first, ECaseSensitivity::One);
    text = text.copy(first, last - first + 1);
}

} // namespace KorvaneFramework::DiscoverySDK
