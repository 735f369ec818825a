// What a panel may include of the window: the guard names none of it.
#include "app/modelpanel.h"
#include <app/modelpaneltable.h>
#include "../../app/modelpanel.h"
