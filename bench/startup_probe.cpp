// One process started and ended once its window is on the screen, timed by
// its parent (BM_ProgramStartUp in shell_bench), or counted under callgrind
// (BM_InstructionsToTheWindow).
//   startup_probe program   makes its application and opens the main window
//                           as the program's main() does
//                           (MakeProgramApplication, ProgramStart, every row
//                           of the model table) and waits for it to be
//                           exposed;
//   startup_probe minimal   shows a bare QWidget of the window's size and
//                           waits for it to be exposed.
// Either leaves at once, without tearing anything down: with status 0 once
// the window is exposed, 1 when it was not within a minute (time enough
// under callgrind).
#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/layoutpixels.h"
#include "app/mainwindow.h"
#include "app/windowplacement.h"
#include "models/modelpanels.h"
#include "program/programstart.h"

namespace
{
[[noreturn]] void LeaveOnceExposed(QWidget& window)
{
    const QDeadlineTimer deadline(60000);
    const auto exposed = [&window]
    { return window.windowHandle() && window.windowHandle()->isExposed(); };
    while (!exposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
    std::_Exit(exposed() ? 0 : 1);
}

[[noreturn]] void ShowProgramWindow(int& argc, char** argv)
{
    const std::unique_ptr<QApplication> app = MakeProgramApplication(argc, argv, WindowRoom(false));
    ProgramStart start(ModelPanels());
    LeaveOnceExposed(start.Window());
}

[[noreturn]] void ShowMinimalWindow(int& argc, char** argv)
{
    EnableHighDpiScaling();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(709, 537);
    window.show();
    LeaveOnceExposed(window);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "program") == 0)
        ShowProgramWindow(argc, argv);
    ShowMinimalWindow(argc, argv);
}
