/*
 * Converts the ZEB-4K's 72-byte settings block to and from plain integer members, and moves those
 * settings between presets, the converter and the 256-byte register image. One constexpr table
 * ties each setting to its bits, factory value and accepted values, and a second one ties status
 * members to register bits. StreamIn probes the FPGA and fills the members from the kept block
 * until it answers; from then on StreamIn_Immediate fills them from the register image. StreamOut
 * sends nothing before that answer, then writes either the whole block or two live frames, whose
 * progress it leaves in mLiveFramesTaken for the caller.
 */
#include "models/zeb4k/zeb4kblock.h"

#include <QSettings>

#include <algorithm>
#include <vector>

#include "engine/cmdengine.h"
#include "models/common/savedgamut.h"
#include "models/common/statusfield.h"
#include "models/common/statusregisters.h"
#include "models/zeb4k/zeb4kcodes.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{
// Block byte of a device address.
constexpr uint8 At(uint32 address)
{
    // The settings table is written in device addresses, while the field helpers count from the
    // start of the block. With the block at address 4, address 5 becomes byte 1 and address 75
    // becomes byte 71, the last one. The status table further down uses register numbers as they
    // are and must not go through this.
    return uint8(address - CProbedFpgaBlock::kBlockAddress);
}

// A field at a device address, any value its bits can hold.
constexpr CBlockField Setting(int32 CZeb4K::*member, const char* key, uint32 address, uint8 mask,
                              int32 factory)
{
    // The place is kept in a constant because it is needed twice, for the field itself and for the
    // width that sets its upper limit.
    const CFieldPlace place = Bits(At(address), mask);
    // The limit follows from the mask: 0x70 covers three bits, so the range is 0 to 7, and 0x40
    // covers one, so it is 0 to 1. A WithChoices on the table entry then narrows this, as for
    // mInGenlockSelect, which takes only 0 to 4 of the possible 0 to 7.
    return Field(member, key, place, factory, Range(0, (1 << place.Width()) - 1));
}

// The codes of the bit depth lists (Auto, 10, 12), the transfer lists (Auto,
// SDR, PQ, HLG) and the colorimetry lists (Auto, BT.709, BT.2020).
constexpr CFieldChoices kDepthCodes = Choices({0, 2, 3});
// These are setting codes and differ from the status codes in CZeb4KStatus::StatEOTF, because 0
// means Auto here. SDR, PQ and HLG are 1, 3 and 4 as settings but 0, 2 and 3 as status, so a
// setting cannot be compared with a reported transfer directly.
constexpr CFieldChoices kTransferCodes = Choices({0, 1, 3, 4});
// Unlike the transfer codes, 3 and 4 mean the same here as in CZeb4KStatus::StatColorimetry. The
// status can also report 2 and 6, which no setting accepts. The list serves fields of three bits
// and, for mOutHDMIHDRColorimetry, of four, so it limits the value whatever the width of the mask.
constexpr CFieldChoices kColorimetryCodes = Choices({0, 3, 4});

