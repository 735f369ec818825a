#include "app/livechange.h"

#include <QCoreApplication>

#include <utility>

#include "app/owedwrite.h"
#include "app/paneldoor.h"
#include "app/pendingwrite.h"
#include "protocol/configblockif.h"

namespace
{

QString RunsButIsNotKept(const QString& change)
{
    return QCoreApplication::translate("ModelPanel", "%1 runs but is not kept").arg(change);
}

QString RunsButMayNotBeKept(const QString& change)
{
    return QCoreApplication::translate("ModelPanel", "%1 runs but may not be kept").arg(change);
}

QString MayRunButIsNotKept(const QString& change)
{
    return QCoreApplication::translate("ModelPanel", "%1 may run but is not kept").arg(change);
}

} // namespace

CLiveChange::CLiveChange(CPanelDoor& door, std::function<bool(unsigned own)> store,
                         COwedWrite& putBack, bool ownsPutBack)
    : mDoor(door), mStoreStep(std::move(store)), mPutBack(&putBack), mOwnsPutBack(ownsPutBack)
{
}

bool CLiveChange::Run(CConfigBlockIF& block, const std::function<void()>& change,
                      const std::function<bool(unsigned own)>& live, unsigned own)
{
    return Run(block, {{change, live}}, own);
}

bool CLiveChange::Run(CConfigBlockIF& block, const std::vector<Step>& live, unsigned own)
{
    if (!RunInTurn(block, live, own))
        return false;
    mRunsUnkept = true;
    StoreAfterPause(own);
    return true;
}

bool CLiveChange::RunSteps(CConfigBlockIF& block, const std::vector<Step>& steps, unsigned own)
{
    return RunInTurn(block, steps, own);
}

bool CLiveChange::RunInTurn(CConfigBlockIF& block, const std::vector<Step>& steps, unsigned own)
{
    const std::vector<uint8> before = block.SettingsImage();
    if (!mRunsUnkept)
        mKeptBefore = before;
    if (!(own & CWriteHow::kOwnWrite))
        mChangeInWords = mDoor.UsersChangeInWords();
    size_t taken = 0;
    for (const Step& step : steps)
    {
        step.change();
        if (!step.write(own))
            break;
        ++taken;
    }
    if (taken == steps.size())
        return true;
    const bool refused = mDoor.mLastWriteRefused;
    // A step whose one write runs its live registers before it stores them
    // (a block that writes both), taken as far as the store: the change runs
    // and is not (or may not be) kept. It is the store that failed.
    if (taken + 1 == steps.size() && mDoor.mLastWriteRanLive)
    {
        mStore->Cancel();
        mRunsUnkept = true;
        StoreFailed(refused, !(own & CWriteHow::kOwnWrite));
        mDoor.ShowPanelAgain();
        return false;
    }
    // A store in doubt is of part of the change: found kept, that part goes
    // back all the same.
    if (taken + 1 < steps.size())
        mDoor.LastStoreWasAStep();
    // Nothing of the change stays: the block holds what the converter runs.
    if (before.empty())
        mDoor.ReadBlocksAgain();
    else
        block.RestoreSettings(before);
    if (!refused && mDoor.ConverterNotAnswering())
    {
        // Whatever reached its registers, and an earlier change that waited
        // for the store, are unknown: nothing more is stored, and the
        // registers go back to what the converter keeps once it answers.
        mStore->Cancel();
        mRunsUnkept = false;
        OwePutBack(before, Runs::kMayRun);
    }
    else if (taken > 0)
    {
        // The steps it took run (and on some converters are kept) without
        // the rest: they go back.
        OwePutBack(before, Runs::kRuns);
    }
    mDoor.ShowPanelAgain();
    return false;
}

void CLiveChange::StoreAfterPause(unsigned own)
{
    if (own & CWriteHow::kOwnWrite)
        mStore->StartOwn();
    else
        mStore->Start();
}

void CLiveChange::StoreAfterPause(int pauseMs, unsigned own)
{
    if (own & CWriteHow::kOwnWrite)
        mStore->StartOwn(pauseMs);
    else
        mStore->Start(pauseMs);
}

bool CLiveChange::Flush()
{
    return mStore->Flush();
}

bool CLiveChange::IsPending() const
{
    return mStore->IsPending();
}

const QTimer* CLiveChange::Timer() const
{
    return mStore->Timer();
}

void CLiveChange::Cancel()
{
    mStore->Cancel();
    if (mOwnsPutBack)
        mPutBack->Forget();
    mRunsUnkept = false;
}

void CLiveChange::PutBackOwed()
{
    PutBackOwed(Runs::kRuns);
}

void CLiveChange::PutBackOwed(Runs runs)
{
    if (!mRunsUnkept)
        return;
    mRunsUnkept = false;
    OwePutBack(mKeptBefore, runs);
}

void CLiveChange::PutBackPartTaken()
{
    OwePutBack(mKeptBefore, Runs::kRuns);
}

void CLiveChange::Abandon()
{
    mStore->Cancel();
    PutBackOwed();
}

void CLiveChange::LetGo()
{
    mStore->Cancel();
    if (!std::exchange(mRunsUnkept, false))
        return;
    // Its store never went: it runs, and is not kept.
    mPutBack->Owe(mKeptBefore,
                  mChangeInWords.isEmpty() ? QString() : RunsButIsNotKept(mChangeInWords));
}

void CLiveChange::OwePutBack(std::vector<uint8> image, Runs runs)
{
    QString said;
    if (!mChangeInWords.isEmpty())
    {
        switch (runs)
        {
        case Runs::kRuns:
            said = RunsButIsNotKept(mChangeInWords);
            break;
        case Runs::kRunsMayBeKept:
            said = RunsButMayNotBeKept(mChangeInWords);
            break;
        case Runs::kMayRun:
            said = MayRunButIsNotKept(mChangeInWords);
            break;
        }
    }
    mPutBack->Owe(std::move(image), said);
    mPutBack->TryNow();
}

bool CLiveChange::Store()
{
    const uint64 writesBefore = mDoor.mWritesMade;
    const bool users = mStore->Own() == 0;
    const bool runsUnkept = mRunsUnkept;
    if (mStoreStep(mStore->Own()))
    {
        mRunsUnkept = false;
        mPutBack->Forget();
        return true;
    }
    // A store refused in part (its image kept, a later frame refused): the
    // converter keeps the change, which its registers run since the live
    // step. Nothing goes back, and the line does not say it was not taken.
    if (!mKeepsLiveSteps && mDoor.mLastWriteRefused && mDoor.mWritesMade > writesBefore &&
        mDoor.ConverterKeepsLastStore())
    {
        mRunsUnkept = false;
        mPutBack->Forget();
        mDoor.ForgetHeldReport();
        return true;
    }
    StoreFailed(mDoor.mLastWriteRefused, users && runsUnkept);
    return false;
}

void CLiveChange::StoreFailed(bool refused, bool said)
{
    // The store's failure is what the line says; the registers run what the
    // converter does not keep until they are put back. On a converter that
    // keeps its live steps, the settings it kept before go back. A store
    // left unanswered may have been kept all the same: its put-back is the
    // change's, settled with it once the converter's storage is read.
    PutBackOwed(refused ? Runs::kRuns : Runs::kRunsMayBeKept);
    // The change runs (its live step was taken) and stays owed its put-back:
    // said as what it is, not as a change not written.
    if (said && mPutBack->IsOwed() && !mChangeInWords.isEmpty())
        mDoor.ReportToUser(refused ? RunsButIsNotKept(mChangeInWords)
                                   : RunsButMayNotBeKept(mChangeInWords));
}
