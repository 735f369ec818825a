#pragma once

// How the ZEB-4K panel's controls map onto the block's codes, both ways.
// The controls carry only their item index; the converter's codes have
// gaps and a different order in places.

#include "base/vyrtypes.h"

namespace Zeb4KCodes
{
// "Auto", "10", "12" and their kin (RGB range, colour space, audio choices
// as the SDI In and SDI Out depth rows use them): 0 -> 0, 1 -> 2, 2 -> 3.
int DepthCode(int index);
int DepthIndex(int code);

// "Vyr Logo", "System Name", "Off" against 2, 1, 0.
int ScreenSaverCode(int index);
int ScreenSaverIndex(int code);

// "Follow Input" then the rasters 3 to 8.
int ScalerFormatCode(int index);
int ScalerFormatIndex(int code);

// Transfer (0 Auto, 1 SDR, 3 PQ, 4 HLG) and colorimetry (0 Auto, 3 BT.709,
// 4 BT.2020) of the input tabs; an index past the items shows no item.
int InputTransferCode(int index);
int InputTransferIndex(int code);
int InputColorimetryCode(int index);
int InputColorimetryIndex(int code);
// The same codes on the output side, where a code the panel cannot make
// shows the nearest item.
int OutputTransferCode(int index);
int OutputTransferIndex(int code);
int OutputColorimetryCode(int index);
int OutputColorimetryIndex(int code);

// The SDI output's pad/crop has no "Auto": "Off", "Pad", "Crop" are 1 to 3.
int SdiPadCropCode(int index);
int SdiPadCropIndex(int code);

// The EDID's preferred format: a raster code and a rate code per item.
struct CEdidFormat
{
    int mFormat;
    int mRate;
};
constexpr int kEdidFormatCount = 20;
// An index outside the items gives the last one.
CEdidFormat EdidPreferredFormat(int index);
// A pair outside the table gives the last item.
int EdidPreferredFormatIndex(int format, int rate);
// Whether the list has an item for the pair.
bool IsEdidPreferredFormat(int format, int rate);
// The hidden frame-rate list shows a rate code as its item: 60 (code 7) is
// the last item, as no item stands for code 6.
int EdidFrameRateIndex(int rate);
int EdidFrameRateCode(int index);

// Audio offsets count sixteenths of a frame, at most 100 frames.
constexpr int kMaxAudioOffset = 1600;
constexpr int kMinAudioOffset = -13;
constexpr double kAudioOffsetStep = 0.0625;
// Frames as typed to the count: rounded, then held to the range.
int AudioOffsetCount(double frames);
// The 12-bit count of the block's high nibble and low byte, in frames.
double AudioOffsetFrames(int high, int low);
} // namespace Zeb4KCodes
