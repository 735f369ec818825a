#include "models/ruk4k/ruk4kblock.h"

namespace
{
// In preset-key order. A one-bit field sends bit 0 of its member.
constexpr CBlockField kRuk4kFields[] = {
    Field(&CRuk4k::mInputRGBRange, "_inputRGBRange", Bits(1, 0x03), 0, Range(0, 3)),
    Flag(&CRuk4k::mInputPreproc, "_inPpc", Bits(1, 0x80), false),
    Field(&CRuk4k::mOutputColorSpace, "_outputColorSpace", Bits(3, 0x30), 0, Range(0, 3)),
    Field(&CRuk4k::mOutputRGBRange, "_outputRGBRange", Bits(3, 0xC0), 0, Range(0, 3)),
    Field(&CRuk4k::mOutput3GSDIMode, "_output3GSDIMode", Bits(4, 0x01), 0, Range(0, 1)),
    Field(&CRuk4k::mOutput3GHDDLEnable, "_output3GHDDLEnable", Bits(4, 0x04), 0, Range(0, 1)),
    Field(&CRuk4k::mOutput2kCenterCut, "_output2kCenterCut", Bits(3, 0x0C), 0, Range(0, 3)),
    Field(&CRuk4k::mOutputDaFunction, "_outputDaFunction", Bits(4, 0x08), 0, Range(0, 1)),
    Field(&CRuk4k::mOutputEnablePtoPsF, "_outputEnablePtoPsF", Bits(3, 0x02), 0, Range(0, 1)),
    Field(&CRuk4k::mOutputLFR, "_outputLFR", Bits(4, 0x02), 0, Range(0, 1)),
    Field(&CRuk4k::mGenlock, "_genlock", Bits(4, 0x10), 0, Range(0, 1)),
    Field(&CRuk4k::mOutputMapping, "_outputMapping", Bits(4, 0x20), 0, Range(0, 1)),
    Field(&CRuk4k::mAudioSRC, "_audioSRC", Bits(7, 0x02), 0, Range(0, 1)),
    Field(&CRuk4k::mAudioEmbedToSDI, "_audioEmbedToSDI", Bits(7, 0x04), 0, Range(0, 1)),
    Field(&CRuk4k::mEdidSampStr, "_edidSampStr", Bits(10, 0xC0), 0, Range(0, 3)),
    Field(&CRuk4k::mEdidMaxAudioChannel, "_edidMaxAudioChannel", Bits(10, 0x20), 0, Range(0, 1)),
    Field(&CRuk4k::mEdidFormat, "_edidFormat", Bits(10, 0x1F), 0, Range(0, 31)),
    Field(&CRuk4k::mFrc, "_frc", Bits(4, 0xC0), 0, Range(0, 3)),
    Field(&CRuk4k::mColorimetry, "_colorimetry", Bits(11, 0x0E), 0, Range(0, 7)),
    Field(&CRuk4k::mHdrMode, "_hdrMode", Bits(11, 0xC0), 0, Range(0, 3)),
    Field(&CRuk4k::mEotf, "_Eotf", Bits(12, 0x07), 2, Range(0, 7)),
};
static_assert(IsSoundFieldTable(kRuk4kFields, CRuk4k::kBlockSize));

int32 Bits(const unsigned char* registers, int reg, unsigned mask, int shift)
{
    return int32((registers[reg] & mask) >> shift);
}

// A 16-bit value, low byte first.
int32 Word(const unsigned char* registers, int reg)
{
    return int32(registers[reg] | registers[reg + 1] << 8);
}

int32 InputClassOf(bool present, int32 rasterCode)
{
    if (!present)
        return 0;
    switch (rasterCode)
    {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}
} // namespace

CRuk4k::CRuk4k(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kRuk4kFields)
{
    ClearToFactoryDefaults();
}

void CRuk4k::ParseHardwareStatusRegisters(const unsigned char* r)
{
    if (!r)
        return;
    mInputPresent = Bits(r, 16, 0x80, 7) != 0;
    mInputRasterCode = Bits(r, 17, 0x0F, 0);
    mInputHdmi = Bits(r, 16, 0x20, 5) != 0;
    mInputFractional = Bits(r, 16, 0x10, 4) != 0;
    mInputRateCode = Bits(r, 16, 0x0F, 0);
    mInputScan = Bits(r, 17, 0xC0, 6);
    mInputWidthCode = Bits(r, 17, 0x30, 4);
    mInputBitDepthCode = Bits(r, 18, 0x38, 3);
    mInputColorSpaceCode = uint8(Bits(r, 18, 0x07, 0));
    mInputFullRange = Bits(r, 18, 0x40, 6) != 0;
    mInputClass = InputClassOf(mInputPresent, mInputRasterCode);
    mSdiOut1Active = Bits(r, 20, 0x10, 4) != 0;
    mSdiOut2Active = Bits(r, 20, 0x20, 5) != 0;
    mSdiOut3Active = Bits(r, 20, 0x40, 6) != 0;
    mSdiOut4Active = Bits(r, 20, 0x80, 7) != 0;
    mOutputLevelB = Bits(r, 20, 0x04, 2);
    mOutputLinkRateCode = Bits(r, 20, 0x03, 0);
    mOutputRasterCode = Bits(r, 21, 0x0F, 0);
    mOutputFractional = Bits(r, 22, 0x10, 4) != 0;
    mOutputRateCode = Bits(r, 22, 0x0F, 0);
    mOutputScan = Bits(r, 21, 0xC0, 6);
    mOutputWidthCode = Bits(r, 21, 0x30, 4);
    mOutputHdDualLink = Bits(r, 22, 0x20, 5) != 0;
    mOutputColorSpaceCode = uint8(Bits(r, 23, 0x07, 0));
    mOutputPsF = Bits(r, 20, 0x08, 3) != 0;
    mDaFunctionStatus = Bits(r, 22, 0x40, 6) != 0;
    mOutputMappingStatus = Bits(r, 19, 0x0C, 2);
    mHdrInfoFramePresent = Bits(r, 80, 0x80, 7) != 0;
    mInputColorimetryCode = Bits(r, 80, 0x07, 0);
    mHdrInEotf = Bits(r, 81, 0x07, 0);
    mOutputColorimetryCode = Bits(r, 112, 0x07, 0);
    mOutputEotfCode = Bits(r, 112, 0xC0, 6);
    mInputAudioNonPcm = Bits(r, 27, 0x80, 7);
    mInputAudioDataType = Bits(r, 26, 0x1F, 0);
    mInputAudioDataMode = Bits(r, 26, 0x60, 5);

    // The infoframe's static metadata in its own order, from register 83.
    for (int i = 0; i < 3; ++i)
    {
        mHdrInDisplayPrimariesX[i] = Word(r, 83 + 4 * i);
        mHdrInDisplayPrimariesY[i] = Word(r, 85 + 4 * i);
    }
    mHdrInWhitePointX = Word(r, 95);
    mHdrInWhitePointY = Word(r, 97);
    mHdrInMaxDisplayMasteringLuminance = Word(r, 99);
    mHdrInMinDisplayMasteringLuminance = Word(r, 101);
    mHdrInMaxContentLightLevel = Word(r, 103);
    mHdrInMaxFrameAverageLightLevel = Word(r, 105);
}
