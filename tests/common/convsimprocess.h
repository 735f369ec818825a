#pragma once

// convsim, the simulator program, serving one converter on a pseudo-terminal:
// started with its options, the terminal it prints taken as the converter's
// port, ended by closing its standard input. A target that uses it is made
// to know the program with vyr_use_convsim() (tests/sim/CMakeLists.txt).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/macserialif.h"

class CConvsimProcess
{
public:
#ifdef VYR_CONVSIM_PATH
    CConvsimProcess() : CConvsimProcess(QStringLiteral(VYR_CONVSIM_PATH)) {}
#endif
    explicit CConvsimProcess(QString program) : mProgram(std::move(program)) {}
    ~CConvsimProcess()
    {
        Stop();
    }

    CConvsimProcess(const CConvsimProcess&) = delete;
    CConvsimProcess& operator=(const CConvsimProcess&) = delete;

    // Starts convsim with the options; the terminal it serves, empty when it
    // did not start or printed no terminal.
    QString Start(const QStringList& arguments)
    {
        mProcess.setProgram(mProgram);
        mProcess.setArguments(arguments);
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start();
        if (!mProcess.waitForStarted(5000))
            return {};
        while (!mProcess.canReadLine())
            if (!mProcess.waitForReadyRead(5000))
                return {};
        mPath = QString::fromLocal8Bit(mProcess.readLine().trimmed());
        return mPath;
    }

    // Ends convsim by closing its standard input; false when it had to be
    // killed. A convsim that has ended already counts as ended by itself.
    bool Stop()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return true;
        mProcess.closeWriteChannel();
        if (mProcess.waitForFinished(5000))
            return true;
        mProcess.kill();
        mProcess.waitForFinished(5000);
        return false;
    }

    QString Path() const
    {
        return mPath;
    }
    QProcess& Process()
    {
        return mProcess;
    }

private:
    QString mProgram;
    QString mPath;
    QProcess mProcess;
};

// The serial link with the terminal at the end of its port list, opened; null
// when it does not open. Extra ports come after whatever USB converters the
// machine has, so the terminal is the last port.
inline std::unique_ptr<MacSerialIF> OpenTerminalPort(const QString& path, int readTimeoutMs)
{
    CPortSearchSettings search;
    search.extraPorts = QStringList{path};
    auto serial = std::make_unique<MacSerialIF>(readTimeoutMs, search);
    serial->QuerySerialPorts();
    const int port = serial->GetSerialPortCount() - 1;
    if (port < 0 || !serial->OpenSerialPort(port))
        return nullptr;
    return serial;
}
