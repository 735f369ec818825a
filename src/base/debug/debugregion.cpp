// Opening and closing the shared debug region, its header queries and the
// per-group destination masks.

#include "base/debug/debug.h"
#include "base/debug/debuglayout.h"
#include "base/system/atomic.h"
#include "base/system/memory.h"
#include "base/system/systemtime.h"

#include <cstring>
#include <sched.h>
#include <string>
#include <unistd.h>

using namespace VyrDebugLayout;
using VyrDebugRegion::sRegion;
using VyrDebugRegion::Use;

std::atomic<uint8*> VyrDebugRegion::sRegion{nullptr};
std::atomic<int32> VyrDebugRegion::sUsers{0};

// A local static is built on first use, and C++ makes that safe between threads, so the lock is
// ready even for callers that run during static initialization.
VyrLock& VyrDebugRegion::ModuleLock()
{
    static VyrLock lock;
    return lock;
}

namespace
{
// One region per user: shared-memory names are one namespace for all users.
std::string& RegionName()
{
    // The user id is read on the first call only. The reference returned can be written through,
    // so callers hold the module lock.
    static std::string name = "vyr-shm-debug-" + std::to_string(geteuid());
    return name;
}

// When the last client has gone the name goes too, so that no region is left
// behind for someone else to find.
void RemoveRegion()
{
    // SetRegionName is refused while the region is open, so this is still the name Open mapped.
    VyrMemory::RemoveShared(RegionName().c_str());
}

// Under the module lock. Reports on other threads may still be writing:
// the mapping goes only once they are out.
void Unmap(uint8* region)
{
    // The order matters: Use raises sUsers before it loads sRegion, and here sRegion is cleared
    // before sUsers is read. A thread therefore either finds null or is counted and waited for.
    sRegion.store(nullptr);
    while (VyrDebugRegion::sUsers.load() != 0)
        sched_yield();
    try
    {
        VyrMemory::FreeShared(region);
    }
    catch (...)
    {
    }
}

void CreateRegion(uint8* region)
{
    // The first 8 bytes, magic and layoutVersion, are left out: the version must stay 0 until the
    // last store below.
    std::memset(region + 8, 0, kRegionBytes - 8);
    Header* header = HeaderOf(region);
    header->magic = kMagic;
    header->ringCapacity = kRingCapacity;
    header->fileNameSize = kTextSize;
    header->messageSize = kTextSize;
    header->destinationCount = kGroupCount;
    header->statsCapacity = kStatsCapacity;
    // The other groups start with mask 0, so IsActive is false for them until a mask is set.
    DestinationsOf(region)[VYR_DebugUnit_Critical] = 2;
    // Last, so that a process attaching meanwhile never sees a half-made header.
    __atomic_store_n(&header->layoutVersion, kLayoutVersion, __ATOMIC_RELEASE);
}

// Hands apply a reference into the shared table, so a change takes effect for every process that
// maps the region. A closed region is reported before a bad group number.
template <typename F> VyrStatus WithDestination(int group, F apply)
{
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    if (uint32(group) > kMaxGroup)
        return VYR_STATUS_RANGE;
    apply(DestinationsOf(use.Region())[group]);
    return VYR_STATUS_SUCCESS;
}
} // namespace

VyrStatus VyrDebug::Open(bool incrementRefCount)
{
    VyrLock& lock = VyrDebugRegion::ModuleLock();
    if (!lock.HasMutex())
        return VYR_STATUS_INITIALIZE;
    VyrAutoLock guard(&lock);
    // Opening again succeeds at once and leaves the reference count alone, even with
    // incrementRefCount.
    if (sRegion.load())
        return VYR_STATUS_SUCCESS;

    void* mapping = nullptr;
    try
    {
        size_t size = kRegionBytes;
        mapping = VyrMemory::AllocateShared(&size, RegionName().c_str(), false);
        // The all-ones address is mmap's failure value, so it is refused along with null.
        if (!mapping || mapping == reinterpret_cast<void*>(~uintptr_t(0)))
            return VYR_STATUS_FAIL;

        // Everything below addresses the full layout, so a smaller object
        // is refused rather than written past its end.
        uint8* region = static_cast<uint8*>(mapping);
        // Version 0 marks a region nobody has set up yet, 110 one to attach to as it stands;
        // anything else has another layout and is refused. The acquire load pairs with the release
        // store in CreateRegion.
        const uint32 version = __atomic_load_n(&HeaderOf(region)->layoutVersion, __ATOMIC_ACQUIRE);
        if (size < kRegionBytes || (version != 0 && version != kLayoutVersion))
        {
            VyrMemory::FreeShared(mapping);
            return VYR_STATUS_FAIL;
        }
        if (version == 0)
            CreateRegion(region);
        // Must follow CreateRegion, whose memset clears the count.
        if (incrementRefCount)
            VyrAtomic::Increment(&HeaderOf(region)->clientRefCount);
        // This can throw, so it comes before sRegion is set; otherwise the handler below would
        // free a mapping that other threads could already be using.
        VyrDebugRegion::FillGroupNames();
        sRegion.store(region);
        return VYR_STATUS_SUCCESS;
    }
    catch (...)
    {
        if (mapping)
            VyrMemory::FreeShared(mapping);
        return VYR_STATUS_FAIL;
    }
}

