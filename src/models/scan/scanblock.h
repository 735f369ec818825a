#pragma once

#include <QString>

class QSettings;

#include <array>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// What every scan converter's configuration block holds for its panel: the
// input region cut out of the computer picture, the output region on the
// SDI raster, the output format, matte colour, genlock, delays, filters,
// audio, the region-selection state the converter keeps for the panel, and
// the input timing the region refers to. Each model gives its layout as a
// field table and packs what a table cannot say itself.
class CScanBlock : public CFieldBlock
{
public:
    static constexpr uint8 kTimingSize = 13;
    using Timing = std::array<uint8, kTimingSize>;
    // Register addresses (SPI control, device = FPGA id): the block's mirror
    // and the commit byte that makes the FPGA apply it.
    static constexpr uint8 kBlockAddress = 3;
    static constexpr uint8 kCommitAddress = 23;
    static constexpr uint8 kCommitBit = 0x10;

    // The block image, then the commit byte; live writes go straight into
    // the FPGA's registers, others into the converter's stored configuration.
    virtual int StreamOut(CCommProtocol& protocol, bool live) const = 0;
    using CFieldBlock::StreamOut;

    int32 mInputActivePixels = 0;
    int32 mInputActiveLines = 0;
    int32 mInputHStartOffset = 0;
    int32 mInputVStartOffset = 0;
    int32 mOutputActivePixels = 0;
    int32 mOutputActiveLines = 0;
    int32 mOutputHStartOffset = 0;
    int32 mOutputVStartOffset = 0;
    int32 mRoiCtrl = 0;
    int32 mSdiOutVideoCtrl = 0; // bits 4-6 raster class, bits 0-3 frame-rate code
    int32 mBackColorCr = 0;
    int32 mBackColorY = 0;
    int32 mBackColorCb = 0;
    int32 mGenLockCtrl = 0; // bits 1-2 the genlock reference
    bool mIsSmpte = false;
    int32 mSwStateSelect = 0; // low nibble region mode, high nibble output fit
    Timing mStInputTiming{};
    int32 mAudioControl = 0;
    int32 mHorizontalDelay = 0;
    int32 mVerticalDelay = 0;
    bool mSharpBlanking = false;
    bool mFlickerFiltering = false;
    // What the converter measures now; read with the block, never written.
    Timing mLiveInputTiming{};
    // Set by a preset load until the panel has applied its regions.
    bool mPresetLoaded = false;
    // The input text the status display showed last.
    QString mInputFormatText;

protected:
    using CFieldBlock::CFieldBlock;

    // The layout the scan blocks share past the field table: the vertical
    // delay in four places (byte 19, 32 bit 7, 17 bit 7, 38 bits 6-7) and
    // the stored timing at bytes 23-35 with its misc-signal byte in byte 32
    // bits 0-2. Pack adds to the table's bytes; Unpack takes the misc-signal
    // byte whole, as the converter shares its place with the delays.
    void PackDelayAndTiming(uint8* bytes) const;
    void UnpackDelayAndTiming(const uint8* bytes);
    // The thirteen stored-timing preset keys; a missing or bad key keeps the
    // timing the block held.
    void SaveTiming(QSettings& settings) const;
    void LoadTiming(QSettings& settings);
    // The block image (live: into the FPGA's registers from blockAddress,
    // else the stored configuration), then the commit byte: image byte 20
    // with the commit bit, whatever the first write returned.
    int WriteImage(CCommProtocol& protocol, bool live, const uint8* bytes, uint16 size) const;
};
