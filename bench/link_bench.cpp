// What the host adds to the converter link. Every benchmark here talks to the
// link emulator: a simulated converter on a pseudo-terminal that answers each
// frame whole when the link would have delivered the reply (300,000 bytes a
// second both ways and 1 ms of latency per exchange). Each figure is a ratio
// taken in one run:
//   - a status read's host CPU against a minimal host doing the same exchange;
//   - an image's throughput as a share of the link's stop-and-wait limit, with
//     the share the pseudo-terminal's own turnaround leaves (the floor);
//   - a panel change's wall time against the link's own time for its frames;
//   - the CPU per packet of an image sent inside the running window, command
//     log on and the update's pane timer ticking, against the engine alone.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/answeringstate.h"
#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "appbenchmain.h"
#include "catalogue/moduletype.h"
#include "engine/cmdengine.h"
#include "linkemulator.h"
#include "median.h"
#include "minimalhost.h"
#include "models/modelpanels.h"
#include "platform/macserialif.h"
#include "protocol/commprotocol.h"
#include "ptybench.h"
#include "simconverter.h"
#include "simresources.h"
#include "simwindow.h"

namespace
{
int64 CpuMicroseconds(clockid_t clock)
{
    timespec used{};
    clock_gettime(clock, &used);
    return int64(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

int64 ThreadCpu()
{
    return CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID);
}

int64 WallMicroseconds()
{
    return CpuMicroseconds(CLOCK_MONOTONIC);
}

std::unique_ptr<MacSerialIF> OpenPort(const CLinkEmulator& emulator)
{
    CPortSearchSettings search;
    search.extraPorts = QStringList{emulator.PortPath()};
    auto port = std::make_unique<MacSerialIF>(MacSerialIF::kDefaultReadTimeoutMs, search);
    port->QuerySerialPorts();
    if (!port->OpenSerialPort(port->GetSerialPortCount() - 1))
        return nullptr;
    return port;
}

// ---- a status read's host CPU ----

// The program's status read against a minimal host making the same exchange
// (stale input dropped, the frame written, the reply read whole), in
// alternating blocks so that both see the same machine.
void BM_StatusReadHostCpu(benchmark::State& state)
{
    constexpr int kBlock = 200;
    CSimConverter converter;
    CLinkEmulator emulator(converter);
    if (!emulator.Start())
        return state.SkipWithError("no pseudo-terminal");

    int64 hostCpu = 0;
    int64 minimalCpu = 0;
    int64 exchanges = 0;
    std::vector<uint8> frame;
    for (auto _ : state)
    {
        {
            std::unique_ptr<MacSerialIF> port = OpenPort(emulator);
            if (!port)
                return state.SkipWithError("cannot open the pseudo-terminal");
            NullProgress progress;
            CCommProtocol proto(*port, progress);
            uint8 registers[4];
            proto.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, registers, 4);
            const int64 start = ThreadCpu();
            for (int i = 0; i < kBlock; ++i)
            {
                if (proto.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, registers, 4) != 0)
                    return state.SkipWithError("the read failed");
            }
            hostCpu += ThreadCpu() - start;
            frame = converter.Frames().back();
        }
        CMinimalHost minimal(emulator.PortPath());
        if (!minimal.IsOpen() || !minimal.Exchange(frame))
            return state.SkipWithError("the minimal host cannot talk to the emulator");
        const int64 start = ThreadCpu();
        for (int i = 0; i < kBlock; ++i)
            minimal.Exchange(frame);
        minimalCpu += ThreadCpu() - start;
        exchanges += kBlock;
    }

    state.counters["host_cpu_us"] = double(hostCpu) / double(exchanges);
    state.counters["minimal_cpu_us"] = double(minimalCpu) / double(exchanges);
    state.counters["host/minimal"] = double(hostCpu) / double(minimalCpu);
}
BENCHMARK(BM_StatusReadHostCpu)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- image throughput ----

