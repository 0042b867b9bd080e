#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

namespace KorvaneFramework::DiscoverySDK {

// Text clean-up shared by the USB and network discoveries.
class SDiscoveryUtils
{
public:
    // Removes blanks, tabs and double quotes at both ends.
    static void RefineString(TKFString& text);
};

} // namespace KorvaneFramework::DiscoverySDK
