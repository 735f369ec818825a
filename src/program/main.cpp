#include <QApplication>

#include <cstdio>
#include <memory>

#include "app/mainwindow.h"
#include "app/windowplacement.h"
#include "models/modelpanels.h"
#include "platform/runmode.h"
#include "program/displaycheck.h"
#include "program/programstart.h"
#include "program/signalcloser.h"
#include "program/usage.h"

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CCommandLine line = ParseCommandLine(arguments);
    sUserRunMode = line.mRunMode;
    std::fputs(line.mOutput.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    std::fputs(line.mErrors.toLocal8Bit().constData(), stderr);
    if (!line.mStart)
        return line.mExitCode;

    // The check's X11 connection stays open until Qt has its own: a server
    // that resets as its last client leaves would refuse Qt meanwhile.
    CX11Connection checked;
    CDisplayProbes probes;
    probes.x11DisplayOpens = [&checked](const QByteArray& display)
    { return checked.Open(display); };
    const QString noDisplay = NoDisplayMessage(DisplayEnvironment(), probes);
    if (!noDisplay.isEmpty())
    {
        std::fputs(noDisplay.toLocal8Bit().constData(), stderr);
        return 1;
    }

    // Scaled with the screen, no more than lets the largest window of the run fit it.
    auto app = MakeProgramApplication(argc, argv, WindowRoom(sUserRunMode >= kDeveloperMode));
    // Qt holds a connection of its own now.
    checked.Close();
    ProgramStart start(ModelPanels());
    // A logout, Ctrl+C in a terminal or a closed terminal closes the window
    // as its close button does, without asking: the preferences are kept.
    // Set up last: the window closes from the event loop, which then ends.
    CloseOnSignals closeOnSignals(start.Window());
    return app->exec();
}
