/*
 * Turns the command-line arguments into a CCommandLine: the run mode, the texts to show, the exit
 * status and whether to start. Arguments are taken left to right up to the first help switch or
 * error; the texts are returned, not printed.
 */
#include "app/usage.h"

QString UsageText()
{
    return QStringLiteral("usage:  trimdeck [switches]\n"
                          "  -d             Developer mode\n"
                          "  -e             End user all mode\n"
                          "  -m             Manufacturing mode\n"
                          "  -u             End user mode\n"
                          "  -g             Multiple manufacturing mode\n"
                          "  -h -?          help\n"
                          "\n");
}

namespace
{
// A command line the program does not understand ends it with status 2:
// the error on its own line, then the usage, both on standard error.
CCommandLine Refused(CCommandLine line, const QString& error)
{
    line.mErrors = error + QLatin1Char('\n') + UsageText();
    line.mExitCode = 2;
    line.mStart = false;
    return line;
}
} // namespace

CCommandLine ParseCommandLine(const QStringList& arguments)
{
    CCommandLine line;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-')))
            return Refused(line, QStringLiteral("error: bad parameter %1").arg(argument));
        // Only the first letter after the dash chooses a mode, in either case. A lone dash gives a
        // null QChar, which matches no case and is refused.
        const QChar letter = argument.size() > 1 ? argument.at(1) : QChar();
        switch (letter.toLower().unicode())
        {
        // The continue belongs to the for loop, so the last mode switch wins.
        case 'd': line.mRunMode = kDeveloperMode; continue;
        case 'e': line.mRunMode = kEndUserAllMode; continue;
        case 'm': line.mRunMode = kManufacturingMode; continue;
        case 'u': line.mRunMode = kEndUserMode; continue;
        case 'g': line.mRunMode = kMultipleManufacturingMode; continue;
        case 'h':
        case '?':
            line.mOutput = UsageText();
            line.mStart = false;
            return line;
        default: break;
        }
        // Compared without toLower: -p is passed over, -P refused.
        if (letter == QLatin1Char('p'))
            continue;
        // Left in place, a value without a dash would be refused as a bad parameter.
        if (argument == QLatin1String("-NSDocumentRevisionsDebugMode"))
        {
            ++i; // its value
            continue;
        }
        return Refused(line, QStringLiteral("Error: Invalid switch %1")
                                 .arg(letter.isNull() ? QString() : QString(letter)));
    }
    // Checked after the loop, since a later switch may still replace -g.
    if (line.mRunMode == kMultipleManufacturingMode)
        line.mStart = false;
    return line;
}
