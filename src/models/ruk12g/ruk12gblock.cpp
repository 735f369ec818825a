/*
 * Describes the settings block and status registers of the RUK12G as tables and handles the few
 * values that do not fit one. The settings table goes to the base class in the constructor and
 * covers the wire format as well as the preset keys. The audio delay has no place in the block, so
 * Save and LoadOwnKeys carry it to and from presets by hand. Status arrives as a register image
 * that ParseHardwareStatusRegisters spreads over the members in four steps, and LatchReset
 * supplies the write that clears the latched events.
 */
#include "models/ruk12g/ruk12gblock.h"

#include <QSettings>

#include "engine/cmdengine.h"
#include "models/common/statusfield.h"
#include "models/common/statusregisters.h"
#include "protocol/interfacedefinition.h"

namespace
{
// In preset-key order. The on/off keys take any number, non-zero for on; each
// other setting takes the values its control offers, and a preset's other
// values load as the factory value.
constexpr CBlockField kRuk12GFields[] = {
    Field(&CRuk12G::mInCtrlColorRange, "_inCtrlColorRange", Bits(0, 0x03), 0, Range(0, 2))
        .Named("Input > RGB Range"),
    Switch(&CRuk12G::mInPpc, "_inPpc", Bits(0, 0x40), false).Named("Input > Preprocess"),
    Field(&CRuk12G::mEdidSampStr, "_edidSampStr", Bits(1, 0x40), 0, Range(0, 1))
        .Named("EDID > YCbCr Support"),
    Field(&CRuk12G::mOutCtrlEDIDAudOverride, "_outCtrlEDIDAudOverride", Bits(1, 0x20), 0,
          Range(0, 1))
        .Named("EDID > Max Audio Channels"),
    Field(&CRuk12G::mOutCtrlEDIDOverride, "_outCtrlEDIDOverride", Bits(1, 0x1F), 0,
          Choices(CRuk12G::kEdidFormatCodes))
        .Named("EDID > Preferred Video Format"),
    Field(&CRuk12G::mOutCtrlColorRange, "_outCtrlColorRange", Bits(2, 0xC0), 0, Range(0, 2))
        .Named("Output > RGB Range"),
    Field(&CRuk12G::mOutCtrlSampStr, "_outCtrlSampStr", Bits(2, 0x30), 0, Range(0, 3))
        .Named("Output > Color Space"),
    Field(&CRuk12G::mOutCtrl4k2kCrop, "_outCtrl4k2kCrop", Bits(2, 0x0C), 0, Range(0, 2))
        .Named("Output > Pad/Crop"),
    Field(&CRuk12G::mOutCtrlPsF, "_outCtrlPsF", Bits(2, 0x02), 0, Range(0, 1))
        .Named("Output > P to PsF"),
    Field(&CRuk12G::mOutCtrlFreeRun, "_outCtrlFreeRun", Bits(3, 0x10), 0, Range(0, 1))
        .Named("Output > Genlock"),
    Field(&CRuk12G::mOutCtrlBitDepth, "_outCtrlBitDepth", Bits(3, 0x0C), 0, Range(0, 3))
        .Named("Output > Bit Depth"),
    Field(&CRuk12G::mOutCtrlDAEnable, "_outCtrlDAEnable", Bits(3, 0x02), 0, Range(0, 1))
        .Named("Output DA Enable"),
    Field(&CRuk12G::mOutCtrlSdiLevelB, "_outCtrlSdiLevelB", Bits(3, 0x01), 0, Range(0, 1))
        .Named("Output > 3G-SDI Mode"),
    Switch(&CRuk12G::mPair4Mute, "_pair4Mute", Bits(6, 0x80), false)
        .Named("Debug 2 > Audio Pair 4"),
    Switch(&CRuk12G::mPair3Mute, "_pair3Mute", Bits(6, 0x40), false)
        .Named("Debug 2 > Audio Pair 3"),
    Switch(&CRuk12G::mPair2Mute, "_pair2Mute", Bits(6, 0x20), false)
        .Named("Debug 2 > Audio Pair 2"),
    Switch(&CRuk12G::mPair1Mute, "_pair1Mute", Bits(6, 0x10), false)
        .Named("Debug 2 > Audio Pair 1"),
    Field(&CRuk12G::mOutCtrlAudGroupSel, "_outCtrlAudGroupSel", Bits(6, 0x04), 0, Range(0, 1))
        .Named("Audio > Channel Select"),
    Switch(&CRuk12G::mCtrlBypassAudSampleRateConvert, "_ctrlBypassAudSampleRateConvert",
           Bits(6, 0x02), false)
        .Named("Audio > HDMI Conversion"),
    Switch(&CRuk12G::mCtrlEnableAnlgAudio, "_ctrlEnableAnlgAudio", Bits(8, 0x08), false)
        .Named("Audio > Input Select"),
    Field(&CRuk12G::mOutputAnalogAudioSrc, "_outputAnalogAudioSrc", Bits(8, 0x03), 0, Range(0, 3))
        .Named("Audio > Analog Out Map"),
    // Kept for presets; the converter's block has no room for it (byte 7 is 0).
    Field(&CRuk12G::mCtrlAudDelay, nullptr, kNotOnWire, 0, Range(-128, 127)),
    Field(&CRuk12G::mAudioNONPCMPass, "_AudioNONPCMPass", Bits(8, 0x80), 0, Range(0, 1))
        .Named("Audio > Non-PCM Audio Processing"),
    Field(&CRuk12G::mAudioPCMUnsupported, "_AudioPCMUnsupported", Bits(8, 0x40), 0, Range(0, 1))
        .Named("Audio > Unsupported Non-PCM Audio"),
    Field(&CRuk12G::mFrc, "_frc", Bits(10, 0x03), 0, Range(0, 2)).Named("Output > Frame Rate"),
    Field(&CRuk12G::mColorimetry, "_colorimetry", Bits(11, 0x07), 0, Choices({0, 3, 4}))
        .Named("HDR Metadata > Output Overrides > Colorimetry"),
    Field(&CRuk12G::mHdrMode, "_hdrMode", Bits(11, 0xC0), 0, Range(0, 2))
        .Named("HDR Metadata > Output Overrides > SDR/HDR"),
    Field(&CRuk12G::mEotf, "_Eotf", Bits(11, 0x38), 2, Choices({0, 2, 3}))
        .Named("HDR Metadata > Output Overrides > SDR/HDR (EOTF)"),
    // Not saved: a preset never freezes the input.
    Flag(&CRuk12G::mInputHdmiFreeze, nullptr, Bits(0, 0x80), false),
};
// A table that fails this check against the block size does not compile. Neighbouring rows can
// split a byte between them: byte 2 carries the color range in 0xC0, the color space in 0x30, the
// crop in 0x0C and PsF in 0x02, so range 1, color space 2, crop 1 and PsF 1 make 0x66.
static_assert(IsSoundFieldTable(kRuk12GFields, CRuk12G::kBlockSize));

// Save and LoadOwnKeys both use this key. Changing its text would leave the delay in existing
// presets unread.
const QString kAudDelayKey = QStringLiteral("_ctrlAudDelay");
// The name under which a rejected delay is reported, playing the part that Named plays for the
// rows of the table.
const char* const kAudDelayName = "Audio Delay";

// The status registers the panel shows but the HDMI input's (16 to 18) and
// the input's HDR metadata words, as ParseHardwareStatusRegisters reads them.
constexpr CStatusField<CRuk12G> kRuk12GStatus[] = {
    StatusField(&CRuk12G::mDeciderVersion, Bits(3, 0xFF)),
    StatusField(&CRuk12G::mDieTemperature, Bits(9, 0xFF)),
    StatusField(&CRuk12G::mInRgbRangeFull, Bits(13, 0x01)),
    StatusField(&CRuk12G::mHdmiInLineRate, Bits(19, 0x1F)),
    StatusField(&CRuk12G::mDdrCalibrated, Bits(24, 0x80)),
    StatusField(&CRuk12G::mHdmiInFrozen, Bits(24, 0x40)),
    StatusField(&CRuk12G::mSdiOutStatusBit5, Bits(24, 0x20)),
    StatusField(&CRuk12G::mSdiOutPsF, Bits(24, 0x10)),
    StatusField(&CRuk12G::mSdiOutLevelB, Bits(24, 0x08)),
    StatusField(&CRuk12G::mSdiOutLinkRate, Bits(24, 0x07)),
    StatusField(&CRuk12G::mSdiOutScan, Bits(25, 0xC0)),
    StatusField(&CRuk12G::mSdiOutFormatAux, Bits(25, 0x30)),
    StatusField(&CRuk12G::mSdiOutRaster, Bits(25, 0x0F)),
    StatusField(&CRuk12G::mSdiOutStatusBit4, Bits(26, 0x10)),
    StatusField(&CRuk12G::mSdiOutRate, Bits(26, 0x0F)),
    StatusField(&CRuk12G::mSdiOutStatusBit7, Bits(27, 0x80)),
    StatusField(&CRuk12G::mFreeRunActive, Bits(27, 0x40)),
    StatusField(&CRuk12G::mSdiOutRangeFull, Bits(27, 0x20)),
    StatusField(&CRuk12G::mSdiOutBitDepth, Bits(27, 0x18)),
    StatusField(&CRuk12G::mSdiOutColorSpace, Bits(27, 0x07)),
    StatusField(&CRuk12G::mSdiOutQuadMapping, Bits(28, 0x0C)),
    StatusField(&CRuk12G::mSdiOut2kCrop, Bits(28, 0x03)),
    StatusField(&CRuk12G::mStatus29Bits, Bits(29, 0x70)),
    StatusField(&CRuk12G::mEdidAudioStatus, Bits(31, 0x20)),
    StatusField(&CRuk12G::mEdidFormatStatus, Bits(31, 0x1F)),
    StatusField(&CRuk12G::mHdmiInHdrPresent, Bits(80, 0x80)),
    StatusField(&CRuk12G::mHdmiInHdrColorimetry, Bits(80, 0x07)),
    StatusField(&CRuk12G::mHdmiInHdrEotf, Bits(81, 0x03)),
    StatusField(&CRuk12G::mSdiOutHdrTransfer, Bits(109, 0xC0)),
    StatusField(&CRuk12G::mSdiOutHdrColorimetry, Bits(109, 0x07)),
    StatusField(&CRuk12G::mLatched5VDetect, Bits(CRuk12G::kLatchAddress, 0x20)),
    StatusField(&CRuk12G::mLatchedEdidRead, Bits(CRuk12G::kLatchAddress, 0x10)),
    StatusField(&CRuk12G::mLatchedLossOfLock, Bits(CRuk12G::kLatchAddress, 0x08)),
    StatusField(&CRuk12G::mLatchedDriverHpd2, Bits(CRuk12G::kLatchAddress, 0x04)),
    StatusField(&CRuk12G::mLatchedDriverHpd1, Bits(CRuk12G::kLatchAddress, 0x02)),
    StatusField(&CRuk12G::mLatchedDeciderHpd, Bits(CRuk12G::kLatchAddress, 0x01)),
};
// The table splits registers in the same way as the settings: register 24 at 0x8D means DDR
// calibrated, level B set and link rate 5, with the frozen, bit 5 and PsF members at 0.
static_assert(IsSoundStatusTable(kRuk12GStatus));

// The audio burst members come from a shared helper that builds their rows for this class, so they
// form a second table that has to be read separately.
constexpr auto kRuk12GAudioBurstStatus = AudioBurstStatusFields<CRuk12G>(20, 22);
static_assert(IsSoundStatusTable(kRuk12GAudioBurstStatus));
} // namespace

