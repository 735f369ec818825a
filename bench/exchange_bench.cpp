// One status exchange (a run of status registers read with one immediate
// command) over the link emulator's pseudo-terminal: the program's protocol
// and serial port against the least a host does for the same exchange
// (minimalhost.h: flush, write, poll, read), each with a converter of its own
// behind its own terminal, in alternating blocks so that both see the same
// machine. Both make the same system calls; what differs is the host's own
// work around them.
//   - paced: the emulator answers when the link would (300,000 B/s, 1 ms a
//     turn), so frames a second show how near each host keeps to the wire;
//   - unpaced: answered at once, so frames a second are the host's and the
//     pseudo-terminal's alone.
// Each host's frames a second, its thread's CPU per exchange and, where the
// kernel counts them, its instructions per exchange. Without the kernel's
// counters, callgrind counts them (one run of 20 blocks of 100 exchanges
// each, and one more exchange each to start):
//   valgrind --tool=callgrind --toggle-collect='*ProgramStatusRead*'
//       ./exchange_bench --benchmark_filter=BM_StatusExchange/0/0
//   valgrind --tool=callgrind --toggle-collect='*MinimalStatusRead*'
//       ./exchange_bench --benchmark_filter=BM_StatusExchange/0/0
// The program's command log is off, as the status poll runs, or kept, as
// during an update or a LUT job.
#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <ctime>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "instructioncounter.h"
#include "linkemulator.h"
#include "minimalhost.h"
#include "platform/macserialif.h"
#include "protocol/commandlog.h"
#include "protocol/commprotocol.h"
#include "ptybench.h"
#include "simconverter.h"

namespace
{
constexpr uint32 kStatusAddress = 0x200;
constexpr uint8 kStatusBytes = 4;
constexpr int kBlock = 100;

// The command log's keeper, as the engine: it keeps the events only while
// a job runs.
class CKeptLog : public CCommandLogSinkIF
{
public:
    explicit CKeptLog(bool keeping) : mKeeping(keeping) {}

    bool IsKeepingCommandLog() const override { return mKeeping; }
    void KeepCommandLogEvent(const CCommandLogEvent& event) override
    {
        // Bounded: a long run's events need not pile up.
        if (++mKept % 65536 == 0)
            mLog.Clear();
        mLog.Append(event);
    }

private:
    const bool mKeeping;
    CCommandLog mLog;
    int64 mKept = 0;
};

// A simulated converter behind a pseudo-terminal of its own.
struct CEmulatedConverter
{
    explicit CEmulatedConverter(const CLinkTiming& timing) : emulator(converter, timing) {}

    CSimConverter converter;
    CLinkEmulator emulator;
};

int64 ThreadCpuMicroseconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return int64(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

int64 WallMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Out of line, so that callgrind can count each host's exchange on its own.
Q_NEVER_INLINE bool ProgramStatusRead(CCommProtocol& protocol, uint8* registers)
{
    return protocol.ReadDeviceDataImmediate(kSPIControl, 0, kStatusAddress, registers,
                                            kStatusBytes) == CCommProtocol::kOK;
}

Q_NEVER_INLINE bool MinimalStatusRead(CMinimalHost& host, const std::vector<uint8>& frame)
{
    return host.Exchange(frame);
}

// One host's figures over its blocks.
struct CHostFigures
{
    int64 exchanges = 0;
    int64 wallUs = 0;
    int64 cpuUs = 0;
    double instructions = 0.0;

    template <typename Exchange> bool Block(CInstructionCounter& counter, Exchange exchange)
    {
        const int64 wall = WallMicroseconds();
        const int64 cpu = ThreadCpuMicroseconds();
        counter.Start();
        for (int i = 0; i < kBlock; ++i)
            if (!exchange())
                return false;
        instructions += double(counter.Stop());
        cpuUs += ThreadCpuMicroseconds() - cpu;
        wallUs += WallMicroseconds() - wall;
        exchanges += kBlock;
        return true;
    }

    double FramesPerSecond() const { return double(exchanges) * 1e6 / double(wallUs); }
    double CpuUsPerExchange() const { return double(cpuUs) / double(exchanges); }
};

void BM_StatusExchange(benchmark::State& state)
{
    const bool logKept = state.range(0) != 0;
    const bool paced = state.range(1) != 0;
    CLinkTiming timing;
    if (!paced)
    {
        timing.mBytesPerSecond = 1e15;
        timing.mLatencyMicroseconds = 0;
    }
    CEmulatedConverter programSide(timing);
    CEmulatedConverter minimalSide(timing);
    if (!programSide.emulator.Start() || !minimalSide.emulator.Start())
        return state.SkipWithError("no pseudo-terminal");

    CPortSearchSettings search;
    search.extraPorts = QStringList{programSide.emulator.PortPath()};
    MacSerialIF port(MacSerialIF::kDefaultReadTimeoutMs, search);
    port.QuerySerialPorts();
    if (!port.OpenSerialPort(port.GetSerialPortCount() - 1))
        return state.SkipWithError("cannot open the pseudo-terminal");
    NullProgress progress;
    CCommProtocol protocol(port, progress);
    CKeptLog log(logKept);
    protocol.SetCommandLogSink(&log);
    uint8 registers[kStatusBytes] = {};
    if (!ProgramStatusRead(protocol, registers))
        return state.SkipWithError("the program cannot talk to its converter");
    const std::vector<uint8> frame = programSide.converter.Frames().back();
    CMinimalHost minimal(minimalSide.emulator.PortPath());
    if (!minimal.IsOpen() || !MinimalStatusRead(minimal, frame))
        return state.SkipWithError("the minimal host cannot talk to its converter");

    CInstructionCounter counter;
    CHostFigures program;
    CHostFigures least;
    const auto programBlock = [&]
    { return program.Block(counter, [&] { return ProgramStatusRead(protocol, registers); }); };
    const auto minimalBlock = [&]
    { return least.Block(counter, [&] { return MinimalStatusRead(minimal, frame); }); };
    bool programFirst = true;
    for (auto _ : state)
    {
        // Each goes first in turn: the first block after the other's pays
        // for bringing its own code and data back.
        const bool done =
            programFirst ? programBlock() && minimalBlock() : minimalBlock() && programBlock();
        if (!done)
            return state.SkipWithError("an exchange failed");
        programFirst = !programFirst;
    }

    state.counters["program_frames/s"] = program.FramesPerSecond();
    state.counters["minimal_frames/s"] = least.FramesPerSecond();
    state.counters["program_cpu_us"] = program.CpuUsPerExchange();
    state.counters["minimal_cpu_us"] = least.CpuUsPerExchange();
    state.counters["cpu_program/minimal"] = double(program.cpuUs) / double(least.cpuUs);
    if (counter.IsAvailable())
    {
        state.counters["program_instructions"] = program.instructions / double(program.exchanges);
        state.counters["minimal_instructions"] = least.instructions / double(least.exchanges);
    }
    state.SetLabel(std::string(logKept ? "log kept" : "log off") +
                   (paced ? ", paced" : ", unpaced"));
}
BENCHMARK(BM_StatusExchange)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
} // namespace

int main(int argc, char** argv)
{
    // The serial port's diagnostics would land among the results.
    qInstallMessageHandler(DropQtMessages);
    return RunBenchmarks(argc, argv);
}
