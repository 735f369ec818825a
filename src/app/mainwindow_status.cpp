// MainWindow: the status poll, the immediate register access and the routines every
// panel shares, status and progress messages, and the worker-thread queue.
#include "app/mainwindow.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "app/modelpanel.h"
#include "app/statuspoll.h"
#include "base/log/logcategories.h"
#include "protocol/serialif.h"
#include "widgets/plaintext.h"
#include "widgets/vyrcombobox.h"

// --- status poll ---

void MainWindow::InitStatusPoll()
{
    CStatusPoll& poll = *mStatusPoll;
    poll.mStatusTimer = new QTimer(this);
    connect(poll.mStatusTimer, &QTimer::timeout, this, &MainWindow::StatusTimer);
    poll.mPassGate = new CStatusPassGate(poll.mStatusTimer, this);
}

void MainWindow::ResetStatusPollPace()
{
    mStatusPoll->mBackoff.Reset();
}

void MainWindow::LetNextStatusTickAsk()
{
    if (mCmdEngine)
        mStatusPoll->mTimeOutsAfterTick = mCmdEngine->mProtocol.mTimeOuts;
}

void MainWindow::StatusTimer()
{
    QElapsedTimer pass;
    pass.start();
    if (mCmdEngine && mCmdEngine->isConnected() && !IsDiscovering())
    {
        mStatusPoll->mTryDue = false;
        StatusPass(StatusDraw::kWhenChanged);
        // A converter not answering that answered the status read is read
        // whole before it counts as back.
        if (mStatusPoll->mTryDue)
        {
            mStatusPoll->mTickTrying = true;
            UpdateUi();
            mStatusPoll->mTickTrying = false;
        }
    }
    else
    {
        mStatusPoll->mBackoff.Reset();
    }
    // After a pass that held the window (a read that waited out its
    // time-out) the next tick counts from the end of this one, so that the
    // window has a whole interval to itself; so it does when the pace
    // changed. Otherwise the running timer ticks on: restarting it every
    // second would cost the idle window a good part of its tick.
    const int interval = mStatusPoll->mBackoff.IntervalMs();
    QTimer* timer = mStatusPoll->mStatusTimer;
    if (timer->isActive() && (timer->interval() != interval || pass.elapsed() >= interval / 10))
        timer->start(interval);
}

void MainWindow::UpdateStatusUi()
{
    StatusPass(StatusDraw::kAlways);
}

void MainWindow::StatusPass(StatusDraw draw)
{
    // Once a read of this pass timed out, nothing more is sent to the
    // converter until the pass ends, whoever asks: a silence costs one
    // time-out. A converter that has failed a panel's own read (a timer of
    // its own) since the last pass is not asked again in this one.
    std::optional<CTimeOutFuse> fuse;
    if (mCmdEngine)
        fuse.emplace(mCmdEngine->mProtocol, FailedSinceStatusPass());
    LoadRegisters();
    NoticeGoneDevice();
    // The status method runs even when nothing was read: it shows the image.
    if (HasModelPanelShown())
        DrawPanelStatus(*CurrentPanel(), draw);
    AutoUpdatePokeUi();
    // A pass of its own (not inside a refresh or a panel's write) has seen
    // its time-outs; what comes after them is someone else's.
    if (mCmdEngine && mCmdEngine->mProtocol.mFuseDepth == 1)
        mStatusPoll->mTimeOutsAfterTick = mCmdEngine->mProtocol.mTimeOuts;
}

void MainWindow::DrawPanelStatus(ModelPanel& panel, StatusDraw draw)
{
    // A refresh or a caller may change more after its pass, in the same
    // event; a job's worker changes what the panel shows without one.
    if (draw == StatusDraw::kAlways || IsJobRunning() || panel.DrawsStatusEveryTick())
    {
        panel.UpdateStatusUi();
        mStatusPoll->mPassGate->Forget();
        return;
    }
    if (!mStatusPoll->mPassGate->NeedsPass(StatusInputs(panel)))
        return;
    const int64 framesBefore = mCmdEngine ? mCmdEngine->mProtocol.mFramesSent : 0;
    panel.UpdateStatusUi();
    const int64 framesAfter = mCmdEngine ? mCmdEngine->mProtocol.mFramesSent : 0;
    mStatusPoll->mPassGate->Drawn(StatusInputs(panel), framesAfter != framesBefore);
}

void MainWindow::LeaveStatusDrawnOn(const QObject* timer)
{
    mStatusPoll->mPassGate->LeaveUncounted(timer);
}

