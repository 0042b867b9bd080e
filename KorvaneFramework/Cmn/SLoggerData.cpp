/*
 * Builds one module's log settings at construction: the log file path comes first, then the mode
 * and the column flags, which the policy look-up fills in.
 */
#include "KorvaneFramework/Cmn/SLoggerData.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Linux/InitLoggerPolicyRepository.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"

namespace KorvaneFramework::Logger {

SLoggerData::SLoggerData(const Common::STypes::AChar* moduleName)
    : m_log_file_name(URLRefFromCPath(kLogFilePath))
{
    InitLoggerPolicyRepository(moduleName, m_mode, m_show_time, m_show_module, m_show_thread);
    if (m_mode != 0)
        m_module_name.assign(moduleName);
}

} // namespace KorvaneFramework::Logger
