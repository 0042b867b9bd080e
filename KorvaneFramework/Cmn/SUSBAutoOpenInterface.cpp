/*
 * Closes the interface at scope exit unless keepOpen ran, even after a failed open.
 */
#include "KorvaneFramework/Cmn/SUSBAutoOpenInterface.h"

namespace KorvaneFramework::Common::USB {

SUSBAutoOpenInterface::~SUSBAutoOpenInterface()
{
    if (!m_keepOpen)
        m_interface.close();
}

} // namespace KorvaneFramework::Common::USB
