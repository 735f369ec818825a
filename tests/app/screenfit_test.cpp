// The window on a screen too small for it at the screen's own high-DPI
// factor: the program starts at the largest factor at which the window fits
// the screen's available area, or at 1, and opens the window inside that
// area. Its own main runs the program's start on the offscreen screen, 800 x
// 600 device pixels, at QT_SCALE_FACTOR 2 (400 x 300 layout pixels), where
// the 709 x 560 window does not fit.
#include "shellrig.h"

#include <QScreen>
#include <QSettings>

#include "app/layoutpixels.h"
#include "app/windowplacement.h"

namespace
{
const QList<qreal>* sFactors = nullptr;

QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vyr"),
                     QStringLiteral("Vyr Trimdeck"));
}
} // namespace

TEST(WindowScale, TheLargestFactorAtWhichTheWindowFits)
{
    const QSize user = WindowRoom(false);
    const QSize developer = WindowRoom(true);
    const struct
    {
        qreal own;
        QSize available; // device pixels
        QSize room;
        qreal factor;
    } cases[] = {
        {1, {1366, 768}, user, 1},
        {1.5, {1920, 1080}, user, 1.5},        // fits at its own
        {2, {3840, 2160}, user, 2},            // fits at its own
        {2, {1920, 1080}, user, 1.75},         // 1.77
        {2, {1920, 1016}, user, 1.625},        // below a 64-pixel top bar: 1.67
        {1.5, {1366, 768}, user, 1.25},        // 1.26
        {2, {1366, 768}, user, 1.25},          // 1.26
        {1.25, {1366, 720}, user, 1.125},      // 1.18
        {2, {800, 600}, user, 1},              // never below 1
        {1, {1024, 600}, user, 1},             // nor below its own
        {1.5, {1920, 1080}, developer, 1.375}, // the register panel's grid: 1.46
        {1, {1366, 768}, developer, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleThatFits(c.own, c.available, c.room), c.factor)
            << c.own << " " << c.available.width() << "x" << c.available.height() << " "
            << c.room.width() << "x" << c.room.height();
}

// The start measured the screen and set the factor that fits in the
// application it measured it with; the user's scale is left for what the
// program starts.
TEST(WindowScale, TheStartScalesTheScreenOfItsOwnApplication)
{
    ASSERT_NE(sFactors, nullptr);
    EXPECT_EQ(*sFactors, QList<qreal>{1});
    EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 600));
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
}

TEST_F(ShellRig, AWindowTooLargeForTheScaledScreenOpensWholeInsideIt)
{
    Start(RigTable(), false);
    mWindow->show();
    QCoreApplication::processEvents();
    const QRect available = mWindow->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(mWindow->frameGeometry()))
        << mWindow->frameGeometry().x() << "," << mWindow->frameGeometry().y() << " "
        << mWindow->frameGeometry().width() << "x" << mWindow->frameGeometry().height() << " in "
        << available.width() << "x" << available.height();
    EXPECT_EQ(mWindow->devicePixelRatioF(), 1);
}

TEST_F(ShellRig, ARememberedPlacePartlyOffTheScreenMovesOntoIt)
{
    Store().setValue(QStringLiteral("position"), QPoint(300, 200));
    Start(RigTable(), false);
    const QRect available = mWindow->screen()->availableGeometry();
    const QRect opened(mWindow->pos(), mWindow->size());
    EXPECT_TRUE(available.contains(opened)) << opened.x() << "," << opened.y() << " in "
                                            << available.width() << "x" << available.height();
}

// The room the start makes for the window holds the window, in either run.
TEST_F(ShellRig, TheWindowsRoomHoldsTheWindow)
{
    Start(RigTable(), false);
    EXPECT_LE(mWindow->width() + kFrameAllowance.width(), WindowRoom(false).width());
    EXPECT_LE(mWindow->height() + kFrameAllowance.height(), WindowRoom(false).height());

    mWindow.reset();
    ClearPreferences();
    sUserRunMode = kDeveloperMode;
    Start(RigTable(), false);
    Find<QPushButton>("mSetExtendedDebugModeButton")->click();
    EXPECT_LE(mWindow->width() + kFrameAllowance.width(), WindowRoom(true).width());
    EXPECT_LE(mWindow->height() + kFrameAllowance.height(), WindowRoom(true).height());
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    EnableHighDpiScaling();
    int appArgc = 1;
    char name[] = "vyr_test";
    char* appArgv[] = {name, nullptr};
    QApplication app(appArgc, appArgv);
    const QList<qreal> factors = ScaleScreensToFit(WindowRoom(false));
    sFactors = &factors;
    EnsureApp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
