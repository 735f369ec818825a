// Whole-file writes that keep the old file on a full disk, and reads that open only
// regular files of a bounded size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files/fileread.h"
#include "base/files/filewrite.h"
#include "endedprocess.h"
#include "smallfilesystem.h"

namespace
{
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("old settings\n"), 13);
}

// Only the old file is left in its folder: no temporary files behind.
void ExpectOnlyOldFile(const QString& path)
{
    EXPECT_EQ(Contents(path), QByteArray("old settings\n"));
    const QStringList names = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(names, QStringList{QFileInfo(path).fileName()}) << names.join(' ').toStdString();
}

// The process may write files no larger than the limit: the kernel refuses the
// rest of a write with EFBIG, as a full disk refuses it with ENOSPC.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mSignal);
    }

private:
    rlimit mSaved = {};
    sighandler_t mSignal = nullptr;
};
} // namespace

TEST(WriteFileWhole, ReplacesTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preset"));
    WriteOld(path);
    EXPECT_EQ(WriteFileWhole(path, "new\n"), kFileWriteOk);
    EXPECT_EQ(Contents(path), QByteArray("new\n"));
    EXPECT_EQ(WriteFileWhole(folder.filePath(QStringLiteral("fresh")), QByteArray()), kFileWriteOk);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("fresh"))));

    // The file a link names is replaced, with the permissions it had; the link stays.
    const QString link = folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(WriteFileWhole(link, "through the link\n"), kFileWriteOk);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(path), QByteArray("through the link\n"));
    struct stat replaced = {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
}

// A save killed before its rename leaves its scratch file beside the file,
// named after the file and the process: the next save there removes it.
// Nothing else goes: the scratch file of a save under way (its process
// runs) or of another file, the user's files with names alike, a link.
TEST(WriteFileWhole, RemovesWhatAKilledSaveLeftBesideTheFile)
{
    QTemporaryDir temp;
    const QDir folder(temp.path());
    const QString name = QStringLiteral("PAV-3G Setup");
    const QString path = folder.filePath(name);
    WriteOld(path);
    const pid_t ended = EndedProcess();
    ASSERT_GT(ended, 0);
    const QString gone = QString::number(ended);
    const QString tag = QStringLiteral(".Vyr Trimdeck-");
    const QString left = name + tag + gone + QStringLiteral("-aB3dE9");
    const QStringList kept = {
        name + tag + QString::number(getpid()) + QStringLiteral("-aB3dE9"),
        QStringLiteral("Other") + tag + gone + QStringLiteral("-aB3dE9"),
        name + QStringLiteral(".aB3dE9"),
        name + QStringLiteral(".backup"),
        name + tag + gone + QStringLiteral("-aB3dE"),
        name + tag + gone + QStringLiteral("-aB3dE9.ini"),
        QStringLiteral("target"),
    };
    for (const QString& file : kept + QStringList{left})
        ASSERT_TRUE(QFile(folder.filePath(file)).open(QIODevice::WriteOnly));
    const QString link = name + tag + gone + QStringLiteral("-lInK00");
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("target")), folder.filePath(link)));

    ASSERT_EQ(WriteFileWhole(path, "new\n"), kFileWriteOk);
    EXPECT_EQ(Contents(path), QByteArray("new\n"));
    QStringList expected = kept + QStringList{name, link};
    expected.sort();
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
}

// A save killed while it writes (here by the file size limit's signal)
// leaves nothing where the file system keeps the file nameless until it is
// whole; elsewhere it leaves its scratch file, named after the file and its
// process, which the next save beside it removes. The old file stays as it
// was until then.
TEST(WriteFileWhole, WhatASaveKilledWhileItWritesLeavesTheNextSaveRemoves)
{
    for (const bool nameless : {true, false})
    {
        SCOPED_TRACE(nameless ? "nameless until whole" : "named from the start");
        QTemporaryDir temp;
        const QDir folder(temp.path());
        const QString path = folder.filePath(QStringLiteral("preset"));
        WriteOld(path);
        SimulateNoNamelessFiles(!nameless);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0)
        {
            const rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            signal(SIGXFSZ, SIG_DFL);
            rlimit size = {};
            getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &size);
            WriteFileWhole(path, QByteArray(4000, 'n'));
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        SimulateNoNamelessFiles(false);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        EXPECT_EQ(Contents(path), QByteArray("old settings\n"));
        QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("preset"));
        if (nameless)
        {
            EXPECT_EQ(left, QStringList());
        }
        else
        {
            ASSERT_EQ(left.size(), 1);
            const QString start = QStringLiteral("preset.Vyr Trimdeck-%1-").arg(saver);
            EXPECT_TRUE(left[0].startsWith(start) && left[0].size() == start.size() + 6)
                << left[0].toStdString();
        }

        ASSERT_EQ(WriteFileWhole(path, "new\n"), kFileWriteOk);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"preset"});
        EXPECT_EQ(Contents(path), QByteArray("new\n"));
    }
}

