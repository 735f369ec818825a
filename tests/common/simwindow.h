#pragma once

// The real MainWindow over a simulated converter: the tests' window host in
// place of MacIF, a simulator's link in place of the serial port, no sleep
// watch. Discovery is the caller's to wait for (WaitForDiscovery).
// CWindowProbe is the tests' (and benchmarks') reach into the window's
// private state; the rigs hand it out as Probe().

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "app/discoverystate.h"
#include "app/mainwindow.h"
#include "app/modelpaneltable.h"
#include "app/registerpanel.h"
#include "app/statuspoll.h"
#include "app/updatechain.h"
#include "app/windowmenus.h"
#include "testhost.h"

// The font the tests' host gives the window: the one the forms are laid out for.
inline const QString kTestHostFont = QStringLiteral("font: 13pt \"DejaVu Sans\";");

struct CSimWindowSetup
{
    QString resources;                    // the resource folder the host names
    QString font;                         // the host's font; none by default
    std::function<CSerialIF*()> makeLink; // the engine's link, owned by the engine
    bool discoverAtStart = true;
    bool watchSleep = false;
    CWindowHost** host = nullptr; // where to keep the window's host, if anywhere
};

inline std::unique_ptr<MainWindow> OpenSimWindow(ModelPanelTable table,
                                                 const CSimWindowSetup& setup)
{
    MainWindow::Options options;
    options.makeAppIF = [setup](QObject* parent)
    {
        auto* host = new CWindowHost(parent, setup.resources, setup.font);
        if (setup.host != nullptr)
            *setup.host = host;
        return host;
    };
    options.makeSerialIF = setup.makeLink;
    options.watchSleep = setup.watchSleep;
    options.discoverAtStart = setup.discoverAtStart;
    return std::make_unique<MainWindow>(std::move(table), std::move(options));
}

// The window's private state by name, to read and to set up a case: a test
// sets what the window would come to by a longer way (an update running, a
// job queued), and reads what no public call tells (a timer's interval, a
// menu entry). Valid as long as the window.
class CWindowProbe
{
public:
    explicit CWindowProbe(MainWindow& window) : mWindow(window) {}

    // The converter, its block and the release catalogue.
    CCmdEngine* CmdEngine() const { return mWindow.mCmdEngine; }
    CConfigBlockIF*& ConfigBlock() const { return mWindow.mConfigBlock; }
    CAppIF* AppIF() const { return mWindow.mAppIF; }
    CAssemblies* Assemblies() const { return mWindow.mAssemblies; }
    const CAssembly*& ReleaseAssembly() const { return mWindow.mReleaseAssembly; }
    CLutIF* LutIF() const { return mWindow.mLutIF; }
    bool ConfigEnabled() const { return mWindow.mConfigEnabled; }
    // Whether the window holds its converter for one not answering.
    bool ConverterNotAnswering() const { return mWindow.ConverterNotAnswering(); }
    int CurrentDeviceUi() const { return mWindow.mCurrentDeviceUi; }
    QString& LastConnectedSerialNumber() const { return mWindow.mLastConnectedSerialNumber; }
    QString LastErrorMessage() const { return mWindow.mLastErrorMessage; }

    // Jobs and the firmware update chain.
    QList<QThread*>& ThreadQueue() const { return mWindow.mThreadQueue; }
    std::atomic<bool>& UpdateInProgress() const { return mWindow.mUpdateInProgress; }
    std::atomic<bool>& Reconnecting() const { return mWindow.mReconnecting; }
    bool JobFailed() const { return Update().mJobFailed; }
    bool ForceUpdate() const { return Update().mForceUpdate; }
    uint32 UpdateCandidates() const { return Update().mUpdateCandidates; }
    int32 LastError() const { return Update().mLastError; }
    QString& UpdateSerialNumber() const { return Update().mUpdateSerialNumber; }
    int32 ManufacturingStep() const { return Update().mManufacturingStep; }
    int32& SlowBootRetries() const { return mWindow.mSlowBootRetries; }
    std::function<void(int ms)>& UpdateWait() const { return Update().mUpdateWait; }
    UpdateCNCAppThread* UpdateCNCAppStep() const { return Update().mUpdateCNCAppThread; }
    ReconnectThread* ReconnectStep() const { return Update().mReconnectThread; }
    ReconnectThread_FTDI* ReconnectFTDIStep() const { return Update().mReconnectThread_FTDI; }
    SetConfigHeaderThread* SetConfigHeaderStep() const { return Update().mSetConfigHeaderThread; }
    UpdateFPGAThread* UpdateFPGAStep() const { return Update().mUpdateFPGAThread; }
    UpdateCleanupThread* UpdateCleanupStep() const { return Update().mUpdateCleanupThread; }

