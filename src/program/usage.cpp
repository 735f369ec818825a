#include "program/usage.h"

QString UsageText()
{
    // The name the program is installed under, which is what the user types.
    return QStringLiteral("usage:  vyr-trimdeck [switches]\n"
                          "  -d             Developer mode\n"
                          "  -e             End user all mode\n"
                          "  -m             Manufacturing mode\n"
                          "  -u             End user mode\n"
                          "  -g             Multiple manufacturing mode\n"
                          "  -h -? --help   help\n"
                          "\n");
}

namespace
{
// A command line the program does not understand ends it with status 2:
// "Error: " and what is wrong on a line of its own, then the usage, both on
// standard error.
CCommandLine Refused(CCommandLine line, const QString& what, const QString& argument)
{
    line.mErrors = QStringLiteral("Error: %1 %2\n").arg(what, argument) + UsageText();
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
            return Refused(line, QStringLiteral("Bad parameter"), argument);
        // Only the second character counts (-dev is -d), but a Linux user's
        // --help is -h rather than a switch "-".
        const QChar letter = argument == QLatin1String("--help") ? QLatin1Char('h')
                             : argument.size() > 1               ? argument.at(1)
                                                                 : QChar();
        switch (letter.toLower().unicode())
        {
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
        if (letter == QLatin1Char('p'))
            continue;
        if (argument == QLatin1String("-NSDocumentRevisionsDebugMode"))
        {
            ++i; // its value
            continue;
        }
        return Refused(line, QStringLiteral("Invalid switch"), argument);
    }
    if (line.mRunMode == kMultipleManufacturingMode)
        line.mStart = false;
    return line;
}