// An FPGA image of 100 packets through the emulator, as a share of the link's
// stop-and-wait limit (the emulator's model time for the exchanges over the
// wall time). The floor is what a minimal host replaying the same frames
// achieves in the same run, in alternation: the pseudo-terminal's turnaround
// and the machine's wake-ups are in both.
void BM_ImageThroughput(benchmark::State& state)
{
    const uint16 packetSize = uint16(state.range(0));
    const uint32 imageSize = uint32(packetSize) * 100;
    CSimConverter converter;
    CLinkEmulator emulator(converter);
    if (!emulator.Start())
        return state.SkipWithError("no pseudo-terminal");
    const std::string image(imageSize, '\x5A');

    int64 wall = 0;
    int64 model = 0;
    int64 minimalWall = 0;
    int64 minimalModel = 0;
    int64 exchanges = 0;
    int64 hostTurn = 0;
    for (auto _ : state)
    {
        converter.ClearFrames();
        {
            std::unique_ptr<MacSerialIF> port = OpenPort(emulator);
            if (!port)
                return state.SkipWithError("cannot open the pseudo-terminal");
            NullProgress progress;
            CCommProtocol proto(*port, progress);
            std::istringstream in(image);
            emulator.ResetCounters();
            const int64 start = WallMicroseconds();
            if (proto.FPGAFirmwareUpdate(kJTAG, 0, 0, in, imageSize, packetSize) != 0)
                return state.SkipWithError("the transfer failed");
            wall += WallMicroseconds() - start;
            model += emulator.ModelMicroseconds();
            exchanges += emulator.Exchanges();
            hostTurn += emulator.HostTurnMicroseconds();
        }
        const std::vector<std::vector<uint8>> frames = converter.Frames();
        CMinimalHost minimal(emulator.PortPath());
        emulator.ResetCounters();
        const int64 start = WallMicroseconds();
        for (const std::vector<uint8>& frame : frames)
            if (!minimal.Exchange(frame))
                return state.SkipWithError("the minimal host's replay failed");
        minimalWall += WallMicroseconds() - start;
        minimalModel += emulator.ModelMicroseconds();
    }

    const double share = double(model) / double(wall);
    const double floor = double(minimalModel) / double(minimalWall);
    state.counters["share_of_limit"] = share;
    state.counters["minimal_host_share"] = floor;
    state.counters["host_turn_us"] = double(hostTurn) / double(exchanges);
    state.counters["worst_late_us"] = double(emulator.WorstLatenessMicroseconds());
}
BENCHMARK(BM_ImageThroughput)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// ---- the window over the emulator ----

// Counts what the widgets are asked to redo: paints, and style or font
// changes (a style sheet set, a font or palette changed).
class CRedrawCounter : public QObject
{
public:
    CRedrawCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~CRedrawCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int64 paints = 0;
    int64 restyles = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::Paint:
            ++paints;
            break;
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
            ++restyles;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

QString ProgramResources()
{
    return QStringLiteral(VYR_PROGRAM_RESOURCES);
}

// A simulated converter of the model behind the link emulator, as the
// program's resource files describe it; false when it cannot be made.
bool StartEmulatedConverter(CSimConverter& converter, CLinkEmulator& emulator, ModuleTypeID model)
{
    if (SimConverterFromResources(converter, ProgramResources(), model) != kSimLoadOk)
        return false;
    converter.SetSerialID("SN000042");
    return emulator.Start();
}

// The real window connected through the real serial port to a converter
// behind the emulator, as the program's resource files describe the model;
// the status poll is stopped so that only the benchmark talks.
struct CWindowOverLink
{
    explicit CWindowOverLink(ModuleTypeID model = kPav3GModuleType)
    {
        if (!StartEmulatedConverter(mConverter, mEmulator, model))
            return;
        CSimWindowSetup setup;
        setup.resources = ProgramResources();
        setup.font = kTestHostFont;
        const QString path = mEmulator.PortPath();
        setup.makeLink = [path]
        {
            CPortSearchSettings search;
            search.extraPorts = QStringList{path};
            return new MacSerialIF(MacSerialIF::kDefaultReadTimeoutMs, search);
        };
        mWindow = OpenSimWindow(ModelPanels(), setup);
        mWindow->show();
        const int64 deadline = WallMicroseconds() + 20 * 1000000;
        while ((mWindow->IsDiscovering() || !Probe().CmdEngine()->isConnected()) &&
               WallMicroseconds() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        Probe().StatusTimer()->stop();
    }
    bool IsConnected() const { return mWindow && Probe().CmdEngine()->isConnected(); }
    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }

