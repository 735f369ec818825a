/*
 * Maps the ZUNT's 12-byte settings block and its extra status registers onto the members of CZunt.
 * Two constant tables do the work: one ties a setting to its byte, mask, factory value and
 * accepted values and goes to the base class in the constructor; the other ties status members to
 * registers and is applied once the base class has parsed the same image. A block read is diverted
 * to the FPGA probe while probing lasts and takes the base class's path afterwards. A further
 * setting or status bit is thus a table row rather than new code.
 */
#include "models/quadlink/zuntblock.h"

#include "models/common/statusfield.h"

namespace
{
// In preset-key order; the sampling, scan and output bit depth settings
// travel in the block but not in presets. Each keyed setting takes the values
// its control offers; a preset's other values load as the factory value.
constexpr CBlockField kZuntFields[] = {
    Field(&CZunt::mInCtrl2SI, "_inCtrl2SI", Bits(0, 0x30), 0, Range(0, 2))
        .Named("Input > Input Mapping"),
    Field(&CZunt::mInCtrlVidSrc, "_inCtrlVidSrc", Bits(0, 0x0F), 0, Range(0, 11))
        .Named("Input > Input SDI"),
    // Auto, 10 and 12 bit.
    Field(&CZunt::mInCtrlBitDepth, "_inCtrlBitDepth", Bits(0, 0xC0), 0, Choices({0, 2, 3}))
        .Named("Input > Bit Depth"),
    Field(&CZunt::mOutCtrl2SI, "_outCtrl2SI", Bits(4, 0x60), 0, Range(0, 2))
        .Named("Output > Output Mapping"),
    Field(&CZunt::mOutCtrlDA, "_outCtrlDA", Bits(4, 0x10), 0, Range(0, 1))
        .Named("Output > DA Function"),
    Field(&CZunt::mOutCtrlPhysLink, "_outCtrlPhysLink", Bits(4, 0x0C), 0, Range(0, 3))
        .Named("Output > Output SDI"),
    Field(&CZunt::mOutCtrl3GLvl, "_outCtrl3GLvl", Bits(4, 0x03), 0, Range(0, 2))
        .Named("Output > 3G-SDI Mode"),
    Field(&CZunt::mFrc, "_frc", Bits(5, 0x30), 0, Range(0, 2)).Named("Output > Frame Rate"),
    Field(&CZunt::mColorimetry, "_colorimetry", Bits(7, 0x07), 0, Choices({0, 3, 4}))
        .Named("HDR Metadata > Output Overrides > Colorimetry"),
    Field(&CZunt::mHdrMode, "_hdrMode", Bits(7, 0xC0), 0, Range(0, 2))
        .Named("HDR Metadata > Output Overrides > SDR/HDR"),
    Field(&CZunt::mEotf, "_Eotf", Bits(7, 0x38), 2, Choices({0, 2, 3}))
        .Named("HDR Metadata > Output Overrides > SDR/HDR (EOTF)"),
    Field(&CZunt::mAudioNONPCMPass, "_AudioNONPCMPass", Bits(9, 0x02), 0, Range(0, 1))
        .Named("Input > Non-PCM Audio Processing"),
    Field(&CZunt::mAudioPCMUnsupported, "_AudioPCMUnsupported", Bits(9, 0x01), 0, Range(0, 1))
        .Named("Input > Unsupported Non-PCM Audio"),
    Field(&CZunt::mInCtrlSampStr, nullptr, Bits(1, 0x07), 0, Range(0, 7)),
    Field(&CZunt::mInCtrlVidScan, nullptr, Bits(1, 0x30), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrlSampStr, nullptr, Bits(5, 0x07), 0, Range(0, 7)),
    Field(&CZunt::mOutCtrlBitDepth, nullptr, Bits(5, 0xC0), 0, Range(0, 3)),
    Field(&CZunt::mOutCtrlScan, nullptr, Bits(5, 0x08), 0, Range(0, 1)),
};
// Runs at compile time against the 12-byte block, so a table the check rejects stops the build.
// Settings share bytes: byte 0 holds the mapping in 0x30, the source in 0x0F and the depth in
// 0xC0, so mapping 2, source 5 and depth 3 make 0xE5.
static_assert(IsSoundFieldTable(kZuntFields, CZunt::kBlockSize));

// The audio and HDR status the ZUNT reports beside the quad-link summary.
constexpr CStatusField<CZunt> kZuntStatus[] = {
    StatusField(&CZunt::mAudioNonPcmProcessing, Bits(57, 0x80)),
    StatusField(&CZunt::mAudioDataMode, Bits(57, 0x60)),
    StatusField(&CZunt::mAudioDataType, Bits(57, 0x1F)),
    StatusField(&CZunt::mAudioDataTypeValid, Bits(58, 0x80)),
    StatusField(&CZunt::mAudioNonPcm, Bits(58, 0x40)),
    StatusField(&CZunt::mAudioMuted, Bits(58, 0x20)),
    StatusField(&CZunt::mAudioNonPcmProcessingActive, Bits(58, 0x10)),
    StatusField(&CZunt::mSdiInColorimetry, 0, Bits(240, 0x07)),
    StatusField(&CZunt::mSdiInEotf, 0, Bits(240, 0xC0)),
    StatusField(&CZunt::mSdiInColorimetry, 1, Bits(241, 0x07)),
    StatusField(&CZunt::mSdiInEotf, 1, Bits(241, 0xC0)),
    StatusField(&CZunt::mSdiInColorimetry, 2, Bits(242, 0x07)),
    StatusField(&CZunt::mSdiInEotf, 2, Bits(242, 0xC0)),
    StatusField(&CZunt::mSdiInColorimetry, 3, Bits(243, 0x07)),
    StatusField(&CZunt::mSdiInEotf, 3, Bits(243, 0xC0)),
    StatusField(&CZunt::mSdiOutColorimetry, Bits(244, 0x07)),
    StatusField(&CZunt::mSdiOutEotf, Bits(244, 0xC0)),
};
static_assert(IsSoundStatusTable(kZuntStatus));
} // namespace

CZunt::CZunt(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CQuadLinkBlock(engine, fpgaId, blockId, kBlockSize, kZuntFields)
{
    // Has to run in this body, not in the base constructor: the member initialisers in the header
    // run after the base is built and would overwrite what it had set.
    ClearToFactoryDefaults();
}

int CZunt::StreamIn(const CCommProtocol& protocol)
{
    if (mProbe.GetState() == CFpgaProbe::State::kProbing)
    {
        // The full block length is returned whatever the probe finds, so a probing read has no
        // failure result of its own.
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
    // The image must reach register 244, the last one in the table. Register 57 at 0xA3 gives
    // processing 1, data mode 1 and data type 3; input link n, counted from 0, takes its
    // colorimetry and EOTF from register 240 + n.
    ReadStatusFields(*this, kZuntStatus, r);
}
