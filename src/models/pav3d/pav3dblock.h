#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The PAV-3D's settings (two SDI inputs, left and right eye; HDMI/DVI, SDI
// and analog audio out) and their 3-byte configuration block. Members hold
// wire values; packing keeps each field's low bits only.
class CPav3d : public CFieldBlock
{
public:
    static constexpr uint16 kBlockSize = 3;

    // The packing of the HDMI 3D output, as set and as the converter reports it.
    enum Hdmi3dMode : int32
    {
        kHdmi3dAuto = 0,
        kHdmi3dSideBySide = 1,
        kHdmi3dTopBottom = 2,
        kHdmi3dFramePacked = 3,
        kHdmi3dAnaglyph = 4,
    };

    enum InputFlip : int32
    {
        kFlipNone = 0,
        kFlipHorizontal = 1,
        kFlipVertical = 2,
        kFlipHorzVert = 3,
    };

    CPav3d(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    int32 mHdmi3dMode;      // Hdmi3dMode
    int32 mInputFlipLeft;   // InputFlip
    int32 mInputFlipRight;  // InputFlip
    int32 mProtocol;        // 0 Auto, 1 HDMI, 2 DVI
    int32 mSwapInputs;      // 1: left and right inputs exchanged
    int32 mToggleSwitch8;   // the DIP-switch-8 toggle
    int32 mColorSpace;      // 0 Auto, 1 RGB 8 bit, 2 RGB 10 bit, 3 YCbCr 10 bit
    int32 mColorRange;      // 0 Auto, 1 SMPTE, 2 full
    int32 mHdmiVideoSelect; // 0 Auto, 1 SDI 1, 2 SDI 2, 3 3D from SDI 1+2
    int32 mLrSynchronizer;  // 1: synchroniser off; any other value: on
    int32 mAnalogAudioOut;  // 0 ch 1+2 ... 3 ch 7+8
    int32 mHdmiAudioOut;    // 0 Auto, 1 2 channels, 2 8 channels
};
