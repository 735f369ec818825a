// The splash screen goes when the window it waits for is on the screen, and
// a window that never gets there does not keep it up. The program's own
// splash screen is deleted then, with its picture and its window's buffer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QWidget>
#include <QWindow>

#include "apphelpers.h"
#include "program/programstart.h"
#include "program/splashfinisher.h"
#include "spinuntil.h"

TEST(SplashFinisher, ClosesTheSplashOnceTheWindowIsExposedOrGivesUp)
{
    EnsureApp();
    QPixmap picture(90, 65);
    picture.fill(Qt::darkBlue);

    // Shown, as main() shows the window before it hands the splash over.
    {
        QSplashScreen splash(picture);
        splash.show();
        QWidget window;
        window.resize(70, 50);
        window.show();
        const SplashFinisher finisher(splash, window);
        // Gone with the exposure itself, not at the give-up a second later.
        ASSERT_TRUE(SpinUntil([&] { return window.windowHandle()->isExposed(); }));
        EXPECT_FALSE(splash.isVisible());
        EXPECT_TRUE(window.isVisible());
    }
    // Never shown: the splash goes all the same.
    {
        QSplashScreen splash(picture);
        splash.show();
        QWidget window;
        const SplashFinisher finisher(splash, window);
        EXPECT_TRUE(splash.isVisible());
        EXPECT_TRUE(SpinUntil([&] { return !splash.isVisible(); }));
    }
}

TEST(ProgramStart, DeletesTheSplashScreenOnceTheWindowIsOnTheScreen)
{
    EnsureApp();
    const auto splashScreens = []
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<QSplashScreen*>(widget) != nullptr;
        return count;
    };
    ProgramStart start{ModelPanelTable{}};
    EXPECT_EQ(splashScreens(), 1);
    ASSERT_TRUE(SpinUntil([&] { return start.Window().windowHandle()->isExposed(); }));
    EXPECT_TRUE(SpinUntil([&] { return splashScreens() == 0; }));
    WaitForDiscovery(start.Window());
}
