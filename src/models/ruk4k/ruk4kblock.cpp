/*
 * Describes the RUK-4K's settings and status as two constant tables that tie members to register
 * bits, and leaves the packing and unpacking to shared code. The settings table goes to the
 * CFieldBlock base, which the constructor then has fill in the factory values.
 * ParseHardwareStatusRegisters goes the other way, from a register cache into the status members,
 * and touches no setting. What a table cannot express is written by hand: the one pair of settings
 * with no list item, and the infoframe's two-byte words.
 */
#include "models/ruk4k/ruk4kblock.h"

#include "models/common/statusfield.h"
#include "models/common/statusregisters.h"

namespace
{
// In preset-key order. A one-bit field sends bit 0 of its member. Each setting
// takes the values its control offers; a preset's other values load as the
// factory value.
constexpr CBlockField kRuk4kFields[] = {
    Field(&CRuk4k::mInputRGBRange, "_inputRGBRange", Bits(1, 0x03), 0, Range(0, 2))
        .Named("Input > RGB Range"),
    Flag(&CRuk4k::mInputPreproc, "_inPpc", Bits(1, 0x80), false).Named("Input > Preprocess"),
    Field(&CRuk4k::mOutputColorSpace, "_outputColorSpace", Bits(3, 0x30), 0, Range(0, 3))
        .Named("Output > Color Space"),
    Field(&CRuk4k::mOutputRGBRange, "_outputRGBRange", Bits(3, 0xC0), 0, Range(0, 2))
        .Named("Output > Color Range"),
    Field(&CRuk4k::mOutput3GSDIMode, "_output3GSDIMode", Bits(4, 0x01), 0, Range(0, 1))
        .Named("Output > 3G-SDI Mode"),
    Field(&CRuk4k::mOutput3GHDDLEnable, "_output3GHDDLEnable", Bits(4, 0x04), 0, Range(0, 1))
        .Named("Output > 3G-SDI Mode (Dual Link)"),
    Field(&CRuk4k::mOutput2kCenterCut, "_output2kCenterCut", Bits(3, 0x0C), 0, Range(0, 2))
        .Named("Output > Pad/Crop"),
    Field(&CRuk4k::mOutputDaFunction, "_outputDaFunction", Bits(4, 0x08), 0, Range(0, 1))
        .Named("Output > DA Function"),
    Field(&CRuk4k::mOutputEnablePtoPsF, "_outputEnablePtoPsF", Bits(3, 0x02), 0, Range(0, 1))
        .Named("Output > Enable PtoPsF"),
    Field(&CRuk4k::mOutputLFR, "_outputLFR", Bits(4, 0x02), 0, Range(0, 1))
        .Named("Output > 4K/UHD LFR"),
    Field(&CRuk4k::mGenlock, "_genlock", Bits(4, 0x10), 0, Range(0, 1)).Named("Output > Genlock"),
    Field(&CRuk4k::mOutputMapping, "_outputMapping", Bits(4, 0x20), 0, Range(0, 1))
        .Named("Output > Mapping"),
    Field(&CRuk4k::mAudioSRC, "_audioSRC", Bits(7, 0x02), 0, Range(0, 1)).Named("Audio > SRC"),
    Field(&CRuk4k::mAudioEmbedToSDI, "_audioEmbedToSDI", Bits(7, 0x04), 0, Range(0, 1))
        .Named("Audio > Embed into SDI"),
    // Yes or No.
    Field(&CRuk4k::mEdidSampStr, "_edidSampStr", Bits(10, 0xC0), 0, Range(0, 1))
        .Named("EDID > YCbCr Support"),
    Field(&CRuk4k::mEdidMaxAudioChannel, "_edidMaxAudioChannel", Bits(10, 0x20), 0, Range(0, 1))
        .Named("EDID > Max Audio Channels"),
    Field(&CRuk4k::mEdidFormat, "_edidFormat", Bits(10, 0x1F), 0,
          Choices(CRuk4k::kEdidFormatCodes, CRuk4k::kEdidFormatItems))
        .Named("EDID > Preferred Video Format"),
    Field(&CRuk4k::mFrc, "_frc", Bits(4, 0xC0), 0, Range(0, 2)).Named("Output > Frame Rate"),
    Field(&CRuk4k::mColorimetry, "_colorimetry", Bits(11, 0x0E), 0, Choices({0, 3, 4}))
        .Named("HDR Metadata > Output Overrides > Colorimetry"),
    Field(&CRuk4k::mHdrMode, "_hdrMode", Bits(11, 0xC0), 0, Range(0, 2))
        .Named("HDR Metadata > Output Overrides > SDR/HDR"),
    Field(&CRuk4k::mEotf, "_Eotf", Bits(12, 0x07), 2, Choices({0, 2, 3}))
        .Named("HDR Metadata > Output Overrides > SDR/HDR (EOTF)"),
};
// Evaluated while compiling, so a field entry or block size that the check rejects stops the build
// instead of reaching a device.
static_assert(IsSoundFieldTable(kRuk4kFields, CRuk4k::kBlockSize));

// The status registers but the HDMI input's and the infoframe's metadata words, as
// ParseHardwareStatusRegisters reads them.
constexpr CStatusField<CRuk4k> kRuk4kStatus[] = {
    StatusField(&CRuk4k::mSdiOut1Active, Bits(20, 0x10)),
    StatusField(&CRuk4k::mSdiOut2Active, Bits(20, 0x20)),
    StatusField(&CRuk4k::mSdiOut3Active, Bits(20, 0x40)),
    StatusField(&CRuk4k::mSdiOut4Active, Bits(20, 0x80)),
    StatusField(&CRuk4k::mOutputLevelB, Bits(20, 0x04)),
    StatusField(&CRuk4k::mOutputLinkRateCode, Bits(20, 0x03)),
    StatusField(&CRuk4k::mOutputRasterCode, Bits(21, 0x0F)),
    StatusField(&CRuk4k::mOutputFractional, Bits(22, 0x10)),
    StatusField(&CRuk4k::mOutputRateCode, Bits(22, 0x0F)),
    StatusField(&CRuk4k::mOutputScan, Bits(21, 0xC0)),
    StatusField(&CRuk4k::mOutputWidthCode, Bits(21, 0x30)),
    StatusField(&CRuk4k::mOutputHdDualLink, Bits(22, 0x20)),
    StatusField(&CRuk4k::mOutputColorSpaceCode, Bits(23, 0x07)),
    StatusField(&CRuk4k::mOutputPsF, Bits(20, 0x08)),
    StatusField(&CRuk4k::mDaFunctionStatus, Bits(22, 0x40)),
    StatusField(&CRuk4k::mOutputMappingStatus, Bits(19, 0x0C)),
    StatusField(&CRuk4k::mHdrInfoFramePresent, Bits(80, 0x80)),
    StatusField(&CRuk4k::mInputColorimetryCode, Bits(80, 0x07)),
    StatusField(&CRuk4k::mHdrInEotf, Bits(81, 0x07)),
    StatusField(&CRuk4k::mOutputColorimetryCode, Bits(112, 0x07)),
    StatusField(&CRuk4k::mOutputEotfCode, Bits(112, 0xC0)),
    StatusField(&CRuk4k::mInputAudioNonPcm, Bits(27, 0x80)),
    StatusField(&CRuk4k::mInputAudioDataType, Bits(26, 0x1F)),
    StatusField(&CRuk4k::mInputAudioDataMode, Bits(26, 0x60)),
};
// The status table is checked in the same way, but without a block size, as its registers lie
// beyond the 15 configuration bytes.
static_assert(IsSoundStatusTable(kRuk4kStatus));
} // namespace

