/*
 * Moves data through the bulk pipes with asynchronous transfers, while finding, claiming and
 * releasing the interface stay with the base class. open must succeed before write or read, which
 * otherwise fail with done at 0. Opening an open port or closing a closed one succeeds and is only
 * logged.
 */
#include "KorvaneFramework/Cmn/SUSBAsyncPipesPort.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::Common::USB {

bool SUSBAsyncPipesPort::open()
{
    if (isOpened()) {
        SUSBHelper::logger().formattedReport("SUSBAsyncPipesPort::open - isOpened already, true");
        return true;
    }
    return SUSBBulkPipesPort::open();
}

bool SUSBAsyncPipesPort::close()
{
    if (!isOpened()) {
        SUSBHelper::logger().formattedReport("SUSBAsyncPipesPort::close - !isOpened, true");
        return true;
    }
    return SUSBBulkPipesPort::close();
}

bool SUSBAsyncPipesPort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    done = 0;
    // Pipe 0 is the value before detection; endpoint 0 is USB's control endpoint, so it can't name
    // a bulk pipe.
    if (!isOpened() || m_out_pipe == 0)
        return false;
    // A time-out of 0 becomes kDefaultPipeTimeout, 5000, and does not mean an endless wait.
    const uint32_t timeout = timeoutMs ? timeoutMs : kDefaultPipeTimeout;
    const int result = m_interface->writePipeAsync(m_out_pipe, data, size, timeout, done);
    SUSBHelper::logger().formattedReport(
        "SUSBAsyncPipesPort::write: required size = %d, written size = %d", int(size), int(done));
    return result == kIOReturnSuccess;
}

bool SUSBAsyncPipesPort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    done = 0;
    if (!isOpened() || m_in_pipe == 0)
        return false;
    const uint32_t timeout = timeoutMs ? timeoutMs : kDefaultPipeTimeout;
    const int result = m_interface->readPipeAsync(m_in_pipe, buffer, size, timeout, done);
    // The count is logged before the result is judged, so failed reads leave a line too.
    SUSBHelper::logger().formattedReport(
        "SUSBAsyncPipesPort::read: required size = %d, read size = %d", int(size), int(done));
    return result == kIOReturnSuccess;
}

} // namespace KorvaneFramework::Common::USB
