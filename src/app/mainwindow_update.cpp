// MainWindow: the firmware update: the Update button's decision, the count
// of images to write, the chain of worker threads and the update log.
#include "app/mainwindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "app/modelpanel.h"
#include "app/panelshelf.h"
#include "app/sleepwatcher.h"
#include "base/files/filewrite.h"
#include "catalogue/assemblies.h"
#include "catalogue/fpgainfo.h"
#include "catalogue/moduletype.h"
#include "discovery/updatethreads.h"
#include "platform/appif.h"
#include "platform/runmode.h"
#include "widgets/vyrcombobox.h"

// The window as the update steps see it. Everything that reads or changes
// the window's own state runs on the GUI thread; the step waits for it.
class MainWindowUpdateOwner : public CUpdateOwnerIF
{
public:
    explicit MainWindowUpdateOwner(MainWindow& window)
        : mWindow(window), mFlags{window.mUpdateInProgress, window.mReconnecting,
                                  window.mJobFailed,        window.mForceUpdate,
                                  window.mCNCAppUpdated,    window.mUpdateCandidates,
                                  window.mLastError}
    {
    }

    CUpdateFlags& Flags() override { return mFlags; }
    CCmdEngine& Engine() override { return *mWindow.mCmdEngine; }
    QString ResourcePath() const override { return mWindow.mAppIF->GetResourcePath(); }
    int RunMode() const override { return sUserRunMode; }

    int32 ManufacturingStep() override
    {
        int32 step = 0;
        OnGui([&] { step = mWindow.mManufacturingStep; });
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
                state.mUpdateSerialNumber = mWindow.mUpdateSerialNumber;
                state.mSameSerial = state.mLastConnectedSerialNumber == state.mUpdateSerialNumber;
                state.mUpdateSerialUnset = CCmdEngine::IsUnset(state.mUpdateSerialNumber);
            });
        return state;
    }

    void DiscoverModules() override
    {
        // The window queues a discovery asked for from another thread.
        mWindow.DiscoverModules();
    }

    void DumpDebugTxt() override { mWindow.DumpDebugTxt(); }

    void Wait(int ms) override
    {
        if (mWindow.mUpdateWait)
        {
            mWindow.mUpdateWait(ms);
            return;
        }
        // In short steps, so that closing down does not wait for it.
        for (int waited = 0; waited < ms && !IsStopping(); waited += 50)
            QThread::msleep(std::min(50, ms - waited));
    }

    bool IsStopping() const override { return mWindow.mUpdateStopping; }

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
    mUpdateOwner = new MainWindowUpdateOwner(*this);
    mUpdateCNCAppThread = new UpdateCNCAppThread(*mUpdateOwner, this);
    mReconnectThread = new ReconnectThread(*mUpdateOwner, this);
    mReconnectThread_FTDI = new ReconnectThread_FTDI(*mUpdateOwner, this);
    mSetConfigHeaderThread = new SetConfigHeaderThread(*mUpdateOwner, this);
    mUpdateFPGAThread = new UpdateFPGAThread(*mUpdateOwner, this);
    mUpdateCleanupThread = new UpdateCleanupThread(*mUpdateOwner, this);

    const std::vector<UpdateStepThread*> steps = {mUpdateCNCAppThread,   mReconnectThread,
                                                  mReconnectThread_FTDI, mSetConfigHeaderThread,
                                                  mUpdateFPGAThread,     mUpdateCleanupThread};
    for (UpdateStepThread* step : steps)
    {
        connect(step, &UpdateStepThread::PostAppStatusMessage, this,
                &MainWindow::PostAppStatusMessage);
        connect(step, &UpdateStepThread::PostUpdateProgressMessage, this,
                &MainWindow::PostUpdateProgressMessage);
        connect(step, &UpdateStepThread::ResetUpdateProgress, this,
                &MainWindow::ResetUpdateProgress);
    }
    connect(mUpdateCleanupThread, &UpdateCleanupThread::StopUpdateTimer, this,
            &MainWindow::StopUpdateTimer);
    connect(mUpdateCleanupThread, &UpdateCleanupThread::StartStatusTimer, this,
            &MainWindow::StartStatusTimer);
    // Before PostThreadDone, which refreshes the window after the last step.
    connect(mUpdateCleanupThread, &QThread::finished, this, &MainWindow::UpdateChainEnded);
    for (UpdateStepThread* step : steps)
        connect(step, &QThread::finished, this, &MainWindow::PostThreadDone);
}

void MainWindow::StopUpdateChain()
{
    if (!mUpdateOwner)
        return;
    mUpdateStopping = true;
    const QList<QThread*> steps = {mUpdateCNCAppThread,    mReconnectThread,  mReconnectThread_FTDI,
                                   mSetConfigHeaderThread, mUpdateFPGAThread, mUpdateCleanupThread};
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
    mUpdateCNCAppThread = nullptr;
    mReconnectThread = nullptr;
    mReconnectThread_FTDI = nullptr;
    mSetConfigHeaderThread = nullptr;
    mUpdateFPGAThread = nullptr;
    mUpdateCleanupThread = nullptr;
    delete mUpdateOwner;
    mUpdateOwner = nullptr;
    if (mSleepWatcher)
        mSleepWatcher->UnblockSleep();
}

