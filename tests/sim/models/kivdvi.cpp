// KIV-DVI and KIV-HDMI: the same FPGA registers as the KIV-DP (block mirror
// at 3-44, commit at 23, measured image from 59, reference, input and lock
// status), so the KIV-DP behaviour serves them, with their own factory block.
#include "kivdpsim.h"

#include "simmodelkit.h"

void FollowKivDviSettings(CSimConverter& c, const CSimSwitches&)
{
    FollowKivDviFpgaSettings(c);
}