// In preset-key order; the keyless settings after them. A setting whose bits
// hold more than its control offers (or, without a control, than it stands
// for) takes only those; a preset's other values load as the factory value.
constexpr CBlockField kZeb4KFields[] = {
    Setting(&CZeb4K::mInGenlockSelect, "_inGenlockSelect", 5, 0x70, 0)
        .WithChoices(Range(0, 4))
        .Named("System > System Genlock"),
    Setting(&CZeb4K::mInGenlockFractionalRate, "_inGenlockFractionalRate", 5, 0x03, 0)
        .WithChoices(Range(0, 2))
        .Named("System > System Int/Frac"),
    Setting(&CZeb4K::mInSystemLossOfSignal, "_inSystemLossOfSignal", 6, 0xF0, 0)
        .WithChoices(Range(0, 2))
        .Named("System > Loss of Input"),
    // Saved and loaded by the block itself: the preset carries the whole byte.
    Field(&CZeb4K::mInSystemMuteDelay, nullptr, Bits(At(6), 0x0F), 0, Range(0, 255)),
    Setting(&CZeb4K::mInSDIBitDepth, "_inSDIBitDepth", 8, 0xC0, 0)
        .WithChoices(kDepthCodes)
        .Named("SDI In > Bit Depth"),
    Setting(&CZeb4K::mInSDIRGBRange, "_inSDIRGBRange", 8, 0x30, 0)
        .WithChoices(Range(0, 2))
        .Named("SDI In > RGB Range"),
    Setting(&CZeb4K::mInSDIColorSpace, "_inSDIColorSpace", 8, 0x0F, 0)
        .WithChoices(Range(0, 3))
        .Named("SDI In > Color Space"),
    Setting(&CZeb4K::mInSDIAudioSrc, "_inSDIAudioSrc", 9, 0x40, 1).Named("SDI In > Audio SRC"),
    Setting(&CZeb4K::mInSDIAudioNonPCMProcessing, "_inSDIAudioNonPCMProcessing", 9, 0x20, 0)
        .Named("SDI In > Non-PCM Audio Proc."),
    Setting(&CZeb4K::mInSDIAudioUnsupportedNonPCMProcessing,
            "_inSDIAudioUnsupportedNonPCMProcessing", 9, 0x10, 0)
        .Named("SDI In > Uns. Non-PCM Audio"),
    Setting(&CZeb4K::mInSDI3GBMode, "_inSDI3GBMode", 9, 0x0C, 0).Named("SDI In > 3G-B Mode"),
    Setting(&CZeb4K::mInSDIVideoFormat, "_inSDIVideoFormat", 9, 0x03, 0)
        .Named("SDI In > Scan Format"),
    Setting(&CZeb4K::mInSDIEOTF, "_inSDIEOTF", 10, 0x38, 0)
        .WithChoices(kTransferCodes)
        .Named("SDI In > Transfer"),
    Setting(&CZeb4K::mInSDIColorimetry, "_inSDIColorimetry", 10, 0x07, 0)
        .WithChoices(kColorimetryCodes)
        .Named("SDI In > Colorimetry"),
    Setting(&CZeb4K::mInHDMIAudioSrc, "_inHDMIAudioSrc", 11, 0x10, 1).Named("HDMI In > Audio SRC"),
    Setting(&CZeb4K::mInHDMIEOTF, "_inHDMIEOTF", 12, 0xE0, 0)
        .WithChoices(kTransferCodes)
        .Named("HDMI In > Transfer"),
    Setting(&CZeb4K::mInHDMIColorimetry, "_inHDMIColorimetry", 12, 0x1C, 0)
        .WithChoices(kColorimetryCodes)
        .Named("HDMI In > Colorimetry"),
    Setting(&CZeb4K::mInHDMIAudioNonPCMProcessing, "_inHDMIAudioNonPCMProcessing", 11, 0x08, 0)
        .Named("HDMI In > Non-PCM Audio Processing"),
    Setting(&CZeb4K::mInHDMIAudioUnsupportedNonPCMProcessing,
            "_inHDMIAudioUnsupportedNonPCMProcessing", 11, 0x04, 0)
        .Named("HDMI In > Unsupported Non-PCM Audio"),
    Setting(&CZeb4K::mInHDMIRGBRange, "_inHDMIRGBRange", 11, 0x03, 0)
        .WithChoices(Range(0, 2))
        .Named("HDMI In > RGB Range"),
    Setting(&CZeb4K::mEDIDYCbCrSupport, "_eDIDYCbCrSupport", 12, 0x02, 0)
        .Named("HDMI In > EDID > YCbCr Support"),
    Setting(&CZeb4K::mEDIDMaxAudioChannels, "_eDIDMaxAudioChannels", 12, 0x01, 0)
        .Named("HDMI In > EDID > Channels"),
    Setting(&CZeb4K::mEDIDFrameRate, "_eDIDFrameRate", 13, 0xF0, 0)
        .WithChoices(Choices({0, 1, 2, 3, 4, 5, 7}))
        .Named("HDMI In > EDID > Frame Rate"),
    Setting(&CZeb4K::mEDIDPreferredVideoFormat, "_eDIDPreferredVideoFormat", 13, 0x0F, 0)
        .WithChoices(Choices({0, 5, 6, 7, 8, 9}))
        .Named("HDMI In > EDID > Pref. Video Format"),
    Setting(&CZeb4K::mScalerFrameRate, "_scalerFrameRate", 16, 0xF0, 0)
        .WithChoices(Range(0, 10))
        .Named("System > Scaler Frame Rate"),
    Setting(&CZeb4K::mScalerPreferredVideoFormat, "_scalerPreferredVideoFormat", 16, 0x0F, 0)
        .WithChoices(Choices({0, 3, 4, 5, 6, 7, 8}))
        .Named("System > Scaler Output Format"),
    Setting(&CZeb4K::mScalerSDAspectConvert, "_scalerSDAspectConvert", 17, 0xF0, 0)
        .WithChoices(Range(0, 5))
        .Named("Scaler > SD-Aspect Convert"),
    Setting(&CZeb4K::mScalerSource, "_scalerSource", 17, 0x01, 0).Named("System > Scaler Source"),
    Setting(&CZeb4K::mScalerSDUpFromSD, "_scalerSDUpFromSD", 18, 0xF0, 0)
        .WithChoices(Range(0, 4))
        .Named("Scaler > Up-Convert from SD"),
    // The converter does not report its down-conversion and the panel has no
    // control for it, so a preset's choice would go out once and be dropped at
    // the next reload: only the 0 every write carries is taken.
    Setting(&CZeb4K::mScalerDownToSD, "_scalerDownToSD", 18, 0x0F, 0)
        .WithChoices(Range(0, 0))
        .Named("Scaler > Down-Convert to SD"),
    Setting(&CZeb4K::mOutSDIHDREotf, "_outSDIHDREotf", 20, 0x38, 0)
        .WithChoices(kTransferCodes)
        .Named("SDI Out > Transfer"),
    Setting(&CZeb4K::mOutSDIHDRColorimetry, "_outSDIHDRColorimetry", 20, 0x07, 0)
        .WithChoices(kColorimetryCodes)
        .Named("SDI Out > Colorimetry"),
    Setting(&CZeb4K::mOutHDMIHDRDolbyVision, "_outHDMIHDRDolbyVision", 21, 0x40, 0)
        .Named("HDMI Dolby Vision"),
    Setting(&CZeb4K::mOutHDMIHDRColorimetry, "_outHDMIHDRColorimetry", 21, 0x0F, 0)
        .WithChoices(kColorimetryCodes)
        .Named("HDMI Metadata > HDMI Out Overrides > Colorimetry"),
    Setting(&CZeb4K::mOutHDMIHDRMetadata, "_outHDMIHDRMetadata", 22, 0xF0, 0)
        .WithChoices(Range(0, 3))
        .Named("HDMI Metadata > HDMI Out Overrides > HDMI Metadata"),
    Setting(&CZeb4K::mOutHDMIHDREotf, "_outHDMIHDREotf", 22, 0x07, 0)
        .WithChoices(kTransferCodes)
        .Named("HDMI Metadata > HDMI Out Overrides > Transfer"),
    Setting(&CZeb4K::mOutSDIControlPtoPsF, "_outSDIControlPtoPsF", 51, 0x80, 0)
        .Named("SDI Out > P To PsF"),
    Setting(&CZeb4K::mOutSDIControl3GMode, "_outSDIControl3GMode", 51, 0x40, 0)
        .Named("SDI Out > 3G-SDI Mode"),
    // The list writes 1 to 3; a blank converter's 0 shows as Off too, and a
    // preset saved from it brings it back as it was.
    Setting(&CZeb4K::mOutSDIControlPadCrop, "_outSDIControlPadCrop", 51, 0x30, 1)
        .WithChoices(Range(0, 3))
        .Named("SDI Out > Pad/Crop"),
    Setting(&CZeb4K::mOutSDIControlSDIOut2Loop, "_outSDIControlSDIOut2Loop", 51, 0x08, 0)
        .Named("SDI Out > SDI Out 2 Loop"),
    Setting(&CZeb4K::mOutSDIControlSource, "_outSDIControlSource", 51, 0x03, 0)
        .WithChoices(Range(0, 2))
        .Named("SDI Out > Source"),
    Setting(&CZeb4K::mOutSDIControlBitDepth, "_outSDIControlBitDepth", 52, 0xC0, 0)
        .WithChoices(kDepthCodes)
        .Named("SDI Out > Bit Depth"),
    Setting(&CZeb4K::mOutSDIControlRGBRange, "_outSDIControlRGBRange", 52, 0x30, 0)
        .WithChoices(Range(0, 2))
        .Named("SDI Out > RGB Range"),
    Setting(&CZeb4K::mOutSDIControlColorSpace, "_outSDIControlColorSpace", 52, 0x0F, 0)
        .WithChoices(Range(0, 3))
        .Named("SDI Out > Color Space"),
    Setting(&CZeb4K::mOutSDIControlLossOfInput, "_outSDIControlLossOfInput", 53, 0x30, 0)
        .WithChoices(Range(0, 2))
        .Named("SDI Out Loss of Input"),
    Setting(&CZeb4K::mOutSDIControlHDMIAudioAssign, "_outSDIControlHDMIAudioAssign", 54, 0x10, 0)
        .Named("SDI Out > HDMI Audio Assign"),
    Setting(&CZeb4K::mOutHDMIControlPadCrop, "_outHDMIControlPadCrop", 57, 0x30, 0)
        .Named("HDMI Out > Pad/Crop"),
    Setting(&CZeb4K::mOutHDMIControlSource, "_outHDMIControlSource", 57, 0x03, 0)
        .WithChoices(Range(0, 2))
        .Named("HDMI Out > Source"),
    Setting(&CZeb4K::mOutHDMIControlBitsPerPixel, "_outHDMIControlBitsPerPixel", 58, 0xC0, 0)
        .Named("HDMI Out > Bits Per Pixel"),
    Setting(&CZeb4K::mOutHDMIControlRGBRange, "_outHDMIControlRGBRange", 58, 0x30, 0)
        .WithChoices(Range(0, 2))
        .Named("HDMI Out > RGB Range"),
    Setting(&CZeb4K::mOutHDMIControlColorSpace, "_outHDMIControlColorSpace", 58, 0x0F, 0)
        .WithChoices(Range(0, 4))
        .Named("HDMI Out > Color Space"),
    Setting(&CZeb4K::mOutHDMIControlLossOfInput, "_outHDMIControlLossOfInput", 59, 0x30, 0)
        .WithChoices(Range(0, 2))
        .Named("HDMI Out > Loss of Input"),
    Setting(&CZeb4K::mOutHDMIControlHDMI_DVI, "_outHDMIControlHDMI_DVI", 60, 0x0C, 0)
        .WithChoices(Range(0, 2))
        .Named("HDMI Out > HDMI/DVI"),
    Setting(&CZeb4K::mOutHDMIControlHDMIVersion, "_outHDMIControlHDMIVersion", 60, 0x03, 0)
        .WithChoices(Range(0, 2))
        .Named("HDMI Out > HDMI 1.4/2.0"),
    Setting(&CZeb4K::mOutHDMIControlAudioSelect, "_outHDMIControlAudioSelect", 61, 0x40, 0)
        .Named("HDMI Out > SDI Audio Select"),
    Setting(&CZeb4K::mOutHDMIControlAudioChannelCount, "_outHDMIControlAudioChannelCount", 61, 0x30,
            0)
        .WithChoices(Range(0, 2))
        .Named("HDMI Out > Audio Ch Count"),
    Setting(&CZeb4K::mScreenSaverControlScreenSaver, "_screenSaverControlScreenSaver", 67, 0x03, 2)
        .WithChoices(Range(0, 2))
        .Named("System > Screen Saver"),
    Setting(&CZeb4K::mScreenSaverControlDisplayIntensity, "_screenSaverControlDisplayIntensity", 67,
            0x7C, 5)
        .WithChoices(Range(0, 7))
        .Named("System > Display Intensity"),
    Setting(&CZeb4K::mScreenSaverControlTimeout, "_screenSaverControlTimeout", 68, 0x07, 3)
        .WithChoices(Range(0, 5))
        .Named("System > Screen Saver Timeout"),

    // Without preset keys: a preset load puts them back to their factory values.
    Field(&CZeb4K::mRawByte14, nullptr, Bits(At(14), 0xFF), 10, Range(0, 255)),
    Field(&CZeb4K::mOutSDIControlAudioMuteDelay, nullptr, Bits(At(53), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutSDIControlAudioOffsetHigh, nullptr, Bits(At(54), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutSDIControlAudioOffsetLow, nullptr, Bits(At(55), 0xFF), 0, Range(0, 255)),
    Field(&CZeb4K::mOutHDMIControlAudioMuteDelay, nullptr, Bits(At(59), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutHDMIControlAudioOffsetHigh, nullptr, Bits(At(61), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutHDMIControlAudioOffsetLow, nullptr, Bits(At(62), 0xFF), 0, Range(0, 255)),
    // The mastering metadata in the order of the CTA-861.3 descriptor.
    MetadataWord(&CZeb4K::mDigitalPrimariesX0, nullptr, At(24), 13250),
    MetadataWord(&CZeb4K::mDigitalPrimariesY0, nullptr, At(26), 34500),
    MetadataWord(&CZeb4K::mDigitalPrimariesX1, nullptr, At(28), 7500),
    MetadataWord(&CZeb4K::mDigitalPrimariesY1, nullptr, At(30), 3000),
    MetadataWord(&CZeb4K::mDigitalPrimariesX2, nullptr, At(32), 34000),
    MetadataWord(&CZeb4K::mDigitalPrimariesY2, nullptr, At(34), 16000),
    MetadataWord(&CZeb4K::mWhitePointX, nullptr, At(36), 15635),
    MetadataWord(&CZeb4K::mWhitePointY, nullptr, At(38), 16450),
    MetadataWord(&CZeb4K::mMaxDisplayMasteringLuminance, nullptr, At(40), 1000),
    MetadataWord(&CZeb4K::mMinDisplayMasteringLuminance, nullptr, At(42), 5),
    MetadataWord(&CZeb4K::mMaxCLL, nullptr, At(44), 1000),
    MetadataWord(&CZeb4K::mMaxFALL, nullptr, At(46), 400),
};
// Checked while compiling, which is possible because the table and its helpers are constexpr. A
// new setting whose entry the check rejects stops the build here and not at run time.
static_assert(IsSoundFieldTable(kZeb4KFields, CZeb4K::kBlockSize));

// The mute delay's table entry has a null key, so the table code cannot save or load it by name.
// Save and LoadOwnKeys share this constant instead; changing its text would leave the delay in
// existing presets unread.
const QString kMuteDelayKey = QStringLiteral("_inSystemMuteDelay");
// Shared by the read and by the report of a refused value, so that both speak of the setting under
// one name, in the "page > control" form of the table's names.
const char* const kMuteDelayName = "System > Mute Delay";

// The status fields that are plain bits of one register, in register order.
constexpr CStatusField<CZeb4KStatus> kZeb4KStatus[] = {
    StatusField(&CZeb4KStatus::mStatDieTemperature, Bits(96, 0xFF)),
    StatusField(&CZeb4KStatus::mStatSDIOutAudioNonPCMOff, Bits(107, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIOutAudioUnsupported, Bits(107, 0x60)),
    StatusField(&CZeb4KStatus::mStatSDIOutAudioDataType, Bits(107, 0x1F)),
    StatusField(&CZeb4KStatus::mStatSDIOutAudioSupported, Bits(108, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIOutAudioNonPCM, Bits(108, 0x40)),
    StatusField(&CZeb4KStatus::mStatSDIOutAudioState, Bits(108, 0x30)),
    StatusField(&CZeb4KStatus::mStatAddr108Bits3to2, Bits(108, 0x0C)),
    StatusField(&CZeb4KStatus::mStatAddr108Bits1to0, Bits(108, 0x03)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioNonPCMOff, Bits(109, 0x80)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioUnsupported, Bits(109, 0x60)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioDataType, Bits(109, 0x1F)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioSupported, Bits(110, 0x80)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioNonPCM, Bits(110, 0x40)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioState, Bits(110, 0x30)),
    StatusField(&CZeb4KStatus::mStatAddr110Bits3to2, Bits(110, 0x0C)),
    StatusField(&CZeb4KStatus::mStatAddr110Bits1to0, Bits(110, 0x03)),
    StatusField(&CZeb4KStatus::mStatRefRate, Bits(111, 0xF0)),
    StatusField(&CZeb4KStatus::mStatRefFormat, Bits(111, 0x0F)),
    StatusField(&CZeb4KStatus::mStatGenlockLocked, Bits(112, 0x80)),
    StatusField(&CZeb4KStatus::mStatGenlockSource, Bits(112, 0x70)),
    StatusField(&CZeb4KStatus::mStatGenlockRateFamily, Bits(112, 0x03)),
    StatusField(&CZeb4KStatus::mStatSDIInRaster, Bits(113, 0xF0)),
    StatusField(&CZeb4KStatus::mStatSDIInRate, Bits(113, 0x0F)),
    StatusField(&CZeb4KStatus::mStatSDIInRGBRange, Bits(114, 0x80)),
    StatusField(&CZeb4KStatus::mStatAddr114Bit6, Bits(114, 0x40)),
    StatusField(&CZeb4KStatus::mStatSDIInBitDepth, Bits(114, 0x30)),
    StatusField(&CZeb4KStatus::mStatSDIInSampling, Bits(114, 0x0C)),
    StatusField(&CZeb4KStatus::mStatSDIInScan, Bits(114, 0x03)),
    StatusField(&CZeb4KStatus::mStatSDIInLink2, Bits(115, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIInPresent, Bits(115, 0x40)),
    StatusField(&CZeb4KStatus::mStatAddr115Bit5, Bits(115, 0x20)),
    StatusField(&CZeb4KStatus::mStatSDIInLinkRate, Bits(115, 0x1C)),
    StatusField(&CZeb4KStatus::mStatSDIInLevel, Bits(115, 0x03)),
    StatusField(&CZeb4KStatus::mStatAddr120Bits3to0, Bits(120, 0x0F)),
    StatusField(&CZeb4KStatus::mStatSDIInAudioNonPCMOff, Bits(121, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIInAudioUnsupported, Bits(121, 0x60)),
    StatusField(&CZeb4KStatus::mStatSDIInAudioDataType, Bits(121, 0x1F)),
    StatusField(&CZeb4KStatus::mStatSDIInAudioSupported, Bits(122, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIInAudioNonPCM, Bits(122, 0x40)),
    StatusField(&CZeb4KStatus::mStatSDIInAudioState, Bits(122, 0x30)),
    StatusField(&CZeb4KStatus::mStatAddr122Bits3to2, Bits(122, 0x0C)),
    StatusField(&CZeb4KStatus::mStatAddr122Bits1to0, Bits(122, 0x03)),
    StatusField(&CZeb4KStatus::mStatHDMIInRaster, Bits(123, 0xF0)),
    StatusField(&CZeb4KStatus::mStatHDMIInRate, Bits(123, 0x0F)),
    StatusField(&CZeb4KStatus::mStatHDMIInScan, Bits(124, 0xC0)),
    StatusField(&CZeb4KStatus::mStatAddr124Bits5to4, Bits(124, 0x30)),
    StatusField(&CZeb4KStatus::mStatHDMIInConnected, Bits(124, 0x08)),
    StatusField(&CZeb4KStatus::mStatAddr124Bit2, Bits(124, 0x04)),
    StatusField(&CZeb4KStatus::mStatAddr124Bit1, Bits(124, 0x02)),
    StatusField(&CZeb4KStatus::mStatAddr124Bit0, Bits(124, 0x01)),
    StatusField(&CZeb4KStatus::mStatHDMIInHDRInfoFrame, Bits(125, 0x01)),
    StatusField(&CZeb4KStatus::mStatAddr126Bit7, Bits(126, 0x80)),
    StatusField(&CZeb4KStatus::mStatHDMIInRGBRange, Bits(126, 0x40)),
    StatusField(&CZeb4KStatus::mStatHDMIInBitsPerPixel, Bits(126, 0x38)),
    StatusField(&CZeb4KStatus::mStatHDMIInColorSpace, Bits(126, 0x07)),
    StatusField(&CZeb4KStatus::mStatAddr127Bit7, Bits(127, 0x80)),
    StatusField(&CZeb4KStatus::mStatAddr127Bit6, Bits(127, 0x40)),
    StatusField(&CZeb4KStatus::mStatAddr127Bit5, Bits(127, 0x20)),
    StatusField(&CZeb4KStatus::mStatAddr127Bits4to0, Bits(127, 0x1F)),
    StatusField(&CZeb4KStatus::mStatAddr128Bit7, Bits(128, 0x80)),
    StatusField(&CZeb4KStatus::mStatAddr128Bits6to4, Bits(128, 0x70)),
    StatusField(&CZeb4KStatus::mStatAddr128Bits3to0, Bits(128, 0x0F)),
    StatusField(&CZeb4KStatus::mStatAddr129Bits4to2, Bits(129, 0x1C)),
    StatusField(&CZeb4KStatus::mStatAddr129Bits1to0, Bits(129, 0x03)),
    StatusField(&CZeb4KStatus::mStatHDMIInAudioNonPCMOff, Bits(130, 0x80)),
    StatusField(&CZeb4KStatus::mStatHDMIInAudioUnsupported, Bits(130, 0x60)),
    StatusField(&CZeb4KStatus::mStatHDMIInAudioDataType, Bits(130, 0x1F)),
    StatusField(&CZeb4KStatus::mStatHDMIInAudioSupported, Bits(131, 0x80)),
    StatusField(&CZeb4KStatus::mStatHDMIInAudioNonPCM, Bits(131, 0x40)),
    StatusField(&CZeb4KStatus::mStatHDMIInAudioState, Bits(131, 0x30)),
    StatusField(&CZeb4KStatus::mStatAddr131Bits3to2, Bits(131, 0x0C)),
    StatusField(&CZeb4KStatus::mStatAddr131Bits1to0, Bits(131, 0x03)),
    StatusField(&CZeb4KStatus::mStatScalerRate, Bits(132, 0xF0)),
    StatusField(&CZeb4KStatus::mStatScalerFormat, Bits(132, 0x0F)),
    StatusField(&CZeb4KStatus::mStatAddr133Bits7to4, Bits(133, 0xF0)),
    StatusField(&CZeb4KStatus::mStatScalerSource, Bits(133, 0x01)),
    StatusField(&CZeb4KStatus::mStatAddr134Bits7to4, Bits(134, 0xF0)),
    StatusField(&CZeb4KStatus::mStatAddr134Bits3to0, Bits(134, 0x0F)),
    StatusField(&CZeb4KStatus::mStatSDIOutRaster, Bits(135, 0xF0)),
    StatusField(&CZeb4KStatus::mStatSDIOutRate, Bits(135, 0x0F)),
    StatusField(&CZeb4KStatus::mStatAddr136Bit7, Bits(136, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIOutRGBRange, Bits(136, 0x40)),
    StatusField(&CZeb4KStatus::mStatSDIOutScan, Bits(136, 0x30)),
    StatusField(&CZeb4KStatus::mStatSDIOutBitDepth, Bits(136, 0x0C)),
    StatusField(&CZeb4KStatus::mStatSDIOutSampling, Bits(136, 0x03)),
    StatusField(&CZeb4KStatus::mStatSDIOutHDMIAudio, Bits(137, 0xC0)),
    StatusField(&CZeb4KStatus::mStatSDIOutSource, Bits(137, 0x30)),
    StatusField(&CZeb4KStatus::mStatSDIOutPadCrop, Bits(137, 0x0C)),
    StatusField(&CZeb4KStatus::mStatSDIOutLoss, Bits(137, 0x03)),
    StatusField(&CZeb4KStatus::mStatSDIOut2Loop, Bits(138, 0x80)),
    StatusField(&CZeb4KStatus::mStatSDIOutLinkRate, Bits(138, 0x70)),
    StatusField(&CZeb4KStatus::mStatAddr138Bits3to2, Bits(138, 0x0C)),
    StatusField(&CZeb4KStatus::mStatSDIOutLevel, Bits(138, 0x03)),
    StatusField(&CZeb4KStatus::mStatHDMIOutRaster, Bits(139, 0xF0)),
    StatusField(&CZeb4KStatus::mStatHDMIOutRate, Bits(139, 0x0F)),
    StatusField(&CZeb4KStatus::mStatHDMIOutRGBRange, Bits(140, 0x40)),
    StatusField(&CZeb4KStatus::mStatHDMIOutScan, Bits(140, 0x30)),
    StatusField(&CZeb4KStatus::mStatHDMIOutBitsPerPixel, Bits(140, 0x0C)),
    StatusField(&CZeb4KStatus::mStatHDMIOutColorSpace, Bits(140, 0x03)),
    StatusField(&CZeb4KStatus::mStatHDMIOutSDIAudio, Bits(141, 0xC0)),
    StatusField(&CZeb4KStatus::mStatHDMIOutSource, Bits(141, 0x30)),
    StatusField(&CZeb4KStatus::mStatHDMIOutPadCrop, Bits(141, 0x0C)),
    StatusField(&CZeb4KStatus::mStatHDMIOutLoss, Bits(141, 0x03)),
    StatusField(&CZeb4KStatus::mStatAddr142Bits7to4, Bits(142, 0xF0)),
    StatusField(&CZeb4KStatus::mStatHDMIOutActive, Bits(142, 0x08)),
    StatusField(&CZeb4KStatus::mStatHDMIOutHDMIMode, Bits(142, 0x04)),
    StatusField(&CZeb4KStatus::mStatHDMIOutVersion, Bits(142, 0x02)),
    StatusField(&CZeb4KStatus::mStatHDMIOutAudioChannels, Bits(142, 0x01)),
    StatusField(&CZeb4KStatus::mFanDetected, Bits(144, 0x80)),
    StatusField(&CZeb4KStatus::mFanError, Bits(144, 0x40)),
    StatusField(&CZeb4KStatus::mStatSDIInEOTF, Bits(160, 0x18)),
    StatusField(&CZeb4KStatus::mStatSDIInColorimetry, Bits(160, 0x07)),
    StatusField(&CZeb4KStatus::mStatHDMIInEOTF, Bits(162, 0x18)),
    StatusField(&CZeb4KStatus::mStatHDMIInColorimetry, Bits(162, 0x07)),
    StatusField(&CZeb4KStatus::mStatSDIOutEOTF, Bits(189, 0x18)),
    StatusField(&CZeb4KStatus::mStatSDIOutColorimetry, Bits(189, 0x07)),
    StatusField(&CZeb4KStatus::mStatHDMIOutEOTF, Bits(190, 0x18)),
    StatusField(&CZeb4KStatus::mStatHDMIOutColorimetry, Bits(190, 0x07)),
    StatusField(&CZeb4KStatus::mStatOutHDMIHDRState, Bits(217, 0x30)),
    StatusField(&CZeb4KStatus::mStatOutHDMIMetadata, Bits(217, 0x0F)),
};
// The same compile-time check for the status table. It covers only what is listed there: the two
// PICXO flags and the 16-bit metadata words are decoded by hand in ParseHardwareStatusRegisters
// and need their own care when registers change.
static_assert(IsSoundStatusTable(kZeb4KStatus));
} // namespace

// The base class is handed the table by reference to static data, so the table outlives every
// block. The base is constructed before this class's members, so it cannot set their values
// itself: the member initialisers run after it and would overwrite them.
CZeb4K::CZeb4K(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CProbedFpgaBlock(engine, fpgaId, blockId, kBlockSize, kZeb4KFields)
{
    // Runs in the body, when all members exist. The header's initialisers repeat the table's
    // factory values, for example 1 for mOutSDIControlPadCrop and 10 for mRawByte14, so a changed
    // factory value belongs in both places.
    ClearToFactoryDefaults();
}

// Adds the one setting that the table cannot save, the mute delay, to what the base class writes.
// The delay goes through a signed byte: 0 to 15 are stored unchanged, while a member value of 200
// would be stored as -56, which LoadOwnKeys does not accept.
bool CZeb4K::Save(QSettings& settings) const
{
    // The qualified name calls the table-driven save of the base class; without it the call would
    // come back to this override and recurse without end.
    CFieldBlock::Save(settings);
    // A byte, saved as the signed byte it is on the converter.
    settings.setValue(kMuteDelayKey, int(int8_t(uint8(mInSystemMuteDelay))));
    return true;
}

// The counterpart of the extra key in Save. The member changes only when the preset yields a
// number within 0 to 15; in every other case it keeps the value it had on entry.
void CZeb4K::LoadOwnKeys(QSettings& settings)
{
    // The spin box offers 0 to 15 seconds, all the converter's nibble holds.
    int delay = 0;
    // When nothing could be read, the local 0 is not used, so a preset without a usable delay does
    // not count as one that asked for no delay.
    if (ReadPresetNumber(settings, kMuteDelayKey, kMuteDelayName, delay))
    {
        // The limits are those of the 0x0F mask at address 6. A 15 is taken; a 16 or a -56 is not
        // cut down to four bits, which would turn 16 into 0, but is counted as replaced with the
        // number the preset held.
        if (delay >= 0 && delay <= 15)
            mInSystemMuteDelay = delay;
        else
            CountReplacedPresetValue(kMuteDelayName, QString::number(delay));
    }
}

// Checks a pair, which the table cannot do, since it judges each value alone. A format of 5 and a
// frame rate of 7 are each valid by their own entries, yet whether the list offers them together
// is for Zeb4KCodes to say. Both keys are replaced at once, because resetting only one could leave
// another pair that is not offered. The two strings must match the keys in the table exactly.
void CZeb4K::KeepOfferedValues(const QSettings& settings)
{
    // The factory pair has no item either, and stays.
    if (!Zeb4KCodes::IsEdidPreferredFormat(mEDIDPreferredVideoFormat, mEDIDFrameRate))
        ReplacePresetValues(settings, {"_eDIDPreferredVideoFormat", "_eDIDFrameRate"});
}

// The engine sees only the result, 25 for a good read and 0 otherwise; where the settings came
// from depends on the probe. A caller that needs current members after the FPGA has answered must
// also pass a register image to StreamIn_Immediate, because this read does not touch them any
// more.
int CZeb4K::StreamIn(const CCommProtocol& protocol)
{
    // Must come first, since the test below uses its outcome. If the FPGA answers in this very
    // call, the members are already left to the register image and the kept block is not merged
    // into them.
    ProbeFpga(protocol);
    // Until the FPGA answers, its registers hold none of the settings: the
    // ones the converter keeps are the members' (a change held for the
    // FPGA is merged into them), and a block not read is never written.
    if (!FpgaAnswered())
        return ReadKeptSettings(protocol) ? kStreamInResult : 0;
    // From then on the members follow the register image, which holds what
    // the converter runs (a live change too), not what it keeps. The kept
    // block is still asked for, and left unused: a read counts only when
    // the converter gave it, never in a refresh that could ask nothing.
    std::vector<uint8> kept(kBlockSize);
    // Only the result code matters; the 72 bytes read into the scratch buffer are dropped on
    // return. Unpacking them here would replace a live change that the converter runs but has not
    // stored with the older stored value.
    return protocol.ReadConfigData(mFPGAID, mBlockID, kept.data(), kBlockSize) == CCommProtocol::kOK
               ? kStreamInResult
               : 0;
}

// Const for the settings: a write never alters them, and only the mutable frame counter changes.
// The result is the protocol's own code, or kNotDoneYet when nothing was sent, which a caller can
// tell apart from a write that the converter refused.
int CZeb4K::StreamOut(CCommProtocol& protocol, bool live) const
{
    // Reset before the first possible return, so that after a refused write or a configuration
    // write LiveFramesTaken gives 0 and not the count of an earlier live write.
    mLiveFramesTaken = 0;
    // Stands ahead of both kinds of write. Until the FPGA has answered, the members may not hold
    // the converter's settings, and sending the block would overwrite what it keeps with factory
    // values.
    if (!WriteAllowed(protocol))
        return CCommProtocol::kNotDoneYet;
    // Packed once for both frames, so that the two halves of a live write come from the same state
    // of the members.
    std::vector<uint8> bytes = Packed();
    // The configuration command carries all 72 bytes in one go, so it needs no frame count. The
    // live path below covers only 2 x 33 = 66 of them.
    if (!live)
        return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize);
    // One change in two frames: a first frame not taken ends it, so that
    // the converter never runs the second half alone; after a second frame
    // not taken the panel puts the first back. Bytes 66-71 are always 0.
    const int first = protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress,
                                                        bytes.data(), kLiveWriteLength);
    // The counter is still 0 here, which tells the caller that no frame was acknowledged and there
    // is no first half to put back.
    if (first != CCommProtocol::kOK)
        return first;
    // Set before the second write is tried, so that a failure there leaves the count at 1.
    mLiveFramesTaken = 1;
    // The second frame starts at address 4 + 33 = 37 and ends at 69, which takes in the last
    // setting of the table, the screen saver timeout at address 68. The boundary cuts through a
    // value: mWhitePointX occupies addresses 36 and 37, one byte in each frame. A setting added
    // beyond address 69 would not be reached by live writes.
    const int second =
        protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress + kLiveWriteLength,
                                          bytes.data() + kLiveWriteLength, kLiveWriteLength);
    if (second == CCommProtocol::kOK)
        mLiveFramesTaken = 2;
    // Code and counter are read together: kOK comes with 2, and an error with 1 means that the
    // converter runs the new first half beside the old second half, so the first 33 bytes have to
    // be restored.
    return second;
}

// Lets a register image show a block that the converter has taken before the next poll brings it.
// The image must not be null and must reach at least to index 75; everything outside 4 to 75, the
// status registers included, is left as it was.
void CZeb4K::PackIntoImage(uint8* image) const
{
    const std::vector<uint8> bytes = Packed();
    // The inverse of the offset in StreamIn_Immediate: block byte 0 lands at index 4 and byte 71
    // at index 75. Both must use the same base address, or settings would come back shifted.
    std::copy(bytes.begin(), bytes.end(), image + kBlockAddress);
}

// The path by which settings reach the members once the FPGA answers. It replaces every setting,
// so an edit made in the members but not yet written is lost when a poll's image is passed in.
void CZeb4K::StreamIn_Immediate(const uint8* image)
{
    // Without an image the settings stay as they are; they do not fall back to factory values.
    if (!image)
        return;
    // The table counts from the start of the block, so the pointer is moved to register 4 first.
    // The image therefore has to hold at least 76 bytes.
    Unpack(image + kBlockAddress);
    // The converter does not report its down-conversion choice.
    mScalerDownToSD = 0;
}

// Decodes the read-only half of the image into the CZeb4KStatus part of the object and leaves the
// settings alone, so it can run in either order with StreamIn_Immediate on the same image. The
// highest register used here is 217, so the image must reach that far.
void CZeb4K::ParseHardwareStatusRegisters(const uint8* image)
{
    // A missing image keeps the last decoded status, so the members then still describe the
    // previous poll.
    if (!image)
        return;
    // The cast names the base that the table's member pointers belong to; being a reference, it
    // writes into this object and not into a copy. The image is passed without an offset because
    // the table holds register numbers. A register 160 of 0x14, for example, gives 2 (PQ) under
    // mask 0x18 and 4 (BT.2020) under mask 0x07.
    ReadStatusFields(static_cast<CZeb4KStatus&>(*this), kZeb4KStatus, image);
    // Not bit fields: the PICXO byte compared whole, and 16-bit words.
    mStatPicxo1Good = image[97] > 3;
    // Both flags come from the same byte with rising thresholds: 3 sets neither, 4 to 7 set only
    // the first, and 8 or more sets both. The second is therefore never set without the first.
    mStatPicxo2Good = image[97] > 7;
    // Each primary takes four registers, a word for x and then one for y, in the order green,
    // blue, red. The last pass reads x at 171 and y at 173, so the block ends at 174, right before
    // the white point.
    for (int i = 0; i < 3; ++i)
    {
        // In steps of 0.00002, so a red x of 34000 at index 2 stands for 0.68. These words are
        // decoded even when mStatHDMIInHDRInfoFrame is 0, and whoever shows them has to test that
        // flag first.
        mStatHDMIInPrimariesX[i] = RegisterWord(image, 163 + 4 * i);
        mStatHDMIInPrimariesY[i] = RegisterWord(image, 165 + 4 * i);
    }
    // The same steps as the primaries: 15635 is 0.3127 and 16450 is 0.3290, the white point that
    // the settings use as their factory value.
    mStatHDMIInWhitePointX = RegisterWord(image, 175);
    mStatHDMIInWhitePointY = RegisterWord(image, 177);
    // The two luminances have different units, as in the settings: the maximum counts whole cd/m2,
    // the minimum 0.0001 cd/m2. A maximum of 1000 with a minimum of 5 means 1000 and 0.0005 cd/m2.
    mStatHDMIInMaxDisplayMasteringLuminance = RegisterWord(image, 179);
    mStatHDMIInMinDisplayMasteringLuminance = RegisterWord(image, 181);
    // MaxCLL and MaxFALL are whole cd/m2 again and close the input's run of twelve words, which
    // fills registers 163 to 186 without a gap.
    mStatHDMIInMaxCLL = RegisterWord(image, 183);
    mStatHDMIInMaxFALL = RegisterWord(image, 185);
    // For the output only the four light levels are decoded, in the input's order and units. They
    // report what the output carries now, which can differ from the members of the same kind in
    // the settings, such as mMaxDisplayMasteringLuminance.
    mStatHDMIOutMaxDisplayMasteringLuminance = RegisterWord(image, 207);
    mStatHDMIOutMinDisplayMasteringLuminance = RegisterWord(image, 209);
    mStatHDMIOutMaxCLL = RegisterWord(image, 211);
    mStatHDMIOutMaxFALL = RegisterWord(image, 213);
}
