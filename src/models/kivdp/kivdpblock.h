#pragma once

#include <array>

#include "base/vyrtypes.h"
#include "models/scan/scanblock.h"

// The KIV-DP scan converter's settings: the KIV's region, output, matte,
// genlock, delays, audio and stored timing, plus rotation, flips, a frame
// delay, the DisplayPort input's EDID choices, DisplayPort audio, mute on
// black with a delay, region edge filtering and the save-region flag.
// 42 bytes, mirrored in the FPGA's register space from address 3. Two KIV
// bits are taken over: byte 12 bit 5 carries mSaveRoi instead of mRoiCtrl's
// bit, byte 17 bit 0 mRoiEdgeFiltering instead of mGenLockCtrl's; after a
// read-back both members hold the converter's bit.
class CKivDp : public CScanBlock
{
public:
    static constexpr uint16 kBlockSize = 42;
    // The converter's measured image: timing (0-12), processing limit
    // (13 bit 7), the two SDI-output flags (15 bits 5 and 7).
    static constexpr uint8 kMeasuredAddress = 59;
    static constexpr uint8 kMeasuredSize = 42;
    static constexpr uint8 kProbeAddress = 25;

    using Image = std::array<uint8, kBlockSize>;

    CKivDp(CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    bool Save(QSettings& settings) const override;
    bool Load(QSettings& settings) override;
    int StreamIn(CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    int StreamOut(CCommProtocol& protocol, bool live) const override;

    Image Pack() const;
    void Unpack(const Image& bytes);

    // The picture options as the panel's controls set them. The converter
    // has no half turn: it is made by inverting both flips, remembered in
    // bit 1 of mSwStateSelect2; bit 0 keeps the user's frame-delay choice,
    // which goes out only while nothing is turned or mirrored (on the wire
    // the frame delay shares its bit with the rotation's bit 0).
    // index: 0, 90, 180, 270 degrees; others change nothing.
    void SetRotation(int index);
    void SetFrameDelayChoice(bool on);
    void SetFlipChoice(bool horizontal, bool on);
    // What the controls show: the rotation index and the user's flips.
    int RotationIndex() const;
    bool FlipChoice(bool horizontal) const;

    bool mSaveRoi = false;
    int32 mSwStateSelect2 = 0; // bit 0 frame-delay box, bit 1 half turn by the flips
    bool mMuteOnBlack = false;
    int32 mAudioMuteDelay = 0;
    bool mEdidSwitch = true;
    bool mAudioDpSelectIndexControl = false;
    bool mAudioDpAnalogAndDP = false;
    bool mAudioDpAnalogOnly = false;
    bool mRoiEdgeFiltering = false;
    bool mFrameDelay = false;
    bool mVerticalFlip = false;
    bool mHorizontalFlip = false;
    int32 mRotation = 0; // 0 none, 2 and 3 the quarter turns; 1 frame delay alone
    int32 mEdidSampStr = 0;
    int32 mEdidMaxAudioChannel = 0;
    int32 mEdidFormat = 0;
    // What the converter measures; read with the block, never written.
    bool mLiveProcessingLimit = false;
    bool mLiveSdiOutDisabledA = false;
    bool mLiveSdiOutDisabledB = false;

protected:
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
};
