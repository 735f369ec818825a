#pragma once

#include <QPointer>
#include <QSize>
#include <QSplashScreen>

#include <memory>

#include "app/modelpaneltable.h"

class MainWindow;
class QApplication;
class SplashFinisher;

// The program's one application object, with Qt's high-DPI scaling on, at
// the factor at which a window as large as room (WindowRoom) fits each
// screen; the scaling variables left as the user set them. The start-up
// benchmark's probe makes its application with it too.
std::unique_ptr<QApplication> MakeProgramApplication(int& argc, char** argv, const QSize& room);

// What main() does between the application object and its event loop, and
// the start-up benchmark's probe with it: the splash picture shown, the
// names the preferences are kept under, the main window built and shown, and
// the splash screen finished once the window is on the screen, and deleted
// then: a closed splash screen would keep its picture and its window's
// buffer for as long as the program runs, memory every tick of the status
// poll wakes with. The window goes before the splash screen.
class ProgramStart
{
public:
    explicit ProgramStart(ModelPanelTable panels);
    ~ProgramStart();

    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    MainWindow& Window() { return *mWindow; }

private:
    QPointer<QSplashScreen> mSplash;
    std::unique_ptr<MainWindow> mWindow;
    std::unique_ptr<SplashFinisher> mSplashFinisher;
};
