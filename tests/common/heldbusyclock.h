#pragma once

// A job held at its converter's busy wait, for a test to read the line: the
// protocol's clock moves a second at each look, and the job stops at the
// look after 12 s of busy answers until the test lets it go on.
#include <QSemaphore>

#include <atomic>

#include "protocol/commprotocol.h"

class CHeldBusyClock
{
public:
    explicit CHeldBusyClock(CCommProtocol& protocol) : mProtocol(protocol)
    {
        protocol.SetMonotonicClock(
            [this, &protocol]
            {
                const CCommProtocol::CBusyWait wait = protocol.BusyWait();
                if (wait.Any() && wait.mBusyMs >= 12000 && !mHeld.exchange(true))
                    mGate.acquire();
                return mClockMs += 1000;
            });
    }
    // The protocol keeps the clock it had before.
    ~CHeldBusyClock() { mProtocol.SetMonotonicClock({}); }
    CHeldBusyClock(const CHeldBusyClock&) = delete;
    CHeldBusyClock& operator=(const CHeldBusyClock&) = delete;

    // Whether the job stopped there (and went on since, once Released).
    bool Held() const { return mHeld.load(); }
    // It stops again at the next 12 s of busy answers.
    void Rearm() { mHeld = false; }
    // The job goes on, whatever the test saw; it holds no more until Rearm.
    void Release()
    {
        mHeld = true;
        mGate.release();
    }

private:
    CCommProtocol& mProtocol;
    QSemaphore mGate;
    std::atomic<bool> mHeld{false};
    std::atomic<int64> mClockMs{0};
};
