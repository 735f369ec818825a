#pragma once

#include "base/vyrtypes.h"
#include "models/scan/rotatingscanblock.h"

// The KIV-DVI and KIV-HDMI scan converters' settings: the rotating scan
// block as it is, read back with the measured input image. The twins differ
// in the size of that image and in how much of block byte 22 a read-back
// keeps as the region state.
class CKivDviFamily : public CRotatingScanBlock
{
public:
    int StreamIn(const CCommProtocol& protocol) override;

    // The converter turned the SDI output off (measured image byte 15 bit 7).
    bool mSdiOutDisabled = false;

protected:
    CKivDviFamily(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint8 measuredSize,
                  uint8 swStateSelect2ReadMask);

private:
    uint8 mMeasuredSize;
};

// KIV-DVI: a 16-byte measured image; the whole of byte 22 comes back as the
// region state, mute bits included.
class CKivDvi final : public CKivDviFamily
{
public:
    static constexpr uint8 kMeasuredSize = 16;
    CKivDvi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// KIV-HDMI: an 18-byte measured image; only the two region-state bits of
// byte 22 come back.
class CKivHdmi final : public CKivDviFamily
{
public:
    static constexpr uint8 kMeasuredSize = 18;
    CKivHdmi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};
