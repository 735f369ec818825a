#pragma once

#include <QObject>

class MainWindow;
class QSocketNotifier;

// Closes the window when the process gets SIGTERM, SIGINT or SIGHUP (a logout,
// Ctrl+C in a terminal, a closed terminal), or the desktop session ends (the
// session manager's commit request at a logout), the way its close button
// does but without asking the user anything, also while a quit question is
// open: the program ends as the desktop asked. The handler only writes the
// signal's number into a pipe; the window is closed from the event loop,
// which reads it. One at a time; the handlers go back to the default when it
// goes.
//
// A close that waits for a job on the converter's link to end (a LUT write,
// which cut short leaves its slot without a table) is said on stderr too, and
// the handlers go back to the default at once: a second signal ends the
// program there and then, whatever the event loop is doing.
class CloseOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit CloseOnSignals(MainWindow& window);
    ~CloseOnSignals() override;

    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

private:
    void SignalArrived();
    void CloseWindow();

    MainWindow& mWindow;
    QSocketNotifier* mNotifier = nullptr; // child
};
