#include "pastthedoor.h"

// What only the window does with the door: new settings give up every
// put-back owed to the converter. A panel doing it would drop them unsaid.
void PlantedPanel::Plant()
{
    SettingsReplaced(); // the road
    Door().SettingsReplaced(); // the road
}
