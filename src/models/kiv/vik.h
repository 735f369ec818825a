#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "protocol/configblockif.h"

// The KIV scan converter's settings: the input region it cuts out of the
// computer picture, where the scaled picture sits on the SDI raster, the
// output format, matte colour, genlock, delays and audio, and the input
// timing the region refers to. 41 bytes, mirrored in the FPGA's register
// space from address 3; a commit bit at address 23 makes the FPGA apply them.
class CVik : public CConfigBlockIF
{
public:
    static constexpr uint16 kBlockSize = 41;
    static constexpr uint8 kTimingSize = 13;
    // Register addresses (SPI control, device = FPGA id).
    static constexpr uint8 kBlockAddress = 3;
    static constexpr uint8 kCommitAddress = 23;
    static constexpr uint8 kLiveTimingAddress = 44;
    static constexpr uint8 kCommitBit = 0x10;

    using Timing = std::array<uint8, kTimingSize>;
    using Image = std::array<uint8, kBlockSize>;

    CVik(CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    void ClearToFactoryDefaults() override;
    bool Save(QSettings& settings) const override;
    bool Load(QSettings& settings) override;
    int StreamIn(CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    // Straight into the FPGA's registers: the panel's live writes.
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    // The block image, then the commit byte; live writes into the FPGA's
    // registers, otherwise into the converter's stored configuration.
    virtual int StreamOut(CCommProtocol& protocol, bool live) const;

    // The block image as it goes on the wire (commit bit clear).
    Image Pack() const;
    void Unpack(const Image& bytes);

    uint16 mInputActivePixels;
    uint16 mInputActiveLines;
    uint16 mInputHStartOffset;
    uint16 mInputVStartOffset;
    uint16 mOutputActivePixels;
    uint16 mOutputActiveLines;
    uint16 mOutputHStartOffset;
    uint16 mOutputVStartOffset;
    uint8 mRoiCtrl;
    uint8 mSdiOutVideoCtrl; // bits 4-6 raster class, bits 0-3 frame-rate code
    uint8 mBackColorCr;
    uint8 mBackColorY;
    uint8 mBackColorCb;
    uint8 mGenLockCtrl; // bits 1-2 the genlock reference
    bool mIsSmpte;
    uint8 mSwStateSelect; // low nibble region mode, high nibble output fit
    Timing mStInputTiming{};
    uint8 mAudioControl;
    uint16 mHorizontalDelay;
    uint16 mVerticalDelay;
    bool mSharpBlanking;
    bool mFlickerFiltering;
    // What the converter measures now; read with the block, never written.
    Timing mLiveInputTiming{};
    bool mPresetLoaded = false;
    QString mLastInputProtocol;
};
