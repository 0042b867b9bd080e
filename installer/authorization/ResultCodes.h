#pragma once

#include <cstdint>

// The uninstaller's result codes and their conversions to and from errno values.
namespace ResultCodes {

// 0 stays 0, 1 to 102 become 100000 + value, anything else stays.
int32_t BASErrnoToOSStatus(int errnum);
// 0 stays 0, 100001 to 100102 go back to 1 to 102, out of memory is ENOMEM, the network codes -3278 to -3200
// become their errno values; anything else stays.
int BASOSStatusToErrno(int32_t status);
// A cancelled authorization, however reported, is -128; anything else stays.
int32_t cancelledAsUserCanceled(int32_t status);

} // namespace ResultCodes