VyrStatus VyrDebug::Close(bool decrementRefCount)
{
    VyrAutoLock guard(&VyrDebugRegion::ModuleLock());
    uint8* region = sRegion.load();
    if (region)
    {
        // The count lives in the region, so the decision is taken before Unmap and only remembered
        // here.
        bool lastClient = false;
        if (decrementRefCount)
        {
            int32* count = &HeaderOf(region)->clientRefCount;
            if (VyrAtomic::Decrement(count) <= 0)
            {
                // Brings a count that went below zero back to 0, so surplus closes do not add up.
                VyrAtomic::Exchange(count, 0);
                lastClient = true;
            }
        }
        Unmap(region);
        if (lastClient)
            RemoveRegion();
    }
    return VYR_STATUS_SUCCESS;
}

bool VyrDebug::IsOpen()
{
    return sRegion.load() != nullptr;
}

VyrStatus VyrDebug::SetRegionName(const std::string& name)
{
    if (name.empty())
        return VYR_STATUS_BAD_PARAM;
    VyrAutoLock guard(&VyrDebugRegion::ModuleLock());
    if (sRegion.load())
        return VYR_STATUS_BUSY;
    RegionName() = name;
    return VYR_STATUS_SUCCESS;
}

// Returns a copy made under the lock, so a later SetRegionName does not alter what the caller
// holds.
std::string VyrDebug::GetRegionName()
{
    VyrAutoLock guard(&VyrDebugRegion::ModuleLock());
    return RegionName();
}

VyrStatus VyrDebug::GetClientReferenceCount(int& count)
{
    count = 0;
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    count = use.Header()->clientRefCount;
    return VYR_STATUS_SUCCESS;
}

// A count of zero or less also closes the region in this process and removes its name, whatever
// other clients still have it mapped.
VyrStatus VyrDebug::SetClientReferenceCount(int count)
{
    {
        // The inner block ends this Use before Unmap runs; still in scope, it would keep sUsers
        // above zero and Unmap would wait for ever.
        Use use;
        if (!use)
            return VYR_STATUS_INITIALIZE;
        VyrAtomic::Exchange(&use.Header()->clientRefCount, int32(count));
    }
    if (count <= 0)
    {
        VyrAutoLock guard(&VyrDebugRegion::ModuleLock());
        // Loaded again under the lock, because another thread may have closed the region since the
        // block above.
        if (uint8* region = sRegion.load())
        {
            Unmap(region);
            RemoveRegion();
        }
    }
    return VYR_STATUS_SUCCESS;
}

int VyrDebug::Version()
{
    Use use;
    return use ? int(use.Header()->layoutVersion) : 0;
}

uint32 VyrDebug::TotalBytes()
{
    Use use;
    if (!use)
        return 0;
    // 4704824 bytes with statistics, 4686392 without; the difference is 256 records of 72 bytes.
    return use.Header()->statsCapacity != 0 ? uint32(kRegionBytes) : uint32(kBytesWithoutStats);
}

bool VyrDebug::HasStats()
{
    Use use;
    return use && use.Header()->statsCapacity != 0;
}

uint32 VyrDebug::MessageRingCapacity()
{
    Use use;
    return use ? use.Header()->ringCapacity : 0;
}

// No Use protects the address once it is returned: it is good only until this process closes the
// region.
void* VyrDebug::GetPrivateDataLoc()
{
    VyrLock& lock = VyrDebugRegion::ModuleLock();
    if (!lock.HasMutex())
        return nullptr;
    VyrAutoLock guard(&lock);
    return sRegion.load();
}

uint32 VyrDebug::GetPrivateDataLen()
{
    VyrLock& lock = VyrDebugRegion::ModuleLock();
    if (!lock.HasMutex())
        return 0;
    VyrAutoLock guard(&lock);
    return sRegion.load() ? uint32(kRegionBytes) : 0;
}

int64 VyrDebug::DebugTime()
{
    const uint64 counter = VyrTime::GetSystemCounter();
    const uint64 frequency = VyrTime::GetSystemFrequency();
    // Microseconds, with whole seconds and remainder converted apart: at 1 GHz a counter of
    // 5250000000 gives 5000000 + 250000. Multiplying the whole counter by 1000000 would overflow
    // 64 bits after about five hours at that rate.
    return int64(counter / frequency * 1000000 + (counter % frequency) * 1000000 / frequency);
}

// Adds bits and keeps those already set: mask 2 with 4 enabled becomes 6, and disabling 2 then
// leaves 4.
VyrStatus VyrDebug::Enable(int group, uint32 mask)
{
    return WithDestination(group, [mask](uint32& destination) { destination |= mask; });
}

VyrStatus VyrDebug::Disable(int group, uint32 mask)
{
    return WithDestination(group, [mask](uint32& destination) { destination &= ~mask; });
}

VyrStatus VyrDebug::SetDestination(int group, uint32 mask)
{
    return WithDestination(group, [mask](uint32& destination) { destination = mask; });
}

VyrStatus VyrDebug::GetDestination(int group, uint32& mask)
{
    return WithDestination(group, [&mask](uint32& destination) { mask = destination; });
}

// False for a bad group or a closed region as well, so callers need not check either first.
bool VyrDebug::IsActive(int group)
{
    if (uint32(group) > kMaxGroup)
        return false;
    Use use;
    return use && DestinationsOf(use.Region())[group] != 0;
}
