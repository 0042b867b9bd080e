#pragma once

#include "KorvaneFramework/Cmn/SUSBBulkPipesPort.h"

namespace KorvaneFramework::Common::USB {

// The bulk pipes driven by blocking calls: one call moves at most one packet.
class SUSBSyncPipesPort final : public SUSBBulkPipesPort
{
public:
    explicit SUSBSyncPipesPort(SUSBDeviceInfo& info) : SUSBBulkPipesPort(info, "SUSBSyncPipesPort") { }

    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    // The smaller of the two packet sizes.
    uint32_t getBufferSize() override;
};

} // namespace KorvaneFramework::Common::USB
