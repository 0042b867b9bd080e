#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

namespace KorvaneFramework::DiscoverySDK {

// Text clean-up shared by the USB and network discoveries.
class SDiscoveryUtils
{
public:
    // Removes blanks, tabs and double quotes at both ends.
    static void RefineString(TKFString& text);
    // Whether a system description names a printer: a model family, a print server or a printer maker.
    static bool IsPrinter(const TKFString& description);
    // Cuts the vendor to the maker's bare name, or derives it from the model when it is empty or unset.
    static void ProcessOfModelAndVendorName(TKFString& model, TKFString& vendor);
};

} // namespace KorvaneFramework::DiscoverySDK
