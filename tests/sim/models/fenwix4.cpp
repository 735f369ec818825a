// FENWIX4: a 1080i59.94 input down-converted to 525i29.97; the converter
// applies the settings block, and its own switches (register 12) match the
// block so that a locked panel shows the same settings.
#include "simmodelkit.h"

using namespace SimModel;

void FollowFenwix4Settings(CSimConverter& converter, const CSimSwitches& switches)
{
    const std::vector<uint8> b = SettingsBlock(converter, 5);
    if (b.empty())
        return;
    SetStatus(converter, 10, 0xC0); // HD, 1080i
    SetStatus(converter, 11, 0x01); // at 29.97
    const int own = (Bits(b[0], 0x10, 4) << 1) | (Bits(b[0], 0x20, 5) << 2) |
                    (Bits(b[1], 0x08, 3) << 5) | (Bits(b[1], 0x04, 2) << 6) |
                    (Bits(b[1], 0x02, 1) << 7);
    SetStatus(converter, 12, own | (switches.mLockedBySwitch ? 0 : 1));
    SetStatus(converter, 14, b[2] & 0x07);
    SetStatus(converter, 15, b[3] & 0xE0);
    SetStatus(converter, 17, 0x24); // 525i29.97
    SetStatus(converter, 19, 0x40); // LED green
    SetStatus(converter, 22, Bits(b[0], 0x10, 4) << 7);
}
