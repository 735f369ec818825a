// Q9DIGITL and Q9ANALOG: the converter reports a locked 1080i59.94 picture
// and, unless switch 1 takes over, that it follows the settings block; the
// panels then show the settings as the converter's state.
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
constexpr int kVideo1080i5994 = 0x04; // standard 0 (1080), rate 4
constexpr int kLedGreen = 0x10;

int Control(const CSimSwitches& switches)
{
    return switches.mLockedBySwitch ? 0 : 1;
}
} // namespace

void FollowQ9DigitalSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    SetStatus(converter, 3, 0x80 | kVideo1080i5994); // locked
    SetStatus(converter, 5, Control(switches));
}

void FollowQ9AnalogSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    SetStatus(converter, 3, kVideo1080i5994);
    SetStatus(converter, 4, 0x0C); // SDI input present and valid
    SetStatus(converter, 5, kLedGreen | Control(switches));
    SetStatus(converter, 6, 0x80 | kVideo1080i5994); // payload id present
    SetStatus(converter, 7, 0x04);                   // single link, interlaced, 10 bit, 4:2:2
}
