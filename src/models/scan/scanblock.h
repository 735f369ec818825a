#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"
#include "protocol/configblockif.h"

// What every scan converter's configuration block holds for its panel: the
// input region cut out of the computer picture, the output region on the
// SDI raster, the output format, matte colour, genlock, delays, filters,
// audio, the region-selection state the converter keeps for the panel, and
// the input timing the region refers to. Each model adds its wire layout.
class CScanBlock : public CConfigBlockIF
{
public:
    static constexpr uint8 kTimingSize = 13;
    using Timing = std::array<uint8, kTimingSize>;

    using CConfigBlockIF::CConfigBlockIF;

    // The block image, then the commit byte; live writes go straight into
    // the FPGA's registers, others into the converter's stored configuration.
    virtual int StreamOut(CCommProtocol& protocol, bool live) const = 0;
    using CConfigBlockIF::StreamOut;

    uint16 mInputActivePixels = 0;
    uint16 mInputActiveLines = 0;
    uint16 mInputHStartOffset = 0;
    uint16 mInputVStartOffset = 0;
    uint16 mOutputActivePixels = 0;
    uint16 mOutputActiveLines = 0;
    uint16 mOutputHStartOffset = 0;
    uint16 mOutputVStartOffset = 0;
    uint8 mRoiCtrl = 0;
    uint8 mSdiOutVideoCtrl = 0; // bits 4-6 raster class, bits 0-3 frame-rate code
    uint8 mBackColorCr = 0;
    uint8 mBackColorY = 0;
    uint8 mBackColorCb = 0;
    uint8 mGenLockCtrl = 0; // bits 1-2 the genlock reference
    bool mIsSmpte = false;
    uint8 mSwStateSelect = 0; // low nibble region mode, high nibble output fit
    Timing mStInputTiming{};
    uint8 mAudioControl = 0;
    uint16 mHorizontalDelay = 0;
    uint16 mVerticalDelay = 0;
    bool mSharpBlanking = false;
    bool mFlickerFiltering = false;
    // What the converter measures now; read with the block, never written.
    Timing mLiveInputTiming{};
    // Set by a preset load until the panel has applied its regions.
    bool mPresetLoaded = false;
    // The input text the status display showed last.
    QString mLastInputProtocol;
};
