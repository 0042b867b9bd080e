/*
 * Finds the printer interface of the described device, claims it and records its bulk pipes for
 * the subclasses' transfers. open narrows the search from device to printer to interface, and
 * stores the handle only after the last step, so isOpened is true only for a fully prepared port.
 */
#include "KorvaneFramework/Cmn/SUSBBulkPipesPort.h"

#include "KorvaneFramework/Cmn/SUSBAutoOpenInterface.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::Common::USB {

SUSBBulkPipesPort::SUSBBulkPipesPort(SUSBDeviceInfo& info, const char* className)
    : m_info(info), m_class_name(className)
{ }

SUSBBulkPipesPort::~SUSBBulkPipesPort()
{
    if (m_interface)
        m_interface->close();
}

bool SUSBBulkPipesPort::open()
{
    if (isOpened())
        return true;
    const auto& log = SUSBHelper::logger();
    SUSBService device;
    if (!SUSBHelper::findDevice(m_info, true, device)) {
        log.formattedReport("%ts::open - findDevice failed, false", m_class_name);
        return false;
    }
    SUSBService printer;
    if (!SUSBHelper::getPrinterDevice(device, printer)) {
        log.formattedReport("%ts::open - getPrinterDevice failed, false", m_class_name);
        return false;
    }
    std::unique_ptr<SUSBInterfaceHandle> interface;
    if (!SUSBHelper::extractInterface197(printer, interface)) {
        log.formattedReport("%ts::open - extractInterface197 failed, false", m_class_name);
        return false;
    }
    // Declared after the handle, so on an early return it closes the interface before the handle
    // is freed.
    SUSBAutoOpenInterface opened(*interface);
    // Another program (the scheduler's backend) holding the interface is refused at once, never waited for.
    if (opened.open() != kIOReturnSuccess) {
        log.formattedReport("%ts::open - open_interface failed, false", m_class_name);
        return false;
    }
    if (!SUSBHelper::detectDataChannelPipes(
            interface.get(), m_in_pipe, m_in_packet_size, m_out_pipe, m_out_packet_size)) {
        log.formattedReport("%ts::open - detectDataChannelPipes failed, false", m_class_name);
        return false;
    }
    // Without this the guard, which refers to the same handle object after the move, would close
    // the interface just stored.
    opened.keepOpen();
    m_interface = std::move(interface);
    return true;
}

bool SUSBBulkPipesPort::close()
{
    if (!isOpened())
        return true;
    const int result = m_interface->close();
    // A device that is gone counts as closed. After other errors the handle stays, so the port
    // still reports open and close can be tried again.
    if (result != kIOReturnSuccess && result != kIOReturnNoDevice) {
        SUSBHelper::logger().formattedReport("%ts::close - USBInterfaceClose failed, false", m_class_name);
        return false;
    }
    m_interface.reset();
    return true;
}

} // namespace KorvaneFramework::Common::USB
