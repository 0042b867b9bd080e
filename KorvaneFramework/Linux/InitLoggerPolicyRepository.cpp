/*
 * Loads a module's logging mode and the column flags through a single PreferencesStorage opened on
 * the policy file. The result tells only whether that file could be opened: a module without an
 * entry still gives true with mode 0, and a flag without one stays false.
 */
#include "KorvaneFramework/Linux/InitLoggerPolicyRepository.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SLoggerData.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"
#include "KorvaneFramework/Linux/PreferencesStorage.h"

namespace KorvaneFramework::Logger {
namespace {

bool isSet(const PreferencesStorage& policy, const char* key)
{
    int32_t value = 0;
    return policy.GetULong(SLoggerData::getFormatSectionName(), key, &value) && value != 0;
}

} // namespace

bool InitLoggerPolicyRepository(
    const char* module, uint32_t& mode, bool& showTime, bool& showModule, bool& showThread)
{
    mode = 0;
    showTime = showModule = showThread = false;
    const TKFString fileRef = URLRefFromCPath(kPolicyFilePath);
    if (fileRef.empty())
        return false;
    const PreferencesStorage policy(fileRef);
    if (!policy.IsValid())
        return false;
    int32_t value = 0;
    if (policy.GetULong(SLoggerData::getModulesSectionName(), module, &value))
        mode = uint32_t(value);
    showTime = isSet(policy, SLoggerData::getShowTimeValueName());
    showModule = isSet(policy, SLoggerData::getShowModuleValueName());
    showThread = isSet(policy, SLoggerData::getShowThreadValueName());
    return true;
}

} // namespace KorvaneFramework::Logger
