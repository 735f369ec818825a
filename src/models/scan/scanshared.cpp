/*
 * Limits how often live writes go out and keeps the newest refused request for later. TryUse
 * closes a throttle and starts its timer; Open, reached by the timeout or early through ReplayNow,
 * opens it and runs what was kept. The panels share three such throttles, and each has room for
 * one request and its owner.
 */
#include "models/scan/scanshared.h"

#include <QCoreApplication>
#include <QTimer>

#include <initializer_list>
#include <utility>

ScanThrottle::ScanThrottle(QObject* parent) : QObject(parent), mTimer(new QTimer(this))
{
    mTimer->setSingleShot(true);
    mTimer->setInterval(kIntervalMs);
    connect(mTimer, &QTimer::timeout, this, &ScanThrottle::Open);
}

bool ScanThrottle::TryUse(QObject* owner, std::function<void()> replay)
{
    if (!mOpen)
    {
        mReplayOwner = owner;
        mReplay = std::move(replay);
        return false;
    }
    mOpen = false;
    mTimer->start(kIntervalMs);
    return true;
}

void ScanThrottle::Open()
{
    mTimer->stop();
    mOpen = true;
    // Both members are emptied before the call, so a replay that comes back through TryUse finds
    // the throttle open and can keep a new request.
    std::function<void()> replay = std::exchange(mReplay, nullptr);
    const QPointer<QObject> owner = std::exchange(mReplayOwner, nullptr);
    if (replay && owner)
        replay();
}

void ScanThrottle::ReplayNow(const QObject* owner)
{
    if (mReplay && mReplayOwner == owner)
        Open();
}

void ScanThrottle::Drop(const QObject* owner)
{
    if (mReplayOwner == owner)
    {
        mReplay = nullptr;
        mReplayOwner = nullptr;
    }
}

ScanShared::ScanShared(QObject* parent)
    : QObject(parent), mAllowCalc(new ScanThrottle(this)), mAllowCalcOut(new ScanThrottle(this)),
      mAllowResize(new ScanThrottle(this))
{
}

void ScanShared::ReplayNow(const QObject* owner)
{
    for (ScanThrottle* t : {mAllowCalc, mAllowCalcOut, mAllowResize})
        t->ReplayNow(owner);
}

void ScanShared::Drop(const QObject* owner)
{
    for (ScanThrottle* t : {mAllowCalc, mAllowCalcOut, mAllowResize})
        t->Drop(owner);
}

ScanShared& ScanShared::Instance()
{
    // The QPointer turns null when the application object deletes its child, so a later call makes
    // a new one instead of using a dead pointer.
    static QPointer<ScanShared> shared;
    if (!shared)
        shared = new ScanShared(QCoreApplication::instance());
    return *shared;
}
