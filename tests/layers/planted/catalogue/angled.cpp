// A catalogue file that reaches up into the window in angle brackets.
#include <app/mainwindow.h>
