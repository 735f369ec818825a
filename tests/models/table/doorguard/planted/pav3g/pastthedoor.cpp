// A panel that reaches past the door, in each form.
#include "app/mainwindow.h"
#include <app/statuspoll.h>
#include "../../app/windowmenus.h"
