#include "pastthedoor.h"

#include "platform/appif.h"

// The window's new-connection handler, called through the engine's host adapter.
void PlantedPanel::Plant()
{
    Engine()->mAppIF->NewConnection(); // the road
}
