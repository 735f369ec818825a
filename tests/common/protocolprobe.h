#pragma once

// The tests' reach into the protocol's transfer counters: a test sets what a
// transfer would have come to by a longer way, and reads how long a busy
// converter held whoever asked it.

#include "protocol/commprotocol.h"

class CProtocolProbe
{
public:
    explicit CProtocolProbe(const CCommProtocol& protocol)
        : mProtocol(const_cast<CCommProtocol&>(protocol))
    {
    }

    int32& BusyTicks() const { return mProtocol.mBusyTicks; }
    int32& PacketsSent() const { return mProtocol.mPacketsSent; }
    int32& PacketsExpected() const { return mProtocol.mPacketsExpected; }
    // Busy answers waited out since the protocol was made.
    int64 BusyAnswers() const { return mProtocol.mBusyAnswers; }

private:
    CCommProtocol& mProtocol;
};