    CSimConverter mConverter;
    CLinkEmulator mEmulator{mConverter};
    std::unique_ptr<MainWindow> mWindow;
};

// A control changed on the panel: its block written, the panel refreshed from
// the converter (blocks, module name, status registers) and painted.
void BM_PanelChange(benchmark::State& state)
{
    CWindowOverLink rig;
    if (!rig.IsConnected())
        return state.SkipWithError("the window did not connect");
    // The control of the panel shown: other models' forms use the same names.
    const ModelPanel* panel = rig.mWindow->CurrentPanel();
    if (!panel || rig.Probe().CurrentDeviceUi() != kPav3GModuleType)
        return state.SkipWithError("the PAV-3G panel is not shown");
    auto* box =
        panel->Container()->findChild<QComboBox*>(QStringLiteral("mInputColorSpaceComboBox"));
    if (!box || box->count() < 2)
        return state.SkipWithError("no control to change");

    int64 wall = 0;
    int64 model = 0;
    int64 exchanges = 0;
    int64 guiCpu = 0;
    int64 hostTurn = 0;
    int index = 0;
    std::vector<std::vector<uint8>> frames;
    CRedrawCounter redraws;
    for (auto _ : state)
    {
        index = 1 - index;
        rig.mEmulator.ResetCounters();
        const int64 cpu = ThreadCpu();
        const int64 start = WallMicroseconds();
        box->setCurrentIndex(index);
        emit box->activated(index);
        wall += WallMicroseconds() - start;
        guiCpu += ThreadCpu() - cpu;
        model += rig.mEmulator.ModelMicroseconds();
        exchanges += rig.mEmulator.Exchanges();
        hostTurn += rig.mEmulator.HostTurnMicroseconds();
        // The frame the change asks for is painted outside the measure.
        QCoreApplication::processEvents();
        // A change that wrote nothing measured nothing.
        if (rig.mConverter.FramesWithCode(SimCode::kWriteConfigData).empty())
            return state.SkipWithError("the change wrote no block");
        frames = rig.mConverter.Frames();
        rig.mConverter.ClearFrames();
    }
    // The same frames replayed as many times by a minimal host once the
    // window has let the port go: the pseudo-terminal's and the machine's
    // share of the time beyond the link's.
    rig.mWindow.reset();
    QCoreApplication::processEvents();
    CMinimalHost minimal(rig.mEmulator.PortPath());
    if (!minimal.IsOpen())
        return state.SkipWithError("the minimal host cannot open the port");
    int64 minimalWall = 0;
    int64 minimalModel = 0;
    int64 minimalTurn = 0;
    for (int64 i = 0; i < int64(state.iterations()); ++i)
    {
        rig.mEmulator.ResetCounters();
        const int64 start = WallMicroseconds();
        for (const std::vector<uint8>& frame : frames)
            if (!minimal.Exchange(frame))
                return state.SkipWithError("the minimal host's replay failed");
        minimalWall += WallMicroseconds() - start;
        minimalModel += rig.mEmulator.ModelMicroseconds();
        minimalTurn += rig.mEmulator.HostTurnMicroseconds();
    }
    const double n = double(state.iterations());
    state.counters["wall/link"] = double(wall) / double(model);
    state.counters["minimal_wall/link"] = double(minimalWall) / double(minimalModel);
    state.counters["host_turn_us"] = double(hostTurn) / n;
    state.counters["minimal_turn_us"] = double(minimalTurn) / n;
    state.counters["paints"] = double(redraws.paints) / n;
    state.counters["restyles"] = double(redraws.restyles) / n;
    state.counters["exchanges"] = double(exchanges) / n;
    state.counters["link_ms"] = double(model) / n / 1000.0;
    state.counters["gui_cpu_us"] = double(guiCpu) / n;
}
BENCHMARK(BM_PanelChange)->Unit(benchmark::kMillisecond)->Iterations(50);

// ---- the status tick ----

// Frames the window makes on the ticks of one of its timers.
struct CTimedFrames
{
    int intervalMs = 0;
    // The frames of one tick.
    std::vector<std::vector<uint8>> frames;
};

// While it lives, records which frames each of the application's QTimers
// makes on its ticks: from the timer's event to the end of its timeout's
// slots (its own slot, connected last, runs after the others).
class CTimerFrameRecorder : public QObject
{
public:
    explicit CTimerFrameRecorder(const CSimConverter& converter) : mConverter(converter)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CTimerFrameRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    CTimerFrameRecorder(const CTimerFrameRecorder&) = delete;
    CTimerFrameRecorder& operator=(const CTimerFrameRecorder&) = delete;

