#include "base/files/scratchfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace
{
const QString kPrefix = QStringLiteral("Vyr Trimdeck-");

// Whether a process with that id runs (one of another user's counts too).
bool ProcessRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}
} // namespace

std::unique_ptr<QTemporaryDir> MakeScratchFolder()
{
    return std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath())
            .filePath(kPrefix + QString::number(QCoreApplication::applicationPid()) +
                      QStringLiteral("-XXXXXX")));
}

int RemoveStaleScratchFolders(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(kPrefix) +
                                         QStringLiteral("([0-9]+)-[A-Za-z0-9]{6}$"));
    const QDir temp(folder.isEmpty() ? QDir::tempPath() : folder);
    int removed = 0;
    for (const QFileInfo& entry :
         temp.entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
    {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        // Only the user's own folders, never through a link.
        if (!match.hasMatch() || entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        if (ProcessRuns(match.captured(1).toLongLong()))
            continue;
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
