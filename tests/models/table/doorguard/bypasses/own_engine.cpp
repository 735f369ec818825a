#include "pastthedoor.h"

#include "platform/appif.h"

// An engine of the panel's own, on a link from the host adapter, reporting to
// the window's error report.
void PlantedPanel::Plant()
{
    const CCmdEngine& door = *Engine();
    CCmdEngine engine(door.mAppIF->GetSerialIF(), door.mErrorReport, *door.mAppIF); // the road
    engine.Set(0, 0);
}
