// MainWindow: whether the converter answers. Every act the window does with
// the converter is judged by the answering state, by what its exchanges came
// to, and the state is shown from here.
#include "app/mainwindow.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>

#include "app/modelpanel.h"
#include "app/paneldoor.h"
#include "base/log/logcategories.h"
#include "protocol/commprotocol.h"
#include "protocol/serialif.h"

MainWindow::ConverterAct::ConverterAct(MainWindow& window, ActKind kind)
    : mWindow(window), mAct(*window.mActs, window.ActProtocol(), kind, !window.mUpdateInProgress)
{
    // Nearly every act changes nothing: that costs no call.
    if (const CConverterActs::Change change = mAct.StartChange();
        change != CConverterActs::Change::kNone)
        mWindow.ShowAnsweringChange(change);
}

MainWindow::ConverterAct::~ConverterAct()
{
    if (const CConverterActs::Change change = mAct.End(); change != CConverterActs::Change::kNone)
        mWindow.ShowAnsweringChange(change);
}

CCommProtocol* MainWindow::ActProtocol() const
{
    // Another thread's job or discovery owns the link: the fuse would hold
    // its exchanges, and what they come to is that job's to judge.
    if (!mCmdEngine || IsDiscovering() || IsJobRunning())
        return nullptr;
    return &mCmdEngine->mProtocol;
}

void MainWindow::ShowAnsweringChange(CConverterActs::Change change)
{
    switch (change)
    {
    case CConverterActs::Change::kNone:
        return;
    case CConverterActs::Change::kStoppedAnswering:
        ShowNotAnswering();
        return;
    case CConverterActs::Change::kTrying:
        // The try waits for its answer: the line says so before the wait.
        ShowStateText(mAnswering->StatusText());
        mGlobalStatusLabel->repaint();
        return;
    case CConverterActs::Change::kBack:
        // A try that read the converter whole: it is back, and what the
        // report held asks of the user can be done now.
        if (mHeldReport.isEmpty())
            ShowStateText(tr("Connected to module"));
        else if (mHeldAdvice.isEmpty())
            ShowStateText(tr("The converter answers again"));
        else
            ShowStateText(tr("The converter answers again: %1").arg(mHeldAdvice));
        // What the program owes the converter goes once the act that read
        // it whole has ended; what stays owed is said again: the line above
        // no longer does.
        WriteOwedWritesSoon(true);
        return;
    }
}

void MainWindow::ShowNotAnswering()
{
    ++mLinkBreaks;
    ShowStateText(mAnswering->StatusText());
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
    // A try, or an act of a converter answering so far, is judged by what
    // it got until now: the panel it refreshes comes back with it.
    const bool notAnswering = mAnswering->GetState() == CAnsweringState::State::kNotAnswering ||
                              (mCmdEngine && mActs->SoFar(mCmdEngine->mProtocol).Failed());
    // The one connected counts while it is connected.
    return notAnswering &&
           (!mAnswering->IsConnected() || (mCmdEngine && mCmdEngine->isConnected()));
}

bool MainWindow::AnsweringIdentity(CConverterId& who)
{
    if (const CConverterId* read = mActs->IdentityRead())
    {
        who = *read;
        return true;
    }
    CCmdEngine::ResultCode read = CCmdEngine::kOk;
    {
        // Who answers is what the caller must know: a refusal is no answer.
        const CRefusalWithholdsReading withheld(mCmdEngine->mProtocol);
        read = mCmdEngine->ReadIdentity(who.mSerial, who.mModuleType);
    }
    // An identity not read whole is none: the act says the converter does
    // not answer, and it is tried again as any converter not answering is.
    if (read != CCmdEngine::kOk)
        return false;
    mActs->NoteIdentity(who);
    return true;
}

bool MainWindow::SameConverterAnswers()
{
    // An update's steps know their converter by its serial themselves.
    if (mUpdateInProgress)
        return true;
    CConverterId answering;
    // Not read whole: nothing owed goes to it, and the try ends there, failed.
    if (!AnsweringIdentity(answering))
        return false;
    if (answering == ConnectedConverter())
        return true;
    AnotherConverterAnswers();
    return false;
}

void MainWindow::AnotherConverterAnswers()
{
    qCDebug(lcWindow) << "Another converter answers on the port of the one connected";
    ++mLinkBreaks;
    const int port = mCmdEngine->SerialIF() ? mCmdEngine->SerialIF()->GetOpenPortIndex() : -1;
    // While it is still the one connected: a change of its registers not
    // stored is owed its put-back, a change waiting for its pause is not
    // written, and what it is owed is said.
    bool usersChange = false;
    if (ModelPanel* panel = CurrentPanel())
        usersChange = panel->Door().LetGoPendingWrites();
    LetGoOwedWrites(usersChange ? tr("The change was not written") : QString());
    // Nothing more goes to the port for it: the window holds no converter
    // there until the one that answers is connected.
    mAnotherConverterAnswers = true;
    mCmdEngine->mConnected = false;
    // Connected as any converter newly found there, after the act under way.
    QMetaObject::invokeMethod(
        this,
        [this, port]
        {
            if (!mAnotherConverterAnswers || mClosing || mUpdateInProgress || IsJobRunning() ||
                IsDiscovering())
                return;
            mAnswering->RestartPace();
            SelectPort(port);
        },
        Qt::QueuedConnection);
}

void MainWindow::WriteOwedWritesSoon(bool sayOwed)
{
    QTimer::singleShot(0, this,
                       [this, sayOwed]
                       {
                           ModelPanel* panel = CurrentPanel();
                           if (!panel)
                               return;
                           const CConverterId owedTo = ConnectedConverter();
                           const bool owedBefore = !panel->Door().OwedWrites().isEmpty();
                           panel->Door().TryOwedWrites();
                           // Another converter answered in its place: what the
                           // one let go is owed is said (LetGoOwedWrites), and
                           // stays said beside the other's connection.
                           if (ConnectedConverter() != owedTo)
                               return;
                           const QStringList owed = panel->Door().OwedWrites();
                           // Each says what is owed in the user's words.
                           if (sayOwed && !owed.isEmpty())
                           {
                               mOwedReport = owed.join(QStringLiteral("; "));
                               ReportToUser(mOwedReport);
                           }
                           // Written now, what was owed is no longer said.
                           else if (owedBefore && owed.isEmpty() && !mHeldReport.isEmpty() &&
                                    mHeldReport == mOwedReport)
                               ForgetHeldReport();
                       });
}

void MainWindow::ForgetExchangesSoFar()
{
    if (mCmdEngine)
        mActs->ForgetSoFar(mCmdEngine->mProtocol);
}
