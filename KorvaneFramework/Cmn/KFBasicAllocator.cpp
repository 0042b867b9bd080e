/*
 * Allocates and frees raw bytes with the array forms of operator new and delete, which must stay
 * paired.
 */
#include "KorvaneFramework/Cmn/KFBasicAllocator.h"

#include <new>

namespace KorvaneFramework::Inner {

void* KFBasicAllocator::AllocBuffer(size_t size)
{
    return ::operator new[](size, std::nothrow);
}

void KFBasicAllocator::DeallocBuffer(void* buffer)
{
    ::operator delete[](buffer);
}

} // namespace KorvaneFramework::Inner
