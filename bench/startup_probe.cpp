// One process started and ended once its window is on the screen, timed by
// its parent (BM_ProgramStartUp in shell_bench).
//   startup_probe program   opens the main window as the program's main()
//                           does (ProgramStart, every row of the model
//                           table) and waits for it to be exposed;
//   startup_probe minimal   shows a bare QWidget of the window's size and
//                           waits for it to be exposed.
// Either leaves at once, without tearing anything down.
#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include "app/layoutpixels.h"
#include "app/mainwindow.h"
#include "program/programstart.h"
#include "models/modelpanels.h"

namespace
{
void WaitUntilExposed(QWidget& window)
{
    const QDeadlineTimer deadline(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

[[noreturn]] void ShowProgramWindow()
{
    ProgramStart start(ModelPanels());
    WaitUntilExposed(start.Window());
    QCoreApplication::processEvents();
    std::_Exit(0);
}

[[noreturn]] void ShowMinimalWindow()
{
    QWidget window;
    window.resize(709, 537);
    window.show();
    WaitUntilExposed(window);
    QCoreApplication::processEvents();
    std::_Exit(0);
}
} // namespace

int main(int argc, char* argv[])
{
    const bool program = argc > 1 && std::strcmp(argv[1], "program") == 0;
    EnableHighDpiScaling();
    QApplication app(argc, argv);
    if (program)
        ShowProgramWindow();
    ShowMinimalWindow();
}
