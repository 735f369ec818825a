/*
 * Hands out heap memory, aligned memory and named memory shared between processes, reporting bad
 * arguments and failures instead of throwing them at the caller. Shared regions are kept in one
 * registry per process, guarded by its lock: the first AllocateShared for a name opens and maps
 * the object, later ones only raise a count, and the last FreeShared unmaps it. RemoveShared works
 * on the system-wide name alone and leaves the registry as it is.
 */
#include "base/system/memory.h"

#include "base/debug/debug.h"
#include "base/system/lock.h"
#include "base/vyrtypes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

namespace
{
const char kSource[] = "system/memory";
constexpr size_t kShareGranule = 4096;

struct SharedMapping
{
    std::string name;
    void* address;
    size_t length;
    // Number of AllocateShared calls not yet matched by FreeShared; an entry leaves the registry
    // when its last holder frees it.
    int32 refCount;
    int32 descriptor;
};

struct SharedRegistry
{
    VyrLock lock;
    std::vector<SharedMapping> entries;
};

SharedRegistry& Registry()
{
    // Built on first use, which the language makes thread-safe, so it is ready even for callers
    // that run during static initialisation.
    static SharedRegistry registry;
    return registry;
}

void ReportError(int line, const char* text)
{
    VyrDebug::Report(VYR_DebugUnit_Unknown, VYR_DebugSeverity_Error, kSource, line,
                     std::string(text));
}
} // namespace

void* VyrMemory::Allocate(size_t size)
{
    // malloc(0) may return null or a unique pointer depending on the library; refusing it gives
    // one answer everywhere.
    if (size == 0)
    {
        ReportError(__LINE__, "VyrMemory::Allocate\t size is 0");
        return nullptr;
    }
    void* memory = malloc(size);
    if (!memory)
        ReportError(__LINE__, "VyrMemory::Allocate\t allocation failed");
    return memory;
}

void VyrMemory::Free(void* memory)
{
    if (!memory)
    {
        ReportError(__LINE__, "VyrMemory::Free\t memory address is NULL");
        return;
    }
    free(memory);
}

void* VyrMemory::AllocateAligned(size_t size, size_t alignment)
{
    if (size == 0)
    {
        ReportError(__LINE__, "VyrMemory::AllocateAligned\tsize is 0");
        return nullptr;
    }
    // posix_memalign's own rule, checked first so that every build answers
    // a bad alignment the same way.
    const bool validAlignment = alignment >= sizeof(void*) && (alignment & (alignment - 1)) == 0;
    void* memory = nullptr;
    // 64 passes because 64 & 63 is 0; 24 is refused because 24 & 23 is 16. The short circuit keeps
    // a refused alignment from reaching posix_memalign.
    if (!validAlignment || posix_memalign(&memory, alignment, size) != 0 || !memory)
    {
        VyrDebug::Report(VYR_DebugUnit_Unknown, VYR_DebugSeverity_Error, kSource, __LINE__,
                         "VyrMemory::AllocateAligned\tallocation failed size=%d alignment=%d",
                         int(size), int(alignment));
        return nullptr;
    }
    return memory;
}

void VyrMemory::FreeAligned(void* memory)
{
    if (!memory)
    {
        ReportError(__LINE__, "VyrMemory::FreeAligned\tmemory address is NULL");
        return;
    }
    free(memory);
}

