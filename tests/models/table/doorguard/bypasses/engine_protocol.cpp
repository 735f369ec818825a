#include "pastthedoor.h"

// The protocol beneath the engine.
void PlantedPanel::Plant()
{
    const uint8 bytes[1] = {0};
    Engine()->mProtocol.WriteConfigData(0, 0, bytes, 1); // the road
}