void MainWindow::ForgetDrawnStatus()
{
    mStatusPoll->mPassGate->Forget();
}

CStatusPassGate::Inputs MainWindow::StatusInputs(const ModelPanel& panel) const
{
    return CStatusPassGate::Inputs{&panel, panel.StatusPassImage(), mConfigEnabled,
                                   mCmdEngine && mCmdEngine->isConnected()};
}

bool MainWindow::FailedSinceStatusPass() const
{
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    return protocol.mTimeOuts != mStatusPoll->mTimeOutsAfterTick && protocol.mLastReadTimedOut;
}

void MainWindow::LoadRegisters()
{
    // Only a connected converter on a free link is read.
    if (IsJobRunning() || IsDiscovering() || !mCmdEngine || !mCmdEngine->isConnected())
        return;
    if (!HasModelPanelShown())
        return;
    // A converter stuck busy holds the window no longer than a silent one:
    // the window's thread waits out busy answers for one read time-out.
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    // Once a command of this tick, refresh or connection went unanswered,
    // the read sends nothing (the time-out fuse).
    const bool asked = !(protocol.mFuseDepth > 0 && protocol.mFuseBlown);
    // A reply refused before the read, in the same tick, refresh, reload or
    // connection, is no answer either.
    const int64 refusedBefore =
        protocol.mFuseDepth > 0 ? protocol.mRefusedBeforeFuse : protocol.mRefusedReplies;
    const int64 timeOutsBefore = protocol.mTimeOuts;
    CCmdEngine::ResultCode result = CurrentPanel()->LoadRegisters();
    // A read of the pass that went unanswered leaves the pass unanswered,
    // whatever the panel made of it (an FPGA probe that got no answer).
    if (protocol.mTimeOuts != timeOutsBefore)
        result = CCmdEngine::kTimedOut;
    RecordStatusRead(result, protocol.mRefusedReplies != refusedBefore, asked);
}

void MainWindow::RecordStatusRead(int result, bool repliesRefused, bool asked)
{
    // Replies the protocol refuses for their code or length are no answer
    // either: noise on the line, or something that does not speak to us.
    // Nor is a read that was not sent, the converter having just failed
    // another command of this tick, refresh or connection.
    const bool silent = result == CCmdEngine::kTimedOut || !asked;
    const bool answered = !silent && !repliesRefused;
    CStatusPoll& poll = *mStatusPoll;
    // A try records its outcome once, as a whole; and a converter not
    // answering is back only by a try.
    if (answered)
    {
        if (!poll.mBackoff.IsBackingOff())
            poll.mBackoff.Record(true);
        else if (!poll.mTrying)
            poll.mTryDue = true;
        return;
    }
    if (!poll.mTrying)
    {
        if (asked)
            poll.mBackoff.Record(false);
        else
            poll.mBackoff.RecordUnasked();
    }
    ShowNotAnswering(silent);
}

void MainWindow::ShowNotAnswering(bool silent)
{
    CStatusPoll& poll = *mStatusPoll;
    const QString text =
        silent ? tr("The converter is not answering (next try in %1 s)")
               : tr("The converter is not answering: its replies are not understood (next "
                    "try in %1 s)");
    PostAppStatusMessage(text.arg(poll.mBackoff.IntervalMs() / 1000));
    // The panel shows what it shows after a failed configuration read: its
    // controls off, as a write would go unanswered too, and the converter's
    // last values no longer current. Nothing more is asked of the converter
    // here. Also after a refresh whose configuration read got through while
    // the status read did not.
    poll.mPassGate->Forget();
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
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    if (protocol.mTimeOuts != poll.mTimeOutsWaited)
    {
        poll.mTimeOutsWaited = protocol.mTimeOuts;
        if (poll.mStatusTimer->isActive())
            poll.mStatusTimer->start(poll.mBackoff.IntervalMs());
    }
}

bool MainWindow::StartTryingAgain()
{
    CStatusPoll& poll = *mStatusPoll;
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    // A refresh of its own (not one inside a tick's pass, a connection or a
    // reload) that is going to ask the converter.
    if (poll.mTrying || !poll.mBackoff.IsBackingOff() || !mCmdEngine->isConnected() ||
        protocol.mFuseDepth != 1 || protocol.mFuseBlown)
        return false;
    poll.mTrying = true;
    poll.mRefusedBeforeTry = protocol.mRefusedReplies;
    mCmdEngine->checkFPGAReleaseVersion();
    return true;
}

