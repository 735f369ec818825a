// Without a display the program says what it needs and ends, instead of
// Qt's abort.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "app/displaycheck.h"

TEST(DisplayCheck, KnowsWhenTheWindowSystemHasNoDisplay)
{
    struct Case
    {
        const char* platform;
        const char* display;
        const char* wayland;
        bool has;
    };
    // An empty platform takes either variable: "" with only "wayland-0" has a display. "xcb" needs
    // the first one, so "xcb" with only "wayland-0" has none. "offscreen" and "minimal" draw on no
    // window system and pass with both empty.
    const Case cases[] = {
        {"", ":0", "", true},        {"", "", "", false},
        {"xcb", "", "", false},      {"xcb", "", "wayland-0", false},
        {"", "", "wayland-0", true}, {"offscreen", "", "", true},
        {"minimal", "", "", true},   {"xcb", ":1", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasDisplay(c.platform, c.display, c.wayland), c.has)
            << c.platform << "|" << c.display << "|" << c.wayland;
}

TEST(DisplayCheck, TheProgramWithoutADisplayEndsWithAdvice)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit these from the test's own run. A platform such as
    // offscreen, left set, needs no display, so the case under test would not arise.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VYR_PROGRAM_PATH), QStringList());
    // False on a time-out or a failed start, where the exit status and code below would mean
    // nothing.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("no display"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run"))) << err.toStdString();
}
