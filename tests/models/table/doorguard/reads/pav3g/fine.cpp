#include "app/modelpanel.h"
#include "app/modelpaneltable.h"
#include "platform/runmode.h"
#include "widgets/statuslabel.h"

#include "fine.h"

// What a model may read: the door, the table row, the run mode, the toolbox,
// a model's own header, in any form.
#define VYR_DOOR "app/modelpanel.h"
#include VYR_DOOR
