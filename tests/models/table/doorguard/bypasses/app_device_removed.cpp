#include "pastthedoor.h"

#include "platform/appif.h"

// The host adapter's word that the converter was unplugged, raised by a panel.
void PlantedPanel::Plant()
{
    emit Engine()->mAppIF->DeviceRemovedSignal(); // the road
}
