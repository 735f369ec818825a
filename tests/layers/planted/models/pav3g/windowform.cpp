// A model that reaches into the window's generated form.
#include "ui_mainwindowui.h"
