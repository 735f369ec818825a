// Scratch folders named after their process: a later start removes those a
// killed process left, and nothing else.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "base/files/scratchfolder.h"

TEST(ScratchFolder, ALaterStartRemovesOnlyWhatAProcessGoneLeft)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A process that has ended, and been reaped: its id runs no process.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const QString deadPid = QString::number(gone);
    const QString ownPid = QString::number(QCoreApplication::applicationPid());
    const QDir folder(temp.path());
    const QString left = QStringLiteral("Vyr Trimdeck-") + deadPid + QStringLiteral("-aB3dE9");
    const QStringList kept = {
        QStringLiteral("Vyr Trimdeck-") + ownPid + QStringLiteral("-aB3dE9"), // running
        QStringLiteral("Vyr Trimdeck-aB3dE9"), // no process named: not ours to judge
        QStringLiteral("Other-") + deadPid + QStringLiteral("-aB3dE9"),
    };
    for (const QString& name : kept)
        ASSERT_TRUE(folder.mkdir(name));
    ASSERT_TRUE(folder.mkdir(left));
    QFile(folder.filePath(left + QStringLiteral("/preset.ini"))).open(QIODevice::WriteOnly);
    // A link with a stale folder's name is followed nowhere.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("target")));
    const QString link = QStringLiteral("Vyr Trimdeck-") + deadPid + QStringLiteral("-zzzzzz");
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("target")), folder.filePath(link)));

    EXPECT_EQ(RemoveStaleScratchFolders(temp.path()), 1);
    EXPECT_FALSE(folder.exists(left));
    for (const QString& name : kept)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
    EXPECT_TRUE(folder.exists(QStringLiteral("target")));
}

TEST(ScratchFolder, IsNamedAfterItsProcessAndGoesWithIt)
{
    QString path;
    {
        const auto scratch = MakeScratchFolder();
        ASSERT_TRUE(scratch->isValid());
        path = scratch->path();
        EXPECT_TRUE(QDir(path).dirName().startsWith(
            QStringLiteral("Vyr Trimdeck-%1-").arg(QCoreApplication::applicationPid())))
            << path.toStdString();
        // Its process runs: a start meanwhile leaves it.
        RemoveStaleScratchFolders();
        EXPECT_TRUE(QDir(path).exists());
    }
    EXPECT_FALSE(QDir(path).exists());
}
