/*
 * Moves data with one blocking pipe call per request, cut to the packet size of that direction.
 * Callers with more data must repeat the call and advance by the count in done.
 */
#include "KorvaneFramework/Cmn/SUSBSyncPipesPort.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"

#include <algorithm>

namespace KorvaneFramework::Common::USB {

bool SUSBSyncPipesPort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    done = 0;
    if (!isOpened() || m_out_pipe == 0)
        return false;
    const uint32_t timeout = timeoutMs ? timeoutMs : kDefaultPipeTimeout;
    // With a packet size of 64, a write of 100 bytes sends at most 64 and still returns true.
    const uint32_t count = std::min<uint32_t>(m_out_packet_size, size);
    uint32_t moved = 0;
    if (m_interface->writePipe(m_out_pipe, data, count, timeout, moved) != kIOReturnSuccess)
        return false;
    done = moved;
    return true;
}

bool SUSBSyncPipesPort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    done = 0;
    if (!isOpened() || m_in_pipe == 0)
        return false;
    const uint32_t timeout = timeoutMs ? timeoutMs : kDefaultPipeTimeout;
    const uint32_t count = std::min<uint32_t>(m_in_packet_size, size);
    // done goes straight to the pipe call, so bytes that arrived before a failure are still
    // counted.
    return m_interface->readPipe(m_in_pipe, buffer, count, timeout, done) == kIOReturnSuccess;
}

uint32_t SUSBSyncPipesPort::getBufferSize()
{
    // With packets of 512 and 64 bytes this gives 64, which fits either direction.
    return std::min(m_out_packet_size, m_in_packet_size);
}

} // namespace KorvaneFramework::Common::USB
