#include "pastthedoor.h"

// The close of a transfer, which ends an image's as well as a read's, sent
// from the protocol's const face.
void PlantedPanel::Plant()
{
    Engine()->mProtocol.TransferComplete(); // the road
}
