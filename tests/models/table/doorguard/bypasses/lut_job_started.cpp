#include "pastthedoor.h"

#include "lut/lutjobs.h"

// An upload started by the panel itself, past the window's job queue: no
// flush of the changes waiting, the status poll still on the link.
void PlantedPanel::Plant()
{
    CLutChainState chain;
    auto* upload = new UploadLutThread(LutJobOwner(chain));
    upload->start(); // the road
}
