// The program as a process: without a display it says what it needs and
// ends, instead of Qt's abort; command line errors and signals end it as a
// desktop program ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

#include "program/displaycheck.h"

TEST(DisplayCheck, KnowsWhenTheWindowSystemHasNoDisplay)
{
    struct Case
    {
        CDisplayEnvironment environment; // platform, DISPLAY, WAYLAND_DISPLAY, session type
        bool waylandPlugin;
        bool has;
    };
    const Case cases[] = {
        {{"", ":0", "", ""}, false, true},
        {{"", "", "", ""}, true, false},
        {{"xcb", "", "", ""}, true, false},
        {{"xcb", ":1", "", ""}, false, true},
        {{"offscreen", "", "", ""}, false, true},
        {{"minimal", "", "", ""}, false, true},
        // A platform the user names is Qt's to judge, Wayland's too.
        {{"wayland", "", "wayland-0", ""}, false, true},
        // Qt takes Wayland only in a Wayland session, with its plugin, and
        // X11 otherwise.
        {{"", "", "wayland-0", "wayland"}, true, true},
        {{"", "", "wayland-0", "wayland"}, false, false},
        {{"", "", "wayland-0", ""}, true, false},
        {{"", "", "wayland-0", "x11"}, true, false},
        {{"xcb", "", "wayland-0", "wayland"}, true, false},
        {{"", "", "", "wayland"}, true, false},
    };
    for (const Case& c : cases)
    {
        const CDisplayEnvironment& e = c.environment;
        EXPECT_EQ(HasDisplay(e, [&c] { return c.waylandPlugin; }), c.has)
            << e.mPlatform.constData() << "|" << e.mDisplay.constData() << "|"
            << e.mWaylandDisplay.constData() << "|" << e.mSessionType.constData() << "|"
            << c.waylandPlugin;
    }
}

// Plugins are told by the keys in their files: Qt's default, xcb, is
// installed with Qt.
TEST(DisplayCheck, FindsPlatformPluginsByTheirKeys)
{
    const QStringList folders = PlatformPluginFolders();
    EXPECT_TRUE(HasPlatformPlugin(QStringLiteral("xcb"), folders))
        << folders.join(' ').toStdString();
    EXPECT_TRUE(HasPlatformPlugin(QStringLiteral("Offscreen"), folders));
    EXPECT_FALSE(HasPlatformPlugin(QStringLiteral("no-such-platform"), folders));
    EXPECT_FALSE(HasPlatformPlugin(QStringLiteral("xcb"), {QStringLiteral("/nonexistent")}));
}

TEST(DisplayCheck, TheProgramWithoutADisplayEndsWithAdvice)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VYR_PROGRAM_PATH), QStringList());
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("no display"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run"))) << err.toStdString();
}

namespace
{
// The program's environment: no display of its own, preferences in home.
QProcessEnvironment ProgramEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("TRIMDECK_EXTRA_PORTS"));
    environment.insert(QStringLiteral("HOME"), home);
    return environment;
}

struct Finished
{
    int code = -1;
    QString out;
    QString err;
};

// Whether the process has a handler for the signal (SigCgt in its status).
bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

Finished RunProgram(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VYR_PROGRAM_PATH), arguments);
    Finished result;
    if (!program.waitForFinished(20000))
    {
        program.kill();
        program.waitForFinished();
        return result;
    }
    if (program.exitStatus() == QProcess::NormalExit)
        result.code = program.exitCode();
    result.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(program.readAllStandardError());
    return result;
}

// The program's own message and status 1, instead of Qt's abort (status 134).
void ExpectNoDisplayAdvice(const Finished& run, const QString& named)
{
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("vyr-trimdeck: no display")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(named)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("xvfb-run"))) << run.err.toStdString();
}

// A virtual X server with one screen, on a display number it picks.
class CXvfb
{
public:
    // False when Xvfb is not installed or does not start.
    bool Start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        // It writes the number of the display it took once it takes clients;
        // it stays up between clients instead of resetting.
        mServer.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-noreset")});
        QByteArray number;
        while (!number.endsWith('\n') && mServer.waitForReadyRead(20000))
            number += mServer.readAllStandardOutput();
        mDisplay = ':' + number.trimmed();
        return number.endsWith('\n');
    }
    ~CXvfb()
    {
        mServer.terminate();
        if (!mServer.waitForFinished(5000))
            mServer.kill();
        mServer.waitForFinished();
    }
    QByteArray mDisplay;

private:
    QProcess mServer;
};

// A display no X server on this machine holds now (others may run Xvfb).
QString GoneDisplay()
{
    int number = 77;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}
} // namespace

