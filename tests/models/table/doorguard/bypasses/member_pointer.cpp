#include "pastthedoor.h"

// The engine's write called through a pointer to it.
void PlantedPanel::Plant()
{
    const auto poke = &CCmdEngine::PokeData;
    (Engine()->*poke)(kSPIControl, 0, 208, 0); // the road
}
