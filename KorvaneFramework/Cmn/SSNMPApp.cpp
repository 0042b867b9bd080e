#include "KorvaneFramework/Cmn/SSNMPApp.h"

#include "KorvaneFramework/Cmn/SLogger.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace KorvaneFramework::SNMPSDK {
namespace {

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_SNMP_SDK);
}

std::mutex gMutex;
std::condition_variable gReleased;
std::thread::id gOwner;
unsigned gUseCount = 0;

// Settings the library reads once, before its first start: no configuration files, no persistent state and
// no MIB files, so that values render the same on every machine whatever is installed there.
void configureLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        // No MIB folder to index: OIDs are always given in numbers.
        netsnmp_set_mib_directory("");
        // The library's default module list would be searched for in that empty folder, and every miss is
        // printed; it reads the list only from this variable once configuration files are off.
        setenv("MIBS", "", 1);
    });
}

} // namespace

SSNMPApp* SSNMPApp::s_instance = nullptr;

SSNMPApp::SSNMPApp(const Common::STypes::AChar* name) : m_name(name)
{ }

bool SSNMPApp::Initialize(const Common::STypes::AChar* name)
{
    std::unique_lock lock(gMutex);
    const auto self = std::this_thread::get_id();
    if (gUseCount > 0 && gOwner == self) {
        ++gUseCount;
        return true;
    }
    gReleased.wait(lock, [] { return gUseCount == 0; });
    auto* instance = new (std::nothrow) SSNMPApp(name);
    if (!instance) {
        logger().formattedReport("ERROR: SSNMPApp::Initialize: can't create instance");
        return false;
    }
    if (!instance->init()) {
        logger().formattedReport("ERROR: SSNMPApp::Initialize: can't initialize instance");
        delete instance;
        gReleased.notify_one();
        return false;
    }
    s_instance = instance;
    gOwner = self;
    gUseCount = 1;
    return true;
}

bool SSNMPApp::Deinitialize()
{
    return release(std::this_thread::get_id());
}

bool SSNMPApp::release(std::thread::id owner)
{
    std::unique_lock lock(gMutex);
    if (gUseCount == 0 || gOwner != owner) {
        logger().formattedReport("ERROR: SSNMPApp::Deinitialize: instance is NULL already");
        return false;
    }
    if (--gUseCount > 0)
        return true;
    SSNMPApp* instance = s_instance;
    s_instance = nullptr;
    if (!instance->deinit())
        logger().formattedReport("ERROR: SSNMPApp::Deinitialize: deinit() failed");
    delete instance;
    gOwner = std::thread::id();
    lock.unlock();
    gReleased.notify_one();
    return true;
}

bool SSNMPApp::IsInitialized()
{
    std::lock_guard lock(gMutex);
    return gUseCount > 0 && gOwner == std::this_thread::get_id();
}

const Common::STypes::AChar* SSNMPApp::GetSnmpName()
{
    std::lock_guard lock(gMutex);
    return gUseCount > 0 && gOwner == std::this_thread::get_id() ? s_instance->m_name.c_str() : nullptr;
}

bool SSNMPApp::init()
{
    configureLibraryOnce();
    // Sets the library up on the first call only; later calls return at once.
    init_snmp(m_name.c_str());
    snmp_disable_syslog();
    snmp_disable_filelog();
    snmp_disable_stderrlog();
    snmp_disable_calllog();
    snmp_disable_log();
    const int result = netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_QUICK_PRINT, 1);
    if (result != SNMPERR_SUCCESS) {
        logger().formattedReport("ERROR ::netsnmp_ds_set_boolean failed with error %i", result);
        return false;
    }
    logger().formattedReport("SSNMPApp: init successful");
    return true;
}

bool SSNMPApp::deinit()
{
    if (snmp_close_sessions() == 0)
        logger().formattedReport("ERROR ::snmp_close_sessions failed");
    logger().formattedReport("SSNMPApp: deinit successful");
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
