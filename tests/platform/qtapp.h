#pragma once

#include <functional>
#include <ostream>

#include <QCoreApplication>
#include <QString>

#include "spinuntil.h"

// One application object per test process, for event loops and timers.
inline void EnsureQtApp()
{
    static int argc = 1;
    static char name[] = "test_platform_appif";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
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
