#pragma once

// What the benchmarks over a pseudo-terminal share: where convsim is, a
// progress sink that only keeps the last value, and a Qt message handler
// that drops the serial port's diagnostics.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>
#include <unistd.h>

#include "protocol/progressif.h"

class NullProgress : public CProgressIF
{
public:
    void SetProgress(float fraction) override { mLast = fraction; }
    float GetProgress() override { return mLast; }

private:
    float mLast = 0.0f;
};

// VYR_CONVSIM in the environment first, then the program the build names.
inline QString ConvsimPath()
{
    const QByteArray fromEnvironment = qgetenv("VYR_CONVSIM");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
#ifdef VYR_CONVSIM_PATH
    return QStringLiteral(VYR_CONVSIM_PATH);
#else
    // The build puts programs in bin/ and benchmarks in bench/ beside it.
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    const std::string exe(self, n > 0 ? size_t(n) : 0);
    return QString::fromStdString(exe.substr(0, exe.rfind('/')) + "/../bin/convsim");
#endif
}

inline void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}
