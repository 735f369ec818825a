// The application shell: start-up to the window shown (offscreen, every row
// of the model table, each panel built when first shown), and one
// status-poll tick and one UpdateUi against the in-process converter
// simulator (a PAV-3G; until its own panel is in the table, a stand-in reads
// its 15 status registers).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "appbenchmain.h"
#include "catalogue/moduletype.h"
#include "median.h"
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
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine&) override
    {
        return LoadRegisterRun(0, 15);
    }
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

int64_t CpuMicroseconds(clockid_t clock)
{
    timespec used{};
    clock_gettime(clock, &used);
    return int64_t(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

// What one start-up cost: wall and process CPU, in milliseconds.
struct CStartUpCost
{
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

template <class Start> CStartUpCost Measure(Start&& start)
{
    const int64_t wall = CpuMicroseconds(CLOCK_MONOTONIC);
    const int64_t cpu = CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
    start();
    return {double(CpuMicroseconds(CLOCK_MONOTONIC) - wall) / 1000.0,
            double(CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / 1000.0};
}

// Start-up to the window shown with every row of the model table, beside a
// minimal QWidget shown in the same iterations: the window made, shown and
// its first events processed, then closed outside the measure.
void BM_StartUp(benchmark::State& state)
{
    CSimConverter converter;
    const ModelPanelTable table = BenchTable();
    state.SetLabel(std::to_string(table.size()) + " rows");
    CStartUpCost window;
    CStartUpCost minimal;
    for (auto _ : state)
    {
        std::unique_ptr<MainWindow> shown;
        const CStartUpCost w = Measure(
            [&]
            {
                shown = MakeWindow(converter, false);
                shown->show();
                QCoreApplication::processEvents();
            });
        std::unique_ptr<QWidget> plain;
        const CStartUpCost m = Measure(
            [&]
            {
                plain = std::make_unique<QWidget>();
                plain->resize(709, 537);
                plain->show();
                QCoreApplication::processEvents();
            });
        state.PauseTiming();
        shown.reset();
        plain.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.wallMs += w.wallMs;
        window.cpuMs += w.cpuMs;
        minimal.wallMs += m.wallMs;
        minimal.cpuMs += m.cpuMs;
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = window.wallMs / n;
    state.counters["window_cpu_ms"] = window.cpuMs / n;
    state.counters["minimal_ms"] = minimal.wallMs / n;
    state.counters["window/minimal"] = window.wallMs / minimal.wallMs;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

// What one start of a process costs, from its spawn to its end: the wall
// time and the CPU of the child (user and system).
struct CProcessCost
{
    double wallMs = -1.0;
    double cpuMs = 0.0;
};

CProcessCost RunProbe(const char* mode)
{
    const std::string probe = VYR_STARTUP_PROBE;
    char* const argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(mode), nullptr};
    const int64_t start = CpuMicroseconds(CLOCK_MONOTONIC);
    pid_t child = 0;
    if (posix_spawn(&child, probe.c_str(), nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    rusage used{};
    if (wait4(child, &status, 0, &used) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    return {double(CpuMicroseconds(CLOCK_MONOTONIC) - start) / 1000.0,
            ms(used.ru_utime) + ms(used.ru_stime)};
}

// The whole program's start, from the process spawned to its window exposed
// (splash, every row of the model table, the splash finished), beside a
// minimal process showing a bare QWidget, in alternation: both pay for the
// dynamic loader, the platform plugin and the first window on the display.
// The children use the platform the benchmark runs under (offscreen unless
// QT_QPA_PLATFORM says otherwise, e.g. xcb with DISPLAY set).
void BM_ProgramStartUp(benchmark::State& state)
{
    qputenv("TRIMDECK_RESOURCES", QByteArrayLiteral(VYR_PROGRAM_RESOURCES));
    state.SetLabel(QGuiApplication::platformName().toStdString());
    std::vector<double> program;
    std::vector<double> minimal;
    std::vector<double> programCpu;
    std::vector<double> minimalCpu;
    std::vector<double> pairRatios;
    for (auto _ : state)
    {
        const CProcessCost p = RunProbe("program");
        const CProcessCost m = RunProbe("minimal");
        if (p.wallMs < 0 || m.wallMs < 0)
            return state.SkipWithError("the start-up probe failed");
        program.push_back(p.wallMs);
        minimal.push_back(m.wallMs);
        programCpu.push_back(p.cpuMs);
        minimalCpu.push_back(m.cpuMs);
        pairRatios.push_back(p.wallMs / m.wallMs);
    }
    state.counters["program_ms"] = Median(program);
    state.counters["minimal_ms"] = Median(minimal);
    state.counters["program/minimal"] = Median(program) / Median(minimal);
    // The ratio within each pair, run back to back: the machine's slower
    // and faster phases fall on both processes of a pair alike.
    state.counters["pair_ratio"] = Median(pairRatios);
    state.counters["program_cpu_ms"] = Median(programCpu);
    state.counters["minimal_cpu_ms"] = Median(minimalCpu);
}
BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The instructions the GUI thread of one process of the probe (mode) runs
// from the process's start to its window exposed, as callgrind counts them,
// on a virtual X display of its own whose one screen is width x height
// pixels at dpi dots per inch, with the fonts bench/fonts.conf names; -1
// when they could not be counted (xvfb-run or valgrind missing, the probe
// failed). The GUI thread alone: the port search runs on a thread of its own
// meanwhile, and how much of it falls before the window is exposed is up to
// the scheduler.
double StartUpInstructions(const char* mode, int width, int height, int dpi)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return -1;
    const std::string server = "-screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
                               "x24 -dpi " + std::to_string(dpi);
    std::vector<std::string> args = {
        "xvfb-run",
        "-a",
        "-s",
        server,
        "env",
        "QT_QPA_PLATFORM=xcb",
        "FONTCONFIG_FILE=" VYR_BENCH_FONTS,
        "valgrind",
        "--tool=callgrind",
        "--separate-threads=yes",
        "--callgrind-out-file=" + folder.filePath(QStringLiteral("callgrind.%p")).toStdString(),
        VYR_STARTUP_PROBE,
        mode};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // A file per process and thread, "-01" the first thread's. The GL
    // library forks a child that ends at once while the first window is
    // made; it has a file of its own, with the probe's count up to the fork:
    // the probe's is the largest.
    double instructions = -1;
    const QDir counted(folder.path());
    for (const QString& name : counted.entryList({QStringLiteral("callgrind.*-01")}, QDir::Files))
    {
        QFile file(counted.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // Callgrind's last lines: "totals: <instructions>".
        while (!file.atEnd())
        {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("totals: "))
                instructions = std::max(instructions, line.mid(8).toDouble());
        }
    }
    return instructions;
}

// The program's start in instructions, which repeat whatever else the
// machine runs: the probe's program (the application made as main() makes
// it, the splash, the window with every row of the model table) from its
// start to its window exposed, against the minimal process showing a bare
// QWidget, on a screen of each kind (args: width, height, dpi). Xvfb's
// screens are 100 dpi unless told, for which Qt scales by 1.04: the window
// fits 1600 x 1200 at that factor, and 800 x 600 only at 1; at 192 dpi (2)
// 1920 x 1080 takes it at 1.75.
void BM_InstructionsToTheWindow(benchmark::State& state)
{
    qputenv("TRIMDECK_RESOURCES", QByteArrayLiteral(VYR_PROGRAM_RESOURCES));
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int dpi = int(state.range(2));
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " at " +
                   std::to_string(dpi) + " dpi");
    double program = 0;
    double minimal = 0;
    for (auto _ : state)
    {
        program = StartUpInstructions("program", width, height, dpi);
        minimal = StartUpInstructions("minimal", width, height, dpi);
        if (program < 0 || minimal < 0)
            return state.SkipWithError("not counted: needs xvfb-run and valgrind, or the "
                                       "start-up probe failed");
    }
    state.counters["program_instructions"] = program;
    state.counters["minimal_instructions"] = minimal;
    state.counters["program/minimal"] = program / minimal;
}
BENCHMARK(BM_InstructionsToTheWindow)
    ->Args({1600, 1200, 100})
    ->Args({800, 600, 100})
    ->Args({1920, 1080, 192})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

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

// The status tick's own work in process (no link, no event loop); the
// running window's tick over a real link is link_bench's BM_StatusTick.
void BM_StatusTickInProcess(benchmark::State& state)
{
    CConnected rig;
    for (auto _ : state)
        QMetaObject::invokeMethod(rig.mWindow.get(), "StatusTimer", Qt::DirectConnection);
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatusTickInProcess)->Unit(benchmark::kMicrosecond);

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

// The window over the simulated converter through a link that waits its
// read time-out, as a real port does.
std::unique_ptr<MainWindow> OpenWaitingWindow(CSimConverter& converter,
                                              const QString& resources = DataFolder())
{
    CSimWindowSetup setup;
    setup.resources = resources;
    setup.font = kTestHostFont;
    setup.makeLink = [&converter] { return new CWaitingLink(converter); };
    return OpenSimWindow(BenchTable(), setup);
}

// How long the window did not answer while its event loop ran for runMs, as
// a 10 ms probe timer finds it: the longest stall, and all stalls of more
// than one probe period together.
// Also when the window first answered after a stall as long as a
// converter's wait (half a second and more): a layout or a paint is shorter.
struct CStalls
{
    qint64 longestMs = 0;
    qint64 totalMs = 0;
    std::chrono::steady_clock::time_point firstWaitEnd;
};

CStalls ProbeStalls(int runMs)
{
    constexpr int kProbeMs = 10;
    constexpr int kWaitMs = 500;
    CStalls stalls;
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
                             stalls.totalMs += stall;
                             stalls.longestMs = std::max(stalls.longestMs, stall);
                         }
                         if (stall >= kWaitMs &&
                             stalls.firstWaitEnd.time_since_epoch().count() == 0)
                             stalls.firstWaitEnd = std::chrono::steady_clock::now();
                         last = now;
                     });
    probe.start(kProbeMs);
    while (run.elapsed() < runMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return stalls;
}

// The event loop with the poll running against a converter stuck busy
// (arg 0) or silent (arg 1), over a link that waits its 2 s read time-out:
// the longest time the window did not answer, and the share of time it was
// free.
void BM_PollAgainstAStuckConverter(benchmark::State& state)
{
    constexpr int kRunMs = 40000;
    CSimConverter converter;
    SimConverterFromResources(converter, DataFolder(), QStringLiteral("PAV-3G"));
    converter.SetSerialID("SN000042");
    std::unique_ptr<MainWindow> owner = OpenWaitingWindow(converter);
    MainWindow& window = *owner;
    while (window.IsDiscovering() || !CWindowProbe(window).CmdEngine()->isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    if (state.range(0) == 0)
        converter.BusyBefore(SimCode::kReadDeviceDataImmediate, kSimBusyForever, kSimForever);
    else
        converter.StopAnsweringAfter(0);

    CStalls stalls;
    for (auto _ : state)
        stalls = ProbeStalls(kRunMs);
    state.counters["longest_stall_ms"] = double(stalls.longestMs);
    state.counters["free_share"] = 1.0 - double(stalls.totalMs) / double(kRunMs);
}
BENCHMARK(BM_PollAgainstAStuckConverter)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Each command the window sends by itself, discovery's probe first: the
// busy-converter benchmarks take one at a time.
void EachCommandTheWindowSends(benchmark::internal::Benchmark* benchmark)
{
    for (int code : {0x80, 0x81, 0x9B, 0x95, 0x99, 0x83, 0x97, 0x84, 0x9E, 0x8C})
        benchmark->Arg(code);
}

// A converter busy for ever on one command (arg: its code) from the moment
// the program starts: discovery, the connection, its refreshes and the
// status poll over a link that waits its 2 s read time-out. The longest
// time the window did not answer, from the window made and its discovery
// started, against the read time-out.
void BM_BusyConverterStall(benchmark::State& state)
{
    constexpr int kRunMs = 20000;
    const uint8 code = uint8(state.range(0));
    CSimConverter converter;
    SimConverterFromResources(converter, DataFolder(), QStringLiteral("PAV-3G"));
    converter.SetSerialID("SN000042");
    converter.BusyBefore(code, kSimBusyForever, kSimForever);
    state.SetLabel(QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')).toStdString());
    CStalls stalls;
    int readTimeoutMs = 0;
    for (auto _ : state)
    {
        std::unique_ptr<MainWindow> window = OpenWaitingWindow(converter);
        readTimeoutMs = CWindowProbe(*window).CmdEngine()->SerialIF()->ReadTimeoutMs();
        stalls = ProbeStalls(kRunMs);
        window->WaitForDiscoveryThread();
    }
    state.counters["longest_stall_ms"] = double(stalls.longestMs);
    state.counters["read_timeout_ms"] = double(readTimeoutMs);
    state.counters["stall/timeout"] = double(stalls.longestMs) / double(readTimeoutMs);
}
BENCHMARK(BM_BusyConverterStall)
    ->Apply(EachCommandTheWindowSends)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// When a window is first exposed: mapped and drawn, what the user sees first.
class CExposedAt : public QObject
{
public:
    explicit CExposedAt(QWidget& window)
    {
        window.createWinId();
        window.windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() &&
            mAt.time_since_epoch().count() == 0)
            mAt = std::chrono::steady_clock::now();
        return false;
    }
    std::chrono::steady_clock::time_point mAt;
};

// The same for the first stall of a model's window from its start, with a
// converter busy for ever on one command (args: the model's type id, the
// command): the connection, which builds the model's panel, and its first
// refresh, which waits for the converter. Timed from the window's first
// expose, as the user sees it, to the window answering after that first
// wait: against the read time-out, the goal is the read time-out and at most
// 50 ms more. The longest stall is given too.
void BM_FirstStallOfAModel(benchmark::State& state)
{
    constexpr int kRunMs = 6000;
    const ModuleTypeID model = ModuleTypeID(state.range(0));
    const uint8 code = uint8(state.range(1));
    CSimConverter converter;
    SimConverterFromResources(converter, QStringLiteral(VYR_PROGRAM_RESOURCES), model);
    converter.SetSerialID("SN000042");
    converter.BusyBefore(code, kSimBusyForever, kSimForever);
    state.SetLabel(QStringLiteral("%1 0x%2")
                       .arg(QLatin1String(CModuleType::ModuleTypeRowOf(model).mModuleName))
                       .arg(code, 2, 16, QLatin1Char('0'))
                       .toStdString());
    CStalls stalls;
    int readTimeoutMs = 0;
    double fromMapMs = 0;
    for (auto _ : state)
    {
        std::unique_ptr<MainWindow> window =
            OpenWaitingWindow(converter, QStringLiteral(VYR_PROGRAM_RESOURCES));
        const CExposedAt exposed(*window);
        // As the program's start shows it, its discovery running.
        window->show();
        readTimeoutMs = CWindowProbe(*window).CmdEngine()->SerialIF()->ReadTimeoutMs();
        stalls = ProbeStalls(kRunMs);
        window->WaitForDiscoveryThread();
        fromMapMs =
            std::chrono::duration<double, std::milli>(stalls.firstWaitEnd - exposed.mAt).count();
        if (exposed.mAt.time_since_epoch().count() == 0 ||
            stalls.firstWaitEnd.time_since_epoch().count() == 0)
            state.SkipWithError("the window was not exposed, or did not wait");
    }
    state.counters["from_map_ms"] = fromMapMs;
    state.counters["over_timeout_ms"] = fromMapMs - readTimeoutMs;
    state.counters["longest_stall_ms"] = double(stalls.longestMs);
}
BENCHMARK(BM_FirstStallOfAModel)
    ->Args({kPav3GModuleType, 0x9E})
    ->Args({kPav4KModuleType, 0x9E})
    ->Args({kZuntModuleType, 0x9E})
    ->Args({kDyeBinModuleType, 0x84})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The share of time the window answers (10 ms probe) over a link that waits
// its 2 s read time-out, from the window made and its discovery started, with
// a converter busy for ever on one command (arg: its code), beside the same
// with a converter that falls silent once the connection has identified it
// (its panel is built and shown as with most of the busy ones), in the same
// iteration: each is not answering, tried again less and less often.
void BM_AnsweringShareAgainstABusyConverter(benchmark::State& state)
{
    constexpr int kRunMs = 30000;
    // Discovery's probe (protocol version, module information, name, serial)
    // and the connection's up to the module type (the same, release and
    // board assembly but the name).
    constexpr int kIdentifiedFrames = 4 + 6;
    const uint8 code = uint8(state.range(0));
    state.SetLabel(QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')).toStdString());
    const auto answeringShare = [](const std::function<void(CSimConverter&)>& fault)
    {
        CSimConverter converter;
        SimConverterFromResources(converter, DataFolder(), QStringLiteral("PAV-3G"));
        converter.SetSerialID("SN000042");
        fault(converter);
        std::unique_ptr<MainWindow> window = OpenWaitingWindow(converter);
        const CStalls stalls = ProbeStalls(kRunMs);
        window->WaitForDiscoveryThread();
        return 1.0 - double(stalls.totalMs) / double(kRunMs);
    };
    double busy = 0.0;
    double silent = 0.0;
    for (auto _ : state)
    {
        silent = answeringShare([](CSimConverter& converter)
                                { converter.StopAnsweringAfter(kIdentifiedFrames); });
        busy = answeringShare([code](CSimConverter& converter)
                              { converter.BusyBefore(code, kSimBusyForever, kSimForever); });
    }
    state.counters["busy_share"] = busy;
    state.counters["silent_share"] = silent;
    state.counters["busy/silent"] = busy / silent;
}
BENCHMARK(BM_AnsweringShareAgainstABusyConverter)
    ->Apply(EachCommandTheWindowSends)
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
