// The quad-link 12G panels against the in-process simulator: one status
// poll of each model (host time, commands sent) and one tick of the ZUNT's
// link timing view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

#include "app/mainwindow.h"
#include "models/modelpanels.h"
#include "models/zunt/quadlinkpanel.h"
#include "simconverter.h"
#include "simmodels.h"
#include "simresources.h"
#include "simseriallink.h"
#include "simwindow.h"

namespace
{
// A window connected to a simulated converter of the type, shown, so that
// the timing view runs.
struct CQuadLinkRig
{
    explicit CQuadLinkRig(ModuleTypeID type)
    {
        SimConverterFromResources(mConverter, QStringLiteral(VYR_PROGRAM_RESOURCES), type);
        mConverter.SetSerialID("SN000042");
        AttachSimModel(mConverter, type);
        CSimWindowSetup setup;
        setup.resources = QStringLiteral(VYR_PROGRAM_RESOURCES);
        setup.font = kTestHostFont;
        setup.makeLink = [this] { return new CSimSerialLink(mConverter); };
        setup.discoverAtStart = true;
        mWindow = OpenSimWindow(ModelPanels(), setup);
        while (mWindow->IsDiscovering() || !mWindow->mCmdEngine->isConnected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        mWindow->show();
        mPanel = dynamic_cast<QuadLinkPanel*>(mWindow->PanelFor(type));
        mConverter.ClearFrames();
    }

    CSimConverter mConverter;
    std::unique_ptr<MainWindow> mWindow;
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
        rig.mPanel->UpdateConfig();
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ZuntTimingTick)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
