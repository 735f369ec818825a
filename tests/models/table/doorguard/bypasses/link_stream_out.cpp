#include "pastthedoor.h"

// Raw bytes on the engine's serial link, a frame of the panel's own.
void PlantedPanel::Plant()
{
    const uint8 frame[3] = {kResetCmd, 0x00, 0x03};
    Engine()->mSerialIF->StreamOut(frame, 3); // the road
}