    // Each timer whose ticks made frames, with the frames of its last such tick.
    std::vector<CTimedFrames> Schedule() const
    {
        std::vector<CTimedFrames> schedule;
        for (const auto& [timer, made] : mMade)
            if (!made.frames.empty())
                schedule.push_back(made);
        return schedule;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* timer = event->type() == QEvent::Timer ? qobject_cast<QTimer*>(watched) : nullptr;
        if (timer)
        {
            if (mMade.find(timer) == mMade.end())
                connect(timer, &QTimer::timeout, this, [this, timer] { TickEnded(timer); });
            mMade[timer].intervalMs = timer->interval();
            mStart[timer] = mConverter.FrameCount();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void TickEnded(QTimer* timer)
    {
        const auto start = mStart.find(timer);
        if (start == mStart.end())
            return;
        const std::vector<std::vector<uint8>> all = mConverter.Frames();
        if (all.size() > start->second)
            mMade[timer].frames.assign(all.begin() + std::ptrdiff_t(start->second), all.end());
        mStart.erase(start);
    }

    const CSimConverter& mConverter;
    std::map<QTimer*, CTimedFrames> mMade;
    std::map<QTimer*, size_t> mStart;
};

// The frames the window makes with nothing changing, by the timer whose
// ticks make them: its status poll's, and a panel's own timers' (the
// quad-link panels read their timing every tenth of a second), each with
// its interval, recorded from one of the window's status ticks to the next;
// and the link's own time for them. The window is gone after it, its port
// free for the next host.
std::vector<CTimedFrames> IdleFrameSchedule(CWindowOverLink& rig, double& linkMs)
{
    QEventLoop untilTick;
    QObject::connect(rig.Probe().StatusTimer(), &QTimer::timeout, &untilTick, &QEventLoop::quit);
    rig.mWindow->StartStatusTimer();
    untilTick.exec();
    std::vector<CTimedFrames> schedule;
    {
        CTimerFrameRecorder recorder(rig.mConverter);
        rig.mEmulator.ResetCounters();
        untilTick.exec();
        linkMs = double(rig.mEmulator.ModelMicroseconds()) / 1000.0;
        schedule = recorder.Schedule();
    }
    rig.Probe().StatusTimer()->stop();
    rig.mWindow.reset();
    QCoreApplication::processEvents();
    return schedule;
}

// One of the tick probes (bench/tick_probe, bench/tick_minimal) run to its end.
class CTickProbe
{
public:
    CTickProbe(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment)
    {
        mProcess.setProgram(program);
        mProcess.setArguments(arguments);
        mProcess.setProcessEnvironment(environment);
        mProcess.setStandardErrorFile(QProcess::nullDevice());
        mProcess.start();
    }
    ~CTickProbe()
    {
        if (mProcess.state() != QProcess::NotRunning)
        {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }
    CTickProbe(const CTickProbe&) = delete;
    CTickProbe& operator=(const CTickProbe&) = delete;

    // The GUI thread's CPU of each tick it measured (µs); false when it
    // failed or measured fewer ticks by the deadline.
    bool Finish(int ticks, int deadlineMs)
    {
        if (!mProcess.waitForFinished(deadlineMs) ||
            mProcess.exitStatus() != QProcess::NormalExit || mProcess.exitCode() != 0)
            return false;
        for (const QByteArray& line : mProcess.readAllStandardOutput().split('\n'))
        {
            QList<QByteArray> fields = line.split(' ');
            const QByteArray name = fields.takeFirst();
            if (name == "cpu_us")
                for (const QByteArray& field : fields)
                    mCpuUs.push_back(field.toDouble());
            else if (name == "paints" && !fields.isEmpty())
                mPaints = fields.first().toLongLong();
            else if (name == "restyles" && !fields.isEmpty())
                mRestyles = fields.first().toLongLong();
        }
        return int(mCpuUs.size()) == ticks;
    }

    std::vector<double> mCpuUs;
    int64 mPaints = 0;
    int64 mRestyles = 0;

private:
    QProcess mProcess;
};

// The running program's status poll with nothing changing, as users run it,
// against the least a Qt program polling a converter does, side by side:
// - the program in a process of its own (bench/tick_probe: its window as
//   main() opens it, every row of the model table), connected through the
//   real serial port to a converter behind the emulator, its poll ticking in
//   its event loop;
// - a minimal Qt program (bench/tick_minimal, built from Qt alone): a bare
//   QWidget of the window's size shown, making the frames the window makes
//   (the same codes and lengths, as often: those of its status tick once a
//   second, those of a panel's own timer at that timer's interval) over the
//   pseudo-terminal of a second converter behind the emulator.
// Each measures its GUI thread's CPU from one status tick to the next (the
// tick, whatever it repaints or reads until the next, and the idle loop
// between); they tick in the same seconds on the same core, the minimal
// program a quarter of a second off the program's ticks and 50 ms off its
// tenths (Qt puts the program's timers on them), so that both see the same
// machine and neither wakes while the other works. The ratio of their
// medians is taken in each run; its median, least and greatest over the
// runs are reported.
// The platform is the one the benchmark runs under: offscreen unless
// QT_QPA_PLATFORM says otherwise. Users run xcb on a display server, which
// costs a tick more: run it under Xvfb.
void BM_StatusTick(benchmark::State& state)
{
    constexpr int kTicks = 30;
    // Room for the start, the connection and the settling ticks.
    constexpr int kDeadlineMs = kTicks * 2 * CAnsweringState::kIntervalMs + 30000;
    const ModuleTypeID model = ModuleTypeID(state.range(0));
    state.SetLabel(std::string(CModuleType::_moduleTypeIDNames[model].mModuleName) + " " +
                   QGuiApplication::platformName().toStdString());
    CWindowOverLink rig(model);
    if (!rig.IsConnected() || rig.Probe().CurrentDeviceUi() != model)
        return state.SkipWithError("the window did not connect or shows another panel");
    double linkMs = 0.0;
    const std::vector<CTimedFrames> schedule = IdleFrameSchedule(rig, linkMs);
    if (schedule.empty())
        return state.SkipWithError("the window's tick read nothing");
    CSimConverter converter;
    CLinkEmulator emulator(converter);
    if (!StartEmulatedConverter(converter, emulator, model))
        return state.SkipWithError("no converter of the model on a pseudo-terminal");

    // The program keeps its preferences and work folder out of the user's.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("TRIMDECK_RESOURCES"), ProgramResources());
    environment.insert(QStringLiteral("TRIMDECK_EXTRA_PORTS"), emulator.PortPath());
    const QString ticks = QString::number(kTicks);
    // Both on one core: a virtual machine's cores do not wake alike, and a
    // thread goes back to the core it slept on.
    const QString cpu = QString::number(std::max(0, QThread::idealThreadCount() - 1));
    QStringList minimalArguments{ticks, rig.mEmulator.PortPath()};
    double exchangesPerSecond = 0.0;
    for (const CTimedFrames& timed : schedule)
    {
        minimalArguments << QStringLiteral("@%1").arg(timed.intervalMs);
        for (const std::vector<uint8>& frame : timed.frames)
            minimalArguments << QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(frame.data()), int(frame.size())).toHex());
        exchangesPerSecond += double(timed.frames.size()) * 1000.0 / std::max(1, timed.intervalMs);
    }

    std::vector<double> window;
    std::vector<double> minimal;
    std::vector<double> pairRatios;
    std::vector<double> tickRatios;
    int64 paints = 0;
    int64 restyles = 0;
    for (auto _ : state)
    {
        emulator.ResetCounters();
        CTickProbe program(
            QStringLiteral("taskset"),
            QStringList{QStringLiteral("-c"), cpu, QStringLiteral(VYR_TICK_PROBE), ticks},
            environment);
        // The minimal host starts once the program talks to its converter:
        // its ticks then fall among the program's.
        const int64 deadline = WallMicroseconds() + int64(kDeadlineMs) * 1000;
        while (emulator.Exchanges() == 0 && WallMicroseconds() < deadline)
            QThread::msleep(10);
        QThread::msleep(CAnsweringState::kIntervalMs / 2);
        CTickProbe host(QStringLiteral("taskset"),
                        QStringList{QStringLiteral("-c"), cpu, QStringLiteral(VYR_TICK_MINIMAL)} +
                            minimalArguments,
                        environment);
        if (!program.Finish(kTicks, kDeadlineMs))
            return state.SkipWithError("the program did not connect or tick");
        if (!host.Finish(kTicks, kDeadlineMs))
            return state.SkipWithError("the minimal host cannot talk to its converter");
        window.insert(window.end(), program.mCpuUs.begin(), program.mCpuUs.end());
        minimal.insert(minimal.end(), host.mCpuUs.begin(), host.mCpuUs.end());
        pairRatios.push_back(Median(program.mCpuUs) / Median(host.mCpuUs));
        for (size_t i = 0; i < program.mCpuUs.size() && i < host.mCpuUs.size(); ++i)
            tickRatios.push_back(program.mCpuUs[i] / std::max(1.0, host.mCpuUs[i]));
        paints += program.mPaints;
        restyles += program.mRestyles;
    }
    const double n = double(window.size());
    state.counters["window_cpu_us"] = Median(window);
    state.counters["minimal_cpu_us"] = Median(minimal);
    state.counters["window/minimal"] = Median(window) / Median(minimal);
    // The ratio within each run of the two, side by side: the machine's
    // slower and faster phases fall on both alike. Its spread over the runs.
    state.counters["pair_ratio"] = Median(pairRatios);
    state.counters["pair_ratio_min"] = *std::min_element(pairRatios.begin(), pairRatios.end());
    state.counters["pair_ratio_max"] = *std::max_element(pairRatios.begin(), pairRatios.end());
    // The same, tick by tick: the program's n-th tick against the minimal
    // host's, a second or two apart.
    state.counters["tick_ratio"] = Median(tickRatios);
    state.counters["exchanges/s"] = exchangesPerSecond;
    state.counters["link_ms"] = linkMs;
    state.counters["paints"] = double(paints) / n;
    state.counters["restyles"] = double(restyles) / n;
}
BENCHMARK(BM_StatusTick)
    ->Arg(kPav3GModuleType)
    ->Arg(kPav4KModuleType)
    ->Arg(kPav12GModuleType)
    ->Arg(kKivDviModuleType)
    ->Arg(kKivDpModuleType)
    ->Arg(kZeb4KModuleType)
    ->Arg(kDyeBinModuleType)
    ->Arg(kZuntModuleType)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(3);

// The process's resident and private memory, in megabytes. Private memory
// counts the clean library pages no other process has mapped at the time, so
// it follows what else runs on the machine; private dirty memory is the
// process's own.
struct CMemory
{
    double rssMb = 0.0;
    double privateMb = 0.0;
    double privateDirtyMb = 0.0;
};

CMemory ProcessMemory()
{
    CMemory memory;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly | QIODevice::Text))
        return memory;
    for (const QByteArray& line : rollup.readAll().split('\n'))
    {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const double mb = fields[1].toDouble() / 1024.0;
        if (fields[0] == "Rss:")
            memory.rssMb = mb;
        else if (fields[0] == "Private_Clean:" || fields[0] == "Private_Dirty:")
            memory.privateMb += mb;
        if (fields[0] == "Private_Dirty:")
            memory.privateDirtyMb = mb;
    }
    return memory;
}

