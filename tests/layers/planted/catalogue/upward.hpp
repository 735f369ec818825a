// A header of another form of source file reaches up as well.
#include "app/mainwindow.h"