// size is read as the wanted length and, on success, overwritten with the length really mapped,
// which can be larger or smaller; callers must use the returned value. The unnamed flag has no
// effect.
void* VyrMemory::AllocateShared(size_t* size, const char* shareName, bool)
{
    SharedRegistry& registry = Registry();
    // Held to the end, so two threads asking for the same new name cannot both map it and add two
    // entries.
    VyrAutoLock guard(&registry.lock);

    if (!size)
    {
        ReportError(__LINE__, "VyrMemory::AllocateShared  size is NULL");
        return nullptr;
    }
    if (*size == 0)
    {
        ReportError(__LINE__, "VyrMemory::AllocateShared  size is 0");
        return nullptr;
    }
    if (!shareName)
    {
        ReportError(__LINE__, "VyrMemory::AllocateShared  share name is NULL");
        return nullptr;
    }
    if (*shareName == '\0')
    {
        ReportError(__LINE__, "VyrMemory::AllocateShared  share name is empty");
        return nullptr;
    }

    for (SharedMapping& entry : registry.entries)
    {
        if (entry.name == shareName)
        {
            // The length of the first mapping applies, whatever this caller asked for.
            ++entry.refCount;
            *size = entry.length;
            return entry.address;
        }
    }

    // Owner-only: the region carries this user's diagnostics. Shared-memory names
    // are one namespace for all users, so an object found already there is used
    // only when it is this user's and closed to everyone else: another user could
    // have made it first to read or write what is put in it.
    int fd = shm_open(shareName, O_RDWR | O_CREAT | O_EXCL, 0600);
    // O_EXCL fails when the name exists; the second open then takes the existing object without
    // creating one.
    if (fd < 0 && errno == EEXIST)
        fd = shm_open(shareName, O_RDWR, 0);
    if (fd < 0)
    {
        syslog(LOG_ERR, "VyrMemory::AllocateShared -- shm_open failed");
        return nullptr;
    }

    // Rounds up to whole granules: 5000 becomes 9095 / 4096 = 2 granules, 8192 bytes, while 4096
    // stays 4096.
    size_t length = (*size + kShareGranule - 1) / kShareGranule * kShareGranule;
    const char* resized = "N";
    struct stat info;
    // Mapping past the object's end would fault on first touch, so an
    // object whose size cannot be learned or set is not mapped at all.
    if (fstat(fd, &info) != 0)
    {
        syslog(LOG_ERR, "VyrMemory::AllocateShared -- fstat failed");
        close(fd);
        return nullptr;
    }
    if (info.st_uid != geteuid() || (info.st_mode & 0077) != 0)
    {
        syslog(LOG_ERR, "VyrMemory::AllocateShared -- object of another user or open to others");
        close(fd);
        return nullptr;
    }
    // A size of 0 means nobody has sized the object yet, as after a fresh create. Growing it fills
    // it with zero bytes.
    if (info.st_size == 0)
    {
        if (ftruncate(fd, off_t(length)) != 0)
        {
            syslog(LOG_ERR, "VyrMemory::AllocateShared -- ftruncate failed\n");
            close(fd);
            return nullptr;
        }
        resized = "Y";
    }
    else if (size_t(info.st_size) < length)
    {
        // An existing object is never resized: asking for 8192 when it holds 4096 maps 4096. A
        // larger object is mapped only up to the requested length.
        length = size_t(info.st_size);
    }

    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED)
    {
        // Saved first, because building the message may change errno.
        const int error = errno;
        const std::string line = std::string("VyrMemory::AllocateShared: 'mmap' failed, '") +
                                 shareName + "' fd=" + std::to_string(fd) +
                                 " size=" + std::to_string(length) + " trunc=" + resized +
                                 " errno=" + std::to_string(error) + " -- " + strerror(error);
        syslog(LOG_ERR, "%s\n", line.c_str());
        close(fd);
        return nullptr;
    }

    registry.entries.push_back(SharedMapping{shareName, address, length, 1, fd});
    *size = length;
    return address;
}

// Removes only the name: existing mappings stay valid until freed, and while this process holds
// one, AllocateShared still finds it by name. False for a null or empty name, or when the unlink
// fails.
bool VyrMemory::RemoveShared(const char* shareName)
{
    return shareName && *shareName && shm_unlink(shareName) == 0;
}

// Needs the exact address AllocateShared returned; a pointer into the middle of a region is
// reported as not found.
void VyrMemory::FreeShared(void* memory)
{
    SharedRegistry& registry = Registry();
    VyrAutoLock guard(&registry.lock);

    for (auto it = registry.entries.begin(); it != registry.entries.end(); ++it)
    {
        if (it->address != memory)
            continue;
        // Compares the count before lowering it: 2 leaves 1 and returns, 1 goes on to unmap.
        if (it->refCount-- > 1)
            return;
        munmap(it->address, it->length);
        close(it->descriptor);
        // Erasing invalidates the iterator, so the loop must end here.
        registry.entries.erase(it);
        return;
    }
    ReportError(__LINE__, "VyrMemory::FreeShared  memory not found");
}
