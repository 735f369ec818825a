#pragma once

// What the quad-link 12G converters (ZUNT, ZUNTF, PELK) share: four SDI
// inputs and four SDI outputs carrying one picture as single, dual or quad
// links; the settings every one of them has; the status registers they
// report alike (a summary of the combined input and output, a record per
// link, the links' timing against SDI input 1); and the checksum window of
// their FPGA. Each model's block gives its own field table and layout.

#include "base/vyrtypes.h"
#include "engine/registerwrite.h"
#include "models/common/probedfpgablock.h"

class CCmdEngine;

// One SDI input link as the FPGA reports it.
struct SdiInLinkStatus
{
    int32 frameRate = 0;  // frame-rate code
    int32 format = 0;     // raster code: 1 SD, 2 1280x720, 3 1920x1080, ... 6 4096x2160
    int32 mapping2SI = 0; // 1 2SI, 0 SQD
    int32 videoPresent = 0;
    int32 level = 0;    // 3G level: 1 A, 2 B-DL, 3 B-DS
    int32 mode = 0;     // 0 HD, 1 SD, 2 3G, 3 6G, 4 12G
    int32 scan = 0;     // 0 progressive, 1 interlaced, 2 PsF
    int32 rate = 0;     // 1 270 Mb/s, 2 1.5 Gb/s, 3 3 Gb/s, 4 6 Gb/s, 5 and 6 12 Gb/s
    int32 bitDepth = 0; // 0 8, 1 10, 2 12 bit
    int32 fullRange = 0;
    int32 sampling = 0;   // 0 YCbCr 4:2:2, 1 YCbCr 4:4:4, 2 RGB 4:4:4
    uint8 timing[3] = {}; // offset against link 1: 24-bit two's complement, low byte first
};

// One SDI output link as the FPGA reports it.
struct SdiOutLinkStatus
{
    int32 frameRate = 0;
    int32 format = 0;
    int32 levelB = 0; // a 3 Gb/s output at level B
    int32 mode = 0;
    int32 scan = 0;
    int32 rate = 0; // 1 270 Mb/s, 2-3 1.5 Gb/s, 4-5 3 Gb/s, 6-7 6 Gb/s, 8-9 12 Gb/s
    int32 bitDepth = 0;
    int32 fullRange = 0;
    int32 sampling = 0;
};

class CQuadLinkBlock : public CProbedFpgaBlock
{
public:
    static constexpr int kLinks = 4;
    static constexpr uint32 kChecksumRegister = 15; // write: block wanted; read: block held
    static constexpr uint32 kChecksumData = 16;     // six 32-bit checksums, LSB first
    static constexpr uint32 kTimingRegister = 84;   // three bytes per input link
    static constexpr uint8 kTimingLength = 12;

    // The status fields below from the 256-byte register image (register n
    // at index n); nothing for a null pointer.
    virtual void ParseHardwareStatusRegisters(const uint8* image);
    // The twelve timing bytes of registers 84-95 into the four input links.
    void ParseTimingStatusRegisters(const uint8* bytes);

    // The write that asks the FPGA to put checksum block 0-2 into the data
    // registers.
    CRegisterWrite ReadyCksmBlock(uint8 block) const;
    // The register that says which block the FPGA holds (non-zero: one is
    // in place); the engine's result.
    int ReadCksmBlockHeld(const CCmdEngine& engine, uint8& held) const;
    // Reads length data bytes from address; false (buffer untouched) when
    // the read failed.
    bool LoadCksmBlock(const CCmdEngine* engine, uint8* buffer, uint8 address, int length) const;

    // Settings every quad-link model has (the model's table says where).
    int32 mInCtrl2SI = 0;       // 0 Auto, 1 2SI, 2 SQD
    int32 mInCtrlVidSrc = 0;    // 0 Auto, 1 quad link, 2-3 dual link, 4-7 single link SDI 1-4
    int32 mInCtrlBitDepth = 0;  // 0 Auto, 2 10 bit, 3 12 bit
    int32 mInCtrlSampStr = 0;   // 0 Auto, 1 YCbCr 4:2:2, 2 RGB 4:4:4, 3 YCbCr 4:4:4
    int32 mInCtrlVidScan = 0;   // 0 Auto, 1 interlaced, 2 progressive, 3 PsF
    int32 mOutCtrl2SI = 0;      // 0 Auto, 1 2SI, 2 SQD
    int32 mOutCtrlDA = 0;       // DA function off, on
    int32 mOutCtrlPhysLink = 0; // 0 Auto, 1 single, 2 dual, 3 quad link
    int32 mOutCtrl3GLvl = 0;    // 0 Auto, 1 level A, 2 level B-DL
    int32 mOutCtrlSampStr = 0;
    int32 mOutCtrlBitDepth = 0;
    int32 mOutCtrlScan = 0; // progressive sent as PsF
    int32 mFrc = 0;         // frame-rate conversion: off, fractional, integer

    // Written by the panel's timing view: no two input links were found
    // 400 ns or more apart. Until the view has run, nothing says otherwise.
    bool mTimingAligned = true;

    // Status, as ParseHardwareStatusRegisters last found it.
    int32 mDieTemperature = 0;
    int32 mCksmBlock = 0;
    int32 mInMappingApplied = 0, mInBitDepth = 0, mInSampling = 0, mInScan = 0;
    int32 mInMappingDetected = 0, mInLevel = 0, mInFullRange = 0, mInLinkMode = 0;
    int32 mInFrameRate = 0, mInFormat = 0, mInStream = 0;
    bool mOutLinkEnabled[kLinks] = {};
    int32 mOutMapping = 0, mOutDaFunction = 0, mOutRate = 0, mOutLinkMode = 0, mOutLevelB = 0;
    int32 mOutFormat = 0, mOutFullRange = 0, mOutScan = 0, mOutBitDepth = 0, mOutSampling = 0;
    int32 mOutFrameRate = 0;
    SdiInLinkStatus mSdiIn[kLinks];
    SdiOutLinkStatus mSdiOut[kLinks];
    // HDR signalling, on the models that report it (the ZUNT); 0 elsewhere.
    int32 mSdiInColorimetry[kLinks] = {}; // 0 BT.709, 1 VANC packet, 2 BT.2020, 4 BT.2100
    int32 mSdiInEotf[kLinks] = {};        // 0 SDR, 1 HLG, 2 PQ
    int32 mSdiOutColorimetry = 0;
    int32 mSdiOutEotf = 0;

protected:
    using CProbedFpgaBlock::CProbedFpgaBlock;
};