// The table is a constant with static lifetime, so the base can refer to it for as long as the
// block lives.
CRuk4k::CRuk4k(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kRuk4kFields)
{
    // Must run in the body: the settings have no initialisers in the class, and the members of
    // CRuk4k do not exist yet while the base is being constructed.
    ClearToFactoryDefaults();
}

// Each of the two settings is valid by itself, as 0 or 1, so the ranges in the table cannot catch
// this. Of the four combinations only 1 with 1 has no item. Both keys are passed because the list
// treats the pair as one choice.
void CRuk4k::KeepOfferedValues(const QSettings& settings)
{
    // The list's items: level A, level B-DL, level A on two 1.5G links.
    if (mOutput3GSDIMode == 1 && mOutput3GHDDLEnable == 1)
        ReplacePresetValues(settings, {"_output3GSDIMode", "_output3GHDDLEnable"});
}

// The pointer must lead to the whole 256-byte cache, as the registers are addressed by their
// absolute numbers.
void CRuk4k::ParseHardwareStatusRegisters(const unsigned char* r)
{
    // The status members keep their previous values in this case.
    if (!r)
        return;
    ParseHdmiInputStatus(r);
    // For example, 0x16 in register 20 gives link rate 2 (3G), level B set, PsF clear and SDI 1
    // active.
    ReadStatusFields(*this, kRuk4kStatus, r);

    // The infoframe's static metadata in its own order, from register 83.
    for (int i = 0; i < 3; ++i)
    {
        // Each primary takes four registers, X before Y: 83 and 85, then 87 and 89, then 91 and
        // 93. The last word ends at 94, so the white point follows at 95.
        mHdrInDisplayPrimariesX[i] = RegisterWord(r, 83 + 4 * i);
        mHdrInDisplayPrimariesY[i] = RegisterWord(r, 85 + 4 * i);
    }
    // These words are copied whether or not an infoframe is present; mHdrInfoFramePresent tells a
    // reader if they mean anything.
    mHdrInWhitePointX = RegisterWord(r, 95);
    mHdrInWhitePointY = RegisterWord(r, 97);
    mHdrInMaxDisplayMasteringLuminance = RegisterWord(r, 99);
    // Stored raw in 0.0001 cd/m2, unlike the maximum before it: 50 here means 0.005 cd/m2, while
    // 1000 there means 1000 cd/m2.
    mHdrInMinDisplayMasteringLuminance = RegisterWord(r, 101);
    mHdrInMaxContentLightLevel = RegisterWord(r, 103);
    mHdrInMaxFrameAverageLightLevel = RegisterWord(r, 105);
}
