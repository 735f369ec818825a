// MainWindow: the firmware update: the Update button's decision, the count
// of images to write, the chain of worker threads, its progress and the
// update log.
#include "app/mainwindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutexLocker>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "app/answeringstate.h"
#include "app/modelpanel.h"
#include "app/panelshelf.h"
#include "app/sleepwatcher.h"
#include "app/updatechain.h"
#include "base/files/filewrite.h"
#include "catalogue/assemblies.h"
#include "catalogue/fpgainfo.h"
#include "catalogue/moduletype.h"
#include "discovery/updateinfopanes.h"
#include "discovery/updatethreads.h"
#include "platform/appif.h"
#include "platform/runmode.h"
#include "protocol/exchangeoutcome.h"
#include "widgets/plaintext.h"
#include "widgets/vyrcombobox.h"

// The window as the update steps see it. Everything that reads or changes
// the window's own state runs on the GUI thread; the step waits for it.
class MainWindowUpdateOwner : public CUpdateOwnerIF
{
public:
    explicit MainWindowUpdateOwner(MainWindow& window)
        : mWindow(window), mChain(*window.mUpdateChain),
          mFlags{window.mUpdateInProgress,   window.mReconnecting,  mChain.mJobFailed,
                 mChain.mForceUpdate,        mChain.mCNCAppUpdated, mChain.mControllerImageWritten,
                 mChain.mUpdateCandidates,   mChain.mLastError,     mChain.mFailureOutcome,
                 mChain.mImageBusyDeadlineMs}
    {
    }

    CUpdateFlags& Flags() override { return mFlags; }
    CCmdEngine& Engine() override { return *mWindow.mCmdEngine; }
    QString ResourcePath() const override { return mWindow.mAppIF->GetResourcePath(); }
    int RunMode() const override { return sUserRunMode; }

    int32 ManufacturingStep() override
    {
        int32 step = 0;
        OnGui([&] { step = mChain.mManufacturingStep; });
        return step;
    }

    bool GetRelease(CAssembly& release, int32& moduleType) override
    {
        bool found = false;
        OnGui(
            [&]
            {
                if (!mWindow.mReleaseAssembly)
                    return;
                release = *mWindow.mReleaseAssembly;
                moduleType = mWindow.mReleaseModuleType;
                found = true;
            });
        return found;
    }

    void DisconnectEngine() override
    {
        OnGui([this] { mWindow.Disconnect(); });
    }

    CReconnectState GetReconnectState() override
    {
        CReconnectState state;
        OnGui(
            [&]
            {
                state.mConnected = mWindow.mCmdEngine && mWindow.mCmdEngine->isConnected();
                state.mLastConnectedSerialNumber = mWindow.mLastConnectedSerialNumber;
                state.mUpdateSerialNumber = mChain.mUpdateSerialNumber;
                state.mSameSerial = state.mLastConnectedSerialNumber == state.mUpdateSerialNumber;
                state.mUpdateSerialUnset = CCmdEngine::IsUnset(state.mUpdateSerialNumber);
            });
        return state;
    }

    bool DiscoverModules() override
    {
        // Asked and started in one go on the GUI thread: a discovery the
        // window started meanwhile is not asked for a second time. As for
        // a discovery asked for, its result decides from the first pace.
        bool started = false;
        OnGui(
            [&]
            {
                if (mWindow.IsDiscovering())
                {
                    mWindow.mAnswering->RestartPace();
                    return;
                }
                mWindow.DiscoverModules();
                started = true;
            });
        return started;
    }

    void DumpDebugTxt() override { mWindow.DumpDebugTxt(); }

    void Wait(int ms) override
    {
        if (mChain.mUpdateWait)
        {
            mChain.mUpdateWait(ms);
            return;
        }
        // In short steps, so that closing down does not wait for it.
        for (int waited = 0; waited < ms && !IsStopping(); waited += 50)
            QThread::msleep(std::min(50, ms - waited));
    }

    bool IsStopping() const override { return mChain.mUpdateStopping; }

private:
    // Runs f on the GUI thread and waits for it. While the window is being
    // destroyed its destructor keeps the event loop turning, so the wait ends.
    template <class F> void OnGui(F f)
    {
        if (mWindow.IsOnGuiThread())
            f();
        else
            QMetaObject::invokeMethod(&mWindow, f, Qt::BlockingQueuedConnection);
    }

    MainWindow& mWindow;
    CUpdateChain& mChain;
    CUpdateFlags mFlags;
};

int MainWindow::GetUpdateMinutes(int moduleTypeId)
{
    return CModuleType::ModuleTypeRowOf(moduleTypeId).mUpdateMinutes;
}

