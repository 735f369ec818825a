// The entry every module of the library reports through. While the debug
// region is closed a report costs one pointer test.

#include "base/debug/debug.h"
#include "base/debug/debuglayout.h"
#include "base/strings/stringutil.h"
#include "base/system/atomic.h"
#include "base/system/process.h"
#include "base/system/thread.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

using namespace VyrDebugLayout;
using VyrDebugRegion::Use;

namespace
{
// Claims and fills the slot of a new message, all but its text and
// sequence field; null when the message is not to be stored.
Slot* ClaimSlot(uint8* region, int group, int severity, const char* fileName, int lineNumber,
                uint64& sequence)
{
    Header* header = HeaderOf(region);
    if (__atomic_load_n(&header->clientRefCount, __ATOMIC_RELAXED) <= 0)
        return nullptr;
    if (uint32(group) > kMaxGroup)
        group = VYR_DebugUnit_Unknown;
    uint32* destinations = DestinationsOf(region);
    if (destinations[group] == 0)
    {
        VyrAtomic::Increment(&header->messagesIgnored);
        return nullptr;
    }
    if (uint32(severity) > VYR_DebugSeverity_Debug)
        severity = VYR_DebugSeverity_Warning;
    if (!fileName)
        fileName = "unknown";

    sequence = VyrAtomic::Increment(&header->sequence);
    Slot* slot = SlotOf(region, sequence);
    slot->group = group;
    slot->destination = destinations[group];
    slot->time = uint64(VyrDebug::DebugTime());
    slot->wallClockTime = int64(time(nullptr));
    vyr::safer_strncpy(slot->fileName, fileName, strnlen(fileName, kTextSize - 1), kTextSize);
    slot->lineNumber = lineNumber;
    slot->severity = severity;
    slot->processId = VyrProcess::GetPid();
    slot->threadId = VyrThread::GetThreadId();
    return slot;
}

void Publish(uint8* region, Slot* slot, uint64 sequence)
{
    VyrAtomic::Exchange(&slot->sequence, sequence);
    VyrAtomic::Increment(&HeaderOf(region)->messagesAccepted);
}

// Claims a slot, has fillText write the message into its text field and
// publishes it; nothing when the region is gone or the message not wanted.
template <class FillText>
void Store(int group, int severity, const char* fileName, int lineNumber, FillText fillText)
{
    Use use;
    if (!use)
        return;
    uint64 sequence = 0;
    Slot* slot = ClaimSlot(use.Region(), group, severity, fileName, lineNumber, sequence);
    if (!slot)
        return;
    fillText(slot->text);
    Publish(use.Region(), slot, sequence);
}
} // namespace

void VyrDebug::Report(int group, int severity, const char* fileName, int lineNumber,
                      const char* format, ...)
{
    if (!VyrDebugRegion::sRegion.load(std::memory_order_relaxed))
        return;
    va_list args;
    va_start(args, format);
    Store(group, severity, fileName, lineNumber,
          [&](char* text) { vsnprintf(text, kTextSize, format ? format : "no message", args); });
    va_end(args);
}

void VyrDebug::Report(int group, int severity, const char* fileName, int lineNumber,
                      const std::string& message)
{
    if (!VyrDebugRegion::sRegion.load(std::memory_order_relaxed))
        return;
    Store(group, severity, fileName, lineNumber,
          [&](char* text)
          { vyr::safer_strncpy(text, message.c_str(), message.size() + 1, kTextSize); });
}

void VyrDebug::AssertWithMessage(const char*, int, const std::string&) {}
