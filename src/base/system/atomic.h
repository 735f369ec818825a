#pragma once

#include "base/vyrtypes.h"

// Sequentially consistent read-modify-write operations on plain integers and
// pointers, including ones that live in memory shared with other processes.
// Increment and Decrement return the new value and wrap at the type's limits.
class VyrAtomic
{
public:
    static void* Exchange(void** target, void* value);
    static int32 Exchange(int32* target, int32 value);
    static uint32 Exchange(uint32* target, uint32 value);
    static int64 Exchange(int64* target, int64 value);
    static uint64 Exchange(uint64* target, uint64 value);

    static int32 Increment(int32* target);
    static uint32 Increment(uint32* target);
    static int64 Increment(int64* target);
    static uint64 Increment(uint64* target);

    static int32 Decrement(int32* target);
    static uint32 Decrement(uint32* target);
    static int64 Decrement(int64* target);
    static uint64 Decrement(uint64* target);
};
