#pragma once

#include <functional>
#include <ostream>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

// One application object per test process, for event loops and timers.
inline void EnsureQtApp()
{
    static int argc = 1;
    static char name[] = "test_platform_appif";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Runs the event loop until done() or timeoutMs; returns done().
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Runs the event loop for ms, whatever happens.
inline void Spin(int ms)
{
    SpinUntil([] { return false; }, ms);
}

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
