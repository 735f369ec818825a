#include "program/splashfinisher.h"

#include <QEvent>
#include <QSplashScreen>
#include <QWindow>

SplashFinisher::SplashFinisher(QSplashScreen& splash, QWidget& window)
    : mSplash(&splash), mWindow(window)
{
    if (!mWindow.windowHandle())
        mWindow.createWinId();
    if (mWindow.windowHandle()->isExposed())
    {
        Finish();
        return;
    }
    mWindow.windowHandle()->installEventFilter(this);
    mGiveUp.setSingleShot(true);
    connect(&mGiveUp, &QTimer::timeout, this, &SplashFinisher::Finish);
    mGiveUp.start(1000);
}

bool SplashFinisher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && mWindow.windowHandle()->isExposed())
        Finish();
    return QObject::eventFilter(watched, event);
}

void SplashFinisher::Finish()
{
    mGiveUp.stop();
    if (QWindow* window = mWindow.windowHandle())
        window->removeEventFilter(this);
    // What finish() does once the window is exposed, or once it gives up.
    if (mSplash)
        mSplash->close();
}
