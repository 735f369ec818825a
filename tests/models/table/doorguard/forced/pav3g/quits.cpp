#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

// The program ended from a panel, past the window's close and its question
// before a quit that leaves writes owed, in each spelling.
void Plant(QObject& button)
{
    // clang-format off
    QCoreApplication::quit();
    QApplication::exit(1);
    QGuiApplication :: quit();
    QApplication::closeAllWindows();
    qApp->quit();
    qGuiApp -> exit(2);
    QCoreApplication::instance()->closeAllWindows();
    QObject::connect(&button, &QObject::destroyed, qApp, &QCoreApplication::quit);
    QObject::connect(&button, SIGNAL(destroyed()), qApp, SLOT(quit()));
    QMetaObject::invokeMethod(qApp, "exit", Qt::QueuedConnection);
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    std::exit(0);
    exit(0);
    ::_exit(0);
    std::_Exit(0);
    std::quick_exit(0);
    ::raise(SIGTERM);
    kill(getpid(), SIGINT);
    // After a quote in a character and a number's digit separators.
    const int code = '"' + 1'000; exit(code);
    // clang-format on
}
