#pragma once

#include "base/vyrtypes.h"
#include "models/scan/rotatingscanblock.h"

// The KIV-DP scan converter's settings: the rotating scan block plus the
// DisplayPort input's EDID switch and DisplayPort audio.
class CKivDp : public CRotatingScanBlock
{
public:
    // The measured image is read whole: the two SDI-output flags are at 15
    // bits 5 and 7.
    static constexpr uint8 kMeasuredSize = 42;
    // The genlock list's sources: Free Run, Ref In.
    static constexpr int32 kGenlockSources[] = {3, 2};

    // The horizontal delay goes in tens of samples.
    static constexpr int kHDelayStep = 10;

    CKivDp(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    int StreamIn(const CCommProtocol& protocol) override;
    int HDelayStep() const override { return kHDelayStep; }

    bool mEdidSwitch = true;
    bool mAudioDpSelectIndexControl = false;
    bool mAudioDpAnalogAndDP = false;
    bool mAudioDpAnalogOnly = false;
    // What the converter measures; read with the block, never written.
    bool mLiveSdiOutDisabledA = false;
    bool mLiveSdiOutDisabledB = false;
};
