#include "app/pendingwrite.h"

#include <QTimer>

#include <utility>

#include "app/paneldoor.h"
#include "app/writeoutcome.h"

CPendingWrite::CPendingWrite(CPanelDoor& door, int pauseMs, std::function<bool()> write)
    : mDoor(door), mTimer(std::make_unique<QTimer>()), mWrite(std::move(write))
{
    mTimer->setSingleShot(true);
    mTimer->setInterval(pauseMs);
}

CPendingWrite::~CPendingWrite() = default;

void CPendingWrite::Start()
{
    mUsers = true;
    StartOwn();
}

void CPendingWrite::Start(int pauseMs)
{
    mUsers = true;
    StartOwn(pauseMs);
}

void CPendingWrite::StartOwn()
{
    Pend();
    mTimer->start();
}

void CPendingWrite::StartOwn(int pauseMs)
{
    Pend();
    mTimer->start(pauseMs);
}

void CPendingWrite::Pend()
{
    // The converter connected as the change was made is the one it waits
    // for. (A change never waits across converters: the window writes what
    // waits before it lets one go.)
    if (!mPending)
        mMadeFor = mDoor.MadeForNow();
    mPending = true;
}

unsigned CPendingWrite::Own() const
{
    return CarriesUsersChange() ? 0u : unsigned(CWriteHow::kOwnWrite);
}

bool CPendingWrite::Run()
{
    mPending = false;
    // A write that starts its own pause again keeps what it started it for.
    mWritingUsers = std::exchange(mUsers, false);
    const bool taken = mDoor.Release(mMadeFor, mWrite);
    mWritingUsers = false;
    return taken;
}

bool CPendingWrite::Flush()
{
    if (!mPending)
        return true;
    mTimer->stop();
    return Run();
}

void CPendingWrite::Cancel()
{
    mTimer->stop();
    mPending = false;
    mUsers = false;
}

bool CPendingWrite::IsPending() const
{
    // Its own word, not the timer's: a timer stopped behind its back leaves
    // the write to the window's next flush, not lost.
    return mPending;
}
