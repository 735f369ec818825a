#include "program/programstart.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "app/layoutpixels.h"
#include "app/mainwindow.h"
#include "app/windowplacement.h"
#include "base/files/scratchfolder.h"
#include "program/splashfinisher.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitSplashResources()
{
    Q_INIT_RESOURCE(vyrimages);
}

std::unique_ptr<QApplication> MakeProgramApplication(int& argc, char** argv, const QSize& room)
{
    // The forms are laid out in pixels for a 72-dpi font; the window sizes
    // their texts in layout pixels, and Qt scales the whole layout with the
    // screen, on a small screen no more than lets the window fit it: the
    // factor that fits is known once the application has opened the window
    // system, and is set in it before any window is made.
    EnableHighDpiScaling();
    auto app = std::make_unique<QApplication>(argc, argv);
    ScaleScreensToFit(room);
    return app;
}

ProgramStart::ProgramStart(ModelPanelTable panels)
{
    InitSplashResources();
    // A picture that cannot be loaded leaves the splash screen empty. Read
    // past QPixmap's cache of files, which would keep the picture after the
    // splash screen has gone.
    mSplash = new QSplashScreen(
        QPixmap::fromImage(QImage(QStringLiteral(":/media/images/vyrSplash.png"))));
    mSplash->setAttribute(Qt::WA_DeleteOnClose);
    mSplash->show();
    QCoreApplication::setOrganizationName(QStringLiteral("Vyr"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vyr-video.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Vyr Trimdeck"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VYR_VERSION_TEXT));
    // What a program killed while it read a preset left in the temporary folder.
    RemoveStaleScratchFolders();

    mWindow = std::make_unique<MainWindow>(std::move(panels));
    mWindow->show();
    mSplashFinisher = std::make_unique<SplashFinisher>(*mSplash, *mWindow);
}

ProgramStart::~ProgramStart()
{
    mSplashFinisher.reset();
    mWindow.reset();
    // Still there when the program ends before the window was on the screen.
    delete mSplash;
}
