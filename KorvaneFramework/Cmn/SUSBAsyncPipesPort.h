#pragma once

#include "KorvaneFramework/Cmn/SUSBBulkPipesPort.h"

namespace KorvaneFramework::Common::USB {

// The bulk pipes driven by asynchronous transfers of the whole size, whose events are handled on the calling
// thread until they complete or time out; a transfer that times out is cancelled and its cancellation waited
// for, so none stays pending.
class SUSBAsyncPipesPort final : public SUSBBulkPipesPort
{
public:
    explicit SUSBAsyncPipesPort(SUSBDeviceInfo& info) : SUSBBulkPipesPort(info, "SUSBAsyncPipesPort") { }

    bool open() override;
    bool close() override;
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    // 0: no packet limit.
    uint32_t getBufferSize() override { return 0; }
};

} // namespace KorvaneFramework::Common::USB
