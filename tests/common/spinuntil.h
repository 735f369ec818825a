#pragma once

// The event loop run until something has happened.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Runs the event loop until done() or timeoutMs; returns done().
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
