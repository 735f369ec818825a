#include "pastthedoor.h"

#include "lut/lutjobs.h"

// The engine the LUT jobs own while they run.
void PlantedPanel::Plant()
{
    CLutChainState chain;
    LutJobOwner(chain).Engine().PokeData(kSPIControl, 0, 208, 0); // the road
}
