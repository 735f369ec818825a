/*
 * Swaps and steps plain integers and pointers atomically through the compiler's __atomic builtins.
 * Exchange hands back the value it replaced, and the signed steps go through the unsigned overload
 * of the same width, so each width has one add and one subtract.
 */
#include "base/system/atomic.h"

// The signed forms work on the unsigned view of the same object so that
// wrapping at the limits is defined two's-complement arithmetic.

void* VyrAtomic::Exchange(void** target, void* value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int32 VyrAtomic::Exchange(int32* target, int32 value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

uint32 VyrAtomic::Exchange(uint32* target, uint32 value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int64 VyrAtomic::Exchange(int64* target, int64 value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

uint64 VyrAtomic::Exchange(uint64* target, uint64 value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// The cast selects the uint32 overload; without it the call would come back here without end. From
// 2147483647 the unsigned sum is 0x80000000, returned as -2147483648.
int32 VyrAtomic::Increment(int32* target)
{
    return static_cast<int32>(Increment(reinterpret_cast<uint32*>(target)));
}

uint32 VyrAtomic::Increment(uint32* target)
{
    return __atomic_add_fetch(target, 1u, __ATOMIC_SEQ_CST);
}

int64 VyrAtomic::Increment(int64* target)
{
    return static_cast<int64>(Increment(reinterpret_cast<uint64*>(target)));
}

uint64 VyrAtomic::Increment(uint64* target)
{
    return __atomic_add_fetch(target, uint64(1), __ATOMIC_SEQ_CST);
}

int32 VyrAtomic::Decrement(int32* target)
{
    return static_cast<int32>(Decrement(reinterpret_cast<uint32*>(target)));
}

// Subtraction and result are one step, so of several threads counting down to 0 only one gets 0.
uint32 VyrAtomic::Decrement(uint32* target)
{
    return __atomic_sub_fetch(target, 1u, __ATOMIC_SEQ_CST);
}

int64 VyrAtomic::Decrement(int64* target)
{
    return static_cast<int64>(Decrement(reinterpret_cast<uint64*>(target)));
}

uint64 VyrAtomic::Decrement(uint64* target)
{
    return __atomic_sub_fetch(target, uint64(1), __ATOMIC_SEQ_CST);
}