    // Preferences and run mode.
    int& CurrentTabIndex() const { return mWindow.mCurrentTabIndex; }
    int& OpeningTabIndex() const { return mWindow.mOpeningTabIndex; }
    int& UserRunModeUi() const { return mWindow.mUserRunModeUi; }
    bool ExtendedDebugMode() const { return mWindow.mRegisterPanel->mExtendedDebugMode; }
    QString& DeviceNamePref() const { return mWindow.mDeviceNamePref; }
    QString& DeviceTypePref() const { return mWindow.mDeviceTypePref; }
    auto& LutHistory() const { return mWindow.mLutHistory; }

    // Timers, menus and the main form's shared widgets.
    QTimer* StatusTimer() const { return mWindow.mStatusPoll->mStatusTimer; }
    QTimer* UpdateTimer() const { return Update().mUpdateTimer; }
    QTimer* SlowBootTimer() const { return mWindow.mSlowBootTimer; }
    QTimer* DeviceAddedTimer() const { return mWindow.mDiscovery->mDeviceAddedTimer; }
    QTimer* DiscoveryRetryTimer() const { return mWindow.mDiscovery->mRetryTimer; }
    QMenu* FileMenu() const { return Menus().mFileMenu; }
    QMenu* EditMenu() const { return Menus().mEditMenu; }
    QMenu* Lut1DMenu() const { return Menus().mLut1DMenu; }
    QMenu* Lut3DMenu() const { return Menus().mLut3DMenu; }
    QMenu* ModeMenu() const { return Menus().mModeMenu; }
    QMenu* HelpMenu() const { return Menus().mHelpMenu; }
    QAction* CopyAction() const { return Menus().mCopyAction; }
    QAction* PasteAction() const { return Menus().mPasteAction; }
    const QList<QAction*>& LutActions() const { return Menus().mLutActions; }
    QAction* UserModeAction() const { return Menus().mUserModeAction; }
    QAction* ManufacturingModeAction() const { return Menus().mManufacturingModeAction; }
    QAction* DeveloperModeAction() const { return Menus().mDeveloperModeAction; }
    QAction* QuitAction() const { return Menus().mQuitAction; }
    QAction* ConverterAccessAction() const { return Menus().mConverterAccessAction; }
    QLabel* GlobalStatusLabel() const { return mWindow.mGlobalStatusLabel; }
    // A report held for the user, with a text of the converter's state
    // after it, on the line as the window shows them.
    void ShowStateAfterReport(const QString& report, const QString& state) const
    {
        mWindow.mHeldReport = report;
        mWindow.mHeldAdvice.clear();
        mWindow.ShowStateText(state);
    }
    QLabel* GlobalOfflineStatusLabel() const { return mWindow.mGlobalOfflineStatusLabel; }
    VyrComboBox* GlobalDeviceComboBox() const { return mWindow.mGlobalDeviceComboBox; }
    QCheckBox* AutoUpdateCheckBox() const { return mWindow.mRegisterPanel->mAutoUpdateCheckBox; }

    // The file dialogs and message boxes the actions and panels use.
    MainWindow::Desktop& Desktop() const { return mWindow.mDesktop; }

private:
    CUpdateChain& Update() const { return *mWindow.mUpdateChain; }
    CWindowMenus& Menus() const { return *mWindow.mMenus; }

    MainWindow& mWindow;
};
