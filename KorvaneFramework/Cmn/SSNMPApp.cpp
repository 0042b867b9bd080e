#include "KorvaneFramework/Cmn/SSNMPApp.h"

#include "KorvaneFramework/Cmn/SLogger.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace KorvaneFramework::SNMPSDK {
namespace {

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_SNMP_SDK);
}

// The state's uses, by thread; gUseCount is their sum.
std::mutex gMutex;
std::map<std::thread::id, unsigned> gUses;
unsigned gUseCount = 0;

std::recursive_mutex& libraryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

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
    std::lock_guard lock(gMutex);
    if (gUseCount == 0) {
        auto* instance = new (std::nothrow) SSNMPApp(name);
        if (!instance) {
            logger().formattedReport("ERROR: SSNMPApp::Initialize: can't create instance");
            return false;
        }
        if (!instance->init()) {
            logger().formattedReport("ERROR: SSNMPApp::Initialize: can't initialize instance");
            delete instance;
            return false;
        }
        s_instance = instance;
    }
    ++gUses[std::this_thread::get_id()];
    ++gUseCount;
    return true;
}

bool SSNMPApp::Deinitialize()
{
    return release(std::this_thread::get_id());
}

bool SSNMPApp::release(std::thread::id owner)
{
    std::lock_guard lock(gMutex);
    const auto uses = gUses.find(owner);
    if (uses == gUses.end()) {
        logger().formattedReport("ERROR: SSNMPApp::Deinitialize: instance is NULL already");
        return false;
    }
    if (--uses->second == 0)
        gUses.erase(uses);
    if (--gUseCount > 0)
        return true;
    SSNMPApp* instance = s_instance;
    s_instance = nullptr;
    if (!instance->deinit())
        logger().formattedReport("ERROR: SSNMPApp::Deinitialize: deinit() failed");
    delete instance;
    return true;
}

bool SSNMPApp::IsInitialized()
{
    std::lock_guard lock(gMutex);
    return gUses.count(std::this_thread::get_id()) > 0;
}

const Common::STypes::AChar* SSNMPApp::GetSnmpName()
{
    std::lock_guard lock(gMutex);
    return gUses.count(std::this_thread::get_id()) > 0 ? s_instance->m_name.c_str() : nullptr;
}

std::unique_lock<std::recursive_mutex> SSNMPApp::libraryLock()
{
    return std::unique_lock(libraryMutex());
}

bool SSNMPApp::init()
{
    const auto library = libraryLock();
    configureLibraryOnce();
    // The devices speak SNMPv1 and v2c only: the library's start for those is the one that describing a
    // session runs, done here once under the lock. Its full start (init_snmp) would also make SNMPv3's user
    // model, whose salts come from OpenSSL's random generator: that loads OpenSSL's configuration and
    // providers, most of a MiB resident for a security model no device here is asked to use.
    netsnmp_session started;
    snmp_sess_init(&started);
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
    const auto library = libraryLock();
    if (snmp_close_sessions() == 0)
        logger().formattedReport("ERROR ::snmp_close_sessions failed");
    logger().formattedReport("SSNMPApp: deinit successful");
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
