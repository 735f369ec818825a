#pragma once

#include <QStringList>

#include "platform/runmode.h"

// What the command line asks for.
struct CCommandLine
{
    UserRunMode mRunMode = kEndUserMode;
    // False: the program ends at once with mExitCode (help, an error, or the
    // multiple manufacturing mode), after printing what it had to.
    bool mStart = true;
    // 0, or 2 for a command line the program does not understand.
    int mExitCode = 0;
    // What goes to standard output: the usage asked for.
    QString mOutput;
    // What goes to standard error: the error line, then the usage.
    QString mErrors;
};

// The usage text, one line each, then an empty line.
QString UsageText();

// Reads the switches after the program name.
CCommandLine ParseCommandLine(const QStringList& arguments);
