/*
 * A one-byte buffer poked straight through the engine, past the door.
 */
#include "pastthedoor.h"

void PlantedPanel::Plant()
{
    uint8 bytes[1] = {0};
    Engine()->PokeDataBuffer(kSPIControl, 0, 208, bytes, 1); // the road
}
