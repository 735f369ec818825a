#include "base/files/scratchfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace
{
// Whether a process with that id runs (one of another user's counts too).
bool ProcessRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Whether the entry may be removed at all: the user's own, never through a link.
bool IsOwnEntry(const QFileInfo& entry)
{
    return !entry.isSymLink() && entry.ownerId() == ::getuid();
}

bool Remove(const QFileInfo& entry)
{
    return entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                         : QFile::remove(entry.filePath());
}

// The entries of kind in folder, hidden ones too, that are no links.
QFileInfoList Entries(const QDir& folder, QDir::Filters kind)
{
    return folder.entryInfoList(kind | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// This process's name as the kernel keeps it.
QByteArray OwnProgram()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Whether a process of the current user other than this one runs program;
// true when that cannot be told.
bool ProgramRunsElsewhere(const QByteArray& program)
{
    const QDir proc(QStringLiteral("/proc"));
    if (program.isEmpty() || !QFileInfo(proc.filePath(QStringLiteral("self/comm"))).exists())
        return true;
    const QString self = QString::number(::getpid());
    for (const QFileInfo& entry : proc.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        bool isProcess = false;
        entry.fileName().toLongLong(&isProcess);
        if (!isProcess || entry.fileName() == self || entry.ownerId() != ::getuid())
            continue;
        QFile comm(entry.filePath() + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == program)
            return true;
    }
    return false;
}
} // namespace

QString ScratchTag()
{
    return QStringLiteral("Vyr Trimdeck-");
}

std::unique_ptr<QTemporaryDir> MakeScratchFolder()
{
    return std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath())
            .filePath(ProcessScratchStart(ScratchTag()) + QStringLiteral("XXXXXX")));
}

QString ProcessScratchStart(const QString& prefix)
{
    return prefix + QString::number(::getpid()) + QLatin1Char('-');
}

int RemoveStaleScratch(const QString& folder, const QString& prefix, QDir::Filters kind)
{
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                                  QStringLiteral("([0-9]+)-[A-Za-z0-9]{6}$"));
    int removed = 0;
    for (const QFileInfo& entry : Entries(QDir(folder), kind))
    {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (!match.hasMatch() || !IsOwnEntry(entry) || ProcessRuns(match.captured(1).toLongLong()))
            continue;
        if (Remove(entry))
            ++removed;
    }
    return removed;
}

int RemoveStaleScratchFolders(const QString& folder, const QByteArray& program)
{
    const QString temp = folder.isEmpty() ? QDir::tempPath() : folder;
    int removed = RemoveStaleScratch(temp, ScratchTag(), QDir::Dirs);

    // The old name: a QTemporaryDir named after the program alone.
    static const QRegularExpression oldName(QStringLiteral("^") +
                                            QRegularExpression::escape(ScratchTag()) +
                                            QStringLiteral("[A-Za-z0-9]{6}$"));
    QFileInfoList old;
    for (const QFileInfo& entry : Entries(QDir(temp), QDir::Dirs))
        if (oldName.match(entry.fileName()).hasMatch() && IsOwnEntry(entry))
            old << entry;
    if (old.isEmpty() || ProgramRunsElsewhere(program.isEmpty() ? OwnProgram() : program))
        return removed;
    for (const QFileInfo& entry : old)
        if (Remove(entry))
            ++removed;
    return removed;
}
