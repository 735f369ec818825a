/*
 * Builds the work folder's path; success is judged by the folder existing afterwards, not by
 * mkpath's result.
 */
#include "base/files/workfolder.h"

#include <QDir>
#include <QFileInfo>

QString WorkFolderPath()
{
    return QStringLiteral("%1/Vyr Trimdeck").arg(QDir::homePath());
}

bool MakeWorkFolder()
{
    const QString path = WorkFolderPath();
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}
