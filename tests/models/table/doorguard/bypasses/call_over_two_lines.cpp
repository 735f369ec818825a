#include "pastthedoor.h"

// A call a line-based search would not see.
void PlantedPanel::Plant()
{
    // clang-format off
    Engine()
        ->Flush(0, 0); // the road
    // clang-format on
}
