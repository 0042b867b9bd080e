#pragma once

#include "KorvaneFramework/Cmn/SUSBService.h"

namespace KorvaneFramework::Common::USB {

// The step from a listed device or interface to a handle on it: empty when the entry is not usable.
class SUSBAutoPlugin
{
public:
    enum class EPluginType { Device, Interface };

    SUSBAutoPlugin(const SUSBService& service, EPluginType type);

    bool empty() const { return !m_valid; }
    EPluginType type() const { return m_type; }

private:
    bool m_valid = false;
    EPluginType m_type;
};

} // namespace KorvaneFramework::Common::USB
