#pragma once

#include <cstdint>

namespace KorvaneFramework::Common {

// Tells the sign a device in MPS mode answers with.
class SMpsModeDetector
{
public:
    // The 8 characters "MPS-MODE", without a terminator.
    static const char s_MPS_MODE_SIGN[8];

    // True when the data are exactly those 8 bytes.
    static bool IsMpsModeSign(const void* data, uint32_t length);
};

} // namespace KorvaneFramework::Common
