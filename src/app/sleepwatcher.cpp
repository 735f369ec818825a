/*
 * Passes logind's sleep signal on and holds two separate locks, each lasting as long as its
 * descriptor stays open. The delay lock is taken at construction and again on each wake; the class
 * does not drop it by itself when sleep nears, so a receiver of PrepareForSleep(true) calls
 * AllowSleep once it is done. The block lock is held only between BlockSleep and UnblockSleep.
 */
#include "app/sleepwatcher.h"
#include "base/log/logcategories.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDebug>

namespace
{
const char* const kService = "org.freedesktop.login1";
const char* const kPath = "/org/freedesktop/login1";
const char* const kManager = "org.freedesktop.login1.Manager";
} // namespace

SleepWatcher::SleepWatcher(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // The delay lock is taken only once the signal is connected: without the signal nobody would
    // know when to release it, and sleep would wait out the delay.
    if (bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                    SLOT(OnPrepareForSleep(bool))))
        TakeInhibitor();
}

SleepWatcher::~SleepWatcher() = default;

void SleepWatcher::TakeInhibitor()
{
    if (mInhibitor.isValid())
        return;
    QDBusInterface manager(kService, kPath, kManager, QDBusConnection::systemBus());
    if (!manager.isValid())
        return;
    QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"),
                     QStringLiteral("Vyr Trimdeck"),
                     QStringLiteral("Disconnecting the converter"), QStringLiteral("delay"));
    if (reply.isValid())
        mInhibitor = reply.value();
    else
        qCDebug(lcWindow) << "SleepWatcher: no sleep inhibitor:" << reply.error().message();
}

void SleepWatcher::AllowSleep()
{
    // Closing our copy of the descriptor releases the lock.
    mInhibitor = QDBusUnixFileDescriptor();
}

bool SleepWatcher::BlockSleep()
{
    // Calls are not counted: a second one keeps the same lock, and a single UnblockSleep releases
    // it.
    if (mBlock.isValid())
        return true;
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    QDBusInterface manager(kService, kPath, kManager, QDBusConnection::systemBus());
    if (!manager.isValid())
        return false;
    QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"),
                     QStringLiteral("Vyr Trimdeck"),
                     QStringLiteral("Updating converter firmware"), QStringLiteral("block"));
    if (!reply.isValid())
    {
        qCDebug(lcWindow) << "SleepWatcher: no sleep block:" << reply.error().message();
        return false;
    }
    mBlock = reply.value();
    return mBlock.isValid();
}

void SleepWatcher::UnblockSleep()
{
    mBlock = QDBusUnixFileDescriptor();
}

void SleepWatcher::OnPrepareForSleep(bool sleeping)
{
    // On wake the lock is taken again before receivers hear of it; if AllowSleep was never called,
    // the old one is still valid and is kept.
    if (!sleeping)
        TakeInhibitor();
    emit PrepareForSleep(sleeping);
}
