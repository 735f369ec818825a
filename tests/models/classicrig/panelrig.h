#pragma once

// The real MainWindow, offscreen, with the classic panels, connected over the
// in-process link to a simulated converter made from the program's own
// resource files: the panel as the program shows it, driven by a test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/moduletypexml.h"
#include "platform/appif.h"
#include "platform/runmode.h"
#include "simconverter.h"
#include "simresources.h"
#include "simseriallink.h"

using Bytes = std::vector<uint8>;

inline QString ClassicResources()
{
    return QStringLiteral(VYR_CLASSIC_RESOURCES);
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Debug lines written while a test runs. Worker threads (discovery) write
// debug lines too, so the list is locked.
class CDebugCapture
{
public:
    static CDebugCapture& Instance()
    {
        static CDebugCapture capture;
        return capture;
    }
    void Add(const QString& line)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }
    int CountStartingWith(const QString& prefix)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        int count = 0;
        for (const QString& line : mLines)
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

private:
    std::mutex mMutex;
    std::vector<QString> mLines;
};

inline void EnsureClassicApp()
{
    static QTemporaryDir config;
    static bool made = false;
    if (made)
        return;
    made = true;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    static int argc = 1;
    static char name[] = "test_classic_models";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text)
        {
            if (type == QtDebugMsg)
                CDebugCapture::Instance().Add(text);
        });
}

inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class CClassicHost : public CAppIF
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
    QString GetResourcePath() const override { return ClassicResources(); }
    QString GetFont() const override { return {}; }
    QString GetAppLevelCustomStyle() const override { return {}; }
    QString GetDeviceUICustomStyle() const override { return {}; }
    QString GetAppVersionNumber() const override { return QStringLiteral("v1.0.0"); }
};

// Same picture as the resource image of that name (":/media/images/<name>.png").
inline bool ShowsImage(const QLabel* label, const char* name)
{
    const QPixmap expected(QStringLiteral(":/media/images/%1.png").arg(QLatin1String(name)));
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !expected.isNull() && shown.toImage() == expected.toImage();
}

class PanelRig : public ::testing::Test
{
protected:
    PanelRig() { EnsureClassicApp(); }

    ~PanelRig() override
    {
        mWindow.reset();
        sUserRunMode = mSavedRunMode;
    }

    // The window with the table, connected to a converter of the type as the
    // resource files describe it.
    void Start(ModelPanelTable table, const char* typeName, ModuleTypeID id,
               UserRunMode mode = kEndUserMode)
    {
        sUserRunMode = mode;
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vyr"),
                  QStringLiteral("Vyr Trimdeck"))
            .clear();
        ASSERT_EQ(SimConverterFromResources(mConverter, ClassicResources(),
                                            QString::fromLatin1(typeName)),
                  kSimLoadOk);
        mConverter.SetSerialID("SN000077");
        mConverter.SetModuleName("Bench B");
        MainWindow::Options options;
        options.makeAppIF = [](QObject* parent) { return new CClassicHost(parent); };
        options.makeSerialIF = [this] { return new CSimSerialLink(mConverter); };
        options.watchSleep = false;
        options.discoverAtStart = true;
        mWindow = std::make_unique<MainWindow>(std::move(table), options);
        ASSERT_TRUE(SpinUntil([&] { return !mWindow->IsDiscovering(); }));
        // isRunning() turns false before the thread has sent finished(); after
        // wait() everything it posted is queued and the loop below runs it.
        mWindow->WaitForDiscoveryThread();
        ASSERT_TRUE(SpinUntil([&] { return Connected() && mWindow->mCurrentDeviceUi == id; }));
        QCoreApplication::processEvents();
        mConverter.ClearFrames();
        CDebugCapture::Instance().Clear();
    }

    bool Connected() const { return mWindow->mCmdEngine && mWindow->mCmdEngine->isConnected(); }
    Bytes Stored() const { return mConverter.ConfigBlock(0, 0); }
    size_t BlockWrites() const
    {
        return mConverter.FramesWithCode(SimCode::kWriteConfigData).size();
    }
    void SetRegister(uint32 address, uint8 value)
    {
        mConverter.SetRegister(kSPIControl, 0, address, value);
    }
    // One status poll, as the timer runs it.
    void Poll() { mWindow->UpdateStatusUi(); }
    // The user picks item index of the combo box.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Debug lines that start with the prefix.
    static int DebugLines(const QString& prefix)
    {
        return CDebugCapture::Instance().CountStartingWith(prefix);
    }

    CSimConverter mConverter;
    std::unique_ptr<MainWindow> mWindow;
    UserRunMode mSavedRunMode = sUserRunMode;
};
