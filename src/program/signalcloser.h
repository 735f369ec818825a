#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

// Closes a window when the process gets SIGTERM, SIGINT or SIGHUP (a logout,
// Ctrl+C in a terminal, a closed terminal), the way its close button does.
// The handler only writes the signal's number into a pipe; the window is
// closed from the event loop, which reads it. One at a time; the handlers
// go back to the default when it goes.
class CloseOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit CloseOnSignals(QWidget& window);
    ~CloseOnSignals() override;

    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

private:
    void SignalArrived();

    QWidget& mWindow;
    QSocketNotifier* mNotifier = nullptr; // child
};
