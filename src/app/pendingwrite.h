#pragma once

#include <functional>
#include <memory>

#include "app/convertergate.h"

class CPanelDoor;
class QTimer;

// A write a pause after the last change (a drag, typing): the control shows
// the change at once, the converter gets it when the user stops. It belongs
// to the panel's door: before the window closes, refreshes from a new
// discovery, changes converter or starts a job, a pending one is written at
// once to the converter it was made for. It remembers that converter: when
// its pause ends (or it is flushed) it passes the door's gate, and another
// converter answering on the port is written nothing. Its pause is the door's, not the
// panel's: no child of the panel's, so that a panel stopping the timers it
// finds among its children leaves it alone, and a write stays pending until
// it runs, is flushed or cancelled, whatever becomes of its timer.
class CPendingWrite
{
public:
    ~CPendingWrite();
    CPendingWrite(const CPendingWrite&) = delete;
    CPendingWrite& operator=(const CPendingWrite&) = delete;

    // (Re)starts the pause for a change of the user's: the write goes when
    // it has passed, and what becomes of it is said.
    void Start();
    void Start(int pauseMs);
    // The same for the panel's own sake (a refresh that moved a control):
    // nothing is said of the write unless a change of the user's waits in
    // it too.
    void StartOwn();
    void StartOwn(int pauseMs);
    // For its write's Write(block, how | Own()): kOwnWrite unless a change of
    // the user's waits in it.
    unsigned Own() const;
    // Writes now, if it is pending; false when the converter did not take it.
    bool Flush();
    // Drops it: what waited no longer applies (a factory reset, the
    // converter gone).
    void Cancel();
    bool IsPending() const;
    // The pause as it is set and runs, to be read (tests): the write itself
    // goes only through the calls above.
    const QTimer* Timer() const { return mTimer.get(); }

private:
    friend class CPanelDoor;
    CPendingWrite(CPanelDoor& door, int pauseMs, std::function<bool()> write);
    bool Run();
    void Pend();
    // Whether a change of the user's waits in it, or in its write under way.
    bool CarriesUsersChange() const { return mUsers || mWritingUsers; }

    CPanelDoor& mDoor;
    std::unique_ptr<QTimer> mTimer;
    std::function<bool()> mWrite;
    // The converter the change that waits was made for.
    CWriteMadeFor mMadeFor;
    bool mPending = false;      // started, and not yet run, flushed or cancelled
    bool mUsers = false;        // a change of the user's waits
    bool mWritingUsers = false; // the write under way carries one
};
