#pragma once

#include <QString>

#include <atomic>
#include <thread>

#include <pthread.h>

#include "base/vyrtypes.h"

class CSimConverter;

// The link's own timing: a frame's bytes and its reply's bytes cross at the
// line rate, and every exchange adds the bridge's latency.
struct CLinkTiming
{
    double mBytesPerSecond = 300000.0; // 3,000,000 baud, ten bits a byte
    int64 mLatencyMicroseconds = 1000; // one USB round trip

    // How long the link takes for one frame and its reply.
    int64 ExchangeMicroseconds(size_t frameBytes, size_t replyBytes) const;
};

// A simulated converter at the far end of a pseudo-terminal that answers
// each frame whole, exactly when the timing says the link would have
// delivered the reply's last byte, counted from the moment the frame's first
// byte reached it. Whatever the host adds shows as time beyond the model.
//
// The emulator runs on a thread of its own; its CPU clock is there so that a
// benchmark can leave it out of the host's share.
class CLinkEmulator
{
public:
    explicit CLinkEmulator(CSimConverter& converter, CLinkTiming timing = CLinkTiming());
    ~CLinkEmulator();

    CLinkEmulator(const CLinkEmulator&) = delete;
    CLinkEmulator& operator=(const CLinkEmulator&) = delete;

    // Opens the terminal and starts answering; false when no terminal opens.
    bool Start();
    // The device path the host opens.
    QString PortPath() const;

    // The link's own time for the exchanges answered so far, and their count.
    int64 ModelMicroseconds() const { return mModelMicroseconds; }
    int64 Exchanges() const { return mExchanges; }
    // How late the latest replies went out beyond their due time, at most.
    int64 WorstLatenessMicroseconds() const { return mWorstLateness; }
    // From each reply written to the next frame's first byte read: the host's
    // turn, the pseudo-terminal's both ways and this thread's wake-up.
    int64 HostTurnMicroseconds() const { return mHostTurn; }
    void ResetCounters();

    // CPU time the emulator's thread has used, in microseconds.
    int64 ThreadCpuMicroseconds() const;

private:
    void Run();
    void Answer(size_t frameBytes, int64 firstByteAt);

    CSimConverter& mConverter;
    const CLinkTiming mTiming;
    int mMaster = -1;
    int mSlave = -1;
    int mWake[2] = {-1, -1}; // written to stop the thread
    QString mPath;
    std::thread mThread;
    pthread_t mNativeThread{};
    std::atomic<int64> mModelMicroseconds{0};
    std::atomic<int64> mExchanges{0};
    std::atomic<int64> mWorstLateness{0};
    std::atomic<int64> mHostTurn{0};
    std::atomic<int64> mLastReplyAt{0}; // 0: none since the counters were reset
};
