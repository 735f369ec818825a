#pragma once

// What the tests of the real window share: one application object, the
// event loop run until something happens, and discovery waited out.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

#include "app/mainwindow.h"
#include "spinuntil.h"

// One application object per process, with preferences and the home folder
// in folders of its own.
inline void EnsureApp()
{
    static QTemporaryDir config;
    static QTemporaryDir home;
    static bool made = false;
    if (made)
        return;
    made = true;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The window makes its work folder in the home folder: a private one.
    qputenv("HOME", home.path().toLocal8Bit());
    // A test's own main may have made it already.
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vyr_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

inline void ClearPreferences()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vyr"),
              QStringLiteral("Vyr Trimdeck"))
        .clear();
}

// Until the window's discovery thread has ended and everything it sent has
// arrived.
inline void WaitForDiscovery(MainWindow& window)
{
    ASSERT_TRUE(SpinUntil([&window] { return !window.IsDiscovering(); }));
    // isRunning() turns false before the thread has sent finished(); after
    // wait() everything it posted is queued and the loop below runs it.
    window.WaitForDiscoveryThread();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
