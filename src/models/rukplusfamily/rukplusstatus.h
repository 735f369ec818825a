#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CHdmiSdiExtenderBlock;
class CJxRSdi;

// The lock (or link) LED over the picture; kKeep leaves it as it is.
enum class SdiOutLed
{
    kKeep,
    kOff,
    kRed,
    kGreen,
    kAmber,
};

// What the SDI-output extenders' status display shows, decoded from the
// block's parsed status and settings.
struct SdiOutStatusView
{
    StatusText inProtocol, inFormat, inColorSpace;
    StatusText outFormat, outColorSpace;
    // The Output page's remark on the 3G level against the input format.
    StatusText threeGMode;
    SdiOutLed led = SdiOutLed::kKeep;
};

// The video formats the three converters report, from a standard code (0..7)
// and a rate code (1..8; any other gives "?? video"). The RUK-PLUS names
// 1080, 525 and 625 at 24 and 23.98 as PsF and an interlaced picture by its
// field rate, except for a progressive input it sends as PsF; the RUK-FIBR
// names interlaced pictures by their field rate and knows no PsF; the
// JX-R-SDI names every picture by its frame rate.
QString GetVideoFormatRukPlus(int standard, int rate, bool psfOutput, bool fromProgressive);
QString GetVideoFormatRukFiber(int standard, int rate);
QString GetVideoFormatJxRSdi(int standard, int rate);

// From the block's status members as its last parse left them.
SdiOutStatusView DecodeRukPlusStatus(const CHdmiSdiExtenderBlock& block);
SdiOutStatusView DecodeRukFiberStatus(const CHdmiSdiExtenderBlock& block);
SdiOutStatusView DecodeJxRSdiStatus(const CJxRSdi& block);

// The Debug page: the FPGA version in registers 1 and 2 as two lower-case
// hexadecimal numbers ("1a.3"), and the input's video identification code
// in register 8, in decimal.
QString SdiOutFpgaVersionText(const uint8* registers);
QString SdiOutVicText(const uint8* registers);
