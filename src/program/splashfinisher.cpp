#include "program/splashfinisher.h"

#include <QSplashScreen>

SplashFinisher::SplashFinisher(QSplashScreen& splash, QWidget& window)
    : mSplash(&splash), mExposed(window, [this] { Finish(); })
{
    if (!mExposed.Pending())
        Finish();
}

void SplashFinisher::Finish()
{
    // What finish() does once the window is exposed, or once it gives up.
    if (mSplash)
        mSplash->close();
}
