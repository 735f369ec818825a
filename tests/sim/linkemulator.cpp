/*
 * Answers a host over a pseudo-terminal at the moment a real link would have delivered the reply.
 * Start opens both ends and launches a thread running Run, which feeds incoming bytes to the
 * converter until it has output; Answer then waits for the due time, writes the reply and updates
 * the counters. Those counters are atomic because other threads read them while the emulator
 * works. The destructor wakes the thread through a pipe and joins it before closing any
 * descriptor.
 */
#include "linkemulator.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include "simconverter.h"

namespace
{
// Uses the monotonic clock, which setting the system time does not move and on which WaitUntil
// also sleeps.
int64 NowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Sleeps most of the way, then spins: a sleeping thread wakes tens of
// microseconds late, which would show as the host's time.
void WaitUntil(int64 due)
{
    constexpr int64 kSpinMicroseconds = 150;
    const int64 sleepUntil = due - kSpinMicroseconds;
    if (sleepUntil > NowMicroseconds())
    {
        timespec at{};
        at.tv_sec = time_t(sleepUntil / 1000000);
        at.tv_nsec = long(sleepUntil % 1000000) * 1000;
        // The wake-up time is absolute, so sleeping again after a signal does not lengthen the
        // wait. The call returns its error number directly and does not set errno.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR)
        {
        }
    }
    while (NowMicroseconds() < due)
    {
    }
}

bool WriteWhole(int fd, const uint8* data, size_t count)
{
    while (count > 0)
    {
        // A write may take only part of the data, so the loop moves on by what was accepted.
        const ssize_t n = write(fd, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= size_t(n);
    }
    return true;
}
} // namespace

int64 CLinkTiming::ExchangeMicroseconds(size_t frameBytes, size_t replyBytes) const
{
    // A 3-byte frame and a 5-byte reply at 300000 bytes a second take 26.7 us, rounded to 27; with
    // the latency of 1000 the exchange lasts 1027 us.
    const double seconds = double(frameBytes + replyBytes) / mBytesPerSecond;
    return int64(std::llround(seconds * 1e6)) + mLatencyMicroseconds;
}

CLinkEmulator::CLinkEmulator(CSimConverter& converter, CLinkTiming timing)
    : mConverter(converter), mTiming(timing)
{
}

CLinkEmulator::~CLinkEmulator()
{
    if (mThread.joinable())
    {
        const char stop = 1;
        (void)!write(mWake[1], &stop, 1);
        mThread.join();
    }
    // Descriptors still at -1 are skipped, so this also cleans up after a Start that failed
    // halfway.
    for (int fd : {mMaster, mSlave, mWake[0], mWake[1]})
        if (fd >= 0)
            close(fd);
}

bool CLinkEmulator::Start()
{
    mMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The other end can be opened only after it has been granted and unlocked, so both come before
    // the open below.
    if (mMaster < 0 || grantpt(mMaster) != 0 || unlockpt(mMaster) != 0)
        return false;
    char path[256] = {};
    if (ptsname_r(mMaster, path, sizeof path) != 0)
        return false;
    mPath = QString::fromLocal8Bit(path);
    // Held open so the master stays readable between the host's opens.
    mSlave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mSlave < 0)
        return false;
    termios settings{};
    if (tcgetattr(mSlave, &settings) == 0)
    {
        cfmakeraw(&settings);
        tcsetattr(mSlave, TCSANOW, &settings);
    }
    if (pipe2(mWake, O_CLOEXEC) != 0)
        return false;
    mThread = std::thread([this] { Run(); });
    mNativeThread = mThread.native_handle();
    return true;
}

QString CLinkEmulator::PortPath() const
{
    return mPath;
}

void CLinkEmulator::ResetCounters()
{
    mModelMicroseconds = 0;
    mExchanges = 0;
    mWorstLateness = 0;
    // Zero makes Run skip the gap before the next frame, so idle time around a reset is not
    // charged to the host.
    mHostTurn = 0;
    mLastReplyAt = 0;
}

int64 CLinkEmulator::ThreadCpuMicroseconds() const
{
    clockid_t clock{};
    timespec used{};
    if (!mThread.joinable() || pthread_getcpuclockid(mNativeThread, &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return 0;
    return int64(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

void CLinkEmulator::Run()
{
    // Timers of this thread fire when asked, not up to 50 us later; where the
    // system allows it, a busy machine does not make the converter late.
    prctl(PR_SET_TIMERSLACK, 1UL);
    sched_param realtime{};
    realtime.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime);
    std::vector<uint8> chunk(65536);
    size_t frameBytes = 0;
    int64 firstByteAt = 0;
    for (;;)
    {
        pollfd fds[2] = {{mMaster, POLLIN, 0}, {mWake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // Tested before the terminal, so a stop request wins over frames still waiting. An
        // interrupted poll leaves both revents at zero and ends up polling again.
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
        {
            // The host has closed its end; wait for it to come back.
            if (fds[0].revents != 0)
                usleep(1000);
            continue;
        }
        const ssize_t n = read(mMaster, chunk.data(), chunk.size());
        if (n <= 0)
            continue;
        // Only the first piece of a frame starts the clock; later pieces just add to frameBytes
        // until the converter has something to say.
        if (frameBytes == 0)
        {
            firstByteAt = NowMicroseconds();
            if (const int64 replied = mLastReplyAt; replied != 0)
                mHostTurn += firstByteAt - replied;
        }
        frameBytes += size_t(n);
        mConverter.Write(chunk.data(), size_t(n));
        if (mConverter.PendingOutput() > 0)
        {
            Answer(frameBytes, firstByteAt);
            frameBytes = 0;
        }
    }
}

void CLinkEmulator::Answer(size_t frameBytes, int64 firstByteAt)
{
    // The reply is taken out before the wait because its length is part of the due time.
    std::vector<uint8> reply(mConverter.PendingOutput());
    reply.resize(mConverter.Read(reply.data(), reply.size()));
    const int64 exchange = mTiming.ExchangeMicroseconds(frameBytes, reply.size());
    const int64 due = firstByteAt + exchange;
    WaitUntil(due);
    WriteWhole(mMaster, reply.data(), reply.size());
    const int64 written = NowMicroseconds();
    mLastReplyAt = written;
    // Measured after the write returns, so the time spent writing counts as lateness too.
    const int64 late = written - due;
    if (late > mWorstLateness)
        mWorstLateness = late;
    mModelMicroseconds += exchange;
    ++mExchanges;
    // The converter keeps every frame for tests to read; a benchmark's
    // thousands need not pile up.
    if (mConverter.FrameCount() > 4096)
        mConverter.ClearFrames();
}
