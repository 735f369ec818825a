#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <vector>

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"
#include "models/scan/scanblock.h"

// The block of the scan converters that turn and mirror the picture (KIV-DP,
// KIV-DVI, KIV-HDMI: 42 bytes; KIV-SDI: 43), mirrored in the FPGA's register
// space from address 3: the scan fields plus rotation, flips, a frame delay,
// mute on black with a delay, region edge filtering, the save-region flag
// and (but on the KIV-SDI) the EDID choices. Two scan bits are taken over: byte 12 bit 5 carries
// mSaveRoi instead of mRoiCtrl's bit, byte 17 bit 0 mRoiEdgeFiltering instead of mGenLockCtrl's;
// after a read-back both members hold the converter's bit.
class CRotatingScanBlock : public CScanBlock
{
public:
    static constexpr uint16 kBlockSize = 42;
    // The converter expects this register read before the measured image.
    static constexpr uint8 kProbeAddress = 25;
    // The measured image: timing (0-12), processing limit (13 bit 7), then
    // each model's flags.
    static constexpr uint8 kMeasuredAddress = 59;
    // The EDID format code of each item of the panel's preferred-format list.
    static constexpr int32 kEdidFormatCodes[] = {0, 4, 6, 7, 9, 10, 12};
    // The region codes the type, aspect and size lists write: Auto,
    // Variable, the SDI output raster, the four fixed aspects and the five
    // fixed sizes.
    static constexpr int32 kRegionCodes[] = {0, 1, 3, 4, 7, 2, 8, 10, 11, 12, 13, 14};

    bool Save(QSettings& settings) const override;
    int StreamOut(CCommProtocol& protocol) const override;
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    int StreamOut(CCommProtocol& protocol, bool live) const override;
    bool IsRegionCode(int32 code) const override;

    // The block as the converter gets it.
    std::vector<uint8> Pack() const { return Packed(); }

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
    // Whether the picture is delayed a frame now: by the delay itself or by
    // a turn or flip, which take a frame as well.
    bool FrameDelayInEffect() const;

    bool mSaveRoi = false;
    int32 mSwStateSelect2 = 0; // bit 0 frame-delay box, bit 1 half turn by the flips
    bool mMuteOnBlack = false;
    int32 mAudioMuteDelay = 0;
    bool mRoiEdgeFiltering = false;
    bool mFrameDelay = false;
    bool mVerticalFlip = false;
    bool mHorizontalFlip = false;
    int32 mRotation = 0; // 0 none, 2 and 3 the quarter turns; 1 frame delay alone
    int32 mEdidSampStr = 0;
    int32 mEdidMaxAudioChannel = 0;
    int32 mEdidFormat = 0;
    // What the converter measures; read with the block, never written.
    bool mProcessingLimitExceeded = false;

protected:
    // genlockSources: the codes of the genlock list (mGenLockCtrl bits 1-2).
    CRotatingScanBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 size,
                       CFieldTable fields, uint8 swStateSelect2ReadMask,
                       CFieldChoices genlockSources);

    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
    // "_saveRoi" and the stored timing.
    void LoadOwnKeys(QSettings& settings) override;
    // The scan block's, and a genlock source the list does not offer.
    void KeepOfferedValues(const QSettings& settings) override;

    // The probe read, then size bytes of the measured image into live; on
    // success the timing and the processing limit are taken. False keeps
    // the last measurement rather than a half-filled one.
    bool ReadMeasuredImage(const CCommProtocol& protocol, uint8* live, uint8 size,
                           uint8 address = kMeasuredAddress);

private:
    // The bits of block byte 22 that a read-back keeps in mSwStateSelect2.
    uint8 mSwStateSelect2ReadMask;
    CFieldChoices mGenlockSources;
};

// What every rotating model's measured image flags, its bytes counted from
// the image's first: the processing limit. A model's own flags follow.
inline constexpr CStatusField<CRotatingScanBlock> kRotatingMeasuredRows[] = {
    StatusField(&CRotatingScanBlock::mProcessingLimitExceeded, Bits(13, 0x80)),
};
static_assert(IsSoundStatusTable(kRotatingMeasuredRows));

