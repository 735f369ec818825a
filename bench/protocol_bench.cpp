// What the converter protocol costs the host: one command round trip over an
// in-process link, and a 4 MiB FPGA image sent to convsim over a
// pseudo-terminal in packets of 1,024 bytes.
#include <benchmark/benchmark.h>

#include <QString>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchmain.h"
#include "convsimbenchlink.h"
#include "instructioncounter.h"
#include "openlink.h"
#include "protocol/commprotocol.h"
#include "simconverter.h"
#include "simseriallink.h"

namespace
{
// Answers every frame with the same canned reply at once: what is left is
// the host's own work (frame, log lines, response parse).
class CannedLink : public COpenLink
{
public:
    explicit CannedLink(std::vector<uint8> reply) : mReply(std::move(reply)) {}

    uint32 StreamIn(uint8* buffer, uint32 count) override
    {
        const uint32 n = std::min<uint32>(count, uint32(mReply.size() - mRead));
        std::copy(mReply.begin() + mRead, mReply.begin() + mRead + n, buffer);
        mRead += n;
        return n;
    }
    bool StreamOut(const uint8*, uint32) override
    {
        mRead = 0;
        return true;
    }
    void FlushInput() override { mRead = mReply.size(); }

private:
    std::vector<uint8> mReply;
    size_t mRead = 0;
};

// A watcher of the command log's lines that keeps both texts, as a log pane would.
struct LogKeeper
{
    explicit LogKeeper(CCommProtocol& proto)
    {
        proto.WatchCommandLines(
            [this](const QString& html, const QString& text)
            {
                if (mHtml.size() > (1 << 20))
                {
                    mHtml.clear();
                    mText.clear();
                }
                mHtml += html;
                mText += text;
            });
    }
    QString mHtml;
    QString mText;
};

// The one-second status poll: four registers read with one immediate command.
// With lines formatted (something watches them) every exchange pays what
// each one paid before the log was kept as events: two lines, both texts.
void BM_StatusReadRoundTrip(benchmark::State& state)
{
    CannedLink link({0xDE, 0x00, 0x09, 0x00, 0x04, 0x10, 0x11, 0x12, 0x13});
    NullProgress progress;
    CCommProtocol proto(link, progress);
    std::unique_ptr<LogKeeper> log;
    if (state.range(0) != 0)
        log = std::make_unique<LogKeeper>(proto);
    uint8 registers[4];
    CInstructionCounter instructions;
    instructions.Start();
    for (auto _ : state)
    {
        if (proto.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, registers, 4) != 0)
            state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(registers);
    }
    const double counted = double(instructions.Stop());
    if (instructions.IsAvailable())
        state.counters["instructions/exchange"] =
            benchmark::Counter(counted, benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(0) != 0 ? "lines formatted" : "log off");
}
BENCHMARK(BM_StatusReadRoundTrip)->Arg(0)->Arg(1);

// A live write from a panel.
void BM_RegisterWriteRoundTrip(benchmark::State& state)
{
    CannedLink link({0xDD, 0x00, 0x04, 0x00});
    NullProgress progress;
    CCommProtocol proto(link, progress);
    const uint8 value[2] = {0x81, 0x82};
    for (auto _ : state)
    {
        if (proto.WriteDeviceDataImmediate(kSPIControl, 0, 0x80100, value, 2) != 0)
            state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_RegisterWriteRoundTrip);

// The same status read against the converter simulator: both sides' work.
void BM_StatusReadWithSimulator(benchmark::State& state)
{
    CSimConverter sim;
    CSimSerialLink link(sim);
    link.OpenSerialPort(0);
    NullProgress progress;
    CCommProtocol proto(link, progress);
    uint8 registers[4];
    int64 count = 0;
    for (auto _ : state)
    {
        if (proto.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, registers, 4) != 0)
            state.SkipWithError("the read failed");
        if (++count % 4096 == 0)
            sim.ClearFrames();
    }
}
BENCHMARK(BM_StatusReadWithSimulator);

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A 4 MiB FPGA image to convsim over its pseudo-terminal in packets of 1,024
// bytes (4,096 round trips). CPU is this process's only; convsim's is not counted.
void BM_FpgaImageOverPty(benchmark::State& state)
{
    constexpr uint32 kImageSize = 4 * 1024 * 1024;
    constexpr uint16 kPacket = 1024;
    constexpr double kPackets = kImageSize / kPacket;

    CConvsimBenchLink link({"--packet-size", "1024"});
    if (!link.Protocol())
    {
        state.SkipWithError(link.Error());
        return;
    }
    CCommProtocol& proto = *link.Protocol();
    const std::string image(kImageSize, '\x5A');

    double cpu = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::istringstream in(image);
        state.ResumeTiming();
        const double before = ProcessCpuSeconds();
        const int result = proto.FPGAFirmwareUpdate(kJTAG, 0, 0, in, kImageSize, kPacket);
        cpu += ProcessCpuSeconds() - before;
        if (result != 0)
        {
            state.SkipWithError("the image transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kImageSize);
    state.counters["host_cpu_us_per_packet"] =
        benchmark::Counter(cpu * 1e6 / (kPackets * double(state.iterations())));
    state.counters["packets_per_s"] =
        benchmark::Counter(kPackets * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FpgaImageOverPty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    // The serial port's diagnostics would land among the results.
    qInstallMessageHandler(DropQtMessages);
    return RunBenchmarks(argc, argv);
}
