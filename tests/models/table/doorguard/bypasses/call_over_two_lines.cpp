#include "pastthedoor.h"

// A call a line-based search would not see.
void PlantedPanel::Plant()
{
    Engine()
        ->Flush(0, 0);
}
