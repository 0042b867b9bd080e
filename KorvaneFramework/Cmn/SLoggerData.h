#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::Logger {

// The settings of one log module, read from the policy file when the module's logger is made.
class SLoggerData
{
public:
    explicit SLoggerData(const Common::STypes::AChar* moduleName);

    // The absolute path of "./Log.txt" (empty when it cannot be formed).
    const TKFString& getLogFileName() const { return m_log_file_name; }
    // Set only for a module that prints somewhere.
    const TKFString& getModuleName() const { return m_module_name; }
    uint32_t getLoggerMode() const { return m_mode; }
    bool isShowTime() const { return m_show_time; }
    bool isShowModule() const { return m_show_module; }
    bool isShowThread() const { return m_show_thread; }

    static const char* getModulesSectionName() { return "Modules"; }
    static const char* getFormatSectionName() { return "Format"; }
    static const char* getShowTimeValueName() { return "ShowTime"; }
    static const char* getShowModuleValueName() { return "ShowModule"; }
    static const char* getShowThreadValueName() { return "ShowThread"; }

private:
    TKFString m_log_file_name;
    TKFString m_module_name;
    uint32_t m_mode = 0;
    bool m_show_time = false;
    bool m_show_module = false;
    bool m_show_thread = false;
};

} // namespace KorvaneFramework::Logger
