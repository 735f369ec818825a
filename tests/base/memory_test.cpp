/*
 * Checks plain, aligned and named shared allocation, both what they grant and what they refuse.
 * The shared tests look at the result from outside the allocator: /proc/self/maps tells whether a
 * name is still mapped here, and /dev/shm shows the object's size and mode. Each uses its own
 * ScopedShareName, which unlinks the object at the end, because freeing a mapping leaves the
 * object and its contents in place.
 */
#include "base/system/memory.h"

#include "sharename.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sys/stat.h>

namespace
{
// Whether the object is mapped in this process.
bool Mapped(const ScopedShareName& name)
{
    // The kernel lists this process's mappings here with the path behind each, which for shared
    // memory is under /dev/shm.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        if (line.find("/dev/shm/" + name.str()) != std::string::npos)
            return true;
    }
    return false;
}

void CreateObject(const ScopedShareName& name, off_t size)
{
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // A new object has length 0, so it needs a size before its pages can be used.
    ASSERT_EQ(ftruncate(fd, size), 0);
    // Closing the descriptor keeps the object; it lives until it is unlinked.
    close(fd);
}
} // namespace

TEST(VyrMemory, HeapBlocksAndTheirRefusals)
{
    EXPECT_EQ(VyrMemory::Allocate(0), nullptr);
    void* block = VyrMemory::Allocate(100);
    ASSERT_NE(block, nullptr);
    // Writes the full length, to show that all the requested bytes are usable.
    std::memset(block, 0xA5, 100);
    VyrMemory::Free(block);
    VyrMemory::Free(nullptr);

    struct Case
    {
        size_t size;
        size_t alignment;
        bool expectBlock;
    };
    const Case cases[] = {
        {1, 16, true},     {100, 64, true}, {4096, 4096, true},
        {10, 65536, true}, {0, 64, false}, // size 0
        {16, 3, false},                    // not a power of two
        {16, 2, false},                    // smaller than a pointer
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << "/" << c.alignment);
        void* aligned = VyrMemory::AllocateAligned(c.size, c.alignment);
        EXPECT_EQ(aligned != nullptr, c.expectBlock);
        if (aligned)
        {
            // An address is aligned when it divides evenly by the alignment; 65536 shows that this
            // holds beyond the size of a page.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % c.alignment, 0u);
            std::memset(aligned, 0, c.size);
            VyrMemory::FreeAligned(aligned);
        }
    }
    VyrMemory::FreeAligned(nullptr);
}

TEST(VyrMemory, SharedRequestsForOneNameShareOneCountedMapping)
{
    ScopedShareName name("mem");
    // Not a multiple of 4096: it is rounded up to 1149 pages, 4706304 bytes, and that size is
    // written back to the caller.
    size_t first = 4704824;
    size_t second = 1; // the size plays no part once the name is mapped
    char* a = static_cast<char*>(VyrMemory::AllocateShared(&first, name.c_str()));
    // The name is already mapped, so the same address comes back and the 1 is replaced by the size
    // of the existing mapping.
    char* b = static_cast<char*>(VyrMemory::AllocateShared(&second, name.c_str()));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, 4706304u);
    EXPECT_EQ(second, 4706304u);
    // Touches the last byte after rounding; a mapping longer than its object would raise SIGBUS
    // here.
    a[first - 1] = 'x'; // the whole length is backed

    // Owner-only, never world-writable.
    struct stat info;
    ASSERT_EQ(stat(("/dev/shm/" + name.str()).c_str(), &info), 0);
    // The mask keeps only the permission bits, leaving out the file type.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(size_t(info.st_size), 4706304u);

    // Two requests need two frees: the first only lowers the count, and the second unmaps.
    VyrMemory::FreeShared(a);
    EXPECT_TRUE(Mapped(name));
    EXPECT_EQ(a[first - 1], 'x');
    VyrMemory::FreeShared(b);
    EXPECT_FALSE(Mapped(name));

    // The object and its contents outlive the mapping.
    size_t again = 4096;
    char* c = static_cast<char*>(VyrMemory::AllocateShared(&again, name.c_str()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(again, 4096u);
    size_t whole = 4706304;
    // Has to be freed before the larger request, which would otherwise get the mapping of 4096
    // bytes that is still in use.
    VyrMemory::FreeShared(c);
    c = static_cast<char*>(VyrMemory::AllocateShared(&whole, name.c_str()));
    ASSERT_NE(c, nullptr);
    // The byte written through the first mapping, read back through a new one.
    EXPECT_EQ(c[whole - 1], 'x');
    VyrMemory::FreeShared(c);
}

TEST(VyrMemory, ExistingObjectIsMappedNoLargerThanItIs)
{
    struct Case
    {
        size_t wanted;
        size_t mapped;
    };
    // The object is 8192 bytes long. A request is rounded up to whole pages and then capped at
    // that length: 5000 becomes 8192, 12288 falls to 8192, and 1 becomes 4096.
    const Case cases[] = {{12288, 8192}, {4096, 4096}, {5000, 8192}, {1, 4096}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wanted);
        ScopedShareName name("existing");
        CreateObject(name, 8192);
        size_t size = c.wanted;
        char* mapping = static_cast<char*>(VyrMemory::AllocateShared(&size, name.c_str()));
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(size, c.mapped);
        mapping[size - 1] = 1;
        VyrMemory::FreeShared(mapping);
    }
}

