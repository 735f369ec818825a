// The application shell: start-up to the window shown (offscreen, every panel
// built), and one status-poll tick and one UpdateUi against the in-process
// converter simulator (a PAV-3G; until its own panel is in the table, a
// stand-in reads its 15 status registers).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "models/modelpanels.h"
#include "simconverter.h"
#include "simresources.h"
#include "simseriallink.h"
#include "simwindow.h"

namespace
{
QString DataFolder()
{
    return QStringLiteral(VYR_TEST_DATA_DIR);
}

// A panel whose status read is a classic model's: one run of 15 registers.
class CBenchPanel : public ModelPanel
{
public:
    using ModelPanel::ModelPanel;
    void InitUi() override {}
    void UpdateUi() override {}
    void SetEnableState(bool, bool) override {}
    CCmdEngine::ResultCode LoadRegisters() override { return LoadRegisterRun(0, 15); }
    void UpdateStatusUi() override {}
};

ModelPanelTable BenchTable()
{
    ModelPanelTable table = ModelPanels();
    const bool served = std::any_of(
        table.begin(), table.end(),
        [](const ModelPanelRow& row)
        { return std::find(row.ids.begin(), row.ids.end(), kPav3GModuleType) != row.ids.end(); });
    if (!served)
        table.push_back(MakeModelPanelRow<CBenchPanel>({kPav3GModuleType}, "mPavWidget"));
    return table;
}

std::unique_ptr<MainWindow> MakeWindow(CSimConverter& converter, bool discover)
{
    CSimWindowSetup setup;
    setup.resources = DataFolder();
    setup.font = kTestHostFont;
    setup.makeLink = [&converter] { return new CSimSerialLink(converter); };
    setup.discoverAtStart = discover;
    return OpenSimWindow(BenchTable(), setup);
}

void BM_StartUpToWindowShown(benchmark::State& state)
{
    CSimConverter converter;
    for (auto _ : state)
    {
        std::unique_ptr<MainWindow> window = MakeWindow(converter, false);
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToWindowShown)->Unit(benchmark::kMillisecond);

// A window connected to a simulated PAV-3G.
struct CConnected
{
    CConnected()
    {
        SimConverterFromResources(mConverter, DataFolder(), QStringLiteral("PAV-3G"));
        mConverter.SetSerialID("SN000042");
        mWindow = MakeWindow(mConverter, true);
        while (mWindow->IsDiscovering() || !mWindow->mCmdEngine->isConnected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    CSimConverter mConverter;
    std::unique_ptr<MainWindow> mWindow;
};

void BM_StatusTick(benchmark::State& state)
{
    CConnected rig;
    for (auto _ : state)
        QMetaObject::invokeMethod(rig.mWindow.get(), "StatusTimer", Qt::DirectConnection);
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatusTick)->Unit(benchmark::kMicrosecond);

// The simulator's link with a real port's waits: a read that finds too few
// bytes waits for more until its time-out, counted from the call.
class CWaitingLink : public CSimSerialLink
{
public:
    using CSimSerialLink::CSimSerialLink;
    uint32 StreamIn(uint8* buffer, uint32 count) override
    {
        QElapsedTimer clock;
        clock.start();
        uint32 got = 0;
        for (;;)
        {
            got += CSimSerialLink::StreamIn(buffer + got, count - got);
            if (got >= count || clock.elapsed() >= ReadTimeoutMs())
                return got;
            QThread::msleep(1);
        }
    }
};

// The event loop with the poll running against a converter stuck busy
// (arg 0) or silent (arg 1), over a link that waits its 2 s read time-out:
// the longest time the window did not answer, and the share of time it was
// free. A 10 ms probe timer measures both.
void BM_PollAgainstAStuckConverter(benchmark::State& state)
{
    constexpr int kProbeMs = 10;
    constexpr int kRunMs = 40000;
    CSimConverter converter;
    SimConverterFromResources(converter, DataFolder(), QStringLiteral("PAV-3G"));
    converter.SetSerialID("SN000042");
    CSimWindowSetup setup;
    setup.resources = DataFolder();
    setup.font = kTestHostFont;
    setup.makeLink = [&converter] { return new CWaitingLink(converter); };
    std::unique_ptr<MainWindow> owner = OpenSimWindow(BenchTable(), setup);
    MainWindow& window = *owner;
    while (window.IsDiscovering() || !window.mCmdEngine->isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    if (state.range(0) == 0)
        converter.BusyBefore(SimCode::kReadDeviceDataImmediate, kSimBusyForever, kSimForever);
    else
        converter.StopAnsweringAfter(0);

    qint64 longestStallMs = 0;
    qint64 stalledMs = 0;
    for (auto _ : state)
    {
        QElapsedTimer run;
        run.start();
        qint64 last = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout,
                         [&]
                         {
                             const qint64 now = run.elapsed();
                             const qint64 stall = now - last - kProbeMs;
                             if (stall > kProbeMs)
                             {
                                 stalledMs += stall;
                                 longestStallMs = std::max(longestStallMs, stall);
                             }
                             last = now;
                         });
        probe.start(kProbeMs);
        while (run.elapsed() < kRunMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    state.counters["longest_stall_ms"] = double(longestStallMs);
    state.counters["free_share"] = 1.0 - double(stalledMs) / double(kRunMs);
}
BENCHMARK(BM_PollAgainstAStuckConverter)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_UpdateUi(benchmark::State& state)
{
    CConnected rig;
    for (auto _ : state)
        rig.mWindow->UpdateUi();
}
BENCHMARK(BM_UpdateUi)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
