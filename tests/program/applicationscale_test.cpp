// The program's application on a screen too small for the window at the
// screen's own high-DPI factor: made once, and at the factor at which the
// window fits. Its own main makes it as the program's main() does, on the
// offscreen screen (800 x 600 device pixels) at QT_SCALE_FACTOR 2, where the
// window does not fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "app/windowplacement.h"
#include "program/programstart.h"

namespace
{
int sApplicationsMade = 0;

void CountApplication()
{
    ++sApplicationsMade;
}
} // namespace

// Qt calls it from every application object's constructor.
Q_COREAPP_STARTUP_FUNCTION(CountApplication)

TEST(ProgramApplication, IsMadeOnceAtTheFactorAtWhichTheWindowFits)
{
    EXPECT_EQ(sApplicationsMade, 1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(screen->devicePixelRatio(), 1);
    EXPECT_EQ(screen->availableGeometry().size(), QSize(800, 600));
    // A window made now is made at that factor.
    QWidget window;
    window.resize(709, 537);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.devicePixelRatioF(), 1);
    EXPECT_TRUE(screen->availableGeometry().contains(window.geometry()));
}

// What the program starts (a manual's viewer) keeps the user's scale.
TEST(ProgramApplication, LeavesTheUsersScaleInTheEnvironment)
{
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    int appArgc = 1;
    char name[] = "vyr_test";
    char* appArgv[] = {name, nullptr};
    const std::unique_ptr<QApplication> app =
        MakeProgramApplication(appArgc, appArgv, WindowRoom(false));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
