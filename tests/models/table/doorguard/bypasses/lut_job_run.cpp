#include "pastthedoor.h"

#include "lut/lutjobs.h"

// An upload's work run by a job of the panel's own, on the panel's thread.
class RunHereUpload : public UploadLutThread
{
public:
    using UploadLutThread::UploadLutThread;
    void RunHere() { UploadLutThread::Work(); } // the road
};

void PlantedPanel::Plant()
{
    CLutChainState chain;
    RunHereUpload(LutJobOwner(chain)).RunHere();
}
