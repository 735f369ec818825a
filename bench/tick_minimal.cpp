// The least a Qt program polling a converter does, the reference of
// BM_StatusTick in link_bench: a bare QWidget of the program's window's size
// shown, the converter's port opened raw, and the frames the program makes,
// as often: each group of frames (hex) after its interval in milliseconds,
// the group at the status poll's interval being the status tick's.
//   tick_minimal TICKS PORT @MS FRAME... [@MS FRAME...]...
// records its status ticks as the program's probe does (tickrecorder.h). A
// program of its own, built from Qt alone: it carries none of the program's
// code or data, which a process pays for on every wake-up.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <numeric>
#include <vector>

#include "app/answeringstate.h"
#include "minimalhost.h"
#include "tickrecorder.h"

namespace
{
struct CFrameGroup
{
    int intervalMs = 0;
    std::vector<std::vector<uint8>> frames;
};
} // namespace

int main(int argc, char* argv[])
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 0;
    if (ticks <= 0 || argc < 5)
        return 2;
    std::vector<CFrameGroup> groups;
    for (int i = 3; i < argc; ++i)
    {
        if (argv[i][0] == '@')
        {
            groups.push_back({std::atoi(argv[i] + 1), {}});
            if (groups.back().intervalMs <= 0)
                return 2;
            continue;
        }
        if (groups.empty())
            return 2;
        const QByteArray bytes = QByteArray::fromHex(argv[i]);
        groups.back().frames.emplace_back(bytes.begin(), bytes.end());
    }
    // One timer at the groups' common step wakes the program once for all
    // the groups due, as the program's timers on the same tenths wake it.
    int stepMs = 0;
    bool status = false;
    for (const CFrameGroup& group : groups)
    {
        stepMs = std::gcd(stepMs, group.intervalMs);
        status = status || group.intervalMs == CAnsweringState::kIntervalMs;
    }
    if (!status)
        return 2;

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
    long long step = 0;
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         const long long atMs = step++ * stepMs;
                         bool statusTick = false;
                         for (const CFrameGroup& group : groups)
                         {
                             if (atMs % group.intervalMs != 0)
                                 continue;
                             for (const std::vector<uint8>& frame : group.frames)
                                 if (!host.Exchange(frame))
                                     QCoreApplication::exit(1);
                             statusTick =
                                 statusTick || group.intervalMs == CAnsweringState::kIntervalMs;
                         }
                         if (statusTick)
                             recorder.Tick();
                     });
    // Qt fires the program's timers of the default kind on tenths of a
    // second of the monotonic clock (a 1 s one on half seconds); these ticks
    // fall 50 ms off the tenths (a quarter of a second off the half seconds
    // when they come once a second), so that the two programs never wake
    // together and contend for the machine.
    timer.setTimerType(Qt::PreciseTimer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int intoHalfSecond = int(now.tv_nsec / 1000000) % 500;
    QTimer::singleShot((750 - intoHalfSecond) % 500, Qt::PreciseTimer, &timer,
                       [&timer, stepMs] { timer.start(stepMs); });
    return QApplication::exec();
}
