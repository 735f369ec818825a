// The ZEB-4K panel against the in-process simulator: one status tick (the
// eight register reads, the decode and some 140 labels), host time and
// commands sent.
#include <benchmark/benchmark.h>

#include "appbenchmain.h"
#include "simbenchwindow.h"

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
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInApp(argc, argv);
}
