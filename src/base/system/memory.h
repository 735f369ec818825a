#pragma once

#include <cstddef>

// Heap blocks with error reports, and named shared-memory regions that
// several processes map together. Repeated requests for one name in a
// process share one mapping, counted; the last FreeShared unmaps it. Named
// objects outlive the process until RemoveShared unlinks them.
class VyrMemory
{
public:
    VyrMemory() = default;
    virtual ~VyrMemory() = default;

    static void* Allocate(size_t size);
    static void Free(void* memory);
    static void* AllocateAligned(size_t size, size_t alignment);
    static void FreeAligned(void* memory);

    // *size is the wanted size on entry and the mapped length on success,
    // which for an existing object may be smaller than wanted. New objects
    // are readable and writable by their owner only; an existing object is
    // mapped only when it belongs to this user and no one else may open it.
    // The flag is not used.
    static void* AllocateShared(size_t* size, const char* shareName, bool flag = false);
    static void FreeShared(void* memory);
    // Unlinks the named object; mappings keep it alive until they are freed.
    static bool RemoveShared(const char* shareName);
};
