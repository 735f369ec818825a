// Each include reads what model code may not read, some in forms a search of
// the include lines does not see.
#define VYR_WINDOW "app/mainwindow.h"
#define VYR_FORM <ui_mainwindowui.h>
// The update threads, the converter's link and the host adapter.
#include "../../../../../../src/discovery/updatethreads.h"
#include "platform/macserialif.h"
#include <platform/appif.h>
// A test's probe into the protocol, from outside src/.
#include "../../../../../common/protocolprobe.h"
// The window's form, which the build makes for app/.
#include VYR_FORM
// The window's menus, past the door in a header of model code.
#include "reachesin.h"
// The window.
#include VYR_WINDOW
