#include "pastthedoor.h"

// A call a line-based search would not see. GCC puts the error on the call's
// line, clang on the line its object starts: both lines are the road.
void PlantedPanel::Plant()
{
    // clang-format off
    Engine() // the road
        ->Flush(0, 0); // the road
    // clang-format on
}