TEST(WriteFileWhole, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const QByteArray text(4000, 'n');
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preset"));
    struct Case
    {
        const char* name;
        std::function<int(QString*)> write;
        int result;
        const char* reason;
    };
    const Case cases[] = {
        // The kernel refuses the bytes past the limit, as a full disk does.
        {"file size limit",
         [&](QString* error)
         {
             FileSizeLimit limit(1024);
             return WriteFileWhole(path, text, error);
         },
         kFileWriteFailed, "File too large"},
        {"simulated full disk",
         [&](QString* error)
         {
             SimulateFullDiskAfter(100);
             const int result = WriteFileWhole(path, text, error);
             SimulateFullDiskAfter(-1);
             return result;
         },
         kFileWriteFailed, "No space left on device"},
        // Its scratch file named from the start goes with it.
        {"file size limit, named from the start",
         [&](QString* error)
         {
             FileSizeLimit limit(1024);
             SimulateNoNamelessFiles(true);
             const int result = WriteFileWhole(path, text, error);
             SimulateNoNamelessFiles(false);
             return result;
         },
         kFileWriteFailed, "File too large"},
        {"no folder",
         [&](QString* error)
         { return WriteFileWhole(folder.filePath(QStringLiteral("none/preset")), text, error); },
         kFileWriteOpenFailed, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteOld(path);
        QString error;
        EXPECT_EQ(c.write(&error), c.result);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        ExpectOnlyOldFile(path);
    }
}

TEST(WriteFileWhole, OnAFullFileSystemKeepsTheOldFile)
{
    CSmallFileSystem disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString path = disk.filePath(QStringLiteral("preset"));
    WriteOld(path);
    disk.Fill();
    QString error;
    EXPECT_EQ(WriteFileWhole(path, QByteArray(3000, 'n'), &error), kFileWriteFailed);
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    EXPECT_EQ(Contents(path), QByteArray("old settings\n"));
}

// On a read-only file system a save over a file and a save of a new file
// give the same cause: the one the system gives, not a permission denied.
TEST(WriteFileWhole, OnAReadOnlyFileSystemSaysSoForOldAndNewFiles)
{
    CSmallFileSystem disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString old = disk.filePath(QStringLiteral("preset"));
    WriteOld(old);
    ASSERT_TRUE(disk.MakeReadOnly());
    for (const QString& path : {old, disk.filePath(QStringLiteral("new preset"))})
    {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_EQ(WriteFileWhole(path, QByteArray("new settings\n"), &error), kFileWriteOpenFailed);
        EXPECT_EQ(error, QStringLiteral("Read-only file system"));
    }
    EXPECT_EQ(Contents(old), QByteArray("old settings\n"));
}

TEST(OpenRegularFile, OpensOnlyRegularFilesWithinTheBound)
{
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small"));
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 's'));
    }
    struct Case
    {
        QString path;
        qint64 bound;
        int result;
        const char* reason;
    };
    const Case cases[] = {
        {small, 100, kFileReadOk, ""},
        {small, 99, kFileReadTooLarge, "larger than 99 bytes"},
        // Opening a FIFO with no writer would block for ever.
        {fifo, 100, kFileReadNotRegular, "not a regular file"},
        {folder.path(), 1 << 20, kFileReadNotRegular, "not a regular file"},
        {QStringLiteral("/dev/zero"), 1 << 20, kFileReadNotRegular, "not a regular file"},
        {folder.filePath(QStringLiteral("missing")), 100, kFileReadOpenFailed,
         "No such file or directory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        QFile file(c.path);
        QString error;
        EXPECT_EQ(OpenRegularFile(file, QIODevice::ReadOnly | QIODevice::Text, c.bound, &error),
                  c.result);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(file.isOpen(), c.result == kFileReadOk);
        if (file.isOpen())
        {
            EXPECT_EQ(file.readAll(), QByteArray(100, 's'));
        }
    }
}

TEST(ReadAtMost, TakesTheFileUpToOneByteOverTheBoundAndNoMore)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grown"));
    struct Case
    {
        int fileBytes;
        qint64 bound;
        int expectedBytes;
    };
    // 200 000 bytes: more than one read's chunk.
    const Case cases[] = {{0, 100, 0},
                          {100, 100, 100},
                          {200000, 1 << 20, 200000},
                          {150, 100, 101},
                          {200000, 150000, 150001}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileBytes);
        QByteArray content(c.fileBytes, 0);
        for (int i = 0; i < content.size(); ++i)
            content[i] = char('a' + i % 26);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(content), c.fileBytes);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = ReadAtMost(file, c.bound);
        EXPECT_EQ(bytes, content.left(c.expectedBytes));
        // A small file under a large bound holds no buffer of the bound.
        EXPECT_LE(bytes.capacity(), qMax(c.expectedBytes, 1) + 64 * 1024);
    }
}
