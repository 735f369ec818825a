#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

// System sleep and wake from logind on the system bus. While it holds a
// delay inhibitor the system waits for the program (up to logind's limit)
// before it sleeps, so the converter can be let go first. Without a system
// bus or logind it stays silent and the program runs without it.
class SleepWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SleepWatcher(QObject* parent = nullptr);
    ~SleepWatcher() override;

    // Lets the system go to sleep now.
    void AllowSleep();

    // Keeps the system awake (a block inhibitor) while a firmware update
    // runs: a converter that loses power half-flashed may not start again.
    // Without logind nothing is held; false then.
    bool BlockSleep();
    void UnblockSleep();

signals:
    // true before the system sleeps, false after it woke.
    void PrepareForSleep(bool sleeping);

private slots:
    void OnPrepareForSleep(bool sleeping);

private:
    void TakeInhibitor();

    QDBusUnixFileDescriptor mInhibitor;
    QDBusUnixFileDescriptor mBlock;
};
