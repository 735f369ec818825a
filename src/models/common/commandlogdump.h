#pragma once

#include <QString>

class CCmdEngine;

// The command-log dumps of a panel's Debug page: the engine's command log as
// an HTML page of coloured columns and as plain text, written to
// "<stem>debug.html" and "<stem>debug.txt" in the work folder under the home
// folder. The work folder is made at start-up elsewhere; a dump never makes
// it. A dump replaces the old file whole or leaves it as it was.

// The whole HTML page around the engine's HTML log.
QString CommandLogHtmlPage(const QString& htmlLog);
// The title line and the engine's text log.
QString CommandLogTextPage(const QString& textLog);
// "<home>/Vyr Trimdeck/<stem>debug.<extension>".
QString CommandLogDumpPath(const QString& stem, const QString& extension);

// Replace the dump file with the engine's log as it is now; true when every
// byte of the page went to the file, else false with the system's reason in
// *errorText (when given).
bool DumpCommandLogHtml(const CCmdEngine& engine, const QString& stem,
                        QString* errorText = nullptr);
bool DumpCommandLogTxt(const CCmdEngine& engine, const QString& stem,
                       QString* errorText = nullptr);
