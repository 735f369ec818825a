#pragma once

#include <QPointer>

#include "app/firstexpose.h"

class QSplashScreen;
class QWidget;

// Finishes a splash screen once a shown window is on the screen, from the
// event loop. QSplashScreen::finish() waits for the window itself, in sleeps
// of 10 ms that hold back the window's first paint; this finishes the splash
// screen at the window's first exposure, or after a second, as finish() gives
// up, for a window that is never exposed. A splash screen that deletes
// itself on close goes then.
class SplashFinisher
{
public:
    SplashFinisher(QSplashScreen& splash, QWidget& window);

private:
    void Finish();

    QPointer<QSplashScreen> mSplash;
    CFirstExpose mExposed;
};
