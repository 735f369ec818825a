#include "pastthedoor.h"

void PlantedPanel::Plant()
{
    (*Engine()).Flush(0, 0); // the road
}
