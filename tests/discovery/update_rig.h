#pragma once

// The real MainWindow over simulated converters on a row of USB ports, with
// the resource folder of tests/data/update, a home folder of its own and a
// clock the reconnect waits advance instead of sleeping.

#include "shellrig.h"

#include <QLineEdit>
#include <QProgressBar>

#include <atomic>

#include "discovery/updatethreads.h"
#include "simupdate.h"
#include "ui_unknownui.h"

inline QString UpdateData()
{
    return TestData() + QStringLiteral("/update");
}

// A panel with the Update and Info pages of the no-device form, recording
// what the window asks of it.
class CUpdateRigPanel : public ModelPanel
{
public:
    CUpdateRigPanel(MainWindow& window, QWidget* container) : ModelPanel(window, container)
    {
        mUi.setupUi(container);
    }
    void InitUi() override { InitCommonUi(CommonWidgetsOf(mUi)); }
    // Like every model panel: the controls follow the configuration read.
    void UpdateUi() override
    {
        UpdateCommonPanes();
        SetEnableState(ConfigEnabled(), ConfigEnabled());
    }
    void SetEnableState(bool enable, bool show) override
    {
        mEnableCalls.push_back({enable, show});
        if (enable && IsUpdateInProgress())
            ++mEnabledDuringUpdate;
    }
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine&) override
    {
        ++mLoads;
        return LoadRegisterRun(0, 4);
    }
    void UpdateStatusUi() override {}
    void UpdateStarting() override { ++mUpdateStarts; }

    Ui_UnknownUi mUi;
    std::vector<std::pair<bool, bool>> mEnableCalls;
    int mEnabledDuringUpdate = 0;
    int mLoads = 0;
    int mUpdateStarts = 0;
};

// A block of the update test types: FPGA 0, block 0, 64 bytes.
using CUpdateRigBlock = CRigBlock;

inline ModelPanelTable UpdateRigTable()
{
    ModelPanelTable table;
    table.push_back(
        MakeModelPanelRow<CUpdateRigPanel, CUpdateRigBlock>({kPav3GModuleType}, "mPavWidget"));
    table.push_back(MakeModelPanelRow<CUpdateRigPanel>({kPav3DModuleType}, "mPav3dWidget"));
    return table;
}

class UpdateRig : public ::testing::Test
{
public:
    UpdateRig()
    {
        EnsureApp();
        ClearPreferences();
        mSavedRunMode = sUserRunMode;
        mSavedHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        sUserRunMode = kManufacturingMode;
    }

    ~UpdateRig() override
    {
        mGate = false;
        mWindow.reset();
        mBench.reset();
        sUserRunMode = mSavedRunMode;
        qputenv("HOME", mSavedHome);
    }

    // The converter as a release of the type describes it, with a serial number.
    void Build(const QString& type, const CVersion& release = CVersion{1, 0, 0, false},
               const QString& board = QString())
    {
        ASSERT_EQ(SimConverterFromResources(Conv(), UpdateData(), type, release, board),
                  kSimLoadOk);
        Conv().SetSerialID("SN000042");
        Conv().SetModuleName("Bench A");
        mType = type;
    }

    // A fresh converter and window for the next case of a table.
    void Reset()
    {
        mGate = false;
        mWindow.reset();
        mBench.reset();
        mSim = std::make_unique<CSimConverter>();
        mProgress.clear();
        mStatusTexts.clear();
        mWaits = 0;
    }