// The process's memory with the window connected and idle (its status poll
// ticking, nothing changing), against the same process with a minimal
// QWidget of the window's size shown, measured first. Meaningful in a
// process of its own: run it alone (--benchmark_filter=BM_MemoryConnectedIdle).
void BM_MemoryConnectedIdle(benchmark::State& state)
{
    CMemory minimal;
    CMemory window;
    for (auto _ : state)
    {
        {
            QWidget plain;
            plain.resize(709, 537);
            plain.show();
            QCoreApplication::processEvents();
            minimal = ProcessMemory();
        }
        CWindowOverLink rig;
        if (!rig.IsConnected())
            return state.SkipWithError("the window did not connect");
        rig.mWindow->StartStatusTimer();
        QEventLoop idle;
        QTimer::singleShot(3500, &idle, &QEventLoop::quit);
        idle.exec();
        window = ProcessMemory();
    }
    state.counters["rss_mb"] = window.rssMb;
    state.counters["private_mb"] = window.privateMb;
    state.counters["private_dirty_mb"] = window.privateDirtyMb;
    state.counters["minimal_rss_mb"] = minimal.rssMb;
    state.counters["minimal_private_mb"] = minimal.privateMb;
    state.counters["minimal_private_dirty_mb"] = minimal.privateDirtyMb;
}
BENCHMARK(BM_MemoryConnectedIdle)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A converter that falls silent while its panel is shown and polled: the
// longest time the window did not answer (a 10 ms probe timer), against the
// port's read time-out. One time-out per stall is the least a silence costs.
void BM_SilentConverterStall(benchmark::State& state)
{
    constexpr int kProbeMs = 10;
    constexpr int kRunMs = 9000;
    const ModuleTypeID model = ModuleTypeID(state.range(0));
    CWindowOverLink rig(model);
    if (!rig.IsConnected())
        return state.SkipWithError("the window did not connect");
    if (rig.Probe().CurrentDeviceUi() != model)
        return state.SkipWithError("the model's panel is not shown");
    state.SetLabel(CModuleType::_moduleTypeIDNames[model].mModuleName);
    const int readTimeoutMs = rig.Probe().CmdEngine()->SerialIF()->ReadTimeoutMs();
    rig.mWindow->StartStatusTimer();
    qint64 longestStallMs = 0;
    int stalls = 0;
    for (auto _ : state)
    {
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
        rig.mConverter.StopAnsweringAfter(0);
        QElapsedTimer run;
        run.start();
        qint64 last = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QEventLoop loop;
        QObject::connect(&probe, &QTimer::timeout,
                         [&]
                         {
                             const qint64 now = run.elapsed();
                             const qint64 stall = now - last - kProbeMs;
                             if (stall > readTimeoutMs / 4)
                                 ++stalls;
                             longestStallMs = std::max(longestStallMs, stall);
                             last = now;
                             if (now >= kRunMs)
                                 loop.quit();
                         });
        probe.start(kProbeMs);
        loop.exec();
    }
    rig.Probe().StatusTimer()->stop();
    state.counters["longest_stall_ms"] = double(longestStallMs);
    state.counters["read_timeout_ms"] = double(readTimeoutMs);
    state.counters["stall/timeout"] = double(longestStallMs) / double(readTimeoutMs);
    state.counters["stalls"] = double(stalls);
}
BENCHMARK(BM_SilentConverterStall)
    ->Arg(kPav3GModuleType)
    ->Arg(kPav4KModuleType)
    ->Arg(kPav12GModuleType)
    ->Arg(kKivDviModuleType)
    ->Arg(kZeb4KModuleType)
    ->Arg(kDyeBinModuleType)
    ->Arg(kZuntModuleType)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Process CPU less the emulator's thread: every thread of the program.
