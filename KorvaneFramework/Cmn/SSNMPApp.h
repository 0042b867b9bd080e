#pragma once

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <mutex>
#include <thread>

namespace KorvaneFramework::SNMPSDK {

class SSNMP;

// The process-wide state of the SNMP library, shared by every thread that uses it. net-snmp is not safe for
// two threads at once, so every call into it is made under libraryLock(); a request waits for its answer
// outside that lock. Threads take uses of the state (Initialize) and give them back (Deinitialize); the
// first use in the process sets the library up and the last closes its sessions, so none can tear the state
// down under another. Requests of several workers therefore wait for their devices at the same time.
class SSNMPApp
{
public:
    static constexpr const Common::STypes::AChar* m_default_name = kSNMPAppName;

    // Takes one use of the state for the calling thread, setting the library up with the first use of the
    // process. False when the library cannot be set up.
    static bool Initialize(const Common::STypes::AChar* name);
    // Gives back one use of the calling thread; the last use of the process closes the library's sessions.
    // False when the calling thread holds no use.
    static bool Deinitialize();
    // Whether the calling thread holds a use of the state.
    static bool IsInitialized();
    // The name the state was set up with, or null while the calling thread holds no use.
    static const Common::STypes::AChar* GetSnmpName();
    // Held around every call into the library. Recursive: the library calls the layer back (an answer's
    // callback) while it is held.
    static std::unique_lock<std::recursive_mutex> libraryLock();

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