bool MainWindow::ConverterNotAnswering() const
{
    const CStatusPoll& poll = *mStatusPoll;
    const CCommProtocol& protocol = mCmdEngine->mProtocol;
    // A refresh that reads a converter found not answering is judged by
    // what it got so far: the panel it refreshes comes back with it.
    if (poll.mTrying)
        return protocol.mFuseBlown || protocol.mRefusedReplies != poll.mRefusedBeforeTry;
    return poll.mBackoff.IsBackingOff() || !protocol.IsAnswering();
}

void MainWindow::EndTryingAgain()
{
    CStatusPoll& poll = *mStatusPoll;
    CCommProtocol& protocol = mCmdEngine->mProtocol;
    poll.mTrying = false;
    // The fuse of the refresh blew at the first read that went unanswered.
    const bool silent = protocol.mFuseBlown;
    const bool answered = !silent && protocol.mRefusedReplies == poll.mRefusedBeforeTry;
    poll.mBackoff.Record(answered);
    if (answered)
    {
        PostAppStatusMessage(tr("Connected to module"));
        protocol.NoteAnswering();
    }
    else
    {
        ShowNotAnswering(silent);
        LetNextStatusTickAsk();
    }
    if (poll.mStatusTimer->isActive())
        poll.mStatusTimer->start(poll.mBackoff.IntervalMs());
}

void MainWindow::TerminateUi()
{
    if (HasModelPanelShown())
        CurrentPanel()->TerminateUi();
    // A factory reset or a converter gone: the Info page shows the converter again.
    if (ModelPanel* panel = CurrentPanel())
        panel->ReleaseInfoEdits();
}

void MainWindow::StartStatusTimer()
{
    if (!IsOnGuiThread())
    {
        QMetaObject::invokeMethod(this, &MainWindow::StartStatusTimer, Qt::QueuedConnection);
        return;
    }
    mStatusPoll->mStatusTimer->start(1000);
}

void MainWindow::StopStatusTimer()
{
    if (mStatusPoll->mStatusTimer)
        mStatusPoll->mStatusTimer->stop();
}

void MainWindow::FixSlowBootDeviceVersion()
{
    if (IsJobRunning())
        return;
    ReloadDevice();
}

void MainWindow::ReloadDevice()
{
    // The versions are read only from a connected converter on a free link,
    // and not while the status poll finds it not answering: the poll tries
    // it again. One that stops answering here costs the reload and its
    // refresh one time-out.
    std::optional<CTimeOutFuse> fuse;
    bool asked = false;
    if (mCmdEngine && mCmdEngine->isConnected() && !IsDiscovering() && !IsJobRunning())
    {
        fuse.emplace(mCmdEngine->mProtocol,
                     FailedSinceStatusPass() || mStatusPoll->mBackoff.IsBackingOff());
        asked = !fuse->Blown();
        if (asked)
            mCmdEngine->checkFPGAReleaseVersion();
    }
    UpdateUi();
    // A reload that stopped at a converter not answering was a try of the
    // poll's: the poll's next tick asks again.
    if (asked && fuse->Blown())
        LetNextStatusTickAsk();
}

void MainWindow::PostThreadDone()
{
    ++mThreadQueueIndex;
    if (mThreadQueueIndex >= 0 && mThreadQueueIndex < mThreadQueue.size())
    {
        mThreadQueue.at(mThreadQueueIndex)->start(QThread::InheritPriority);
        return;
    }
    mThreadQueue.clear();
    mThreadQueueIndex = 0;
    mGlobalDeviceComboBox->setEnabled(true);
    UpdateUi();
}

void MainWindow::RemoteCtrlStatus(bool) {}

// --- messages and progress ---

