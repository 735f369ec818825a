// The ZEB-4K panel against the in-process simulator: one status tick (the
// eight register reads, the decode and some 140 labels), host time and
// commands sent.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

#include "app/mainwindow.h"
#include "models/modelpanels.h"
#include "simconverter.h"
#include "simmodels.h"
#include "simresources.h"
#include "simseriallink.h"
#include "simwindow.h"

namespace
{
void BM_Zeb4KStatusTick(benchmark::State& state)
{
    CSimConverter converter;
    SimConverterFromResources(converter, QStringLiteral(VYR_PROGRAM_RESOURCES), kZeb4KModuleType);
    converter.SetSerialID("SN000042");
    AttachSimModel(converter, kZeb4KModuleType);
    CSimWindowSetup setup;
    setup.resources = QStringLiteral(VYR_PROGRAM_RESOURCES);
    setup.font = kTestHostFont;
    setup.makeLink = [&converter] { return new CSimSerialLink(converter); };
    setup.discoverAtStart = true;
    std::unique_ptr<MainWindow> window = OpenSimWindow(ModelPanels(), setup);
    while (window->IsDiscovering() || !window->mCmdEngine->isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    window->UpdateStatusUi(); // the first image refreshes the controls
    converter.ClearFrames();
    for (auto _ : state)
        window->UpdateStatusUi();
    state.counters["frames/tick"] =
        benchmark::Counter(double(converter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Zeb4KStatusTick)->Unit(benchmark::kMicrosecond);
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
