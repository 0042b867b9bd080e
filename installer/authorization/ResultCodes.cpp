/*
 * Converts between errno values and the uninstaller's result codes by adding or taking off a fixed
 * base, with a table for network codes that do not follow the general formula. The functions keep
 * no state, and a value outside the ranges they know passes through unchanged.
 */
#include "installer/authorization/ResultCodes.h"

#include "installer/common/InstallerConstants.h"

#include <array>
#include <utility>

namespace {

// Network codes whose errno value is not -3199 - code.
constexpr std::array<std::pair<int32_t, int>, 14> kNetworkExceptions {
    {{-3202, 3}, {-3210, 35}, {-3234, 11}, {-3244, 45}, {-3269, 100}, {-3270, 101}, {-3271, 98}, {-3272, 94},
        {-3273, 89}, {-3274, 99}, {-3275, 96}, {-3276, 36}, {-3277, 3}, {-3278, 91}}};
constexpr int32_t kFirstNetworkCode = -3278;
constexpr int32_t kLastNetworkCode = -3200;
constexpr int kENOMEM = 12;

} // namespace

namespace ResultCodes {

int32_t BASErrnoToOSStatus(int errnum)
{
    if (errnum >= 1 && errnum <= Installer::kLargestCarriedErrno)
        return Installer::kErrnoBase + errnum;
    return errnum;
}

int BASOSStatusToErrno(int32_t status)
{
    if (status > Installer::kErrnoBase && status <= Installer::kErrnoBase + Installer::kLargestCarriedErrno)
        return status - Installer::kErrnoBase;
    // One way only: errno 12 given to BASErrnoToOSStatus becomes 100012, not this code.
    if (status == Installer::kMemFullErr)
        return kENOMEM;
    if (status >= kFirstNetworkCode && status <= kLastNetworkCode) {
        // Searched before the formula, which gives 2 for -3201 but would give 35 for -3234, where
        // the table has 11.
        for (const auto& [code, errnum] : kNetworkExceptions)
            if (code == status)
                return errnum;
        return -3199 - status;
    }
    return status;
}

int32_t cancelledAsUserCanceled(int32_t status)
{
    if (status == Installer::kAuthorizationCanceled || status == Installer::kCarriedECANCELED)
        return Installer::kUserCanceledErr;
    return status;
}

} // namespace ResultCodes
