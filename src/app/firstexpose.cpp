/*
 * Waits for a window's first expose through an event filter or a one-second timer, whichever comes
 * first, and runs the callback once.
 */
#include "app/firstexpose.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

CFirstExpose::CFirstExpose(QWidget& window, std::function<void()> exposed, QObject* parent)
    : QObject(parent), mExposed(std::move(exposed))
{
    // A widget has no QWindow to filter until its native window is created.
    if (!window.windowHandle())
        window.createWinId();
    mWindow = window.windowHandle();
    if (mWindow->isExposed())
        return;
    mPending = true;
    mWindow->installEventFilter(this);
    mGiveUp.setSingleShot(true);
    connect(&mGiveUp, &QTimer::timeout, this, &CFirstExpose::Exposed);
    mGiveUp.start(1000);
}

bool CFirstExpose::eventFilter(QObject* watched, QEvent* event)
{
    if (mPending && event->type() == QEvent::Expose && mWindow && mWindow->isExposed())
        Exposed();
    return QObject::eventFilter(watched, event);
}

void CFirstExpose::Exposed()
{
    if (!mPending)
        return;
    // Cleared before the callback runs, so an expose arriving inside it returns above.
    mPending = false;
    mGiveUp.stop();
    if (mWindow)
        mWindow->removeEventFilter(this);
    mExposed();
}
