// One ZEB status tick with its Debug page shown, against convsim on a
// pseudo-terminal: the 32-register status read, then the frame-store meter's
// four counter selects, each followed by its three count reads. The aim is
// well under 100 ms of wall time.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "convsimbenchlink.h"

namespace
{
void BM_ZebStatusTickWithMeterOverPty(benchmark::State& state)
{
    CConvsimBenchLink link({"--resources", QStringLiteral(VYR_PROGRAM_RESOURCES), "--type", "zeb"});
    if (!link.Protocol())
    {
        state.SkipWithError(link.Error());
        return;
    }
    CCommProtocol& proto = *link.Protocol();
    uint8 registers[32] = {};
    for (auto _ : state)
    {
        int failed = proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, registers, 32);
        for (uint8 select = 0; select < 4; ++select)
        {
            failed |= proto.WriteDeviceDataImmediate(kSPIControl, 0, 9, &select, 1);
            for (uint32 count = 28; count <= 30; ++count)
                failed |=
                    proto.ReadDeviceDataImmediate(kSPIControl, 0, count, &registers[count], 1);
        }
        if (failed != 0)
        {
            state.SkipWithError("an access of the tick failed");
            break;
        }
        benchmark::DoNotOptimize(registers);
    }
}
BENCHMARK(BM_ZebStatusTickWithMeterOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // The serial port's diagnostics would land among the results.
    qInstallMessageHandler(DropQtMessages);
    return RunBenchmarks(argc, argv);
}
