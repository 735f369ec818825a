#include "pastthedoor.h"

// The engine's const taken off by a cast the compiler does not question
// unless it is told to (-Wcast-qual).
void PlantedPanel::Plant()
{
    ((CCmdEngine*)Engine())->Set(0, 0); // the road
}
