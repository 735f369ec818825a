#include "pastthedoor.h"

// A block asked to write itself past the engine's Set.
void PlantedPanel::Plant()
{
    if (CConfigBlockIF* block = ConfigBlock())
        block->StreamOut(Engine()->mProtocol); // the road
}
