#include "pastthedoor.h"

// The engine under another name.
void PlantedPanel::Plant()
{
    CCmdEngine* engine = Engine(); // the road
    engine->Set(0, 0);
}
