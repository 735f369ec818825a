#pragma once

// The real MainWindow, offscreen, over the in-process converter simulator:
// a host adapter that raises the window's signals, the simulator's link in
// place of the serial port, preferences in a private folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "apphelpers.h"
#include "platform/runmode.h"
#include "protocol/configblockif.h"
#include "simconverter.h"
#include "simresources.h"
#include "simseriallink.h"
#include "simwindow.h"
#include "testhost.h"
#include "widgets/vyrcombobox.h"

inline QString TestData()
{
    return QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA"));
}

// A link whose port search waits until the test opens the gate: discovery
// then stays running as long as a test needs it to.
class CGatedLink : public CSimSerialLink
{
public:
    using CSimSerialLink::CSimSerialLink;
    void QuerySerialPorts() override
    {
        while (mClosed.load())
            QThread::msleep(1);
        CSimSerialLink::QuerySerialPorts();
    }
    std::atomic<bool> mClosed{false};
};

// Ctrl+Q as the keyboard gives it: to the focused widget of the active
// window (a dialog when one is up), through the shortcut map.
inline void PressCtrlQ()
{
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
    QApplication::sendEvent(target, &press);
    QCoreApplication::processEvents();
}

// A block of the pav3g test type: FPGA 0, block 0, 64 bytes.
class CRigBlock : public CConfigBlockIF
{
public:
    CRigBlock(const CCmdEngine& engine, uint8 fpga, uint8 block)
        : CConfigBlockIF(engine, fpga, block)
    {
    }
    void ClearToFactoryDefaults() override {}
    bool Save(QSettings&) const override { return true; }
    bool Load(QSettings&) override { return true; }
    int StreamIn(const CCommProtocol& protocol) override
    {
        return protocol.ReadConfigData(mFPGAID, mBlockID, mData, sizeof mData) == 0
                   ? int(sizeof mData)
                   : 0;
    }
    int StreamOut(CCommProtocol& protocol) const override
    {
        return protocol.WriteConfigData(mFPGAID, mBlockID, mData, sizeof mData);
    }
    std::vector<uint8> SettingsImage() const override
    {
        return std::vector<uint8>(std::begin(mData), std::end(mData));
    }
    void RestoreSettings(const std::vector<uint8>& image) override
    {
        if (image.size() == sizeof mData)
            std::copy(image.begin(), image.end(), std::begin(mData));
    }
    uint8 mData[64] = {};
};

// A panel without a form that reads the first 15 status registers and
// counts what the window asks of it.
class CRigPanel : public ModelPanel
{
public:
    using ModelPanel::ModelPanel;
    void InitUi() override
    {
        if (sOnInit)
            sOnInit();
    }
    void UpdateUi() override
    {
        ++mUpdates;
        mShownEnabled = ConfigEnabled();
    }
    void SetEnableState(bool, bool) override {}
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine&) override
    {
        ++mLoads;
        if (mLoadMs > 0)
            QThread::msleep(mLoadMs);
        return LoadRegisterRun(0, 15);
    }
    void UpdateStatusUi() override
    {
        ++mStatusUpdates;
        if (mReadsInPass)
            LoadRegisterRun(15, 1);
    }
    void TerminateUi() override { ++mTerminations; }
    int mUpdates = 0;
    int mLoads = 0;
    int mStatusUpdates = 0;
    int mLoadMs = 0;           // how long a status read holds the window
    bool mReadsInPass = false; // whether the status pass reads a register of its own
    int mTerminations = 0;
    bool mShownEnabled = false; // whether the last refresh showed the controls on
    // Called as any rig panel is set up.
    static inline std::function<void()> sOnInit;
};

// A rig panel of a model with LUT slots: the LUT menus show with it, and
// their actions reach it.
class CRigLutPanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    bool HasLutMenus() const override { return true; }
    void LutAction(int slot) override { mLutSlots.push_back(slot); }
    std::vector<int> mLutSlots;
};

// PAV-3G (1) on the PAV-3G container, PAV-PLUS with PAV-PL-1 (11, 42), DYE-BIN (12).
inline ModelPanelTable RigTable()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<CRigPanel, CRigBlock>({kPav3GModuleType}, "mPavWidget"));
    table.push_back(
        MakeModelPanelRow<CRigPanel>({kPavPlusModuleType, kPavPl1ModuleType}, "mPavPlusWidget"));
    table.push_back(MakeModelPanelRow<CRigLutPanel>({kDyeBinModuleType}, "mDyeBinWidget"));
    return table;
}

class ShellRig : public ::testing::Test
{
protected:
    ShellRig()
    {
        EnsureApp();
        ClearPreferences();
        mSavedRunMode = sUserRunMode;
        EXPECT_EQ(SimConverterFromResources(mConverter, TestData(), QStringLiteral("PAV-3G")),
                  kSimLoadOk);
        mConverter.SetSerialID("SN000042");
        mConverter.SetModuleName("Bench A");
    }

    ~ShellRig() override
    {
        if (mWindow)
        {
            Link().mClosed = false;
            mWindow.reset();
        }
        sUserRunMode = mSavedRunMode;
    }

    // Builds the window; with discover it waits for the first discovery's end.
    void Start(ModelPanelTable table = RigTable(), bool discover = true, int ports = 1,
               int converterPort = 0)
    {
        CSimWindowSetup setup;
        setup.resources = TestData();
        setup.font = kTestHostFont;
        setup.makeLink = [this, ports, converterPort]
        { return mLink = new CGatedLink(mConverter, ports, converterPort); };
        setup.discoverAtStart = discover;
        setup.host = &mHost;
        mWindow = OpenSimWindow(std::move(table), setup);
        if (discover)
            WaitForDiscovery();
    }

    void WaitForDiscovery() { ::WaitForDiscovery(*mWindow); }

    void Invoke(const char* slot)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), slot, Qt::DirectConnection)) << slot;
    }

    void PostList(const QStringList& names, const QIntList& ports, const QStringList& serials)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "PostDeviceAddedList",
                                              Qt::DirectConnection, Q_ARG(QStringList, names),
                                              Q_ARG(QIntList, ports), Q_ARG(QStringList, serials)));
    }

    CGatedLink& Link() { return *mLink; }
    // The window's private state, by name.
    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }
    QString Status() const { return mWindow->StatusText(); }
    bool Connected() const { return Probe().CmdEngine()->isConnected(); }
    size_t Frames(uint8 code) const { return mConverter.FramesWithCode(code).size(); }
    template <class T> T* Find(const char* name) const
    {
        return mWindow->findChild<T*>(QLatin1String(name));
    }
    CRigPanel* RigPanel(int id) const { return dynamic_cast<CRigPanel*>(mWindow->PanelFor(id)); }
    // The status image of the panel shown, which the register panel shows.
    CStatusImage& ShownImage() const { return mWindow->CurrentPanel()->StatusImage(); }

    CSimConverter mConverter;
    CGatedLink* mLink = nullptr;  // the engine's
    CWindowHost* mHost = nullptr; // the window's child
    std::unique_ptr<MainWindow> mWindow;
    UserRunMode mSavedRunMode = kEndUserMode;
};
