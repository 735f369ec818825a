#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

// A 25 ms throttle of live writes during a drag or a burst of fit changes.
// A request that finds it closed is not lost: the latest one is replayed
// when the throttle opens again, so the converter ends with what the panel
// shows.
class ScanThrottle : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 25;

    explicit ScanThrottle(QObject* parent);

    // True when the request may go now: the throttle closes for 25 ms. False
    // when it is closed: replay (for owner) replaces any request kept before.
    bool TryUse(QObject* owner, std::function<void()> replay);

    // Runs owner's kept request now, as the throttle's end would, or drops
    // it unrun. Nothing when the kept request is another's or there is none.
    void ReplayNow(const QObject* owner);
    void Drop(const QObject* owner);

public slots:
    // The timer's end: open again and run the kept request, if its owner lives.
    void Open();

private:
    bool mOpen = true;
    QTimer* mTimer;
    QPointer<QObject> mReplayOwner;
    std::function<void()> mReplay;
};

// What all scan-converter panels of the program share: one set of throttles
// and whether the next region selection keeps the stored region.
class ScanShared : public QObject
{
    Q_OBJECT

public:
    // Made on first use in the GUI thread, owned by the application object.
    static ScanShared& Instance();

    ScanThrottle* mAllowCalc;    // input-region writes during a drag
    ScanThrottle* mAllowCalcOut; // output-region writes during a drag
    ScanThrottle* mAllowResize;  // output-fit computations
    // From a panel's set-up until the first region selection: a stored or
    // loaded region is applied as it is, not re-fitted.
    bool mRoiFirstApply = true;

    // What the three keep for owner, run now or dropped.
    void ReplayNow(const QObject* owner);
    void Drop(const QObject* owner);

private:
    explicit ScanShared(QObject* parent);
};
