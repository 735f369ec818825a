// vyr-display-check: whether the program would find a display to show its
// window on, asked without starting it. scripts/run asks before it starts a
// simulated converter, which a program that ends at once would leave
// answering nobody. Without a display it says on stderr what the program
// would say, and ends with the program's status, 1.
#include <cstdio>

#include "program/displaycheck.h"

int main()
{
    const QString noDisplay = NoDisplayMessage(DisplayEnvironment());
    if (noDisplay.isEmpty())
        return 0;
    std::fputs(noDisplay.toLocal8Bit().constData(), stderr);
    return 1;
}
