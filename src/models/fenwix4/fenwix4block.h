#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The FENWIX4 (module type 17): HD-SDI in; SDI out with HD-to-SD
// down-conversion and SD aspect conversion; an analog output that is
// composite with S-Video, or component in RGB or YPbPr. Eleven settings in
// a 5-byte block; the pull-down, output standard and PAL-M settings have no
// control and travel only through presets and the converter's own copy.
class CFenwix4 : public CFieldBlock
{
public:
    static constexpr uint16 kBlockLength = 5;

    CFenwix4(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    ~CFenwix4() override;

    // Settings, in preset-key order.
    int32 mFocus = 0;
    int32 mGraticule = 0;
    int32 mPullDown3to2 = 1;
    int32 mVidOutStd = 0;
    int32 mAnalogOutPALM = 0;
    // Colour-difference levels: 0 SMPTE, 1 Betacam.
    int32 mAnalogOutColorDiff = 0;
    int32 mAnalogOutPedestal = 0;
    // 1 RGB, 0 colour difference (YPbPr).
    int32 mAnalogOutColorSpace = 0;
    // 0 composite (with S-Video), 1 component.
    int32 mAnalogOutFormat = 0;
    int32 mDownconvertMode = 1;
    int32 mAspectConvertMode = 5;
};