void MainWindow::PostAppStatusMessage(const QString& message)
{
    if (!IsOnGuiThread())
    {
        QMetaObject::invokeMethod(
            this, [this, message] { PostAppStatusMessage(message); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker lock(&mStatusLabelMutex);
    // The window has a fixed size and the line one row: a text that does
    // not fit loses its middle on the line, and is whole in the tool tip
    // and the window's trace. Whoever posts a warning writes it as one.
    if (ShowStatusText(message))
        qCDebug(lcWindow).noquote() << message;
}

bool MainWindow::ShowStatusText(const QString& whole)
{
    mStatusWhole = whole;
    mGlobalStatusLabel->ensurePolished();
    const QFontMetrics metrics(mGlobalStatusLabel->font());
    const int room = mGlobalStatusLabel->contentsRect().width();
    if (metrics.horizontalAdvance(whole) <= room)
    {
        mGlobalStatusLabel->setText(whole);
        mGlobalStatusLabel->setToolTip(QString());
        return false;
    }
    mGlobalStatusLabel->setText(metrics.elidedText(whole, Qt::ElideMiddle, room));
    mGlobalStatusLabel->setToolTip(PlainToolTip(whole));
    return true;
}

void MainWindow::FitStatusLine()
{
    // Update All and Auto Update stand above the line's right end: a text
    // running under them could not be read.
    const int kGap = 6;
    int right = mStatusLineRight;
    for (const QWidget* control : ControlsOverStatusLine())
        if (control->isVisibleTo(centralWidget()))
            right = std::min(right, control->x() - kGap);
    QRect line = mGlobalStatusLabel->geometry();
    line.setRight(right);
    if (line == mGlobalStatusLabel->geometry())
        return;
    QMutexLocker lock(&mStatusLabelMutex);
    const QString whole = StatusText();
    mGlobalStatusLabel->setGeometry(line);
    ShowStatusText(whole);
}

QString MainWindow::StatusText() const
{
    return mStatusWhole.isEmpty() ? mGlobalStatusLabel->text() : mStatusWhole;
}

void MainWindow::SetErrorMessage(const QString& message)
{
    mLastErrorMessage = message;
    PostAppStatusMessage(message);
}

void MainWindow::ReportUnwrittenFile(const QString& path, const QString& reason)
{
    if (!IsOnGuiThread())
    {
        QMetaObject::invokeMethod(
            this, [this, path, reason] { ReportUnwrittenFile(path, reason); },
            Qt::QueuedConnection);
        return;
    }
    const QString text = tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), reason);
    QMutexLocker lock(&mStatusLabelMutex);
    ShowStatusText(text);
    // Once on stderr, whether or not the line had room for the whole text.
    qCWarning(lcWindow).noquote() << text;
}

QLabel* MainWindow::ProgressMessageLabel() const
{
    const ModelPanel* panel = CurrentPanel();
    return panel ? panel->Common().mUpdateProgressMessageLabel : nullptr;
}

QProgressBar* MainWindow::ProgressBar() const
{
    const ModelPanel* panel = CurrentPanel();
    return panel ? panel->Common().mUpdateProgressProgressBar : nullptr;
}

void MainWindow::PostUpdateProgressMessage(const QString& message, int)
{
    if (!IsOnGuiThread())
    {
        QMetaObject::invokeMethod(
            this, [this, message] { PostUpdateProgressMessage(message, 0); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker lock(&mProgressLabelMutex);
    if (QLabel* label = ProgressMessageLabel())
        label->setText(message);
}

int MainWindow::GetProgressValue() const
{
    const QProgressBar* bar = ProgressBar();
    return bar ? bar->value() : 0;
}

int MainWindow::GetProgressMaxValue() const
{
    const QProgressBar* bar = ProgressBar();
    return bar ? bar->maximum() : 0;
}

void MainWindow::PostProgressValue(int value)
{
    if (QProgressBar* bar = ProgressBar())
        bar->setValue(value);
}

void MainWindow::UpdatePushButtonChanged(QLineEdit* installedEdit, QLineEdit* selectedEdit,
                                         int fpgaOption)
{
    StartFirmwareUpdate(installedEdit, selectedEdit, uint16(fpgaOption));
}

bool MainWindow::StartJobs(const QList<QThread*>& jobs)
{
    if (jobs.isEmpty() || IsJobRunning() || mUpdateInProgress)
        return false;
    for (QThread* job : jobs)
        if (!job || job->isRunning())
            return false;
    // Each job's end starts the next; a job queued again keeps one connection.
    for (QThread* job : jobs)
        connect(job, &QThread::finished, this, &MainWindow::PostThreadDone, Qt::UniqueConnection);
    mThreadQueue = jobs;
    mThreadQueueIndex = 0;
    mGlobalDeviceComboBox->setEnabled(false);
    mThreadQueue.first()->start(QThread::InheritPriority);
    return true;
}

// --- immediate register access and shared panel routines ---

int MainWindow::WriteRegisterImmediate(unsigned int address, uint8 value)
{
    if (address > 255 || !mCmdEngine || !mCmdEngine->isConnected())
        return CCmdEngine::kProtocolFailure;
    return mCmdEngine->PokeData(kSPIControl, 0, address, value);
}

int MainWindow::ReadRegisterImmediate(unsigned int address, uint8& value)
{
    if (address > 255 || !mCmdEngine || !mCmdEngine->isConnected())
        return CCmdEngine::kProtocolFailure;
    return mCmdEngine->PeekData(kSPIControl, 0, address, value);
}
