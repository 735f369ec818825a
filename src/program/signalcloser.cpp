#include "program/signalcloser.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include "app/mainwindow.h"
#include "base/log/logcategories.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends: [0] read by the event loop, [1] written by the handler.
int sPipe[2] = {-1, -1};

extern "C" void WriteSignalNumber(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the loop has yet to read.
    [[maybe_unused]] const ssize_t written = ::write(sPipe[1], &number, 1);
    errno = savedErrno;
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}
} // namespace

CloseOnSignals::CloseOnSignals(MainWindow& window) : mWindow(window)
{
    // Qt answers the commit request by closing every window as its close
    // button does, after this: the quit question would come up at a logout,
    // and its Cancel, the default, would call the logout off. Closed first,
    // the window is gone when Qt looks.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                &CloseOnSignals::CloseWindow, Qt::DirectConnection);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sPipe) != 0)
        return;
    mNotifier = new QSocketNotifier(sPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &CloseOnSignals::SignalArrived);
    for (int signal : kSignals)
        SetHandler(signal, WriteSignalNumber);
}

CloseOnSignals::~CloseOnSignals()
{
    for (int signal : kSignals)
        SetHandler(signal, SIG_DFL);
    for (int& end : sPipe)
    {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void CloseOnSignals::SignalArrived()
{
    unsigned char numbers[16];
    while (::read(sPipe[0], numbers, sizeof numbers) > 0)
    {
    }
    CloseWindow();
}

void CloseOnSignals::CloseWindow()
{
    mWindow.CloseWithoutQuestions();
    if (!mWindow.QuitWaitsForJob())
        return;
    for (int signal : kSignals)
        SetHandler(signal, SIG_DFL);
    qCWarning(lcWindow).noquote()
        << QStringLiteral("%1 Another SIGTERM, SIGINT or SIGHUP ends the program at once.")
               .arg(mWindow.StatusText());
}
