#include "app/statuspassgate.h"

#include <QCoreApplication>
#include <QEvent>

bool CStatusPassGate::Inputs::operator==(const Inputs& other) const
{
    return panel == other.panel && image == other.image && configEnabled == other.configEnabled &&
           connected == other.connected;
}

CStatusPassGate::CStatusPassGate(const QObject* pollTimer, QObject* parent)
    : QObject(parent), mPollTimer(pollTimer)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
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
    if (!(watched == mPollTimer && event->type() == QEvent::Timer))
        ++mEvents;
    return false;
}
