#include "app/statuspassgate.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstring>

bool CStatusPassGate::Inputs::operator==(const Inputs& other) const
{
    return panel == other.panel && image == other.image && configEnabled == other.configEnabled &&
           connected == other.connected;
}

CStatusPassGate::CStatusPassGate(const QObject* pollTimer, QObject* parent)
    : QObject(parent), mUncountedTimers{pollTimer}
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void CStatusPassGate::LeaveUncounted(const QObject* timer)
{
    if (!timer || IsUncounted(timer))
        return;
    mUncountedTimers.push_back(timer);
    connect(timer, &QObject::destroyed, this,
            [this, timer]
            {
                mUncountedTimers.erase(
                    std::remove(mUncountedTimers.begin(), mUncountedTimers.end(), timer),
                    mUncountedTimers.end());
            });
}

bool CStatusPassGate::NeedsPass(const Inputs& inputs) const
{
    return !mDrawn || mDrawn->inputs != inputs || mDrawn->events != mEvents;
}

void CStatusPassGate::Drawn(const Inputs& inputs, bool readItself)
{
    if (readItself)
        mDrawn.reset();
    else
        mDrawn = Drawing{inputs, mEvents};
}

bool CStatusPassGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    // What a drawing asks of the widgets (a label's new text repaints it and
    // asks its parent to lay out again) draws or places, and changes nothing
    // a pass draws from: a panel's own view that draws on its own timer
    // leaves the poll's next tick as idle as its read does.
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::LayoutRequest:
        break;
    case QEvent::Timer:
        if (!IsUncounted(watched) && !IsQtHousekeeping(watched))
            ++mEvents;
        break;
    default:
        ++mEvents;
        break;
    }
    return false;
}

bool CStatusPassGate::IsQtHousekeeping(const QObject* receiver)
{
    // Qt's pixmap cache lets go of unused pixmaps on a timer of its own, every
    // 10 to 30 s for as long as it holds any: it changes nothing a pass draws.
    return std::strcmp(receiver->metaObject()->className(), "QPMCache") == 0;
}

bool CStatusPassGate::IsUncounted(const QObject* timer) const
{
    return std::find(mUncountedTimers.begin(), mUncountedTimers.end(), timer) !=
           mUncountedTimers.end();
}