bool MainWindow::UpdateDisablesPanel(int moduleTypeId)
{
    return CModuleType::ModuleTypeRowOf(moduleTypeId).mUpdateDisablesPanel;
}

bool MainWindow::UpdatesFpgaOnly(int moduleTypeId)
{
    return CModuleType::ModuleTypeRowOf(moduleTypeId).mUpdatesFpgaOnly;
}

void MainWindow::InitUpdateChain()
{
    CUpdateChain& chain = *mUpdateChain;
    chain.mUpdateOwner = new MainWindowUpdateOwner(*this);
    chain.mUpdateCNCAppThread = new UpdateCNCAppThread(*chain.mUpdateOwner, this);
    chain.mReconnectThread = new ReconnectThread(*chain.mUpdateOwner, this);
    chain.mReconnectThread_FTDI = new ReconnectThread_FTDI(*chain.mUpdateOwner, this);
    chain.mSetConfigHeaderThread = new SetConfigHeaderThread(*chain.mUpdateOwner, this);
    chain.mUpdateFPGAThread = new UpdateFPGAThread(*chain.mUpdateOwner, this);
    chain.mUpdateCleanupThread = new UpdateCleanupThread(*chain.mUpdateOwner, this);
    chain.mUpdateTimer = new QTimer(this);
    connect(chain.mUpdateTimer, &QTimer::timeout, this, &MainWindow::UpdateTimer);

    const std::vector<UpdateStepThread*> steps = {
        chain.mUpdateCNCAppThread,    chain.mReconnectThread,  chain.mReconnectThread_FTDI,
        chain.mSetConfigHeaderThread, chain.mUpdateFPGAThread, chain.mUpdateCleanupThread};
    for (UpdateStepThread* step : steps)
    {
        connect(step, &UpdateStepThread::PostAppStatusMessage, this,
                &MainWindow::PostAppStatusMessage);
        connect(step, &UpdateStepThread::PostUpdateProgressMessage, this,
                &MainWindow::PostUpdateProgressMessage);
        connect(step, &UpdateStepThread::ResetUpdateProgress, this,
                &MainWindow::ResetUpdateProgress);
        connect(step, &UpdateStepThread::ConverterDoing, this,
                [this](const QString& doing) { mUpdateChain->mConverterDoing = doing; });
    }
    connect(chain.mUpdateCleanupThread, &UpdateCleanupThread::StopUpdateTimer, this,
            &MainWindow::StopUpdateTimer);
    connect(chain.mUpdateCleanupThread, &UpdateCleanupThread::StartStatusTimer, this,
            &MainWindow::StartStatusTimer);
    // The clean-up says one thing on the page: the outcome.
    connect(chain.mUpdateCleanupThread, &UpdateStepThread::PostUpdateProgressMessage, this,
            [this](const QString& outcome) { mUpdateChain->mOutcome = outcome; });
    // The rediscovery after the update says what it finds and connects; the
    // outcome follows it on the status line and stays there, as a report to
    // the user does, until something else is said.
    connect(chain.mUpdateCleanupThread, &UpdateCleanupThread::ReportOutcome, this,
            &MainWindow::SayAfterNextDiscovery);
    // Before PostThreadDone, which refreshes the window after the last step.
    connect(chain.mUpdateCleanupThread, &QThread::finished, this, &MainWindow::UpdateChainEnded);
    for (UpdateStepThread* step : steps)
        connect(step, &QThread::finished, this, &MainWindow::PostThreadDone);
}