CRuk12G::CRuk12G(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CProbedFpgaBlock(engine, fpgaId, blockId, kBlockSize, kRuk12GFields)
{
    // Called in the body, when the members exist and their own initialisers have run; done
    // earlier, its values would be overwritten by them. For most settings the factory value is 0,
    // but mEotf starts at 2.
    ClearToFactoryDefaults();
}

bool CRuk12G::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    // The delay's row in the table has no key, so it is written here under its own. Without this
    // line the setting would be lost, as the converter's block does not hold it either.
    settings.setValue(kAudDelayKey, mCtrlAudDelay);
    return true;
}

void CRuk12G::LoadOwnKeys(QSettings& settings)
{
    // A signed byte: a number it cannot hold would be cut to its low 8 bits.
    int delay = 0;
    // If no number comes back, the method leaves mCtrlAudDelay as it was before the call.
    if (!ReadPresetNumber(settings, kAudDelayKey, kAudDelayName, delay))
        return;
    // The limits repeat the Range of the delay's table row and have to change with it. A preset
    // value of -128 or 127 is taken as it is; 200 would turn into -56 in a signed byte, so it goes
    // to the other branch.
    if (delay >= -128 && delay <= 127)
        mCtrlAudDelay = int8_t(delay);
    else
        CountReplacedPresetValue(kAudDelayName, QString::number(delay));
}

