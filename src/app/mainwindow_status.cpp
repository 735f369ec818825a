// MainWindow: the status poll, the immediate register access and the routines every
// panel shares, status and progress messages, and the worker-thread queue.
#include "app/mainwindow.h"

#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "app/answeringstate.h"
#include "app/modelpanel.h"
#include "app/statuspoll.h"
#include "app/updatechain.h"
#include "base/log/logcategories.h"
#include "lut/lutjobs.h"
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
    poll.mJobWatchTimer = new QTimer(this);
    poll.mJobWatchTimer->setInterval(500);
    connect(poll.mJobWatchTimer, &QTimer::timeout, this, &MainWindow::WatchJobWait);
}

void MainWindow::StartJobWatch()
{
    mStatusPoll->mJobWatchTimer->start();
}

void MainWindow::WatchJobWait()
{
    CStatusPoll& poll = *mStatusPoll;
    const bool jobOwnsLink = IsJobRunning() || mUpdateInProgress;
    const CCommProtocol::CBusyWait wait =
        mCmdEngine && jobOwnsLink ? mCmdEngine->mProtocol.BusyWait() : CCommProtocol::CBusyWait();
    // Busy for longer than a silent converter is waited for, it is not
    // answering: the line says so, and when the job gives it up.
    const int64 readTimeoutMs =
        mCmdEngine && mCmdEngine->SerialIF() ? mCmdEngine->SerialIF()->ReadTimeoutMs() : 2000;
    if (wait.Any() && wait.mBusyMs >= readTimeoutMs)
    {
        if (poll.mBusyWaitText.isEmpty() || StatusText() != WithHeldReport(poll.mBusyWaitText))
            poll.mBeforeBusyWait = StatusText();
        // What the converter was asked to do, as the update's step or the
        // running job says it.
        QString doing;
        if (mUpdateInProgress)
            doing = mUpdateChain->mConverterDoing;
        else if (const CLutJob* job = CLutJob::OfThread(mThreadQueue.value(mThreadQueueIndex)))
            doing = job->mConverterDoing;
        poll.mBusyWaitText = CAnsweringState::BusyText(doing, wait.mBusyMs, wait.mLimitMs);
        // After what the user was told (a quit refused while it runs).
        ShowStateText(poll.mBusyWaitText);
    }
    else if (!poll.mBusyWaitText.isEmpty())
    {
        // It answered, or the job gave it up: the line says what it said
        // before, unless the job said something since.
        if (StatusText() == WithHeldReport(poll.mBusyWaitText))
            ShowLine(poll.mBeforeBusyWait);
        poll.mBusyWaitText.clear();
    }
    if (!jobOwnsLink)
        poll.mJobWatchTimer->stop();
}

void MainWindow::StatusTimer()
{
    // The steady clock read straight: QElapsedTimer costs twice as much on
    // every tick.
    const auto start = std::chrono::steady_clock::now();
    const bool connected = mCmdEngine && mCmdEngine->isConnected() && !IsDiscovering();
    if (connected)
        StatusPass(StatusDraw::kWhenChanged);
    // After a pass that held the window (a read that waited out its
    // time-out) the next tick counts from the end of this one, so that the
    // window has a whole interval to itself; so it does when the pace
    // changed. Otherwise the running timer ticks on: restarting it every
    // second would cost the idle window a good part of its tick.
    const int interval = connected ? mAnswering->IntervalMs() : int(CAnsweringState::kIntervalMs);
    QTimer* timer = mStatusPoll->mStatusTimer;
    if (timer->isActive() &&
        (timer->interval() != interval ||
         std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(interval / 10)))
        timer->start(interval);
}

void MainWindow::UpdateStatusUi()
{
    StatusPass(StatusDraw::kAlways);
}

