// The command line: the run mode each switch asks for, the usage asked for
// on standard output, and an error line with the usage on standard error.
#include <gtest/gtest.h>

#include <QStringList>

#include <utility>

#include "program/usage.h"

// Runs a table of argument lists through ParseCommandLine and compares the returned start flag,
// exit code, run mode and two texts with what each row expects. Only the parsed result is
// examined; no program is started here. The texts are matched by their beginnings, so a last check
// on UsageText covers how the usage ends.
TEST(CommandLine, SwitchesUsageAndErrors)
{
    struct Case
    {
        QStringList arguments;
        // Compared only when start is true or the mode is kMultipleManufacturingMode; in the usage
        // and error rows this value has no effect.
        UserRunMode mode;
        bool start;
        const char* outputStart; // standard output; empty: none
        const char* errorsStart; // standard error; empty: none
        int exitCode;
    };
    // The last mode switch wins: -d -u gives kEndUserMode, and -g -d starts in kDeveloperMode
    // although -g alone does not start. Parsing ends at a help switch, so the "bad" after -?
    // brings no error. YES after -NSDocumentRevisionsDebugMode is taken as its value, not reported
    // as a bad parameter.
    const Case cases[] = {
        {{}, kEndUserMode, true, "", "", 0},
        {{"-m", "-d"}, kDeveloperMode, true, "", "", 0},
        {{"-d", "-u"}, kEndUserMode, true, "", "", 0},
        {{"-E"}, kEndUserAllMode, true, "", "", 0},
        {{"-dev"}, kDeveloperMode, true, "", "", 0},
        {{"-g"}, kMultipleManufacturingMode, false, "", "", 0},
        {{"-gxyz"}, kMultipleManufacturingMode, false, "", "", 0},
        {{"-d", "-g"}, kMultipleManufacturingMode, false, "", "", 0},
        {{"-g", "-d"}, kDeveloperMode, true, "", "", 0},
        {{"-d", "-?", "bad"}, kDeveloperMode, false, "usage:  vyr-trimdeck [switches]\n", "", 0},
        {{"-H"}, kEndUserMode, false, "usage:  vyr-trimdeck [switches]\n", "", 0},
        {{"--help"}, kEndUserMode, false, "usage:  vyr-trimdeck [switches]\n", "", 0},
        {{"-d", "--help", "x"}, kDeveloperMode, false, "usage:  vyr-trimdeck [switches]\n", "", 0},
        // Errors: "Error: " and the whole argument on a line of their own,
        // then the usage, status 2.
        {{"extra"}, kEndUserMode, false, "", "Error: Bad parameter extra\nusage:", 2},
        {{"-x"}, kEndUserMode, false, "", "Error: Invalid switch -x\nusage:  vyr-trimdeck", 2},
        {{"-P"}, kEndUserMode, false, "", "Error: Invalid switch -P\nusage:", 2},
        {{"--version"}, kEndUserMode, false, "", "Error: Invalid switch --version\nusage:", 2},
        {{"-d", "--bogus"}, kDeveloperMode, false, "", "Error: Invalid switch --bogus\nusage:", 2},
        {{"--h"}, kEndUserMode, false, "", "Error: Invalid switch --h\nusage:", 2},
        {{"-pfoo", "-m"}, kManufacturingMode, true, "", "", 0},
        {{"-NSDocumentRevisionsDebugMode", "YES", "-d"}, kDeveloperMode, true, "", "", 0},
        {{"-NSDocumentRevisionsDebugModeX"},
         kEndUserMode,
         false,
         "",
         "Error: Invalid switch -NSDocumentRevisionsDebugModeX\nusage:",
         2},
        {{"-"}, kEndUserMode, false, "", "Error: Invalid switch -\nusage:", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CCommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.mStart, c.start);
        EXPECT_EQ(line.mExitCode, c.exitCode);
        // A lone -g does not start either, yet its mode must still come back, hence the second
        // condition.
        if (c.start || c.mode == kMultipleManufacturingMode)
        {
            EXPECT_EQ(line.mRunMode, c.mode);
        }
        for (const auto& [printed, expected] : {std::make_pair(line.mOutput, c.outputStart),
                                                std::make_pair(line.mErrors, c.errorsStart)})
        {
            // An empty prefix would match whatever was printed, so a row that expects nothing
            // needs its own check for empty text.
            if (*expected == '\0')
                EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
            else
                EXPECT_TRUE(printed.startsWith(QLatin1String(expected))) << printed.toStdString();
        }
    }
    EXPECT_TRUE(UsageText().endsWith(QLatin1String("  -h -? --help   help\n\n")));
}
