#pragma once

// What the status-tick probes share (bench/tick_probe, bench/tick_minimal):
// once its poll reads the converter and a few ticks have settled, a probe
// records the GUI thread's CPU from one tick to the next (the tick, what it
// queued, and the idle loop up to the next), and with it what the widgets
// were asked to redo; then it prints
//   cpu_us <one figure a tick>
//   paints <count>
//   restyles <count>
// and leaves at once, without tearing anything down (BM_StatusTick in
// link_bench reads it).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

class CTickRecorder : public QObject
{
public:
    // reading: whether the poll reads the converter yet.
    CTickRecorder(int ticks, std::function<bool()> reading)
        : mTicks(ticks), mReading(std::move(reading))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Connected to the tick's timer after the tick's own slot.
    void Tick()
    {
        if (!mReading())
            return;
        const long long now = ThreadCpuMicroseconds();
        if (++mSeen > kSettleTicks)
            mCpu.push_back(now - mLast);
        else
            mPaints = mRestyles = 0;
        mLast = now;
        if (int(mCpu.size()) >= mTicks)
            Report();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::Paint:
            ++mPaints;
            break;
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
            ++mRestyles;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The first ticks after the connection still paint what it changed.
    static constexpr int kSettleTicks = 3;

    static long long ThreadCpuMicroseconds()
    {
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        return static_cast<long long>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
    }

    [[noreturn]] void Report()
    {
        std::printf("cpu_us");
        for (long long cpu : mCpu)
            std::printf(" %lld", cpu);
        std::printf("\npaints %lld\nrestyles %lld\n", mPaints, mRestyles);
        std::fflush(stdout);
        std::_Exit(0);
    }

    const int mTicks;
    const std::function<bool()> mReading;
    int mSeen = 0;
    long long mLast = 0;
    std::vector<long long> mCpu;
    long long mPaints = 0;
    long long mRestyles = 0;
};
