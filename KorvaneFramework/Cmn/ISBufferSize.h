#pragma once

#include <cstdint>

namespace KorvaneFramework::Common::USB {

// How many bytes a pipe port moves in one call at most; 0 = no limit.
class ISBufferSize
{
public:
    virtual ~ISBufferSize() = default;
    virtual uint32_t getBufferSize() = 0;
};

} // namespace KorvaneFramework::Common::USB
