#include "models/quadlink/zuntblock.h"

#include "models/common/statusregisters.h"

namespace
{
// In preset-key order; the sampling, scan and output bit depth settings
// travel in the block but not in presets.
constexpr CBlockField kZuntFields[] = {
    Field(&CZunt::mInCtrl2SI, "_inCtrl2SI", Bits(0, 0x30), 0, Range(0, 3)),
    Field(&CZunt::mInCtrlVidSrc, "_inCtrlVidSrc", Bits(0, 0x0F), 0, Range(0, 15)),
    Field(&CZunt::mInCtrlBitDepth, "_inCtrlBitDepth", Bits(0, 0xC0), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrl2SI, "_outCtrl2SI", Bits(4, 0x60), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrlDA, "_outCtrlDA", Bits(4, 0x10), 0, Range(0, 1)),
    Field(&CZunt::mOutCtrlPhysLink, "_outCtrlPhysLink", Bits(4, 0x0C), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrl3GLvl, "_outCtrl3GLvl", Bits(4, 0x03), 0, Range(0, 3)),
    Field(&CZunt::mFrc, "_frc", Bits(5, 0x30), 0, Range(0, 3)),
    Field(&CZunt::mColorimetry, "_colorimetry", Bits(7, 0x07), 0, Range(0, 7)),
    Field(&CZunt::mHdrMode, "_hdrMode", Bits(7, 0xC0), 0, Range(0, 3)),
    Field(&CZunt::mEotf, "_Eotf", Bits(7, 0x38), 2, Range(0, 7)),
    Field(&CZunt::mAudioNONPCMPass, "_AudioNONPCMPass", Bits(9, 0x02), 0, Range(0, 1)),
    Field(&CZunt::mAudioPCMUnsupported, "_AudioPCMUnsupported", Bits(9, 0x01), 0, Range(0, 1)),
    Field(&CZunt::mInCtrlSampStr, nullptr, Bits(1, 0x07), 0, Range(0, 7)),
    Field(&CZunt::mInCtrlVidScan, nullptr, Bits(1, 0x30), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrlSampStr, nullptr, Bits(5, 0x07), 0, Range(0, 7)),
    Field(&CZunt::mOutCtrlBitDepth, nullptr, Bits(5, 0xC0), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrlScan, nullptr, Bits(5, 0x08), 0, Range(0, 1)),
};
static_assert(IsSoundFieldTable(kZuntFields, CZunt::kBlockSize));
} // namespace

CZunt::CZunt(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CQuadLinkBlock(engine, fpgaId, blockId, kBlockSize, kZuntFields)
{
    ClearToFactoryDefaults();
}

int CZunt::StreamIn(CCommProtocol& protocol)
{
    if (mProbe.GetState() == CFpgaProbe::State::kProbing)
    {
        ProbeFpga(protocol);
        return BlockLength();
    }
    return CQuadLinkBlock::StreamIn(protocol);
}

void CZunt::ParseHardwareStatusRegisters(const uint8* r)
{
    if (!r)
        return;
    CQuadLinkBlock::ParseHardwareStatusRegisters(r);
    mAudioNonPcmProcessing = RegisterBits(r, 57, 0x80, 7);
    mAudioDataMode = RegisterBits(r, 57, 0x60, 5);
    mAudioDataType = RegisterBits(r, 57, 0x1F, 0);
    mAudioDataTypeValid = RegisterBits(r, 58, 0x80, 7);
    mAudioNonPcm = RegisterBits(r, 58, 0x40, 6);
    mAudioMuted = RegisterBits(r, 58, 0x20, 5);
    mAudioNonPcmProcessingActive = RegisterBits(r, 58, 0x10, 4);
    for (int n = 0; n < kLinks; ++n)
    {
        mSdiInColorimetry[n] = RegisterBits(r, 240 + n, 0x07, 0);
        mSdiInEotf[n] = RegisterBits(r, 240 + n, 0xC0, 6);
    }
    mSdiOutColorimetry = RegisterBits(r, 244, 0x07, 0);
    mSdiOutEotf = RegisterBits(r, 244, 0xC0, 6);
}
