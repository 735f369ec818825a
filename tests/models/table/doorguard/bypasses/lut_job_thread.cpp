#include "pastthedoor.h"

#include <QThread>

#include "lut/lutjobs.h"

// The thread the window's queue starts a job on, started by the panel.
void PlantedPanel::Plant()
{
    CLutChainState chain;
    UploadLutThread upload(LutJobOwner(chain));
    upload.Thread()->start(); // the road
}
