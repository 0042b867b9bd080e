/*
 * Checks that a listed entry fits the kind of handle wanted and logs the outcome; nothing is
 * opened here.
 */
#include "KorvaneFramework/Cmn/SUSBAutoPlugin.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::Common::USB {

SUSBAutoPlugin::SUSBAutoPlugin(const SUSBService& service, EPluginType type) : m_type(type)
{
    // An interface entry is refused where a whole device is wanted, and a whole device where an
    // interface is wanted, since its interface() is null.
    m_valid
        = type == EPluginType::Device ? service && !service.isInterface() : service.interface() != nullptr;
    const int result = m_valid ? kIOReturnSuccess : kIOReturnBadArgument;
    SUSBHelper::logger().formattedReport(
        "SUSBAutoPlugin::SUSBAutoPlugin - create plug-in %d (0x%X) service=%ts", result, unsigned(result),
        service ? service.device->path.c_str() : "");
    if (!m_valid)
        SUSBHelper::logger().formattedReport("SUSBAutoPlugin::SUSBAutoPlugin - failed");
}

} // namespace KorvaneFramework::Common::USB