// A display that is named but gone ends the program as an unset one does.
TEST(DisplayCheck, AGoneDisplayEndsWithAdvice)
{
    QTemporaryDir home;
    for (const QString& display : {GoneDisplay(), QStringLiteral(":")})
    {
        SCOPED_TRACE(display.toStdString());
        QProcessEnvironment environment = ProgramEnvironment(home.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        ExpectNoDisplayAdvice(RunProgram({}, environment), display);
    }
}

// A live server without the screen DISPLAY names: Qt gives up on it as on
// a gone one.
TEST(DisplayCheck, AScreenTheServerLacksEndsWithAdvice)
{
    CXvfb server;
    if (!server.Start())
        GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
    EXPECT_TRUE(CanOpenX11Display(server.mDisplay));
    EXPECT_TRUE(CanOpenX11Display(server.mDisplay + ".0"));
    EXPECT_FALSE(CanOpenX11Display(server.mDisplay + ".5"));

    QTemporaryDir home;
    QProcessEnvironment environment = ProgramEnvironment(home.path());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString display = QString::fromLatin1(server.mDisplay + ".5");
    environment.insert(QStringLiteral("DISPLAY"), display);
    ExpectNoDisplayAdvice(RunProgram({}, environment), display);
}

// WAYLAND_DISPLAY without DISPLAY: Qt stays on X11 outside a Wayland
// session, and has nothing to take Wayland with without its plugin.
TEST(DisplayCheck, AWaylandDisplayQtWillNotUseEndsWithAdvice)
{
    QTemporaryDir home;
    for (const char* session : {"", "wayland"})
    {
        SCOPED_TRACE(session);
        if (*session != '\0' && HasWaylandPlatformPlugin())
            continue; // Qt would try the compositor itself
        QProcessEnvironment environment = ProgramEnvironment(home.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-77"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QLatin1String(session));
        const Finished run = RunProgram({}, environment);
        ExpectNoDisplayAdvice(run, QStringLiteral("wayland-77"));
        EXPECT_TRUE(run.err.contains(QStringLiteral("qtwayland5"))) << run.err.toStdString();
    }
}

// A command line the program does not understand is an error: its line on
// stderr, then the usage, and status 2; the usage asked for is on stdout.
TEST(CommandLine, ErrorsEndWithStatusTwoAndHelpWithZero)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = ProgramEnvironment(home.path());
    struct Case
    {
        QStringList arguments;
        int code;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{"-x"}, 2, "", "Error: Invalid switch -x\nusage:  vyr-trimdeck [switches]\n"},
        {{"--bogus"}, 2, "", "Error: Invalid switch --bogus\nusage:  vyr-trimdeck [switches]\n"},
        {{"-d", "extra"}, 2, "", "Error: Bad parameter extra\nusage:  vyr-trimdeck [switches]\n"},
        {{"-h"}, 0, "usage:  vyr-trimdeck [switches]\n", ""},
        {{"--help"}, 0, "usage:  vyr-trimdeck [switches]\n", ""},
        {{"-g"}, 0, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Finished run = RunProgram(c.arguments, environment);
        EXPECT_EQ(run.code, c.code);
        for (const auto& [printed, expected] :
             {std::make_pair(run.out, c.out), std::make_pair(run.err, c.err)})
        {
            if (*expected == '\0')
                EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
            else
                EXPECT_TRUE(printed.startsWith(QLatin1String(expected))) << printed.toStdString();
        }
    }
}

// SIGTERM, SIGINT and SIGHUP close the window as its close button does: the
// program ends normally with its preferences written.
class Signals : public ::testing::TestWithParam<int>
{
};

TEST_P(Signals, EndTheProgramWithItsPreferencesKept)
{
    const int signal = GetParam();
    QTemporaryDir home;
    QProcessEnvironment environment = ProgramEnvironment(home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    // A failed check leaves no program behind.
    const auto stop = qScopeGuard(
        [&program]
        {
            program.kill();
            program.waitForFinished();
        });
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VYR_PROGRAM_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted(20000));
    // The window is up once the program catches the signal.
    QElapsedTimer clock;
    clock.start();
    while (!CatchesSignal(program.processId(), signal) && clock.elapsed() < 40000 &&
           program.state() == QProcess::Running)
        program.waitForFinished(50);
    ASSERT_TRUE(CatchesSignal(program.processId(), signal));
    ::kill(pid_t(program.processId()), signal);
    // Closing waits for the first discovery of the machine's ports to end.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QSettings preferences(home.path() + QStringLiteral("/.config/Vyr/Vyr Trimdeck.conf"),
                          QSettings::IniFormat);
    EXPECT_TRUE(preferences.contains(QStringLiteral("position")));
    EXPECT_TRUE(preferences.contains(QStringLiteral("lut3DSlotAWriteHistory")));
}

INSTANTIATE_TEST_SUITE_P(TermIntHup, Signals, ::testing::Values(SIGTERM, SIGINT, SIGHUP));
