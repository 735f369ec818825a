#pragma once

#include <QStringList>

#include "platform/runmode.h"

// What the command line asks for.
struct CCommandLine
{
    UserRunMode mRunMode = kEndUserMode;
    // False: the program ends at once with status 0 (help, an error, or the
    // multiple manufacturing mode), after printing what it had to.
    bool mStart = true;
    // What was printed to standard output.
    QString mOutput;
};

// The usage text, one line each, then an empty line.
QString UsageText();

// Reads the switches after the program name.
CCommandLine ParseCommandLine(const QStringList& arguments);
