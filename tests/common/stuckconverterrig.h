#pragma once

// The window over a converter that answers busy for ever, falls silent or
// garbles: the protocol's busy bound on a clock the test moves, and how long
// the window's thread waited.

#include <QMetaObject>
#include <QString>

#include <atomic>
#include <functional>

#include "protocolprobe.h"
#include "shellrig.h"

class StuckConverterRig : public ShellRig
{
protected:
    static inline const QString kNotAnswering =
        QStringLiteral("The converter is not answering (next try in %1 s)");
    static inline const QString kOnItsPort =
        QStringLiteral("The converter on Port:0 is not answering (next try in %1 s)");
    // The same of a converter that answers, but busy.
    static inline const QString kBusy =
        QStringLiteral("The converter is busy and does not take commands (next try in %1 s)");
    static inline const QString kBusyOnItsPort = QStringLiteral(
        "The converter on Port:0 is busy and does not take commands (next try in %1 s)");

    // What a connection to a converter busy for ever on one command comes to.
    struct StuckCommand
    {
        uint8 code;
        const char* name;
        bool connected;
        QString status;     // after the connection
        QString nextStatus; // after the poll's next tick and the refresh it brings
    };

    // The protocol's busy bound runs on a clock that moves 50 ms a look, on
    // every thread; the busy loop looks once a busy answer.
    void UseSteppingClock()
    {
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += kStepMs; });
    }
    // How long the window's thread waited out busy answers while run ran:
    // a step for every busy answer.
    int64 WaitedMs(const std::function<void()>& run)
    {
        const CProtocolProbe protocol(Probe().CmdEngine()->mProtocol);
        const int64 before = protocol.BusyAnswers();
        run();
        return (protocol.BusyAnswers() - before) * kStepMs;
    }
    static constexpr int64 kStepMs = 50;
    int ReadTimeoutMs() { return Link().ReadTimeoutMs(); }
    // The user chooses the converter on port index in the selector.
    void Choose(int index)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                              Qt::DirectConnection, Q_ARG(int, index)));
    }

    std::atomic<int64> mClockMs{0};
};
