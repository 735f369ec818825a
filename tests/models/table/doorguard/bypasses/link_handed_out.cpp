#include "pastthedoor.h"

// Raw bytes on the serial link a const engine hands out.
void PlantedPanel::Plant()
{
    const uint8 frame[3] = {kResetCmd, 0x00, 0x03};
    Engine()->SerialIF()->StreamOut(frame, 3); // the road
}
