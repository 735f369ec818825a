// Q9DIGITL and Q9ANALOG: unless switch 1 takes over, the converter follows
// the settings block (the panels then show the settings as its state), and
// the analog side it reports (the ADC's or the DAC's mode) is the one the
// settings ask for.
#include "simmodelkit.h"

using namespace SimModel;

namespace
{
constexpr int kQ9Video1080i5994 = 0x04; // standard 0 (1080), rate 4
constexpr int kQ9Video525i5994 = 0x24;  // standard 2 (525), rate 4
constexpr int kLedGreen = 0x10;

int Control(const CSimSwitches& switches)
{
    return switches.mLockedBySwitch ? 0 : 1;
}
} // namespace

void FollowQ9DigitalSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    // The ADC recognises the input the settings describe (register 7: 3
    // composite and 2 S-Video at 525i, 29 and 13 component 1080i in RGB and
    // in YPbPr), at the 1000/1001 rates, and the SDI output carries it.
    const std::vector<uint8> b = SettingsBlock(converter, 4);
    const int settings = b.empty() ? 0 : b[3];
    const bool component = (settings & 0x02) != 0;
    const bool rgb = (settings & 0x04) != 0;
    const bool sVideo = (settings & 0x40) != 0;
    const int adc = component ? (rgb ? 29 : 13) : sVideo ? 2 : 3;
    SetStatus(converter, 3, 0x80 | (component ? kQ9Video1080i5994 : kQ9Video525i5994)); // locked
    SetStatus(converter, 5, Control(switches));
    SetStatus(converter, 7, 0x40 | adc); // input detected
}

void FollowQ9AnalogSettings(CSimConverter& converter, const CSimSwitches& switches)
{
    // The SDI input suits the analog output chosen: SD for composite, HD
    // for component, and the DAC runs the matching mode (register 8: 22
    // composite 525i, 9 and 12 1080i in RGB and in YPbPr; Betacam has no HD
    // mode, so it runs SMPTE).
    const std::vector<uint8> b = SettingsBlock(converter, 10);
    const int settings = b.empty() ? 0 : b[9];
    const bool component = (settings & 0x02) != 0;
    const bool rgb = (settings & 0x04) != 0;
    const int video = component ? kQ9Video1080i5994 : kQ9Video525i5994;
    SetStatus(converter, 3, video);
    SetStatus(converter, 4, 0x0C); // SDI input present and valid
    SetStatus(converter, 5, kLedGreen | Control(switches));
    SetStatus(converter, 6, 0x80 | video); // payload id present
    SetStatus(converter, 7, 0x04);         // single link, interlaced, 10 bit, 4:2:2
    SetStatus(converter, 8, !component ? 22 : rgb ? 9 : 12);
}
