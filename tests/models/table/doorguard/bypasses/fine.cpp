#include "pastthedoor.h"

#include "lut/lutjobs.h"

// What a panel may do: read through the engine, write through the door, hand
// its jobs to the window's queue.
void PlantedPanel::Plant()
{
    uint8 value = 0;
    Engine()->PeekData(kSPIControl, 0, 208, value);
    uint8 bytes[4] = {};
    Engine()->mProtocol.ReadConfigData(0, 0, bytes, 4);
    Engine()->SerialIF()->ReadTimeoutMs();
    WriteRegisters({CRegisterWrite::Register(kSPIControl, 0, 208, value)});
    if (CConfigBlockIF* block = ConfigBlock())
        Write(*block);
    CLutChainState chain;
    UploadLutThread upload(LutJobOwner(chain));
    StartJobs({&upload});
    upload.WaitForEnd();
}
