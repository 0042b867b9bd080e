#pragma once

#include "KorvaneFramework/Cmn/SSocketDevicePort.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"

namespace KorvaneFramework::Common::Net {

// A TCP stream to the description's address and port.
class STCPDevicePort : public SSocketDevicePort
{
public:
    explicit STCPDevicePort(const STCPDeviceInfo& info);

    // Connects within the description's connect time-out (0: a blocking connect).
    bool open() override;
    // Every byte within the time-out (0: only what the system takes without waiting); done receives what
    // went out, also on failure.
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;

private:
    STCPDeviceInfo m_info;
};

} // namespace KorvaneFramework::Common::Net
