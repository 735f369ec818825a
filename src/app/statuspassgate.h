#pragma once

#include <QObject>

#include <optional>
#include <vector>

#include "app/statusimage.h"
#include "base/vyrtypes.h"

class QEvent;

// Whether a tick of the status poll has anything new to draw.
//
// A panel draws its status from its status image, its configuration and the
// window's state. In the GUI thread all of these but the image change only
// while an event is delivered: a user's action, a timer, a queued signal, a
// notifier, a change of language. So when a tick finds the image as the last
// pass left it, and the GUI thread has delivered no event since but the
// poll's own timer and the widgets' drawing (paints and the requests for
// them and for a new layout), the pass would draw what is on the screen
// already and the tick leaves it out: the idle window's tick is then the
// read it makes.
// A pass that read from the converter itself draws what it read; it is
// never taken as drawn.
class CStatusPassGate : public QObject
{
public:
    // What the window sees of the state a pass draws from.
    struct Inputs
    {
        const void* panel = nullptr;
        CStatusImage::Content image;
        bool configEnabled = false;
        bool connected = false;

        bool operator==(const Inputs& other) const;
        bool operator!=(const Inputs& other) const { return !(*this == other); }
    };

    // Watches every event the application's GUI thread delivers; the timer
    // events of pollTimer, the ticks themselves, are not counted.
    explicit CStatusPassGate(const QObject* pollTimer, QObject* parent = nullptr);

    // A timer whose ticks only read status registers into the image (a
    // panel's own fast read): its timer events are not counted either, as
    // what they read shows in the image. What else such a tick changes it
    // reports with Forget(). For as long as the timer lives.
    void LeaveUncounted(const QObject* timer);

    // Whether a pass on these inputs may draw anything the last one did not.
    bool NeedsPass(const Inputs& inputs) const;
    // A pass drew on inputs (as they are after it); readItself: it read from
    // the converter on its own.
    void Drawn(const Inputs& inputs, bool readItself);
    // What the last pass drew is not to be counted on (a failed read, a job).
    void Forget() { mDrawn.reset(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drawing
    {
        Inputs inputs;
        uint64 events = 0;
    };

    bool IsUncounted(const QObject* timer) const;
    // A timer event of Qt's own that only tidies up after it.
    static bool IsQtHousekeeping(const QObject* receiver);

    // The poll's timer first.
    std::vector<const QObject*> mUncountedTimers;
    uint64 mEvents = 0;
    std::optional<Drawing> mDrawn;
};