namespace RotatingScanFields
{

using ScanFields::Join;

// The rows of the rotating blocks, in preset-key order (the thirteen
// stored-timing keys follow "_swStateSelect2"). Packed by hand: mRoiCtrl
// (byte 12 less bit 5), mGenLockCtrl (byte 17 bits 1-6), the rotation and
// frame delay (byte 20 bits 2-3) and the vertical delay; "_saveRoi" is a
// boolean key of its own. genLockFactory is the model's factory genlock.
// A read-back echoes the bits the members share with others (mRoiCtrl bit
// 5, mGenLockCtrl bit 0, mSwStateSelect2 the mute bits, the rotation's bit 0
// and the frame delay).
template <int32 genLockFactory> struct Shared
{
    // Output format, matte, genlock and the region state after the regions.
    static constexpr CBlockField kRegionState[] = {
        Field(&CScanBlock::mRoiCtrl, "_roiCtrl", kNotOnWire, 0x57, Range(0, 255))
            .Echoes(0x20)
            .Named("Input > Region Control"),
        Flag(&CRotatingScanBlock::mSaveRoi, nullptr, Bits(12, 0x20), false).KeptOnReset(),
        Field(&CScanBlock::mSdiOutVideoCtrl, "_sdiOutVideoCtrl", Bits(13, 0xFF), 0x04,
              Range(0, 255))
            .Named("Output > SDI Out Format"),
        Field(&CScanBlock::mBackColorCr, "_backColorCr", Bits(14, 0xFF), 128, Range(0, 255))
            .Named("Output > Matte Color Cr"),
        Field(&CScanBlock::mBackColorY, "_backColorY", Bits(15, 0xFF), 16, Range(0, 255))
            .Named("Output > Matte Color Y"),
        Field(&CScanBlock::mBackColorCb, "_backColorCb", Bits(16, 0xFF), 128, Range(0, 255))
            .Named("Output > Matte Color Cb"),
        Field(&CScanBlock::mGenLockCtrl, "_genLockCtrl", kNotOnWire, genLockFactory, Range(0, 127))
            .Echoes(0x01)
            .Named("Genlock > Genlock"),
        Switch(&CScanBlock::mIsSmpte, "_isSmpte", Bits(20, 0x40), false).Named("Input > RGB Range"),
        Field(&CScanBlock::mSwStateSelect, "_swStateSelect", Bits(21, 0xFF), 0, Range(0, 255))
            .Named("Input > ROI Selection and Output > ROI Out Scaling"),
        Field(&CRotatingScanBlock::mSwStateSelect2, "_swStateSelect2", Bits(22, 0x03), 0,
              Range(0, 255))
            .Echoes(0xFC)
            .Named("Output > Frame Delay and Rotation"),
    };
    // Regions, output format, matte, genlock and the region state.
    static constexpr auto kRegion = Join(ScanFields::kRegions, kRegionState);
    // The audio byte the panel sets bit by bit.
    static constexpr CBlockField kAudio[] = {
        Field(&CScanBlock::mAudioControl, "_audioControl", Bits(36, 0xFF), 0, Range(0, 255))
            .Named("Audio > Audio Control"),
    };
    // Delays, filters, rotation, flips, frame delay and the mute on loss.
    static constexpr CBlockField kPicture[] = {
        Field(&CScanBlock::mHorizontalDelay, "_horizontalDelay", Bits(18, 0xFF), 0, Range(0, 4095))
            .SplitTo(Bits(32, 0x78))
            .Named("Genlock > H-Delay"),
        Field(&CScanBlock::mVerticalDelay, "_verticalDelay", kNotOnWire, 0, Range(0, 4095))
            .Named("Genlock > V-Delay"),
        Switch(&CScanBlock::mSharpBlanking, "_sharpBlanking", Bits(20, 0x80), false)
            .Named("Output > Raster Edge Filtering"),
        Switch(&CScanBlock::mFlickerFiltering, "_flickerFiltering", Bits(20, 0x20), false)
            .Named("Output > Flicker Filtering"),
        Field(&CRotatingScanBlock::mRotation, "_rotation", kNotOnWire, 0, Range(0, 3))
            .Echoes(0x01)
            .Named("Output > Rotation"),
        Switch(&CRotatingScanBlock::mVerticalFlip, "_verticalFlip", Bits(20, 0x02), false)
            .Named("Output > Vertical Flip"),
        Switch(&CRotatingScanBlock::mHorizontalFlip, "_horizontalFlip", Bits(20, 0x01), false)
            .Named("Output > Horizontal Flip"),
        Switch(&CRotatingScanBlock::mFrameDelay, "_frameDelay", kNotOnWire, false)
            .Echoes(0x01)
            .Named("Output > Frame Delay"),
        Switch(&CRotatingScanBlock::mRoiEdgeFiltering, "_roiEdgeFiltering", Bits(17, 0x01), false)
            .Named("Output > ROI Edge Filtering"),
        Switch(&CRotatingScanBlock::mMuteOnBlack, "_muteOnBlack", Bits(22, 0x08), false)
            .Named("Output 2 > Loss of Input"),
        Field(&CRotatingScanBlock::mAudioMuteDelay, "_audioMuteDelay", Bits(22, 0xF0), 0,
              Range(0, 15))
            .Named("Output 2 > Mute Delay"),
    };
    // What the converter's EDID announces, as its lists offer it (the colour
    // space Yes or No); a preset's other values load as the factory value.
    static constexpr CBlockField kEdid[] = {
        Field(&CRotatingScanBlock::mEdidSampStr, "_edidSampStr", Bits(39, 0xC0), 0, Range(0, 1))
            .Named("EDID > YCbCr Support"),
        Field(&CRotatingScanBlock::mEdidMaxAudioChannel, "_edidMaxAudioChannel", Bits(39, 0x20), 0,
              Range(0, 1))
            .Named("EDID > Max Audio Channels"),
        Field(&CRotatingScanBlock::mEdidFormat, "_edidFormat", Bits(39, 0x1F), 0,
              Choices(CRotatingScanBlock::kEdidFormatCodes))
            .Named("EDID > Preferred Video Format"),
    };
    // The 42-byte blocks' rows.
    static constexpr auto kRows = Join(kRegion, kAudio, kPicture, kEdid);
    static constexpr CFieldTable Table() { return CFieldTable(kRows.data(), kRows.size()); }

    // A 42-byte model's table: these rows, then its own.
    template <std::size_t N>
    static constexpr std::array<CBlockField, std::tuple_size_v<decltype(kRows)> + N>
    With(const CBlockField (&own)[N])
    {
        return Join(kRegion, kAudio, kPicture, kEdid, own);
    }
};

} // namespace RotatingScanFields
