#include "pastthedoor.h"

// The single-register write the panels once had beside the door.
void PlantedPanel::Plant()
{
    WriteRegisterImmediate(208, 0); // the road
}