TEST(VyrMemory, SharedRefusalsLeaveTheRegistryAlone)
{
    ScopedShareName name("refuse");
    size_t size = 4096;
    size_t zero = 0;
    EXPECT_EQ(VyrMemory::AllocateShared(nullptr, name.c_str()), nullptr);
    EXPECT_EQ(VyrMemory::AllocateShared(&zero, name.c_str()), nullptr);
    EXPECT_EQ(VyrMemory::AllocateShared(&size, nullptr), nullptr);
    EXPECT_EQ(VyrMemory::AllocateShared(&size, ""), nullptr);
    EXPECT_EQ(VyrMemory::AllocateShared(&size, "bad/name"), nullptr);
    // The refused calls that were given this size did not change it.
    EXPECT_EQ(size, 4096u);

    // The name used in the refused calls can still be mapped, and a single free below unmaps it,
    // so they left no count behind.
    void* mapping = VyrMemory::AllocateShared(&size, name.c_str());
    ASSERT_NE(mapping, nullptr);
    int notOurs = 0;
    // An address the allocator did not hand out is ignored, and the real mapping stays.
    VyrMemory::FreeShared(&notOurs);
    VyrMemory::FreeShared(nullptr);
    EXPECT_TRUE(Mapped(name));
    VyrMemory::FreeShared(mapping);
    EXPECT_FALSE(Mapped(name));
}

// Another user may make the object first under the name we use: it is never mapped,
// nor is one that others may open.
TEST(VyrMemory, ObjectsOfOthersOrOpenToOthersAreRefused)
{
    struct Case
    {
        const char* what;
        mode_t mode;
        bool otherOwner;
    };
    const Case cases[] = {
        {"readable and writable by all", 0666, false},
        {"readable by the group", 0640, false},
        {"another user's, owner-only", 0600, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedShareName name("foreign");
        // Made directly rather than through VyrMemory, so that the test can choose mode and owner.
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 8192), 0);
        // Set afterwards because shm_open applies the umask: with 022, a requested 0666 would end
        // up as 0644.
        ASSERT_EQ(fchmod(fd, c.mode), 0);
        // Giving an object away needs privileges, so without them the case is skipped with a
        // message instead of failing.
        if (c.otherOwner && fchown(fd, 65534, 65534) != 0)
        {
            close(fd);
            std::cout << "cannot give an object to another user; case skipped\n";
            continue;
        }
        close(fd);
        size_t size = 4096;
        // The size asked for would fit the object, so the refusal comes from its mode or owner
        // alone.
        EXPECT_EQ(VyrMemory::AllocateShared(&size, name.c_str()), nullptr);
        EXPECT_FALSE(Mapped(name));
    }
}
