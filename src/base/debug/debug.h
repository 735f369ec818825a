#pragma once

#include "base/system/status.h"
#include "base/vyrtypes.h"

#include <set>
#include <string>
#include <vector>

class VyrDebugStat;

// Debug groups the library itself reports under.
enum
{
    VYR_DebugUnit_Unknown = 0,
    VYR_DebugUnit_Critical = 1,
    VYR_DebugUnit_PnP = 35,
};

// Severities, most severe first.
enum
{
    VYR_DebugSeverity_Emergency = 0,
    VYR_DebugSeverity_Alert = 1,
    VYR_DebugSeverity_Assert = 2,
    VYR_DebugSeverity_Error = 3,
    VYR_DebugSeverity_Warning = 4,
    VYR_DebugSeverity_Notice = 5,
    VYR_DebugSeverity_Info = 6,
    VYR_DebugSeverity_Debug = 7,
};

// The debug-message facility: messages and statistics records in one
// shared-memory region that debugging tools in other processes read back.
// Until a process opens the region every Report returns at once, so callers
// report freely on their normal paths.
class VyrDebug
{
public:
    VyrDebug() = delete;

    // --- Reporting (any thread) ---
    // A printf format and its arguments; a null format stores "no message".
    static void Report(int group, int severity, const char* fileName, int lineNumber,
                       const char* format, ...) __attribute__((format(printf, 5, 6)));
    static void Report(int group, int severity, const char* fileName, int lineNumber,
                       const std::string& message);
    static void AssertWithMessage(const char* fileName, int lineNumber, const std::string& message);

    // --- Region life cycle ---
    static VyrStatus Open(bool incrementRefCount = false);
    static VyrStatus Close(bool decrementRefCount = false);
    static bool IsOpen();
    // Names the shared-memory object Open maps ("vyr-shm-debug-<uid>" unless set),
    // so that tests and tools can use a region of their own. Refused while open.
    static VyrStatus SetRegionName(const std::string& name);
    static std::string GetRegionName();
    static VyrStatus GetClientReferenceCount(int& count);
    static VyrStatus SetClientReferenceCount(int count);
    static int Version();
    static uint32 TotalBytes();
    static bool HasStats();
    static uint32 MessageRingCapacity();
    static bool IsDebugBuild() { return false; }
    static void* GetPrivateDataLoc();
    static uint32 GetPrivateDataLen();
    static int64 DebugTime();

    // --- Groups ---
    static VyrStatus Enable(int group, uint32 mask);
    static VyrStatus Disable(int group, uint32 mask);
    static VyrStatus SetDestination(int group, uint32 mask);
    static VyrStatus GetDestination(int group, uint32& mask);
    static bool IsActive(int group);

    // --- Messages ---
    static VyrStatus GetSequenceNumber(uint64& sequenceNumber);
    static VyrStatus GetMessagesAccepted(uint64& count);
    static VyrStatus GetMessagesIgnored(uint64& count);
    static VyrStatus GetMessageSequenceNumber(uint64 seq, uint64& sequenceNumber);
    static VyrStatus GetMessageGroup(uint64 seq, int& group);
    static VyrStatus GetMessageDestination(uint64 seq, uint32& mask);
    static VyrStatus GetMessageTime(uint64 seq, uint64& time);
    static VyrStatus GetMessageWallClockTime(uint64 seq, int64& time);
    static VyrStatus GetMessageLineNumber(uint64 seq, int& lineNumber);
    static VyrStatus GetMessageSeverity(uint64 seq, int& severity);
    static VyrStatus GetProcessId(uint64 seq, uint64& pid);
    static VyrStatus GetThreadId(uint64 seq, uint64& tid);
    static VyrStatus GetMessageFileName(uint64 seq, std::string& fileName);
    static VyrStatus GetMessageText(uint64 seq, std::string& text);
    // These point into the region: valid while it stays open. A field that
    // another process left without its terminating NUL gives VYR_STATUS_FAIL
    // and an empty text.
    static VyrStatus GetMessageFileName(uint64 seq, const char** fileName);
    static VyrStatus GetMessageText(uint64 seq, const char** text);

    // --- Names ---
    static const char* GetSeverityString(int severity);
    static const std::string& SeverityName(int severity);
    static const char* GetGroupString(int group);
    static const std::string& GroupName(int group);

    // --- Destination masks saved to and restored from a text file ---
    static VyrStatus SaveState(const std::string& path);
    static VyrStatus RestoreState(const std::string& path);

    // --- Statistics records ---
    static uint32 StatsCapacity();
    static VyrStatus StatAllocate(uint32 key);
    static VyrStatus StatFree(uint32 key);
    static VyrStatus StatReset(uint32 key);
    static bool StatIsAllocated(uint32 key);
    static VyrStatus StatTimerStart(uint32 key);
    static VyrStatus StatTimerStop(uint32 key);
    static VyrStatus StatCounterIncrement(uint32 key, uint32 n);
    static VyrStatus StatSetValue(uint32 key, uint32 value);
    static VyrStatus StatGetInfo(uint32 key, VyrDebugStat& stat);
    static VyrStatus StatGetKeys(std::vector<uint32>& keys, uint32& changeSequence);
    static VyrStatus StatGetKeys(std::set<uint32>& keys, uint32& changeSequence);
    static VyrStatus StatGetSequenceNum(uint32& changeSequence);
};
