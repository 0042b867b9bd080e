/*
 * Serves control requests and pipe transfers of one USB interface over a back-end device handle
 * that is opened lazily and shared by both. Control requests need only the opened device, while
 * pipe transfers also need the claim that open() makes. The pipe calls all run through transfer(),
 * which checks the claim, pipe number and direction before the back end is asked. close() undoes
 * both stages, and a later request or open() starts again from the stored service.
 */
#include "KorvaneFramework/Cmn/SUSBInterfaceHandle.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"

namespace KorvaneFramework::Common::USB {

SUSBInterfaceHandle::SUSBInterfaceHandle(SUSBService service) : m_service(std::move(service))
{
    // The descriptor is copied so the pipe table can be read without looking it up again; a
    // service without a valid interface leaves it at its defaults.
    if (const SUSBInterfaceEntry* interface = m_service.interface())
        m_interface = *interface;
}

SUSBInterfaceHandle::~SUSBInterfaceHandle()
{
    close();
}

bool SUSBInterfaceHandle::getPipeProperties(
    uint8_t pipe, uint8_t& direction, uint8_t& transferType, uint16_t& maxPacketSize) const
{
    // Pipe 0 must be refused because the index is pipe - 1; on refusal the output arguments stay
    // untouched.
    if (pipe == 0 || pipe > m_interface.endpoints.size())
        return false;
    const SUSBEndpointEntry& endpoint = m_interface.endpoints[pipe - 1];
    // For example, address 0x81 with attributes 0x02 gives direction 1 and transfer type 2, which
    // is bulk in the USB standard.
    direction = (endpoint.address & kUSBEndpointDirectionIn) ? 1 : 0;
    transferType = endpoint.attributes & 0x03;
    maxPacketSize = endpoint.maxPacketSize;
    return true;
}

std::optional<std::string> SUSBInterfaceHandle::systemDeviceId() const
{
    if (!m_service.isInterface())
        return std::nullopt;
    return ISUSBBackend::instance().systemDeviceId(*m_service.device, m_interface.number);
}

int SUSBInterfaceHandle::ensureDevice()
{
    if (m_handle)
        return kIOReturnSuccess;
    if (!m_service.isInterface())
        return kIOReturnNoDevice;
    // Starts as an error so a null handle is still reported as a failure if the back end sets no
    // code.
    int result = kIOReturnError;
    m_handle = ISUSBBackend::instance().open(*m_service.device, result);
    return m_handle ? kIOReturnSuccess : result;
}

int SUSBInterfaceHandle::controlRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t timeout, uint32_t& done)
{
    done = 0;
    // The device opened here stays open for later calls until close().
    const int opened = ensureDevice();
    if (opened != kIOReturnSuccess)
        return opened;
    return m_handle->controlTransfer(
        bmRequestType, bRequest, wValue, wIndex, static_cast<uint8_t*>(data), wLength, timeout, done);
}

int SUSBInterfaceHandle::open()
{
    if (m_claimed)
        return kIOReturnSuccess;
    const int opened = ensureDevice();
    if (opened != kIOReturnSuccess)
        return opened;
    // A failed claim keeps the device handle, so a retry or a control request reuses it.
    const int result = m_handle->claimInterface(m_interface.number);
    m_claimed = result == kIOReturnSuccess;
    return result;
}

int SUSBInterfaceHandle::close()
{
    int result = kIOReturnSuccess;
    // The release needs the device handle, so it must come before the reset; its error is
    // returned, but the state is cleared regardless.
    if (m_claimed && m_handle)
        result = m_handle->releaseInterface(m_interface.number);
    m_claimed = false;
    m_handle.reset();
    return result;
}

int SUSBInterfaceHandle::transfer(
    uint8_t pipe, bool in, bool async, void* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    done = 0;
    if (!m_claimed || !m_handle)
        return kIOReturnNotOpen;
    if (pipe == 0 || pipe > m_interface.endpoints.size())
        return kIOReturnBadArgument;
    const uint8_t endpoint = m_interface.endpoints[pipe - 1].address;
    // Refusing the wrong direction keeps a read off an OUT endpoint and a write off an IN
    // endpoint.
    if (bool(endpoint & kUSBEndpointDirectionIn) != in)
        return kIOReturnBadArgument;
    auto* bytes = static_cast<uint8_t*>(data);
    return async ? m_handle->asyncBulkTransfer(endpoint, bytes, size, timeout, done)
                 : m_handle->bulkTransfer(endpoint, bytes, size, timeout, done);
}

int SUSBInterfaceHandle::readPipe(uint8_t pipe, void* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    return transfer(pipe, true, false, data, size, timeout, done);
}

int SUSBInterfaceHandle::writePipe(
    uint8_t pipe, const void* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    // The const is dropped only to share transfer(), which passes the buffer on for an OUT
    // endpoint alone.
    return transfer(pipe, false, false, const_cast<void*>(data), size, timeout, done);
}

int SUSBInterfaceHandle::readPipeAsync(
    uint8_t pipe, void* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    return transfer(pipe, true, true, data, size, timeout, done);
}

int SUSBInterfaceHandle::writePipeAsync(
    uint8_t pipe, const void* data, uint32_t size, uint32_t timeout, uint32_t& done)
{
    return transfer(pipe, false, true, const_cast<void*>(data), size, timeout, done);
}

} // namespace KorvaneFramework::Common::USB
