// Reading messages back out of the ring by sequence number.

#include "base/debug/debug.h"
#include "base/debug/debuglayout.h"

#include <cstring>

using namespace VyrDebugLayout;
using VyrDebugRegion::Use;

namespace
{
// Copies one header counter out with an atomic acquire load, since other processes may be updating
// it. While the region is closed, out keeps the value the caller gave it.
template <typename T> VyrStatus HeaderValue(T Header::*field, T& out)
{
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    out = __atomic_load_n(&(use.Header()->*field), __ATOMIC_ACQUIRE);
    return VYR_STATUS_SUCCESS;
}

// Runs read on the slot of message seq, whatever message the slot holds now.
template <typename F> VyrStatus WithSlot(uint64 seq, F read)
{
    Use use;
    if (!use)
        return VYR_STATUS_INITIALIZE;
    // The newest number itself is accepted and only larger ones are refused. Old numbers pass too:
    // with the header at 5000, message 100 is read from slot 100, which message 4196 shares (4196
    // & 4095 = 100).
    if (seq > __atomic_load_n(&use.Header()->sequence, __ATOMIC_ACQUIRE))
        return VYR_STATUS_RANGE;
    // The read runs while use is still in scope, so the slot cannot be unmapped under it.
    return read(*SlotOf(use.Region(), seq));
}

// The field's type and the caller's type are separate parameters because the slot holds
// fixed-width types, such as an int32 group handed out as int.
template <typename T, typename V> VyrStatus SlotValue(uint64 seq, T Slot::*field, V& out)
{
    return WithSlot(seq,
                    [&](Slot& slot)
                    {
                        out = V(slot.*field);
                        return VYR_STATUS_SUCCESS;
                    });
}

// Another process may have left a field without its NUL: read no further
// than the field.
VyrStatus CopyText(uint64 seq, char (Slot::*field)[kTextSize], std::string& out)
{
    // Cleared first, so a closed region or a number out of range leaves an empty text and not the
    // caller's old one.
    out.clear();
    return WithSlot(seq,
                    [&](Slot& slot)
                    {
                        try
                        {
                            const char* text = slot.*field;
                            // A field with no NUL in its 512 bytes gives all 512 characters here,
                            // where PointToText fails.
                            out.assign(text, strnlen(text, kTextSize));
                            return VYR_STATUS_SUCCESS;
                        }
                        catch (...)
                        {
                            // Assigning may have to allocate; an exception from it becomes a
                            // status, so none reaches the caller.
                            return VYR_STATUS_FAIL;
                        }
                    });
}

// Hands out an address inside the slot without copying. The Use inside WithSlot has ended by the
// time this returns, so nothing keeps the region mapped on the caller's behalf.
VyrStatus PointToText(uint64 seq, char (Slot::*field)[kTextSize], const char** out)
{
    if (!out)
        return VYR_STATUS_NULL;
    return WithSlot(seq,
                    [&](Slot& slot)
                    {
                        const char* text = slot.*field;
                        // A bare pointer carries no length: without a NUL in the field, a caller's
                        // string function would run on into whatever follows it, from fileName
                        // into text for instance.
                        if (!std::memchr(text, '\0', kTextSize))
                        {
                            *out = "";
                            return VYR_STATUS_FAIL;
                        }
                        *out = text;
                        return VYR_STATUS_SUCCESS;
                    });
}
} // namespace

// The number returned is also the highest one the per-message getters accept.
VyrStatus VyrDebug::GetSequenceNumber(uint64& sequenceNumber)
{
    return HeaderValue(&Header::sequence, sequenceNumber);
}

VyrStatus VyrDebug::GetMessagesAccepted(uint64& count)
{
    return HeaderValue(&Header::messagesAccepted, count);
}

VyrStatus VyrDebug::GetMessagesIgnored(uint64& count)
{
    return HeaderValue(&Header::messagesIgnored, count);
}

// Gives the number stored in the slot, which need not be seq. A caller can compare the two to
// learn whether the slot still belongs to the message it asked for.
VyrStatus VyrDebug::GetMessageSequenceNumber(uint64 seq, uint64& sequenceNumber)
{
    return WithSlot(seq,
                    [&](Slot& slot)
                    {
                        sequenceNumber = __atomic_load_n(&slot.sequence, __ATOMIC_ACQUIRE);
                        return VYR_STATUS_SUCCESS;
                    });
}

VyrStatus VyrDebug::GetMessageGroup(uint64 seq, int& group)
{
    return SlotValue(seq, &Slot::group, group);
}

VyrStatus VyrDebug::GetMessageDestination(uint64 seq, uint32& mask)
{
    return SlotValue(seq, &Slot::destination, mask);
}

VyrStatus VyrDebug::GetMessageTime(uint64 seq, uint64& time)
{
    return SlotValue(seq, &Slot::time, time);
}

VyrStatus VyrDebug::GetMessageWallClockTime(uint64 seq, int64& time)
{
    return SlotValue(seq, &Slot::wallClockTime, time);
}

VyrStatus VyrDebug::GetMessageLineNumber(uint64 seq, int& lineNumber)
{
    return SlotValue(seq, &Slot::lineNumber, lineNumber);
}

VyrStatus VyrDebug::GetMessageSeverity(uint64 seq, int& severity)
{
    return SlotValue(seq, &Slot::severity, severity);
}

VyrStatus VyrDebug::GetProcessId(uint64 seq, uint64& pid)
{
    return SlotValue(seq, &Slot::processId, pid);
}

VyrStatus VyrDebug::GetThreadId(uint64 seq, uint64& tid)
{
    return SlotValue(seq, &Slot::threadId, tid);
}

VyrStatus VyrDebug::GetMessageFileName(uint64 seq, std::string& fileName)
{
    return CopyText(seq, &Slot::fileName, fileName);
}

VyrStatus VyrDebug::GetMessageText(uint64 seq, std::string& text)
{
    return CopyText(seq, &Slot::text, text);
}

VyrStatus VyrDebug::GetMessageFileName(uint64 seq, const char** fileName)
{
    return PointToText(seq, &Slot::fileName, fileName);
}

VyrStatus VyrDebug::GetMessageText(uint64 seq, const char** text)
{
    return PointToText(seq, &Slot::text, text);
}