int64 HostCpu(const CLinkEmulator& emulator)
{
    return CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID) - emulator.ThreadCpuMicroseconds();
}

// 400 packets of 1,024 bytes: first by the engine alone on this thread, then
// on a worker thread as an update sends them, with the command log on and
// the window's event loop and 500 ms pane timer running.
void BM_UpdateCpuPerPacket(benchmark::State& state)
{
    constexpr uint16 kPacket = 1024;
    constexpr uint32 kPackets = 400;
    constexpr uint32 kImageSize = kPacket * kPackets;
    CWindowOverLink rig;
    if (!rig.IsConnected())
        return state.SkipWithError("the window did not connect");
    CCmdEngine& engine = *rig.Probe().CmdEngine();
    const std::string image(kImageSize, '\x5A');

    int64 engineOnly = 0;
    int64 inUpdate = 0;
    int64 workerCpu = 0;
    int64 guiCpu = 0;
    for (auto _ : state)
    {
        {
            std::istringstream in(image);
            const int64 start = HostCpu(rig.mEmulator);
            if (engine.mProtocol.FPGAFirmwareUpdate(kJTAG, 0, 0, in, kImageSize, kPacket) != 0)
                return state.SkipWithError("the transfer failed");
            engineOnly += HostCpu(rig.mEmulator) - start;
        }

        engine.ClearCommandLog();
        engine.mProtocol.SetLogTimeBase(QDateTime::currentMSecsSinceEpoch());
        engine.mLogEnabled = true;
        rig.Probe().UpdateSerialNumber() = rig.Probe().LastConnectedSerialNumber();
        rig.mWindow->ResetUpdateProgress(2);
        rig.Probe().UpdateTimer()->start(500);
        int result = 0;
        std::istringstream in(image);
        std::unique_ptr<QThread> worker(QThread::create(
            [&]
            {
                const int64 cpu = ThreadCpu();
                result = engine.mProtocol.FPGAFirmwareUpdate(kJTAG, 0, 0, in, kImageSize, kPacket);
                workerCpu += ThreadCpu() - cpu;
            }));
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        const int64 start = HostCpu(rig.mEmulator);
        const int64 gui = ThreadCpu();
        worker->start();
        loop.exec();
        worker->wait();
        guiCpu += ThreadCpu() - gui;
        inUpdate += HostCpu(rig.mEmulator) - start;
        rig.Probe().UpdateTimer()->stop();
        engine.mLogEnabled = false;
        engine.mProtocol.SetLogTimeBase(0);
        if (result != 0)
            return state.SkipWithError("the transfer in the update failed");
        rig.mConverter.ClearFrames();
    }
    const double packets = double(kPackets) * double(state.iterations());
    state.counters["engine_us/packet"] = double(engineOnly) / packets;
    state.counters["update_us/packet"] = double(inUpdate) / packets;
    state.counters["update/engine"] = double(inUpdate) / double(engineOnly);
    state.counters["worker_us/packet"] = double(workerCpu) / packets;
    state.counters["gui_us/packet"] = double(guiCpu) / packets;
}
BENCHMARK(BM_UpdateCpuPerPacket)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // The serial port's and the window's diagnostics would land among the results.
    return RunBenchmarksInApp(argc, argv, QStringLiteral("*.debug=false\n*.warning=false"));
}
