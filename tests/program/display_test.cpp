// The display check, and the program as a process: without a display it
// says what it needs and ends, instead of Qt's abort; command line errors and
// signals end it as a desktop program ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include "program/displaycheck.h"

namespace
{
// The stand-in Wayland platform plugin's folder of platforms: its keys in a
// file Qt never loads.
QString StandInPlugins()
{
    return QStringLiteral(VYR_STANDIN_PLUGINS);
}

// A socket that takes connections at path, as a compositor's does; a
// client's connect() succeeds before anyone accepts it.
class CListeningSocket
{
public:
    explicit CListeningSocket(const QString& path) : mPath(QFile::encodeName(path))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (size_t(mPath.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, mPath.constData(), size_t(mPath.size()));
        mFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (mFd >= 0 && (::bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                         ::listen(mFd, 4) != 0))
        {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~CListeningSocket()
    {
        if (mFd >= 0)
        {
            ::close(mFd);
            ::unlink(mPath.constData());
        }
    }
    CListeningSocket(const CListeningSocket&) = delete;
    CListeningSocket& operator=(const CListeningSocket&) = delete;

    bool Listening() const { return mFd >= 0; }

private:
    QByteArray mPath;
    int mFd = -1;
};

// The way to use the program is a desktop session; a virtual display, where
// nobody sees the window, is not offered.
void ExpectDesktopSessionAdvice(const QString& err)
{
    EXPECT_TRUE(err.endsWith(QStringLiteral(
        "\nStart it from a desktop session (X11, or Wayland): from the session's menu, or from "
        "a terminal window in it.\n")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("xvfb"), Qt::CaseInsensitive)) << err.toStdString();
}
} // namespace

// Which window systems Qt tries, and whether each can show the window: the
// message says why not, and advises only what is missing.
TEST(DisplayCheck, KnowsWhenTheWindowSystemHasNoDisplay)
{
    struct Case
    {
        CDisplayEnvironment environment; // platform, DISPLAY, WAYLAND_DISPLAY, session type
        bool waylandPlugin;
        bool compositor;  // one answers at WAYLAND_DISPLAY (or wayland-0)
        const char* says; // nullptr: there is a display
    };
    const Case cases[] = {
        {{"", ":0", "", ""}, false, false, nullptr},
        {{"", "", "", ""}, true, true, "(DISPLAY is not set)"},
        {{"xcb", "", "", ""}, true, true, "(DISPLAY is not set)"},
        {{"xcb", ":1", "", ""}, false, false, nullptr},
        {{"offscreen", "", "", ""}, false, false, nullptr},
        {{"minimal", "", "", ""}, false, false, nullptr},
        {{"", ":9", "", ""}, false, false, "(the display :9 cannot be opened)"},
        // Wayland named by the user: its plugin and a compositor are needed.
        {{"wayland", "", "wayland-0", ""}, true, true, nullptr},
        {{"wayland", "", "wayland-0", ""}, false, true, "plugin (package qtwayland5).\n"},
        {{"wayland", "", "wayland-0", ""},
         true,
         false,
         "(no Wayland compositor answers at wayland-0)"},
        {{"Wayland-EGL:arg", "", "", ""},
         true,
         false,
         "(no Wayland compositor answers at wayland-0)"},
        {{"wayland;xcb", ":0", "", ""}, false, false, nullptr},
        // Qt takes Wayland only in a Wayland session, and X11 otherwise.
        {{"", "", "wayland-0", "wayland"}, true, true, nullptr},
        {{"", "", "", "wayland"}, true, true, nullptr},
        {{"", "", "wayland-0", "wayland"},
         false,
         true,
         "(the Wayland display wayland-0 needs Qt's Wayland platform plugin, which is not "
         "installed, and DISPLAY is not set)"},
        {{"", "", "", "wayland"},
         true,
         false,
         "(no Wayland compositor answers at wayland-0, and DISPLAY is not set)"},
        {{"xcb", "", "wayland-0", "wayland"},
         false,
         true,
         "and start it with QT_QPA_PLATFORM=wayland"},
        {{"xcb", "", "wayland-0", "wayland"},
         true,
         true,
         "For Wayland, start it with QT_QPA_PLATFORM=wayland.\n"},
        // A compositor Qt will not try by itself: how to take it, or that it is not there.
        {{"", "", "wayland-1", ""},
         false,
         true,
         "(DISPLAY is not set, and Qt does not take the Wayland display wayland-1 on its own).\n"
         "For Wayland, install Qt's Wayland platform plugin (package qtwayland5) and start it "
         "with QT_QPA_PLATFORM=wayland.\n"},
        {{"", "", "wayland-1", "x11"},
         true,
         true,
         "(DISPLAY is not set, and Qt does not take the Wayland display wayland-1 on its own).\n"
         "For Wayland, start it with QT_QPA_PLATFORM=wayland.\n"},
        {{"", "", "wayland-1", ""},
         true,
         false,
         "(DISPLAY is not set, and no Wayland compositor answers at wayland-1).\nStart it"},
    };
    for (const Case& c : cases)
    {
        const CDisplayEnvironment& e = c.environment;
        SCOPED_TRACE(testing::Message()
                     << e.mPlatform.constData() << "|" << e.mDisplay.constData() << "|"
                     << e.mWaylandDisplay.constData() << "|" << e.mSessionType.constData() << "|"
                     << c.waylandPlugin << c.compositor);
        CDisplayProbes probes;
        probes.pluginInstalled = [&c](const QString& key)
        { return key.startsWith(QLatin1String("wayland")) ? c.waylandPlugin : true; };
        probes.x11DisplayOpens = [](const QByteArray& display) { return display != ":9"; };
        probes.waylandDisplayOpens = [&c](const QByteArray&) { return c.compositor; };
        const QString message = NoDisplayMessage(e, probes);
        EXPECT_EQ(message.isEmpty(), c.says == nullptr) << message.toStdString();
        if (c.says)
        {
            EXPECT_TRUE(message.startsWith(QLatin1String("vyr-trimdeck: no display")));
            EXPECT_TRUE(message.contains(QLatin1String(c.says))) << message.toStdString();
            ExpectDesktopSessionAdvice(message);
        }
        // The plugin is advised only where it is missing.
        if (c.waylandPlugin)
        {
            EXPECT_FALSE(message.contains(QLatin1String("qtwayland5"))) << message.toStdString();
        }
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
    const QStringList standIn = {StandInPlugins() + QStringLiteral("/platforms")};
    EXPECT_TRUE(HasPlatformPlugin(QStringLiteral("wayland"), standIn));
    EXPECT_FALSE(HasPlatformPlugin(QStringLiteral("xcb"), standIn));
}

// A compositor is found where the Wayland client library looks: the
// display's socket in XDG_RUNTIME_DIR, or the path it names.
TEST(DisplayCheck, FindsAWaylandCompositorByItsSocket)
{
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard(
        [&]
        {
            if (wasSet)
                qputenv("XDG_RUNTIME_DIR", saved);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const CListeningSocket compositor(runtime.filePath(QStringLiteral("wayland-7")));
    ASSERT_TRUE(compositor.Listening());
    EXPECT_TRUE(CanOpenWaylandDisplay("wayland-7"));
    EXPECT_TRUE(CanOpenWaylandDisplay(QFile::encodeName(runtime.filePath("wayland-7"))));
    EXPECT_FALSE(CanOpenWaylandDisplay("wayland-8"));
    EXPECT_FALSE(CanOpenWaylandDisplay(QByteArray())); // no wayland-0 here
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
    ExpectDesktopSessionAdvice(err);
}

namespace
{
// The program's environment: no display of its own, preferences in home,
// no compositor but those a test starts in home.
QProcessEnvironment ProgramEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_SOCKET"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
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
    ExpectDesktopSessionAdvice(run.err);
}

// A virtual X server with one screen, on a display number it picks.
class CXvfb
{
public:
    enum class Between
    {
        kStaysUp,
        kResets, // when its last client leaves, as xvfb-run starts it
    };
    // False when Xvfb is not installed or does not start.
    bool Start(Between between = Between::kStaysUp)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        // It writes the number of the display it took once it takes clients.
        QStringList arguments = {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        if (between == Between::kStaysUp)
            arguments << QStringLiteral("-noreset");
        mServer.start(program, arguments);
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

// No X11 display and the Wayland display wayland-77, which nothing answers
// unless a test starts it in home; platform is QT_QPA_PLATFORM (empty: Qt
// chooses), and standIn puts the stand-in Wayland plugin on Qt's plugin path.
QProcessEnvironment WaylandEnvironment(const QString& home, const QString& platform,
                                       const QString& session, bool standIn)
{
    QProcessEnvironment environment = ProgramEnvironment(home);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-77"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
    if (platform.isEmpty())
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (standIn)
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), StandInPlugins());
    return environment;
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

// On a server that resets when its last client leaves, a client that
// connects as the only other one closes is refused now and then (Qt aborts
// then): the check's connection stays open until Qt's is made.
TEST(DisplayCheck, HoldsTheDisplayUntilQtConnectsToAServerThatResets)
{
    CXvfb server;
    if (!server.Start(CXvfb::Between::kResets))
        GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
    int refused = 0;
    for (int start = 0; start < 30; ++start)
    {
        // The server may still be resetting after the last round's clients
        // left: the check is tried until it opens.
        CX11Connection checked;
        QElapsedTimer waited;
        waited.start();
        bool open = false;
        while (!(open = checked.Open(server.mDisplay)) && waited.elapsed() < 5000)
            QThread::msleep(10);
        ASSERT_TRUE(open) << "start " << start;
        CX11Connection qt;
        if (!qt.Open(server.mDisplay))
            ++refused;
    }
    EXPECT_EQ(refused, 0);
}

// WAYLAND_DISPLAY without DISPLAY: Qt stays on X11 outside a Wayland
// session, and has nothing to take Wayland with without its plugin; the
// plugin is advised only where it is missing.
TEST(DisplayCheck, AWaylandDisplayQtWillNotUseEndsWithAdvice)
{
    QTemporaryDir home;
    const bool installed = HasInstalledPlatformPlugin(QStringLiteral("wayland"));
    for (const char* session : {"", "wayland"})
    {
        SCOPED_TRACE(session);
        const Finished run = RunProgram(
            {}, WaylandEnvironment(home.path(), QString(), QLatin1String(session), false));
        ExpectNoDisplayAdvice(run, QStringLiteral("wayland-77"));
        EXPECT_EQ(run.err.contains(QStringLiteral("qtwayland5")), !installed)
            << run.err.toStdString();
    }
}

// With Qt's Wayland plugin installed (the stand-in on its plugin path), or
// with Wayland named by QT_QPA_PLATFORM, where Qt would abort: the program's
// own message and status 1, advising only what is missing.
TEST(DisplayCheck, WaylandWithoutWhatItTakesEndsWithAdviceOnWhatIsMissing)
{
    QTemporaryDir home;
    struct Case
    {
        const char* platform; // QT_QPA_PLATFORM; empty: Qt chooses
        bool standIn;
        bool compositor; // one answers at wayland-77
        const char* says;
    };
    const Case cases[] = {
        // Qt chooses X11: what it takes to use the compositor, or that none answers.
        {"", true, true, "For Wayland, start it with QT_QPA_PLATFORM=wayland.\n"},
        {"", true, false, "(DISPLAY is not set, and no Wayland compositor answers at wayland-77)"},
        // Wayland named: its plugin, then a compositor.
        {"wayland", false, false,
         "For Wayland, install Qt's Wayland platform plugin (package qtwayland5).\n"},
        {"wayland", true, false, "(no Wayland compositor answers at wayland-77)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.platform << "|" << c.standIn << c.compositor);
        if (!c.standIn && HasInstalledPlatformPlugin(QStringLiteral("wayland")))
            continue; // this machine has the plugin
        std::optional<CListeningSocket> compositor;
        if (c.compositor)
        {
            compositor.emplace(home.filePath(QStringLiteral("wayland-77")));
            ASSERT_TRUE(compositor->Listening());
        }
        const Finished run = RunProgram(
            {}, WaylandEnvironment(home.path(), QLatin1String(c.platform), QString(), c.standIn));
        ExpectNoDisplayAdvice(run, QStringLiteral("wayland-77"));
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        if (c.standIn)
        {
            EXPECT_FALSE(run.err.contains(QStringLiteral("qtwayland5"))) << run.err.toStdString();
        }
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