    CSimConverter& Conv() const { return *mSim; }
    // The window's private state, by name.
    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }

    void Invoke(const char* slot)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), slot, Qt::DirectConnection)) << slot;
    }

    // The engine's link, a row of ports; a case may watch what is done with it.
    virtual CSimPortsLink* NewLink(int ports) { return new CSimPortsLink(ports); }

    void Start(int ports = 3, bool watchSleep = false)
    {
        CSimWindowSetup setup;
        setup.resources = mResources;
        setup.font = kTestHostFont;
        setup.makeLink = [this, ports]
        {
            mLink = NewLink(ports);
            mBench = std::make_unique<CSimUpdateBench>(Conv(), *mLink, 0);
            return mLink;
        };
        setup.watchSleep = watchSleep;
        setup.host = &mHost;
        mWindow = OpenSimWindow(UpdateRigTable(), setup);
        ASSERT_NO_FATAL_FAILURE(WaitForDiscovery(*mWindow));
        Settle();
        ASSERT_TRUE(Probe().CmdEngine()->isConnected());
        // USB arrivals go straight to discovery, and the reconnect waits run
        // on the bench's clock.
        Probe().DeviceAddedTimer()->setInterval(0);
        Probe().UpdateWait() = [this](int ms) { Wait(ms); };
        mBench->SetOnReturn(
            [this]
            {
                CWindowHost* host = mHost;
                QMetaObject::invokeMethod(
                    host, [host] { emit host->DeviceAddedSignal(); }, Qt::QueuedConnection);
            });
        mBench->LearnRelease(UpdateData(), mType);
        for (UpdateStepThread* step :
             {static_cast<UpdateStepThread*>(Probe().UpdateCNCAppStep()),
              static_cast<UpdateStepThread*>(Probe().ReconnectStep()),
              static_cast<UpdateStepThread*>(Probe().ReconnectFTDIStep()),
              static_cast<UpdateStepThread*>(Probe().SetConfigHeaderStep()),
              static_cast<UpdateStepThread*>(Probe().UpdateFPGAStep()),
              static_cast<UpdateStepThread*>(Probe().UpdateCleanupStep())})
        {
            QObject::connect(step, &UpdateStepThread::PostUpdateProgressMessage, mWindow.get(),
                             [this](const QString& text, int) { mProgress << text; });
            QObject::connect(step, &UpdateStepThread::PostAppStatusMessage, mWindow.get(),
                             [this](const QString& text) { mStatusTexts << text; });
        }
    }

    // On a step's thread: the clock moves instead of the thread sleeping, and
    // a converter that is back gets the time to be found and connected.
    void Wait(int ms)
    {
        ++mWaits;
        while (mGate.load())
            QThread::msleep(1);
        mBench->Advance(ms);
        QElapsedTimer clock;
        clock.start();
        while (!mBench->IsAway() && !Probe().CmdEngine()->isConnected() && clock.elapsed() < 3000)
            QThread::msleep(1);
    }

    void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    CUpdateRigPanel* Panel() const
    {
        return dynamic_cast<CUpdateRigPanel*>(mWindow->CurrentPanel());
    }

    void PressUpdate(int packetSize = 0)
    {
        const ModelPanel::CommonWidgets& w = mWindow->CurrentPanel()->Common();
        mWindow->UpdatePushButtonChanged(w.mUpdateCurrVersionLineEdit, w.mUpdateNewVersionLineEdit,
                                         packetSize);
    }

    bool Running() const { return Probe().UpdateInProgress() || mWindow->IsJobRunning(); }

    // Until the chain, its rediscovery and the reconnection after it are over.
    void WaitForEnd()
    {
        ASSERT_TRUE(SpinUntil([this] { return !Running(); }, 30000));
        ASSERT_NO_FATAL_FAILURE(WaitForDiscovery(*mWindow));
        Settle();
    }

    QString ProgressText() const
    {
        return mWindow->CurrentPanel()->Common().mUpdateProgressMessageLabel->text();
    }

    size_t Frames(uint8 code) const { return Conv().FramesWithCode(code).size(); }

    QTemporaryDir mHome;
    QByteArray mSavedHome;
    // The window's resource folder.
    QString mResources = UpdateData();
    QString mType;
    std::unique_ptr<CSimConverter> mSim = std::make_unique<CSimConverter>();
    CSimPortsLink* mLink = nullptr; // the engine's
    CWindowHost* mHost = nullptr;   // the window's child
    std::unique_ptr<CSimUpdateBench> mBench;
    std::unique_ptr<MainWindow> mWindow;
    UserRunMode mSavedRunMode = kEndUserMode;
    QStringList mProgress;
    QStringList mStatusTexts;
    std::atomic<int> mWaits{0};
    // Holds a step that waits, so the test can look at the window meanwhile.
    std::atomic<bool> mGate{false};
};
