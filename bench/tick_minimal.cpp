// The least a Qt program polling a converter does, the reference of
// BM_StatusTick in link_bench: a bare QWidget of the program's window's size
// shown, the converter's port opened raw, and a timer at the status poll's
// interval whose every tick makes the exchanges of the frames given (hex),
// one after the other.
//   tick_minimal TICKS PORT FRAME...
// records its ticks as the program's probe does (tickrecorder.h). A program
// of its own, built from Qt alone: it carries none of the program's code or
// data, which a process pays for on every wake-up.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/statuspollbackoff.h"
#include "minimalhost.h"
#include "tickrecorder.h"

int main(int argc, char* argv[])
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 0;
    if (ticks <= 0 || argc < 4)
        return 2;
    std::vector<std::vector<uint8>> frames;
    for (int i = 3; i < argc; ++i)
    {
        const QByteArray bytes = QByteArray::fromHex(argv[i]);
        frames.emplace_back(bytes.begin(), bytes.end());
    }
    // Scaled with the screen as the program's window is.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(709, 537);
    window.show();
    CMinimalHost host(QString::fromLocal8Bit(argv[2]));
    if (!host.IsOpen())
        return 1;
    CTickRecorder recorder(ticks, [] { return true; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         for (const std::vector<uint8>& frame : frames)
                             if (!host.Exchange(frame))
                                 QCoreApplication::exit(1);
                     });
    QObject::connect(&timer, &QTimer::timeout, &recorder, &CTickRecorder::Tick);
    // Qt fires a 1 s timer of the default kind on a half second of the
    // monotonic clock, the program's poll among them; this one ticks a
    // quarter of a second off them, so that the two never wake together and
    // contend for the machine.
    timer.setTimerType(Qt::PreciseTimer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int intoHalfSecond = int(now.tv_nsec / 1000000) % 500;
    QTimer::singleShot((750 - intoHalfSecond) % 500, Qt::PreciseTimer, &timer,
                       [&timer] { timer.start(CStatusPollBackoff::kIntervalMs); });
    return QApplication::exec();
}
