// The application shell: start-up to the window shown (offscreen, every panel
// built), and one status-poll tick and one UpdateUi against the in-process
// converter simulator (a PAV-3G; until its own panel is in the table, a
// stand-in reads its 15 status registers).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "appbenchmain.h"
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

// Start-up to the window shown with the first N rows of the model table,
// and what each panel adds: the difference from a window without panels,
// built in the same iterations, divided by N.
double StartUpMilliseconds(CSimConverter& converter, const ModelPanelTable& table)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    CSimWindowSetup setup;
    setup.resources = DataFolder();
    setup.font = kTestHostFont;
    setup.makeLink = [&converter] { return new CSimSerialLink(converter); };
    setup.discoverAtStart = false;
    std::unique_ptr<MainWindow> window = OpenSimWindow(table, setup);
    window->show();
    QCoreApplication::processEvents();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    window.reset();
    return elapsed;
}

void BM_StartUpWithPanels(benchmark::State& state)
{
    CSimConverter converter;
    ModelPanelTable table = ModelPanels();
    table.resize(std::min<size_t>(table.size(), size_t(state.range(0))));
    double withPanels = 0.0;
    double without = 0.0;
    for (auto _ : state)
    {
        withPanels += StartUpMilliseconds(converter, table);
        without += StartUpMilliseconds(converter, {});
    }
    const double n = double(state.iterations());
    state.counters["startup_ms"] = withPanels / n;
    state.counters["per_panel_ms"] = (withPanels - without) / n / double(table.size());
}
BENCHMARK(BM_StartUpWithPanels)
    ->DenseRange(1, int(ModelPanels().size()))
    ->Unit(benchmark::kMillisecond);

// Each panel of the table built once more beside the window's own, in a
// hidden container of the window's form so that the window's style sheet
// applies as it does at start-up: its constructor (the Designer form's
// setupUi), its InitUi and the polish the window's show gives its widgets
// apart.
void BM_PanelBuild(benchmark::State& state)
{
    CSimConverter converter;
    const ModelPanelTable table = ModelPanels();
    const ModelPanelRow& row = table.at(size_t(state.range(0)));
    state.SetLabel(row.container);
    std::unique_ptr<MainWindow> window = MakeWindow(converter, false);
    window->show();
    QCoreApplication::processEvents();
    double constructed = 0.0;
    double initialised = 0.0;
    double polished = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        auto container = std::make_unique<QWidget>(window->centralWidget());
        container->hide();
        const Clock::time_point start = Clock::now();
        std::unique_ptr<ModelPanel> panel = row.makePanel(*window, container.get());
        const Clock::time_point built = Clock::now();
        panel->InitUi();
        const Clock::time_point ready = Clock::now();
        // Showing the window polishes every widget of every form, shown or not.
        container->ensurePolished();
        const Clock::time_point polishedAt = Clock::now();
        constructed += std::chrono::duration<double, std::milli>(built - start).count();
        initialised += std::chrono::duration<double, std::milli>(ready - built).count();
        polished += std::chrono::duration<double, std::milli>(polishedAt - ready).count();
        state.PauseTiming();
        panel.reset();
        container.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["form_ms"] = constructed / n;
    state.counters["initui_ms"] = initialised / n;
    state.counters["polish_ms"] = polished / n;
}
BENCHMARK(BM_PanelBuild)
    ->DenseRange(0, int(ModelPanels().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// A window connected to a simulated PAV-3G.
struct CConnected
{
    CConnected()
    {
        SimConverterFromResources(mConverter, DataFolder(), QStringLiteral("PAV-3G"));
        mConverter.SetSerialID("SN000042");
        mWindow = MakeWindow(mConverter, true);
        while (mWindow->IsDiscovering() || !Probe().CmdEngine()->isConnected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }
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
    while (window.IsDiscovering() || !CWindowProbe(window).CmdEngine()->isConnected())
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
    return RunBenchmarksInApp(argc, argv);
}
