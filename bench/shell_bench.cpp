// The application shell: start-up to the window shown (offscreen, every panel
// built), and one status-poll tick and one UpdateUi against the in-process
// converter simulator (a PAV-3G; until its own panel is in the table, a
// stand-in reads its 15 status registers).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "models/modelpanels.h"
#include "simconverter.h"
#include "simresources.h"
#include "simseriallink.h"
#include "simwindow.h"

namespace
{
QString DataFolder()
{
    return QStringLiteral(VYR_TEST_DATA_DIR);
}

// A panel whose status read is a classic model's: one run of 15 registers.
class CBenchPanel : public ModelPanel
{
public:
    using ModelPanel::ModelPanel;
    void InitUi() override {}
    void UpdateUi() override {}
    void SetEnableState(bool, bool) override {}
    CCmdEngine::ResultCode LoadRegisters() override { return LoadRegisterRun(0, 15); }
    void UpdateStatusUi() override {}
};

ModelPanelTable BenchTable()
{
    ModelPanelTable table = ModelPanels();
    const bool served = std::any_of(
        table.begin(), table.end(),
        [](const ModelPanelRow& row)
        { return std::find(row.ids.begin(), row.ids.end(), kPav3GModuleType) != row.ids.end(); });
    if (!served)
        table.push_back(MakeModelPanelRow<CBenchPanel>({kPav3GModuleType}, "mPavWidget"));
    return table;
}

std::unique_ptr<MainWindow> MakeWindow(CSimConverter& converter, bool discover)
{
    CSimWindowSetup setup;
    setup.resources = DataFolder();
    setup.font = kTestHostFont;
    setup.makeLink = [&converter] { return new CSimSerialLink(converter); };
    setup.discoverAtStart = discover;
    return OpenSimWindow(BenchTable(), setup);
}

void BM_StartUpToWindowShown(benchmark::State& state)
{
    CSimConverter converter;
    for (auto _ : state)
    {
        std::unique_ptr<MainWindow> window = MakeWindow(converter, false);
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToWindowShown)->Unit(benchmark::kMillisecond);

// A window connected to a simulated PAV-3G.
struct CConnected
{
    CConnected()
    {
        SimConverterFromResources(mConverter, DataFolder(), QStringLiteral("PAV-3G"));
        mConverter.SetSerialID("SN000042");
        mWindow = MakeWindow(mConverter, true);
        while (mWindow->IsDiscovering() || !mWindow->mCmdEngine->isConnected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    CSimConverter mConverter;
    std::unique_ptr<MainWindow> mWindow;
};

void BM_StatusTick(benchmark::State& state)
{
    CConnected rig;
    for (auto _ : state)
        QMetaObject::invokeMethod(rig.mWindow.get(), "StatusTimer", Qt::DirectConnection);
    state.counters["frames/tick"] =
        benchmark::Counter(double(rig.mConverter.FrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatusTick)->Unit(benchmark::kMicrosecond);

void BM_UpdateUi(benchmark::State& state)
{
    CConnected rig;
    for (auto _ : state)
        rig.mWindow->UpdateUi();
}
BENCHMARK(BM_UpdateUi)->Unit(benchmark::kMicrosecond);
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
