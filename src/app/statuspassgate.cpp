#include "app/statuspassgate.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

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
    if (event->type() != QEvent::Timer || !IsUncounted(watched))
        ++mEvents;
    return false;
}

bool CStatusPassGate::IsUncounted(const QObject* timer) const
{
    return std::find(mUncountedTimers.begin(), mUncountedTimers.end(), timer) !=
           mUncountedTimers.end();
}