void MainWindow::StopUpdateChain()
{
    CUpdateChain& chain = *mUpdateChain;
    if (!chain.mUpdateOwner)
        return;
    chain.mUpdateStopping = true;
    const QList<QThread*> steps = {chain.mUpdateCNCAppThread,   chain.mReconnectThread,
                                   chain.mReconnectThread_FTDI, chain.mSetConfigHeaderThread,
                                   chain.mUpdateFPGAThread,     chain.mUpdateCleanupThread};
    // A step may be waiting for the GUI thread, and a finished one may start
    // the next: keep the events moving until none runs.
    for (bool running = true; running;)
    {
        running = false;
        for (QThread* step : steps)
            if (step && !step->wait(10))
                running = true;
        if (running)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    mThreadQueue.clear();
    for (QThread* step : steps)
        delete step;
    chain.mUpdateCNCAppThread = nullptr;
    chain.mReconnectThread = nullptr;
    chain.mReconnectThread_FTDI = nullptr;
    chain.mSetConfigHeaderThread = nullptr;
    chain.mUpdateFPGAThread = nullptr;
    chain.mUpdateCleanupThread = nullptr;
    delete chain.mUpdateOwner;
    chain.mUpdateOwner = nullptr;
    if (mSleepWatcher)
        mSleepWatcher->UnblockSleep();
}

void MainWindow::UpdateChainEnded()
{
    // The converter went silent as it restarted, by the update's own steps:
    // the discovery after the update judges it, not what the steps met.
    ForgetExchangesSoFar();
    mUpdateChain->mImageBusyDeadlineMs = 0;
    mUpdateChain->mConverterDoing.clear();
    if (mCmdEngine)
        mCmdEngine->mProtocol.SetImageBusyLimitMs(0);
    // A busy wait named during the update is over.
    WatchJobWait();
    if (mSleepWatcher)
        mSleepWatcher->UnblockSleep();
    ShowUpdateOutcomeOnEveryPanel();
}

void MainWindow::ShowUpdateOutcomeOnEveryPanel()
{
    // The steps' texts went to whichever panel was shown as each was said:
    // the updated model's, or the no-converter panel's while the converter
    // was away. Each says how the update ended, so that none is left at a
    // step's text and its bar when the converter comes back.
    std::vector<const ModelPanel*> panels = mPanels->MadePanels();
    panels.push_back(mPanels->MadePanel(kNoDeviceUi));
    QMutexLocker lock(&mProgressLabelMutex);
    for (const ModelPanel* panel : panels)
    {
        if (!panel)
            continue;
        if (QLabel* label = panel->Common().mUpdateProgressMessageLabel)
            label->setText(mUpdateChain->mOutcome);
        if (QProgressBar* bar = panel->Common().mUpdateProgressProgressBar)
            bar->setValue(0);
    }
}

void MainWindow::PostManufacturingPrompt()
{
    const QString prompt = UpdateInfoPanes::ManufacturingPrompt(mCmdEngine->mModuleType,
                                                                mUpdateChain->mManufacturingStep);
    if (!prompt.isNull())
        PostUpdateProgressMessage(prompt, 0);
}

void MainWindow::StopUpdateTimer()
{
    if (!IsOnGuiThread())
    {
        QMetaObject::invokeMethod(this, &MainWindow::StopUpdateTimer, Qt::QueuedConnection);
        return;
    }
    if (mUpdateChain->mUpdateTimer)
        mUpdateChain->mUpdateTimer->stop();
}

void MainWindow::UpdateTimer()
{
    CUpdateChain& chain = *mUpdateChain;
    if (chain.mProgressMode == 0 || chain.mUpdateSerialNumber != mLastConnectedSerialNumber)
        return;
    if (chain.mProgressMode == 2 && mCmdEngine && mCmdEngine->isConnected())
    {
        chain.mProgressTarget = int32(GetProgressMaxValue() * mCmdEngine->GetProgress());
        // The bar never moves back.
        if (GetProgressValue() < chain.mProgressTarget)
            PostProgressValue(chain.mProgressTarget);
    }
}

void MainWindow::ResetUpdateProgress(int progressMode)
{
    if (!IsOnGuiThread())
    {
        QMetaObject::invokeMethod(
            this, [this, progressMode] { ResetUpdateProgress(progressMode); },
            Qt::QueuedConnection);
        return;
    }
    mUpdateChain->mProgressMode = progressMode;
    mUpdateChain->mProgressTarget = 0;
    PostProgressValue(0);
}

int MainWindow::GetNumberOfCandidates(uint32* count)
{
    CUpdateChain& chain = *mUpdateChain;
    *count = 0;
    if (!mCmdEngine || !mCmdEngine->isConnected())
        return CCmdEngine::kNotConnected;
    if (!mReleaseAssembly)
    {
        SetErrorMessage(tr("A Release Version must be selected!"));
        return kNoRelease;
    }
    const CAssembly& release = *mReleaseAssembly;
    const CModuleType& module = mCmdEngine->mModuleType;
    const bool force = chain.mForceUpdate;

    uint32 n = module.mModuleInfoValue == 0 ? 1 : 0;
    if (!IsSameVersion(module.mCNCApp.mVersion, release.mCNCAppVersion) || force)
        ++n;

    std::vector<unsigned char> ids;
    release.GetFPGAIDList(ids);
    bool lastMissing = false;
    for (unsigned char id : ids)
    {
        const CFPGAInfo* fpga = module.GetFPGAInfo(id);
        lastMissing = fpga == nullptr;
        if (!fpga)
        {
            ++n;
            continue;
        }
        const bool due =
            !IsSameVersion(fpga->mFirmware.mVersion, release.GetFPGAVersion(id)) || force;
        if (due)
            ++n;
        std::vector<uint8> lutIds;
        fpga->GetLUTIDList(lutIds);
        for (uint8 lutId : lutIds)
        {
            const CLookupTableData* lut = fpga->GetLUT(lutId);
            if (due || !lut || !IsSameVersion(lut->mVersion, release.GetLUTVersion(id, lutId)))
                ++n;
        }
    }
    *count = n;
    return lastMissing ? kFPGANotDefined : 0;
}

void MainWindow::StartFirmwareUpdate(QLineEdit* installedEdit, QLineEdit* selectedEdit,
                                     uint16 packetSize)
{
    CUpdateChain& chain = *mUpdateChain;
    if (mUpdateInProgress || !mThreadQueue.isEmpty() || !chain.mUpdateOwner)
        return;
    if (!CanUpdateConverter())
        return;

    chain.mJobFailed = false;
    chain.mFailureOutcome.clear();
    chain.mControllerImageWritten = false;
    uint32 count = 0;
    GetNumberOfCandidates(&count);
    chain.mUpdateCandidates = count;
    const int type = mCmdEngine->mModuleType.mModuleTypeID;
    if (!UpdateConfirmed(installedEdit, selectedEdit, type))
        return;

    // From here on the update takes the minutes the user was told; no image
    // is waited for busy (a flash erase) past them.
    const int64 deadlineMs =
        mCmdEngine->mProtocol.MonotonicMs() + int64(GetUpdateMinutes(type)) * 60 * 1000;
    QString serial;
    if (!MarkEveryImageForUpdate() || !ReadSerialForUpdate(serial))
        return;
    TakeLinkForUpdate(type, serial, deadlineMs);
    QueueUpdateSteps(type, packetSize);
    if (mSleepWatcher)
        mSleepWatcher->BlockSleep();
    mThreadQueue.first()->start(QThread::InheritPriority);
}

bool MainWindow::CanUpdateConverter()
{
    CUpdateChain& chain = *mUpdateChain;
    if (!mCmdEngine || !mCmdEngine->isConnected() || !mAnswering->IsAnswering())
    {
        // A converter there that is not answering is named, not taken for none.
        chain.mLastError = CCmdEngine::kNotConnected;
        if (mAnswering->IsAnswering())
            PostAppStatusMessage(tr("Not Connected"));
        else
            ReportToUser(tr("Update not started"));
        chain.mJobFailed = true;
        return false;
    }
    if (!mReleaseAssembly)
    {
        PostAppStatusMessage(tr("A Release Version must be selected!"));
        chain.mLastError = kNoRelease;
        chain.mJobFailed = true;
        return false;
    }
    // Without the release's images nothing can be written: say so before
    // the user is asked anything.
    const QString missing =
        MissingFirstUpdateImage(mAppIF->GetResourcePath(), *mReleaseAssembly,
                                UpdatesFpgaOnly(mCmdEngine->mModuleType.mModuleTypeID));
    if (!missing.isEmpty())
    {
        const QFileInfo image(missing);
        PostAppStatusMessage(tr("Update not started: no firmware image is installed"));
        mDesktop.warning(
            this, tr("Vyr Trimdeck"),
            tr("No firmware image for this converter is installed (%1 not found in %2)")
                .arg(image.fileName(), QDir::toNativeSeparators(image.absolutePath())));
        chain.mLastError = CCmdEngine::kImageStreamFailed;
        chain.mJobFailed = true;
        return false;
    }
    return true;
}

bool MainWindow::UpdateConfirmed(const QLineEdit* installedEdit, const QLineEdit* selectedEdit,
                                 int type)
{
    if (mAppIF->IsManufacturingMode())
        return true;
    const QString installed = installedEdit ? installedEdit->text() : QString();
    const QString selected = selectedEdit ? selectedEdit->text() : QString();
    const QString minutes = QString::number(GetUpdateMinutes(type));
    const bool upToDate = installed == selected && mUpdateChain->mUpdateCandidates == 0;
    const QString question =
        upToDate ? QCoreApplication::translate(
                       "QDialog", "Your converter appears to be up to date. Update anyway?\n\nThis "
                                  "may take up to %1 minutes to complete. Do not unplug the "
                                  "converter during this operation.")
                 : QCoreApplication::translate(
                       "QDialog", "Are you sure you want to update the converter's firmware?\n\n"
                                  "This may take up to %1 minutes to complete. Do not unplug the "
                                  "converter during this operation.");
    // An update cannot be stopped once it runs: Enter cancels, as on the
    // Revert and preset questions, and Ok must be chosen.
    const int answer = ShowPlainMessageBox(
        QMessageBox::Question, this, upToDate ? tr("Replace Software") : tr("Update Converter"),
        question.arg(minutes), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    // The converter may have gone, or another job started, while the
    // question was open.
    return answer == QMessageBox::Ok && !mUpdateInProgress && mThreadQueue.isEmpty();
}

bool MainWindow::MarkEveryImageForUpdate()
{
    CUpdateChain& chain = *mUpdateChain;
    chain.mForceUpdate = true;
    uint32 count = 0;
    GetNumberOfCandidates(&count);
    chain.mUpdateCandidates = count;
    if (count != 0)
        return true;
    chain.mJobFailed = true;
    chain.mForceUpdate = false;
    return false;
}

bool MainWindow::ReadSerialForUpdate(QString& serial)
{
    int result = CCmdEngine::kTimedOut;
    CExchangeRecord read;
    {
        // Its own act, ended before the update's jobs take the link.
        const ConverterAct act(*this, ActKind::kAsk);
        if (act.MaySend())
        {
            result = mCmdEngine->GetSerialID(serial);
            read = act.SoFar();
        }
    }
    if (result == CCmdEngine::kOk)
        return true;
    ReportToUser(tr("Update not started: the serial number could not be read (%1).")
                     .arg(ExchangeFailureWords(read)));
    CUpdateChain& chain = *mUpdateChain;
    chain.mLastError = result;
    chain.mJobFailed = true;
    chain.mForceUpdate = false;
    chain.mUpdateCandidates = 0;
    return false;
}

void MainWindow::TakeLinkForUpdate(int type, const QString& serial, int64 deadlineMs)
{
    CUpdateChain& chain = *mUpdateChain;
    // A change waiting for its pause goes out before the update owns the link.
    FlushPendingWrites();
    mGlobalDeviceComboBox->setEnabled(false);
    chain.mUpdateSerialNumber = serial;
    chain.mImageBusyDeadlineMs = deadlineMs;
    StartJobWatch();
    mUpdateInProgress = true;
    chain.mUpdateTimer->start(500);
    StopStatusTimer();

    ModelPanel* panel = mPanels->Serves(type) ? PanelFor(type) : nullptr;
    if (UpdateDisablesPanel(type) && panel)
        panel->SetEnableState(false, false);
    if (panel)
        panel->UpdateStarting();

    mCmdEngine->mLogEnabled = true;
    mCmdEngine->mProtocol.SetLogTimeBase(QDateTime::currentMSecsSinceEpoch());
    mCmdEngine->ClearCommandLog();
}

void MainWindow::QueueUpdateSteps(int type, uint16 packetSize)
{
    CUpdateChain& chain = *mUpdateChain;
    mThreadQueueIndex = 0;
    mThreadQueue.clear();
    if (type == kUnknownModuleType)
    {
        mThreadQueue << chain.mUpdateCNCAppThread << chain.mUpdateCleanupThread;
        chain.mManufacturingStep = 1;
    }
    else if (UpdatesFpgaOnly(type))
    {
        // No controller application here: the FPGA step goes first and the
        // reconnect after it must run.
        mThreadQueue << chain.mUpdateFPGAThread << chain.mReconnectThread_FTDI
                     << chain.mUpdateCleanupThread;
        chain.mManufacturingStep = 3;
        chain.mCNCAppUpdated = true;
        mConfigEnabled = false;
        chain.mUpdateFPGAThread->mPacketSize = 0;
    }
    else
    {
        mThreadQueue << chain.mUpdateCNCAppThread << chain.mReconnectThread
                     << chain.mSetConfigHeaderThread << chain.mUpdateFPGAThread
                     << chain.mUpdateCleanupThread;
        chain.mManufacturingStep = 3;
        chain.mUpdateFPGAThread->mPacketSize = packetSize;
    }
}

void MainWindow::DumpDebugTxt()
{
    // The command log keeps its own lock, so this runs on the caller's thread:
    // the clean-up step formats a whole transfer's lines without holding up
    // the window.
    const QString log = mCmdEngine ? mCmdEngine->mTextLog.toString() : QString();
    const QString content = QStringLiteral("\t\tVyr Tovrex UpdateFpga Logs - %1\n%2")
                                .arg(QDateTime::currentDateTime().toString(Qt::TextDate), log);
    const QString path = WorkFolder() + QStringLiteral("/UpdateFpgaLog.txt");
    QString reason;
    if (WriteFileWhole(path, content.toUtf8(), &reason) != kFileWriteOk)
        ReportUnwrittenFile(path, reason);
}
