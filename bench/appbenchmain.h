#pragma once

// The main of the benchmarks that need the application object: the
// benchmarks run inside an offscreen QApplication whose preferences go to a
// folder of their own.

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include "benchmain.h"

// logRules: the Qt log filter rules; by default the debug lines, which would
// land among the results, are dropped.
inline int RunBenchmarksInApp(int argc, char** argv,
                              const QString& logRules = QStringLiteral("*.debug=false"))
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(logRules);
    return RunBenchmarks(argc, argv);
}
