// A catalogue file that reaches up into the window: the guard must name it.
#include "base/vyrtypes.h"
#include "app/mainwindow.h"
