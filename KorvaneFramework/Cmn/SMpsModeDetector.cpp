/*
 * Matches a reply against a fixed sign, checking the pointer and the length before the bytes, so
 * null, shorter or longer data are refused before memcmp runs.
 */
#include "KorvaneFramework/Cmn/SMpsModeDetector.h"

#include "KorvaneFramework/Cmn/KFConstants.h"

#include <algorithm>
#include <cstring>

namespace KorvaneFramework::Common {

const char SMpsModeDetector::s_MPS_MODE_SIGN[8] = {kMpsModeSign[0], kMpsModeSign[1], kMpsModeSign[2],
    kMpsModeSign[3], kMpsModeSign[4], kMpsModeSign[5], kMpsModeSign[6], kMpsModeSign[7]};

bool SMpsModeDetector::IsMpsModeSign(const void* data, uint32_t length)
{
    return data && length == sizeof s_MPS_MODE_SIGN && std::memcmp(data, s_MPS_MODE_SIGN, length) == 0;
}

} // namespace KorvaneFramework::Common
