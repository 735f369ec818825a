#pragma once

// The event loop run until something has happened.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Runs the event loop until done() or timeoutMs; returns done().
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A test waits on the converter's pauses and time-outs far more than
        // it computes: between passes the core goes to the simulator and to
        // the tests beside it. A sleep, not a timer: the window counts every
        // event it is given as one that may change what it shows.
        QThread::usleep(1000);
    }
    return done();
}
