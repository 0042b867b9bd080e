#pragma once

#include "KorvaneFramework/Cmn/KFBasicAllocator.h"

#include <cstdint>

namespace KorvaneFramework::Inner {

// Character buffers of the framework's string, taken from KFBasicAllocator.
template <typename CharT> struct TKFCharAllocator
{
    static CharT* allocate(uint32_t count)
    {
        return static_cast<CharT*>(KFBasicAllocator::AllocBuffer(size_t {count} * sizeof(CharT)));
    }
    static void deallocate(CharT* buffer) { KFBasicAllocator::DeallocBuffer(buffer); }
};

} // namespace KorvaneFramework::Inner
