#pragma once

// Layout of the shared debug region and the process-local state that the
// debug module's files share. The region is read by tools in other
// processes: every offset here is part of that format (host byte order).

#include "base/system/lock.h"
#include "base/vyrtypes.h"

#include <atomic>
#include <cstddef>

namespace VyrDebugLayout
{
constexpr uint32 kMagic = 0x44425547;
constexpr uint32 kLayoutVersion = 110;
constexpr int kStateFileVersion = 510;
constexpr uint32 kRingCapacity = 4096;
constexpr uint32 kTextSize = 512;
constexpr uint32 kGroupCount = 65536;
constexpr uint32 kMaxGroup = kGroupCount - 1;
constexpr uint32 kStatsCapacity = 256;
constexpr uint32 kPredefinedGroups = 85;

constexpr size_t kDestinationOffset = 568;
constexpr size_t kRingOffset = 262712;
constexpr size_t kStatsOffset = 4686392;
constexpr size_t kBytesWithoutStats = kStatsOffset;
constexpr size_t kRegionBytes = 4704824;

struct Header
{
    uint32 magic;
    uint32 layoutVersion;
    uint64 sequence;
    int32 clientRefCount;
    uint32 ringCapacity;
    uint32 fileNameSize;
    uint32 messageSize;
    uint32 destinationCount;
    uint32 reserved0;
    uint64 messagesAccepted;
    uint64 messagesIgnored;
    uint32 statsCapacity;
    uint32 statsChangeSequence;
    uint64 statsBitmap[4];
    uint8 reserved1[472];
};

struct Slot
{
    uint64 sequence;
    uint64 time;
    int64 wallClockTime;
    int32 group;
    uint32 destination;
    int32 severity;
    int32 lineNumber;
    uint64 processId;
    uint64 threadId;
    char fileName[kTextSize];
    char text[kTextSize];
};

// Field names match VyrDebugStat so that both share the recording code.
struct StatRecord
{
    uint32 mMinimum;
    uint32 mMaximum;
    uint32 mCount;
    uint32 reserved0;
    uint64 mTimeStamp;
    uint32 mValues[11];
    uint32 reserved1;
};

static_assert(sizeof(Header) == kDestinationOffset, "debug header size");
static_assert(offsetof(Header, clientRefCount) == 16 && offsetof(Header, messagesAccepted) == 40 &&
                  offsetof(Header, statsCapacity) == 56 && offsetof(Header, statsBitmap) == 64,
              "debug header layout");
static_assert(sizeof(Slot) == 1080 && offsetof(Slot, group) == 24 &&
                  offsetof(Slot, processId) == 40 && offsetof(Slot, fileName) == 56 &&
                  offsetof(Slot, text) == 568,
              "debug message slot layout");
static_assert(sizeof(StatRecord) == 72 && offsetof(StatRecord, mTimeStamp) == 16 &&
                  offsetof(StatRecord, mValues) == 24,
              "statistics record layout");
static_assert(kDestinationOffset + kGroupCount * 4 == kRingOffset, "destination table size");
static_assert(kRingOffset + kRingCapacity * sizeof(Slot) == kStatsOffset, "message ring size");
static_assert(kStatsOffset + kStatsCapacity * sizeof(StatRecord) == kRegionBytes,
              "statistics size");

inline Header* HeaderOf(uint8* region)
{
    return reinterpret_cast<Header*>(region);
}

inline uint32* DestinationsOf(uint8* region)
{
    return reinterpret_cast<uint32*>(region + kDestinationOffset);
}

inline Slot* SlotOf(uint8* region, uint64 sequence)
{
    return reinterpret_cast<Slot*>(region + kRingOffset) + (sequence & (kRingCapacity - 1));
}

inline StatRecord* StatOf(uint8* region, uint32 key)
{
    return reinterpret_cast<StatRecord*>(region + kStatsOffset) + key;
}
} // namespace VyrDebugLayout

namespace VyrDebugRegion
{
// The mapped region, null while closed: the module's only "open" flag.
extern std::atomic<uint8*> sRegion;
// Threads inside a region access; closing waits for them before unmapping.
extern std::atomic<int32> sUsers;

VyrLock& ModuleLock();
// Called by Open: fills the group-name list the first time.
void FillGroupNames();

// Keeps the region mapped while in scope. False when the region is closed.
class Use
{
public:
    Use()
    {
        sUsers.fetch_add(1);
        mRegion = sRegion.load();
    }
    ~Use() { sUsers.fetch_sub(1); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    explicit operator bool() const { return mRegion != nullptr; }
    uint8* Region() const { return mRegion; }
    VyrDebugLayout::Header* Header() const { return VyrDebugLayout::HeaderOf(mRegion); }

private:
    uint8* mRegion;
};
} // namespace VyrDebugRegion
