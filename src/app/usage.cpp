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

CCommandLine ParseCommandLine(const QStringList& arguments)
{
    CCommandLine line;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-')))
        {
            line.mOutput = QStringLiteral("error: bad parameter %1\n").arg(argument) + UsageText();
            line.mStart = false;
            return line;
        }
        const QChar letter = argument.size() > 1 ? argument.at(1) : QChar();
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
        // No line break: the usage follows on the same line.
        line.mOutput = QStringLiteral("Error: Invalid switch %1").arg(letter.isNull() ? QString() : QString(letter)) + UsageText();
        line.mStart = false;
        return line;
    }
    if (line.mRunMode == kMultipleManufacturingMode)
        line.mStart = false;
    return line;
}
