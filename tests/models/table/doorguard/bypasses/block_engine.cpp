#include "pastthedoor.h"

// The engine a settings block was made with.
void PlantedPanel::Plant()
{
    if (CConfigBlockIF* block = ConfigBlock())
        block->mCmdEngine.PokeData(kSPIControl, 0, 208, 0); // the road
}
