#include "pastthedoor.h"

// The engine under another name.
void PlantedPanel::Plant()
{
    CCmdEngine* engine = Engine();
    engine->Set(0, 0);
}
