// Scratch folders named after their process: a later start removes those a
// killed process left, and nothing else.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files/scratchfolder.h"
#include "endedprocess.h"

namespace
{
// What the kernel calls process pid; empty once it is gone.
QByteArray ProgramOf(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}
} // namespace

TEST(ScratchFolder, ALaterStartRemovesOnlyWhatAProcessGoneLeft)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const pid_t gone = EndedProcess();
    ASSERT_GT(gone, 0);
    const QString deadPid = QString::number(gone);
    const QString ownPid = QString::number(QCoreApplication::applicationPid());
    const QDir folder(temp.path());
    const QString left = QStringLiteral("Vyr Trimdeck-") + deadPid + QStringLiteral("-aB3dE9");
    const QStringList kept = {
        QStringLiteral("Vyr Trimdeck-") + ownPid + QStringLiteral("-aB3dE9"), // running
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

// Earlier versions named their folders after the program alone: such a
// folder goes once no other process of the user runs the program, and stays
// while one does (it may be reading a preset from it). Names alike that are
// not of that form, files and links stay.
TEST(ScratchFolder, FoldersOfTheOldNameGoOnceNoOtherProcessRunsTheProgram)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir folder(temp.path());
    const QString old = QStringLiteral("Vyr Trimdeck-aB3dE9");
    ASSERT_TRUE(folder.mkdir(old));
    QFile(folder.filePath(old + QStringLiteral("/preset.ini"))).open(QIODevice::WriteOnly);
    const QStringList keptFolders = {
        QStringLiteral("Vyr Trimdeck-aB3dE"),
        QStringLiteral("Vyr Trimdeck-aB3dE9x"),
        QStringLiteral("vyr trimdeck-aB3dE9"),
        QStringLiteral("target"),
    };
    for (const QString& name : keptFolders)
        ASSERT_TRUE(folder.mkdir(name));
    const QString file = QStringLiteral("Vyr Trimdeck-zZ9yY8");
    ASSERT_TRUE(QFile(folder.filePath(file)).open(QIODevice::WriteOnly));
    const QString link = QStringLiteral("Vyr Trimdeck-lInK00");
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("target")), folder.filePath(link)));

    // The program, under a name of this test's own, run by a child that
    // waits until its pipe closes.
    const QByteArray program = "vyrtest-" + QByteArray::number(getpid() % 10000000);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        prctl(PR_SET_NAME, program.constData());
        close(pipeEnds[1]);
        char byte = 0;
        const ssize_t ignored = read(pipeEnds[0], &byte, 1);
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[0]);
    for (int i = 0; i < 5000 && ProgramOf(child) != program; ++i)
        usleep(1000);
    ASSERT_EQ(ProgramOf(child), program);

    EXPECT_EQ(RemoveStaleScratchFolders(temp.path(), program), 0);
    EXPECT_TRUE(folder.exists(old));

    close(pipeEnds[1]);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_EQ(RemoveStaleScratchFolders(temp.path(), program), 1);
    EXPECT_FALSE(folder.exists(old));
    for (const QString& name : keptFolders + QStringList{file, link})
        EXPECT_TRUE(QFileInfo(folder.filePath(name)).exists() ||
                    QFileInfo(folder.filePath(name)).isSymLink())
            << name.toStdString();
}
