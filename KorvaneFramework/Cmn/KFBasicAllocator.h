#pragma once

#include <cstddef>

namespace KorvaneFramework::Inner {

// Raw buffers for the framework's strings; a failed allocation gives null, never an exception.
class KFBasicAllocator
{
public:
    static void* AllocBuffer(size_t size);
    // Accepts null.
    static void DeallocBuffer(void* buffer);
};

} // namespace KorvaneFramework::Inner
