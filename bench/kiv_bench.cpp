// The scan panels (KIV, KIV-DVI, KIV-HDMI) against the in-process simulator:
// 200 mouse moves dragging the input region (host time per move, live writes
// per move), one status pass (host time, commands sent) and one refresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include "appbenchmain.h"
#include "models/kiv/kivblock.h"
#include "models/kiv/kivpanel.h"
#include "models/scan/scanpanel.h"
#include "simbenchwindow.h"
#include "widgets/screenproxy.h"

namespace
{

constexpr uint8 kWriteImmediate = 0x9D;

// A window connected to a simulated scan converter in "Variable" mode.
struct CKivRig : CSimBenchWindow
{
    explicit CKivRig(ModuleTypeID type) : CSimBenchWindow(type)
    {
        mPanel = dynamic_cast<ScanPanel*>(mWindow->PanelFor(type));
        mIn = mPanel->Container()->findChild<ScreenProxy*>(QStringLiteral("mInScreeProxy"));
        auto* combo =
            mPanel->Container()->findChild<QComboBox*>(QStringLiteral("mInConstraintsComboBox"));
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so
        // the signal is emitted by hand.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        // Drops the frames made by connecting and choosing the mode, so later counts start from
        // zero.
        mConverter.ClearFrames();
    }

    void Mouse(QEvent::Type type, QPoint local)
    {
        // Qt reports no button as the cause of a move; the held left button goes in the buttons
        // argument instead.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, mIn->mapToGlobal(local), button, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(mIn, &event);
    }

    size_t LiveWrites() const
    {
        size_t n = 0;
        // The size is tested first so that byte 8 exists when it is compared; writes with another
        // value there are left out.
        for (const auto& frame : mConverter.FramesWithCode(kWriteImmediate))
            n += frame.size() > 9 && frame[8] == CVik::kBlockAddress ? 1 : 0;
        return n;
    }

    ScanPanel* mPanel = nullptr;
    // Found inside the panel's container and not owned here; valid only while that container
    // lives.
    ScreenProxy* mIn = nullptr;
};

void BM_KivDragInputPreview(benchmark::State& state, ModuleTypeID type)
{
    CKivRig rig(type);
    const QRect roi = rig.mIn->Roi();
    // Scales the region's centre from screen to widget coordinates: with a 1920-wide screen drawn
    // 200 wide, a centre at 960 gives 100.
    const QPoint grab(int(roi.center().x() * double(rig.mIn->width()) / rig.mIn->mScreenWidth),
                      int(roi.center().y() * double(rig.mIn->height()) / rig.mIn->mScreenHeight));
    int moves = 0;
    for (auto _ : state)
    {
        rig.Mouse(QEvent::MouseButtonPress, grab);
        for (int i = 1; i <= 200; ++i)
        {
            // Sweeps five rows of 40 positions, so each move differs from the last: i = 39 gives
            // (39, 0), i = 40 gives (0, 1), and i = 200 gives (0, 0), back at the grab point.
            rig.Mouse(QEvent::MouseMove, grab + QPoint(i % 40, (i / 40) % 5));
            // the throttle's timer fires in the loop as it would
            QCoreApplication::processEvents();
        }
        moves += 200;
        // The release is not timed, but block writes it causes still count in LiveWrites, as the
        // frames are not cleared between iterations.
        state.PauseTiming();
        rig.Mouse(QEvent::MouseButtonRelease, grab);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The inverted rate is time divided by moves, in seconds: 200 moves in 0.01 s give 0.00005,
    // which is 50 microseconds.
    state.counters["us/move"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
    state.counters["live_writes/move"] = double(rig.LiveWrites()) / moves;
}
BENCHMARK_CAPTURE(BM_KivDragInputPreview, kiv, kKivModuleType)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KivDragInputPreview, kivdvi, kKivDviModuleType)->Unit(benchmark::kMillisecond);

void BM_KivStatusPass(benchmark::State& state, ModuleTypeID type)
{
    CKivRig rig(type);
    for (auto _ : state)
        rig.mWindow->UpdateStatusUi();
    // Averages over the iterations: 30 frames in 10 passes give 3.
    state.counters["frames/pass"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_KivStatusPass, kiv, kKivModuleType)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KivStatusPass, kivdvi, kKivDviModuleType)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KivStatusPass, kivhdmi, kKivHdmiModuleType)->Unit(benchmark::kMicrosecond);

// The panel's refresh from the block alone (no block read).
void BM_KivPanelRefresh(benchmark::State& state, ModuleTypeID type)
{
    CKivRig rig(type);
    rig.mConverter.ClearFrames();
    for (auto _ : state)
        rig.mPanel->UpdateUi();
    state.counters["frames/refresh"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_KivPanelRefresh, kivdvi, kKivDviModuleType)->Unit(benchmark::kMicrosecond);

} // namespace

// The rigs create widgets, which need a QApplication to exist first, so the plain RunBenchmarks is
// not enough here.
int main(int argc, char** argv)
{
    return RunBenchmarksInApp(argc, argv);
}
