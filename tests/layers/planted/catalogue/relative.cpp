// A catalogue file that reaches up into the window by a relative path.
#include "../app/mainwindow.h"
