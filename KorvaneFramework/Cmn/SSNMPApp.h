#pragma once

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <thread>

namespace KorvaneFramework::SNMPSDK {

class SSNMP;

// The process-wide state of the SNMP library. net-snmp is not safe for two threads at once, so the state is
// also a lock: a thread holds it from Initialize to the Deinitialize that matches it (uses nest), and
// another thread's Initialize waits until then. Queries of several workers therefore run one after the
// other, and none can tear down the state under another.
class SSNMPApp
{
public:
    static constexpr const Common::STypes::AChar* m_default_name = kSNMPAppName;

    // Takes one use of the state for the calling thread, setting the library up with the first. Blocks
    // while another thread holds the state. False when the library cannot be set up.
    static bool Initialize(const Common::STypes::AChar* name);
    // Gives back one use of the calling thread; the last one closes the library's sessions and lets other
    // threads in. False when the calling thread holds no use.
    static bool Deinitialize();
    // Whether the calling thread holds the state.
    static bool IsInitialized();
    // The name the state was set up with, or null while the calling thread does not hold it.
    static const Common::STypes::AChar* GetSnmpName();

private:
    friend class SSNMP;

    explicit SSNMPApp(const Common::STypes::AChar* name);

    bool init();
    bool deinit();
    // Gives back one use held by the owner thread, whichever thread asks: an SSNMP object may end on another
    // thread than the one that made it.
    static bool release(std::thread::id owner);

    static SSNMPApp* s_instance;
    TKFString m_name;
};

} // namespace KorvaneFramework::SNMPSDK
