#pragma once

// The real MainWindow, offscreen, with one model's panel and block in its
// table, connected over the in-process link to a simulated converter made
// from the model's own files in the program's resource folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "app/modelpaneltable.h"
#include "models/common/modelimages.h"
#include "modelsimrig.h"
#include "platform/runmode.h"

// One application object per process, with preferences in a folder of its own.
inline void EnsurePanelApp()
{
    static QTemporaryDir config;
    static bool made = false;
    if (made)
        return;
    made = true;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    static int argc = 1;
    static char name[] = "test_models";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The host: the program's resource folder, the window's signals raised the
// way the real host raises them.
class CPanelTestHost : public CAppIF
{
public:
    using CAppIF::CAppIF;
    void ChangeModuleType() override { emit ChangeModuleTypeSignal(); }
    void NewConnection() override { emit NewConnectionSignal(); }
    void DisConnection() override {}
    bool IsManufacturingMode() const override { return sUserRunMode >= kManufacturingMode; }
    bool IsDevelopmentMode() const override { return sUserRunMode >= kDeveloperMode; }
    CModuleTypeXMLIF* GetModuleTypeXMLObject() const override { return new CModuleTypeXML; }
    CAssembliesXMLIF* GetAssembliesXMLObject() const override { return new CAssembliesXML; }
    CSerialIF* GetSerialIF() const override { return nullptr; }
    QString GetResourcePath() const override { return ProgramResources(); }
    QString GetFont() const override { return {}; }
    QString GetAppLevelCustomStyle() const override { return {}; }
    QString GetDeviceUICustomStyle() const override { return {}; }
    QString GetAppVersionNumber() const override { return QStringLiteral("v1.0.0"); }
};

// Panel and Block make the model's row; the window starts in run mode runMode.
template <class Panel, class Block> class PanelRig : public ::testing::Test
{
protected:
    PanelRig(ModuleTypeID type, const char* container) : mType(type), mContainerName(container)
    {
        EnsurePanelApp();
        mSavedRunMode = sUserRunMode;
        EXPECT_TRUE(SetUpClassicConverter(mSim, type));
    }

    ~PanelRig() override
    {
        mWindow.reset();
        sUserRunMode = mSavedRunMode;
    }

    // Builds the window with the model's row and waits for the connection.
    template <class RowBlock = Block> void Start(UserRunMode runMode = kEndUserMode)
    {
        sUserRunMode = runMode;
        ModelPanelTable table;
        table.push_back(MakeModelPanelRow<Panel, RowBlock>({mType}, mContainerName));
        MainWindow::Options options;
        options.makeAppIF = [](QObject* parent) { return new CPanelTestHost(parent); };
        options.makeSerialIF = [this] { return mLink = new CSimSerialLink(mSim); };
        options.watchSleep = false;
        mWindow = std::make_unique<MainWindow>(std::move(table), options);
        ASSERT_TRUE(SpinUntil([this] { return !mWindow->IsDiscovering(); }));
        // isRunning() turns false before the thread has sent finished(); after
        // wait() everything it posted is queued and the loop below runs it.
        mWindow->WaitForDiscoveryThread();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        mPanel = dynamic_cast<Panel*>(mWindow->PanelFor(mType));
        ASSERT_NE(mPanel, nullptr);
    }

    ::testing::AssertionResult Ready() const
    {
        if (!mWindow->mCmdEngine->isConnected())
            return ::testing::AssertionFailure()
                   << "not connected: " << mWindow->mLastErrorMessage.toStdString();
        if (!mWindow->mConfigEnabled)
            return ::testing::AssertionFailure() << "the block did not read back";
        if (mWindow->mCurrentDeviceUi != mType)
            return ::testing::AssertionFailure()
                   << "panel " << mWindow->mCurrentDeviceUi << " shown";
        return ::testing::AssertionSuccess();
    }

    template <class T = QWidget> T* Find(const char* name) const
    {
        T* widget = mPanel->Container()->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QLabel* Label(const char* name) const { return Find<QLabel>(name); }

    // What a user's pick of item index does.
    void Choose(const char* combo, int index)
    {
        QComboBox* box = Find<QComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    Block* ConnectedBlock() const { return dynamic_cast<Block*>(mWindow->mConfigBlock); }

    // Registers as the status poll finds them, then one poll.
    void Poll(const std::vector<std::pair<uint32, uint8>>& registers)
    {
        for (uint32 address = 0; address < 16; ++address)
            mSim.SetRegister(kSPIControl, 0, address, 0);
        for (const auto& [address, value] : registers)
            mSim.SetRegister(kSPIControl, 0, address, value);
        mWindow->UpdateStatusUi();
    }

    static bool SamePixmap(const QLabel* label, const char* image)
    {
        const QPixmap shown = label->pixmap(Qt::ReturnByValue);
        return !shown.isNull() && shown.toImage() == ModelImage(QLatin1String(image)).toImage();
    }

    ModuleTypeID mType;
    const char* mContainerName;
    CSimConverter mSim;
    CSimSerialLink* mLink = nullptr; // the engine's
    std::unique_ptr<MainWindow> mWindow;
    Panel* mPanel = nullptr;
    UserRunMode mSavedRunMode = kEndUserMode;
};

// The colour SetStatusColor gives (ok, active).
inline QString Blue()
{
    return QStringLiteral("color: rgb(0,0,220)");
}
inline QString DarkRed()
{
    return QStringLiteral("color: rgb(153,0,0)");
}
inline QString Black()
{
    return QStringLiteral("color: black");
}