CRegisterWrite CRuk12G::LatchReset() const
{
    // Builds the write without sending it; that is up to the caller. The single register at
    // kLatchAddress holds the six latched bits, so one write of 0 covers them together. The
    // mLatched members do not change here but at the next parse of a status image.
    return CRegisterWrite::Register(kSPIControl, mFPGAID, kLatchAddress, 0);
}

void CRuk12G::ParseHardwareStatusRegisters(const unsigned char* r)
{
    // Without an image the members keep the values of the last parse.
    if (!r)
        return;
    // The HDMI input registers 16 to 18 are decoded by a method of their own, as they are not in
    // the tables below.
    ParseHdmiInputStatus(r);
    ReadStatusFields(*this, kRuk12GStatus, r);
    // Easily forgotten because the table is separate: without this call the audio burst members
    // would keep their old values while the rest moves on.
    ReadStatusFields(*this, kRuk12GAudioBurstStatus, r);
    // The order of this list is the order of the words in the register image, so an entry moved or
    // inserted shifts the meaning of those after it.
    int32* const metadata[] = {&mInDigitalPrimariesX0,
                               &mInDigitalPrimariesY0,
                               &mInDigitalPrimariesX1,
                               &mInDigitalPrimariesY1,
                               &mInDigitalPrimariesX2,
                               &mInDigitalPrimariesY2,
                               &mInWhitePointX,
                               &mInWhitePointY,
                               &mInMaxDispLum,
                               &mInMinDispLum,
                               &mInMaxCll,
                               &mInMaxFall};
    // A word takes two registers, so entry i starts at 83 + 2 * i: the first primary at 83, the
    // white point's X at 95 and the last entry at 105, ending with register 106. The count of 12
    // must match the list above, as a larger one would read beyond it.
    for (int i = 0; i < 12; ++i)
        *metadata[i] = RegisterWord(r, 83 + 2 * i);
}
