// The ZEB-4K panel against the in-process simulator: one status tick (the
// eight register reads, the decode and some 140 labels), host time and
// commands sent; and the status tick while its FPGA does not answer.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QMetaObject>

#include "app/modelpanel.h"
#include "appbenchmain.h"
#include "models/common/probedfpgablock.h"
#include "simbenchwindow.h"
#include "twelvegsim.h"
#include "doorprobe.h"

namespace
{
void BM_Zeb4KStatusTick(benchmark::State& state)
{
    CSimBenchWindow rig(kZeb4KModuleType);
    rig.mWindow->UpdateStatusUi(); // the first image refreshes the controls
    rig.mConverter.ClearFrames();
    for (auto _ : state)
        rig.mWindow->UpdateStatusUi();
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Zeb4KStatusTick)->Unit(benchmark::kMicrosecond);

// One status poll's tick, as its timer runs it: a function of its own,
// that callgrind counts alone (--toggle-collect='*CountedTick*').
[[gnu::noinline]] void CountedTick(MainWindow& window)
{
    QMetaObject::invokeMethod(&window, "StatusTimer", Qt::DirectConnection);
}

// The status poll's tick while the FPGA does not answer its probe: the probe
// read and no status. With held:1 a change of the user's waits for the FPGA;
// waiting costs the tick no more than a look at it. A thousand ticks, after
// the first ones drew what the change showed, so that callgrind counts the
// same ticks in every run (bench/README.md, "Instructions a tick").
void BM_Zeb4KSilentFpgaTick(benchmark::State& state)
{
    CSimBenchWindow rig(kZeb4KModuleType);
    SimTwelveG::SetProbe(rig.mConverter, SimTwelveG::EProbe::kNoFpga);
    // Trusted again, as after an update: the next refresh probes.
    auto& block = dynamic_cast<CProbedFpgaBlock&>(*rig.Probe().ConfigBlock());
    block.mProbe.Rearm();
    rig.mWindow->UpdateUi();
    ModelPanel* panel = rig.mWindow->CurrentPanel();
    if (state.range(0) != 0)
    {
        auto* genlock =
            panel->Container()->findChild<QComboBox*>(QStringLiteral("mSystemGenlockCombo"));
        genlock->setCurrentIndex(1);
        emit genlock->activated(1);
    }
    for (int settling = 0; settling < 3; ++settling)
        QMetaObject::invokeMethod(rig.mWindow.get(), "StatusTimer", Qt::DirectConnection);
    if (!block.FpgaSilent() || DoorOf(*panel).OwedWrites().size() != int(state.range(0)))
        return state.SkipWithError("the FPGA answers, or the change is not held as asked");
    rig.mConverter.ClearFrames();
    for (auto _ : state)
        CountedTick(*rig.mWindow);
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Zeb4KSilentFpgaTick)
    ->ArgName("held")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInApp(argc, argv);
}
