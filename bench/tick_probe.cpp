// The program's window in a process of its own, as main() opens it
// (ProgramStart, every row of the model table, the signal closer): it finds
// the converter on TRIMDECK_EXTRA_PORTS, connects and polls it, on the
// platform the parent runs under.
//   tick_probe TICKS
// records its status ticks (tickrecorder.h); BM_StatusTick in link_bench
// runs it beside bench/tick_minimal.
#include <QApplication>
#include <QTimer>

#include <cstdlib>

#include "app/layoutpixels.h"
#include "app/mainwindow.h"
#include "engine/cmdengine.h"
#include "models/modelpanels.h"
#include "program/programstart.h"
#include "program/signalcloser.h"
#include "simwindow.h"
#include "tickrecorder.h"

int main(int argc, char* argv[])
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 0;
    if (ticks <= 0)
        return 2;
    EnableHighDpiScaling();
    QApplication app(argc, argv);
    ProgramStart start(ModelPanels());
    CloseOnSignals closeOnSignals(start.Window());
    MainWindow& window = start.Window();
    const CWindowProbe probe(window);
    CTickRecorder recorder(ticks,
                           [&] {
                               return !window.IsDiscovering() && probe.CmdEngine() &&
                                      probe.CmdEngine()->isConnected();
                           });
    QObject::connect(probe.StatusTimer(), &QTimer::timeout, &recorder, &CTickRecorder::Tick);
    return QApplication::exec();
}
