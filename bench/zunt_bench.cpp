// The quad-link 12G panels against the in-process simulator: one status
// poll of each model (host time, commands sent) and one tick of the ZUNT's
// link timing view.
#include <benchmark/benchmark.h>

#include "appbenchmain.h"
#include "models/quadlink/quadlinkpanel.h"
#include "simbenchwindow.h"

namespace
{
// A window connected to a simulated converter of the type, shown, so that
// the timing view runs.
struct CQuadLinkRig : CSimBenchWindow
{
    explicit CQuadLinkRig(ModuleTypeID type) : CSimBenchWindow(type)
    {
        mWindow->show();
        mPanel = dynamic_cast<QuadLinkPanel*>(mWindow->PanelFor(type));
        mConverter.ClearFrames();
    }

    QuadLinkPanel* mPanel = nullptr;
};

void BM_QuadLinkStatusPoll(benchmark::State& state)
{
    CQuadLinkRig rig(ModuleTypeID(state.range(0)));
    for (auto _ : state)
        rig.mWindow->UpdateStatusUi();
    state.counters["frames/poll"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuadLinkStatusPoll)
    ->Arg(kZuntModuleType)
    ->Arg(kZuntFullModuleType)
    ->Arg(kPelkModuleType)
    ->Unit(benchmark::kMicrosecond);

void BM_ZuntTimingTick(benchmark::State& state)
{
    CQuadLinkRig rig(kZuntModuleType);
    rig.mWindow->UpdateStatusUi();
    rig.mConverter.ClearFrames();
    for (auto _ : state)
        rig.mPanel->UpdateTimingView();
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ZuntTimingTick)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInApp(argc, argv);
}