void MainWindow::UpdateChainEnded()
{
    if (mSleepWatcher)
        mSleepWatcher->UnblockSleep();
}

int MainWindow::GetNumberOfCandidates(uint32* count)
{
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
    const bool force = mForceUpdate;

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
    if (mUpdateInProgress || !mThreadQueue.isEmpty() || !mUpdateOwner)
        return;
    if (!mCmdEngine || !mCmdEngine->isConnected())
    {
        mLastError = CCmdEngine::kNotConnected;
        PostAppStatusMessage(tr("Not Connected"));
        mJobFailed = true;
        return;
    }
    if (!mReleaseAssembly)
    {
        PostAppStatusMessage(tr("A Release Version must be selected!"));
        mLastError = kNoRelease;
        mJobFailed = true;
        return;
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
        mLastError = CCmdEngine::kImageStreamFailed;
        mJobFailed = true;
        return;
    }

    mJobFailed = false;
    uint32 count = 0;
    GetNumberOfCandidates(&count);
    mUpdateCandidates = count;

    const QString installed = installedEdit ? installedEdit->text() : QString();
    const QString selected = selectedEdit ? selectedEdit->text() : QString();
    const int type = mCmdEngine->mModuleType.mModuleTypeID;
    const QString minutes = QString::number(GetUpdateMinutes(type));
    if (!mAppIF->IsManufacturingMode())
    {
        QMessageBox::StandardButton answer;
        if (installed != selected || mUpdateCandidates != 0)
            answer = QMessageBox::question(
                this, tr("Update Converter"),
                QCoreApplication::translate(
                    "QDialog", "<p>Are you sure you want to update Converter firmware?<p>This may "
                               "take up to %1 minutes to complete. Do not unplug Converter during "
                               "this operation.")
                    .arg(minutes),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
        else
            answer = QMessageBox::question(
                this, tr("Replace Software"),
                QCoreApplication::translate(
                    "QDialog", "<p>Your converter appears to be up to date. Update anyway?<p>This "
                               "may take up to %1 minutes to complete. Do not unplug Converter "
                               "during this operation.")
                    .arg(minutes),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
        if (answer != QMessageBox::Ok)
            return;
        // The converter may have gone, or another job started, while the
        // question was open.
        if (mUpdateInProgress || !mThreadQueue.isEmpty())
            return;
    }

    mForceUpdate = true;
    GetNumberOfCandidates(&count);
    mUpdateCandidates = count;
    if (count == 0)
    {
        mJobFailed = true;
        mForceUpdate = false;
        return;
    }

    // Without its serial number the returning converter cannot be told from
    // another one: the update does not start.
    QString serial;
    const int serialResult = mCmdEngine->GetSerialID(serial);
    if (serialResult != CCmdEngine::kOk)
    {
        PostAppStatusMessage(
            tr("Update not started: the serial number could not be read (error %1).")
                .arg(serialResult));
        mLastError = serialResult;
        mJobFailed = true;
        mForceUpdate = false;
        mUpdateCandidates = 0;
        return;
    }

    mGlobalDeviceComboBox->setEnabled(false);
    mUpdateSerialNumber = serial;
    mUpdateInProgress = true;
    mUpdateTimer->start(500);
    mStatusTimer->stop();

    ModelPanel* panel = mPanels->Serves(type) ? PanelFor(type) : nullptr;
    if (UpdateDisablesPanel(type) && panel)
        panel->SetEnableState(false, false);
    if (panel)
        panel->UpdateStarting();

    mThreadQueueIndex = 0;
    mCmdEngine->mLogEnabled = true;
    mCmdEngine->mProtocol.mLogTimeBase = QDateTime::currentMSecsSinceEpoch();
    mCmdEngine->ClearCommandLog();

    mThreadQueue.clear();
    if (type == kUnknownModuleType)
    {
        mThreadQueue << mUpdateCNCAppThread << mUpdateCleanupThread;
        mManufacturingStep = 1;
    }
    else if (UpdatesFpgaOnly(type))
    {
        // No controller application here: the FPGA step goes first and the
        // reconnect after it must run.
        mThreadQueue << mUpdateFPGAThread << mReconnectThread_FTDI << mUpdateCleanupThread;
        mManufacturingStep = 3;
        mCNCAppUpdated = true;
        mConfigEnabled = false;
        mUpdateFPGAThread->mPacketSize = 0;
    }
    else
    {
        mThreadQueue << mUpdateCNCAppThread << mReconnectThread << mSetConfigHeaderThread
                     << mUpdateFPGAThread << mUpdateCleanupThread;
        mManufacturingStep = 3;
        mUpdateFPGAThread->mPacketSize = packetSize;
    }

    if (mSleepWatcher)
        mSleepWatcher->BlockSleep();
    mThreadQueue.first()->start(QThread::InheritPriority);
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
