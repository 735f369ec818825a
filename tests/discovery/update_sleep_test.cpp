// Sleep is held off while an update runs: a logind stand-in on a private bus
// that the program takes for the system bus.
#include "update_rig.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <mutex>

namespace
{
// Hands out inhibitor locks as the write ends of pipes; a lock is released
// when every copy of its end is closed.
class CFakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~CFakeLogind() override
    {
        for (const CLock& lock : mLocks)
            ::close(lock.mReadEnd);
    }

    // The locks of that mode still held.
    int Held(const QString& mode)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        int held = 0;
        for (const CLock& lock : mLocks)
        {
            pollfd p{lock.mReadEnd, POLLIN, 0};
            const bool released = ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLIN));
            held += lock.mMode == mode && lock.mWhat == QLatin1String("sleep") && !released;
        }
        return held;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode)
    {
        Q_UNUSED(who);
        Q_UNUSED(why);
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return QDBusUnixFileDescriptor();
        QDBusUnixFileDescriptor lock(ends[1]); // a copy of the write end
        ::close(ends[1]);
        std::lock_guard<std::mutex> guard(mMutex);
        mLocks.push_back({what, mode, ends[0]});
        return lock;
    }

private:
    struct CLock
    {
        QString mWhat;
        QString mMode;
        int mReadEnd;
    };
    std::mutex mMutex;
    std::vector<CLock> mLocks;
};
} // namespace

TEST_F(UpdateRig, SleepIsBlockedWhileTheUpdateRuns)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QByteArray address = bus.readLine().trimmed();
    // Must be set before anything in this process asks for the system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

    QThread serviceThread;
    serviceThread.start();
    auto* logind = new CFakeLogind;
    logind->moveToThread(&serviceThread);
    QDBusConnection service =
        QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fake-logind"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), logind,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));

    Build(QStringLiteral("PAV-3G"));
    Start(3, true);
    EXPECT_EQ(logind->Held(QStringLiteral("block")), 0);
    EXPECT_EQ(logind->Held(QStringLiteral("delay")), 1);

    mGate = true;
    PressUpdate();
    ASSERT_TRUE(SpinUntil([this] { return Probe().Reconnecting().load(); }));
    EXPECT_EQ(logind->Held(QStringLiteral("block")), 1);
    mGate = false;
    WaitForEnd();
    EXPECT_EQ(ProgressText(), QStringLiteral("Manufacturing - Update Complete"));
    EXPECT_EQ(logind->Held(QStringLiteral("block")), 0);

    mWindow.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    serviceThread.quit();
    serviceThread.wait();
    delete logind;
    bus.kill();
    bus.waitForFinished();
}

#include "update_sleep_test.moc"
