// MainWindow: whether the converter answers. Every act the window does with
// the converter is judged here, by what its exchanges came to, into the one
// answering state, and the state is shown from here.
#include "app/mainwindow.h"

#include "app/answeringstate.h"
#include "app/modelpanel.h"
#include "protocol/commprotocol.h"

MainWindow::ConverterAct::ConverterAct(MainWindow& window, ActKind kind)
    : mWindow(window), mKind(kind)
{
    // Another thread's job or discovery owns the link: the fuse would hold
    // its exchanges, and what they come to is that job's to judge.
    CCmdEngine* engine = mWindow.mCmdEngine;
    if (!engine || mWindow.IsDiscovering() || mWindow.IsJobRunning())
        return;
    CCommProtocol& protocol = engine->mProtocol;
    mOutermost = mWindow.mActDepth++ == 0;
    if (mOutermost)
    {
        CAnsweringState& state = *mWindow.mAnswering;
        // A converter found not answering just now (by a panel's own read
        // between the acts) is not asked again at once: that was this try.
        const bool notAnsweringBefore = !state.IsAnswering();
        mWindow.RecordBetweenActs();
        const bool failedSincePass = mWindow.mFailedSinceStatusPass;
        if (kind == ActKind::kTick)
            mWindow.mFailedSinceStatusPass = false;
        if (!state.IsAnswering())
        {
            const bool mayTry = kind != ActKind::kAsk && notAnsweringBefore && !failedSincePass;
            mBeganTry = mayTry && state.StartTry();
            mHeld = !mBeganTry;
        }
    }
    mFuse = std::make_unique<CTimeOutFuse>(protocol, mHeld);
    mMark = protocol.Mark();
    if (mOutermost)
        mWindow.mActMark = mMark;
}

MainWindow::ConverterAct::~ConverterAct()
{
    if (!mFuse)
        return;
    --mWindow.mActDepth;
    if (mOutermost)
        mWindow.EndAct(SoFar().mOutcome != ExchangeOutcome::kNothingSent, mKind);
}

CExchangeRecord MainWindow::ConverterAct::SoFar() const
{
    return mFuse ? mWindow.mCmdEngine->mProtocol.Since(mMark) : CExchangeRecord();
}

void MainWindow::RecordBetweenActs()
{
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    const CExchangeRecord between = protocol.Since(mActsEnd);
    mActsEnd = protocol.Mark();
    // An update's steps restart the converter: they judge it themselves.
    if (mUpdateInProgress)
        return;
    // An answer between the acts says nothing of a converter not
    // answering; a failure makes it so, and the act shows it.
    if (!CAnsweringState::IsFailure(between))
        return;
    mFailedSinceStatusPass = true;
    const bool wasAnswering = mAnswering->IsAnswering();
    mAnswering->Record(between);
    if (wasAnswering)
        ShowNotAnswering();
}

void MainWindow::EndAct(bool sent, ActKind kind)
{
    CAnsweringState& state = *mAnswering;
    const CAnsweringState::State before = state.GetState();
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    const CExchangeRecord record = protocol.Since(mActMark);
    state.Record(record);
    // A write that met the converter not answering was this interval's
    // stall: the poll's next tick does not ask again.
    if (kind == ActKind::kAsk && CAnsweringState::IsFailure(record))
        mFailedSinceStatusPass = true;
    mActsEnd = protocol.Mark();
    if (state.IsAnswering())
    {
        // A try that read the converter whole: it is back.
        if (before == CAnsweringState::State::kTrying && state.IsConnected())
            PostAppStatusMessage(tr("Connected to module"));
        return;
    }
    // An act that sent nothing has nothing new to show.
    if (sent || before == CAnsweringState::State::kAnswering)
        ShowNotAnswering();
}

void MainWindow::ShowNotAnswering()
{
    PostAppStatusMessage(mAnswering->StatusText());
    if (!mAnswering->IsConnected())
        return;
    // The panel shows what it shows after a failed configuration read: its
    // controls off, as a write would go unanswered too, and the converter's
    // last values no longer current. Nothing more is asked of the converter
    // here. Also after a refresh whose configuration read got through while
    // the status read did not.
    ForgetDrawnStatus();
    if (ModelPanel* panel = CurrentPanel())
    {
        if (mConfigEnabled)
        {
            mConfigEnabled = false;
            panel->UpdateUi();
        }
        // Also where the panel's refresh left early, waiting for a
        // measurement the converter did not give.
        panel->SetEnableState(false, false);
    }
    // Whatever waited out the converter (a tick, a refresh, a reload, the
    // connection, a panel's own read), the next tick is a whole interval
    // after it, not one that fell due meanwhile.
    RestartStatusTimer(mAnswering->IntervalMs());
}

bool MainWindow::ConverterNotAnswering() const
{
    if (mAnswering->GetState() == CAnsweringState::State::kNotAnswering)
        return true;
    // A try, or an act of a converter answering so far, is judged by what
    // it got until now: the panel it refreshes comes back with it.
    if (!mCmdEngine)
        return false;
    const CExchangeMark from = mActDepth > 0 ? mActMark : mActsEnd;
    return CAnsweringState::IsFailure(mCmdEngine->mProtocol.Since(from));
}

void MainWindow::ForgetExchangesSoFar()
{
    if (mCmdEngine)
        mActsEnd = mCmdEngine->mProtocol.Mark();
}