void MainWindow::StatusPass(StatusDraw draw)
{
    // Once a read of this pass went unanswered, nothing more is sent to the
    // converter until the act ends, whoever asks: a silence costs one
    // time-out. A pass of its own is a try of a converter not answering.
    const ConverterAct act(*this, mCmdEngine && mCmdEngine->isConnected() ? ActKind::kTick
                                                                          : ActKind::kAsk);
    LoadRegisters();
    NoticeGoneDevice();
    // A converter not answering that answered the status read is asked who
    // it is (another may answer on the port), then read whole, its versions
    // too, before it counts as back: an answer to one command says nothing
    // of another (one stuck busy). The refresh draws.
    if (act.BeganTry() && !act.SoFar().Failed() && mCmdEngine->isConnected())
    {
        if (!SameConverterAnswers())
        {
            // Another converter answered in its place: the one named is
            // not back.
            if (mAnotherConverterAnswers)
                mAnswering->ConverterLeft();
            return;
        }
        mCmdEngine->checkFPGAReleaseVersion();
        UpdateUi();
        return;
    }
    // The status method runs even when nothing was read: it shows the image.
    if (ModelPanel* panel = ModelPanelShown())
        DrawPanelStatus(*panel, draw);
    AutoUpdatePokeUi();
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
    // Whether drawing asked the converter anything: a pass that did is
    // drawn again on the next tick.
    const CExchangeMark drawn = mCmdEngine ? mCmdEngine->mProtocol.Mark() : CExchangeMark();
    panel.UpdateStatusUi();
    const bool asked = mCmdEngine && mCmdEngine->mProtocol.SentSince(drawn);
    mStatusPoll->mPassGate->Drawn(StatusInputs(panel), asked);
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

void MainWindow::LoadRegisters()
{
    // Only a connected converter on a free link is read.
    if (IsJobRunning() || IsDiscovering() || !mCmdEngine || !mCmdEngine->isConnected())
        return;
    // What the read came to is the act's: a read that went unanswered
    // leaves the act unanswered, whatever the panel made of it (an FPGA
    // probe that got no answer).
    if (ModelPanel* panel = ModelPanelShown())
        panel->LoadRegisters(*mCmdEngine);
}

void MainWindow::TerminateUi()
{
    if (ModelPanel* panel = ModelPanelShown())
        panel->TerminateUi();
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

void MainWindow::RestartStatusTimer(int intervalMs)
{
    QTimer* timer = mStatusPoll->mStatusTimer;
    if (timer && timer->isActive())
        timer->start(intervalMs);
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
    // and not while the converter is not answering: the poll tries it
    // again. One that stops answering here costs the reload and its
    // refresh one time-out.
    {
        const ConverterAct act(*this, ActKind::kAsk);
        if (mCmdEngine && mCmdEngine->isConnected() && !IsDiscovering() && !IsJobRunning() &&
            act.MaySend())
            mCmdEngine->checkFPGAReleaseVersion();
        UpdateUi();
    }
    // A reload that met a converter not answering was a try of the poll's:
    // the poll's next tick asks again.
    mAnswering->ForgetStall();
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
    // A busy wait named during the job is over.
    WatchJobWait();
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
    // Something new to say: a report held for the user is said and done.
    mHeldReport.clear();
    mHeldAdvice.clear();
    ShowLine(message);
}

void MainWindow::ReportToUser(const QString& report, const QString& adviceOnceBack)
{
    mHeldReport = report;
    mHeldAdvice = adviceOnceBack;
    // Said while the converter is not answering, that stands after it.
    ShowStateText(mAnswering->IsAnswering() ? QString() : mAnswering->StatusText());
}

void MainWindow::Cancelled(const QString& lineBefore)
{
    // What the line said of an earlier act ("Could not open x.ini", a change
    // not written) goes; what was said while the dialog was open stays, and
    // so does a converter not answering.
    const bool unchanged = StatusText() == lineBefore;
    mHeldReport.clear();
    mHeldAdvice.clear();
    if (!mAnswering->IsAnswering())
        ShowStateText(mAnswering->StatusText());
    else if (unchanged)
        ShowLine(mCmdEngine && mCmdEngine->isConnected() ? tr("Connected to module") : QString());
}

void MainWindow::DropHeldReport()
{
    mHeldReport.clear();
    mHeldAdvice.clear();
}

void MainWindow::ForgetHeldReport()
{
    // A change of the user's that went is the user's next act, as a Cancel
    // is: the line no longer speaks of the one before.
    if (!mHeldReport.isEmpty())
        Cancelled(StatusText());
}

void MainWindow::ShowStateText(const QString& text)
{
    // Too long for the line, the state says less: the report is read whole.
    ShowLine(WithHeldReport(text), mHeldReport.isEmpty() ? 0 : int(text.size()));
}

QString MainWindow::WithHeldReport(const QString& text) const
{
    if (mHeldReport.isEmpty() || text.isEmpty())
        return mHeldReport.isEmpty() ? text : mHeldReport;
    const QString separator =
        mHeldReport.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ");
    return mHeldReport + separator + text;
}

QString MainWindow::ClosingStatusText() const
{
    // No try comes once the window is closed: a converter not answering is
    // said without one.
    return mAnswering->IsAnswering() ? StatusText() : WithHeldReport(mAnswering->ClosingText());
}

void MainWindow::ShowLine(const QString& text, int tailLength)
{
    QMutexLocker lock(&mStatusLabelMutex);
    // The window has a fixed size and the line one row: a text that does
    // not fit loses its middle on the line, and is whole in the tool tip
    // and the window's trace. Whoever posts a warning writes it as one.
    if (ShowStatusText(text, tailLength))
        qCDebug(lcWindow).noquote() << text;
}

bool MainWindow::ShowStatusText(const QString& whole, int tailLength)
{
    mStatusWhole = whole;
    mStatusTailLength = tailLength;
    mGlobalStatusLabel->ensurePolished();
    const QFontMetrics metrics(mGlobalStatusLabel->font());
    const int room = mGlobalStatusLabel->contentsRect().width();
    if (metrics.horizontalAdvance(whole) <= room)
    {
        mGlobalStatusLabel->setText(whole);
        mGlobalStatusLabel->setToolTip(QString());
        return false;
    }
    // A report held for the user, with the converter's state after it: the
    // report is what the user acts on (what is owed, what to do next), and
    // stays whole; the state says less (no "(next try in 2 s)", then the
    // answering state in its fewest words, cut at its end if need be), but
    // stays on the line: in the tool tip alone it is easily missed.
    const QString lead = whole.left(whole.size() - tailLength);
    const QString head = lead.trimmed();
    if (tailLength > 0 && metrics.horizontalAdvance(head) <= room)
    {
        const QString tail = whole.right(tailLength);
        QString shorter = tail;
        if (const int when = tail.lastIndexOf(QLatin1String(" ("));
            when > 0 && tail.endsWith(QLatin1Char(')')))
            shorter.truncate(when);
        const int left = room - metrics.horizontalAdvance(lead);
        if (metrics.horizontalAdvance(shorter) > left)
        {
            if (tail == mAnswering->StatusText())
                shorter = mAnswering->ShortText();
            shorter = metrics.elidedText(shorter, Qt::ElideRight, left);
        }
        // Without a word of the state left, the report alone.
        const bool saysSomething = !shorter.isEmpty() && shorter != QString(QChar(0x2026));
        mGlobalStatusLabel->setText(saysSomething ? lead + shorter : head);
    }
    else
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
    ShowStatusText(whole, mStatusTailLength);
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

bool MainWindow::StartJobs(const QList<CLutJob*>& jobs)
{
    if (jobs.isEmpty() || IsJobRunning() || mUpdateInProgress)
        return false;
    for (const CLutJob* job : jobs)
        if (!job || job->IsRunning())
            return false;
    // A change waiting for its pause goes out before the job owns the link.
    FlushPendingWrites();
    StartJobWatch();
    // Each job's end starts the next; a job queued again keeps one connection.
    QList<QThread*> threads;
    for (const CLutJob* job : jobs)
    {
        QThread* thread = job->Thread();
        connect(thread, &QThread::finished, this, &MainWindow::PostThreadDone,
                Qt::UniqueConnection);
        threads.append(thread);
    }
    mThreadQueue = threads;
    mThreadQueueIndex = 0;
    mGlobalDeviceComboBox->setEnabled(false);
    mThreadQueue.first()->start(QThread::InheritPriority);
    return true;
}

// --- immediate register access and shared panel routines ---

bool MainWindow::JudgeWrite(const CExchangeRecord& record, bool taken, bool said, bool outermost)
{
    // Nothing sent to a converter not answering (the act or the write gate
    // held it back) is not written; nothing sent to one that answers is a
    // change the block held back itself (an FPGA not reachable yet), which
    // goes out later or is dropped by the block's own rule.
    const bool notSent = record.mOutcome == ExchangeOutcome::kNothingSent;
    const bool notWritten = record.Failed() || (notSent && !mAnswering->IsAnswering());
    taken = taken && !record.Refused() && !notWritten;
    if (!said || !outermost)
        return taken;
    // A change of the user's that went is the user's next act: what an
    // earlier one came to is said and done.
    if (taken)
        ForgetHeldReport();
    // Said after the refresh, which shows what the converter holds.
    else if (record.Refused())
        ReportToUser(tr("The converter did not take the change"));
    else if (notWritten)
        ReportToUser(tr("The change was not written"));
    return taken;
}

bool MainWindow::MayWriteNow(bool said)
{
    if (!mCmdEngine || !mCmdEngine->isConnected())
    {
        if (said)
            ReportToUser(tr("The change was not written: no converter is connected"));
        return false;
    }
    // A job's or an update's thread owns the link and the engine.
    if (mUpdateInProgress || IsJobRunning())
    {
        if (said)
            ReportToUser(
                tr("The change was not written: a firmware update or LUT transfer is running"));
        return false;
    }
    return true;
}

int MainWindow::WriteRegisters(const CRegisterWrites& writes, bool said, bool thenRefresh,
                               const std::function<void(size_t)>& afterEach, bool* refused)
{
    if (!MayWriteNow(said))
        return mCmdEngine && mCmdEngine->isConnected() ? CCmdEngine::kAborted
                                                       : CCmdEngine::kNotConnected;
    int result = CCmdEngine::kOk;
    bool outermost = false;
    CExchangeRecord record;
    {
        const ConverterAct act(*this, ActKind::kAsk);
        outermost = act.IsOutermost();
        // A converter not answering is sent nothing; one that stops
        // answering blows the act's fuse, and the rest are not sent.
        result = act.MaySend() ? mCmdEngine->WriteRegisters(writes, afterEach)
                               : int(CCmdEngine::kTimedOut);
        record = act.SoFar();
        if (thenRefresh)
            UpdateUi();
    }
    if (refused)
        *refused = record.Refused();
    if (!JudgeWrite(record, result == CCmdEngine::kOk, said, outermost) &&
        result == CCmdEngine::kOk)
        result = CCmdEngine::kProtocolFailure;
    return result;
}

int MainWindow::ReadRegisterImmediate(unsigned int address, uint8& value)
{
    if (address > 255 || !mCmdEngine || !mCmdEngine->isConnected())
        return CCmdEngine::kProtocolFailure;
    return mCmdEngine->PeekData(kSPIControl, 0, address, value);
}
