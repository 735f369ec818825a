/*
 * Builds the command log's HTML and text pages and writes them to the work folder. Each dump takes
 * the engine's log, wraps it in its page and hands page and path to WritePage, which counts only
 * kFileWriteOk as success.
 */
#include "models/common/commandlogdump.h"

#include "base/files/filewrite.h"
#include "base/files/workfolder.h"

#include "engine/cmdengine.h"

namespace
{
// The declared charset has to match the toUtf8() in WritePage, or non-ASCII log text shows
// garbled.
const char kPageHead[] = "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" "
                         "content=\"text/html; charset=UTF-8\"><title>Vyr Tovrex Debug</title>";
const char kPageStyle[] =
    "<style> body{ background-color: black; } span {float: left;} .cmd{ color: white;} "
    ".response{ color: #67b1d4;} .ts{width:160px;} .cmdCode{width:80px;} "
    ".cmdStr{width:300px;} .resCode{width:30px;} .resStr{width:150px;} </style></head>";

bool WritePage(const QString& path, const QString& page, QString* errorText)
{
    // The byte array keeps its length, so a zero character in the log does
    // not cut the file short.
    return WriteFileWhole(path, page.toUtf8(), errorText) == kFileWriteOk;
}
} // namespace

QString CommandLogHtmlPage(const QString& htmlLog)
{
    // Plain concatenation: a "%1" in the log stays as it is.
    return QLatin1String(kPageHead) + QLatin1String(kPageStyle) + QLatin1String("<body><div>") +
           htmlLog + QLatin1String("</div></body></html>");
}

QString CommandLogTextPage(const QString& textLog)
{
    return QLatin1String("\t\tVyr Tovrex Debug\n") + textLog;
}

QString CommandLogDumpPath(const QString& stem, const QString& extension)
{
    // One arg call fills all three places, so a "%2" inside the folder path is not taken for a
    // marker.
    return QStringLiteral("%1/%2debug.%3").arg(WorkFolderPath(), stem, extension);
}

bool DumpCommandLogHtml(const CCmdEngine& engine, const QString& stem, QString* errorText)
{
    // The page is built from this snapshot; what the engine logs afterwards is not in it.
    const QString log = engine.mHtmlLog;
    return WritePage(CommandLogDumpPath(stem, QStringLiteral("html")), CommandLogHtmlPage(log),
                     errorText);
}

bool DumpCommandLogTxt(const CCmdEngine& engine, const QString& stem, QString* errorText)
{
    const QString log = engine.mTextLog;
    return WritePage(CommandLogDumpPath(stem, QStringLiteral("txt")), CommandLogTextPage(log),
                     errorText);
}
