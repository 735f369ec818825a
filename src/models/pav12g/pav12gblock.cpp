/*
 * Describes the converter's settings and status as tables and moves values between them, presets
 * and the register cache. The field table gives each setting its place in the 42-byte block, its
 * factory value and its range, and the base class works from it. Save and LoadOwnKeys add what
 * does not fit a row: the audio delay as two signed bytes, the gamut texts and the HDR switch.
 * ParseHardwareStatusRegisters fills the status members from the status tables, using one shared
 * pair of tables for both inputs.
 */
#include "models/pav12g/pav12gblock.h"

#include <QSettings>

#include <limits>

#include "models/common/gamut.h"
#include "models/common/savedgamut.h"
#include "models/common/statusfield.h"
#include "models/common/statusregisters.h"

namespace
{
// In preset-key order. The audio delay travels in presets as two signed
// bytes, and the saved gamut texts and "_HdrEnabled" are no table rows:
// Save and Load keep those themselves. Each setting takes the values its
// control offers; a preset's other values load as the factory value.
constexpr CBlockField kPav12GFields[] = {
    Field(&CPav12G::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))
        .Named("Input > Video Format"),
    Field(&CPav12G::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 3))
        .Named("Input > Bit Depth"),
    Field(&CPav12G::mInputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3))
        .Named("Input > Color Space"),
    Field(&CPav12G::mInputVideoRGBRange, "_inputVideoRGBRange", Bits(2, 0x0C), 0, Range(0, 2))
        .Named("Input > RGB Range"),
    Field(&CPav12G::mInputLinkMode, "_inputLinkMode", Bits(1, 0x70), 0, Choices({0, 1, 4, 5}))
        .Named("Input > 3G-B Mode"),
    Field(&CPav12G::mSwitchOverMode, "_switchOverMode", Bits(1, 0x0C), 0, Range(0, 2))
        .KeptOnReset()
        .Named("Input > Priority"),
    // No control: any code its bits hold.
    Field(&CPav12G::mInputMapping, "_inputMapping", Bits(2, 0x03), 0, Range(0, 3))
        .Named("Input Mapping"),
    Field(&CPav12G::mOutputVideoColor, "_outputVideoColor", Bits(3, 0x07), 0, Range(0, 4))
        .Named("Output > Color Space"),
    Field(&CPav12G::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 3))
        .Named("Output > Bits Per Pixel"),
    Field(&CPav12G::mOutputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0xC0), 0, Range(0, 2))
        .Named("Output > RGB Range"),
    Field(&CPav12G::mOutputVideoMode, "_outputVideoMode", Bits(4, 0x03), 0, Range(0, 2))
        .Named("Output > HDMI/DVI"),
    Field(&CPav12G::mVideoSource, "_videoSource", Bits(1, 0x03), 0, Range(0, 2))
        .Named("Input > Video Source"),
    Field(&CPav12G::mOutputVideo2K, "_outputVideo2K", Bits(4, 0x0C), 0, Range(0, 2))
        .Named("Output > 4K/2K Crop"),
    Field(&CPav12G::mOutputUHDFrameSpec, "_outputUHDFrameSpec", Bits(4, 0x30), 0, Range(0, 2))
        .Named("Output > HDMI 1.4/2.0"),
    Field(&CPav12G::mOutputAudioDelay, nullptr, Bits(7, 0xFF), 0, Range(-32768, 32767))
        .SplitTo(Bits(8, 0xFF))
        .Signed(),
    Field(&CPav12G::mOutputAnalogAudioChnls, "_outputAnalogAudioChnls", Bits(6, 0x0E), 0,
          Range(0, 7))
        .Named("Audio > Analog Audio Source"),
    Field(&CPav12G::mInputAudioChannelSrc, "_inputAudioChannelSrc", Bits(6, 0x01), 0, Range(0, 1))
        .Named("Audio > HDMI Source"),
    Field(&CPav12G::mOutputAudioChannels, "_outputAudioChannels", Bits(6, 0xC0), 0, Range(0, 2))
        .Named("Audio > HDMI Channel Count"),
    Field(&CPav12G::mAudioNONPCMPass, "_AudioNONPCMPass", Bits(9, 0x02), 0, Range(0, 1))
        .Named("Audio > Non-PCM Audio Processing"),
    Field(&CPav12G::mAudioPCMUnsupported, "_AudioPCMUnsupported", Bits(9, 0x01), 0, Range(0, 1))
        .Named("Audio > Unsupported Non-PCM Audio"),
    // The member keeps the whole mask typed; the FPGA takes its low 4 bits.
    Field(&CPav12G::mDebugPrintEnable, "_DebugPrintEnable", Bits(10, 0x0F), 0,
          Range(0, std::numeric_limits<int32>::max()))
        .Named("Debug Print Mask"),
    MetadataWord(&CPav12G::mMaxDispLum, "_maxDispLum", 31, 1000)
        .Named("HDR Metadata > Custom HDMI Metadata > DM Lum. max"),
    MetadataWord(&CPav12G::mMinDispLum, "_minDispLum", 33, 5)
        .Named("HDR Metadata > Custom HDMI Metadata > DM Lum. min"),
    MetadataWord(&CPav12G::mMaxCll, "_maxCll", 35, 1000)
        .Named("HDR Metadata > Custom HDMI Metadata > CLL"),
    MetadataWord(&CPav12G::mMaxFall, "_maxFall", 37, 400)
        .Named("HDR Metadata > Custom HDMI Metadata > FALL"),
    Field(&CPav12G::mHdrMode, "_hdrMode", Bits(12, 0xC0), 0, Range(0, 2))
        .Named("HDR Metadata > HDMI Out Overrides > SDR/HDR"),
    Field(&CPav12G::mColorimetry, "_colorimetry", Bits(12, 0x0E), 0, Choices({0, 3, 4}))
        .Named("HDR Metadata > HDMI Out Overrides > Colorimetry"),
    Field(&CPav12G::mEotf, "_Eotf", Bits(13, 0x07), 2, Choices({0, 2, 3}))
        .Named("HDR Metadata > HDMI Out Overrides > SDR/HDR (EOTF)"),
    Field(&CPav12G::mHdrMetaSource, "_hdrMetaSource", Bits(12, 0x10), 0, Range(0, 1))
        .Named("HDR Metadata > HDMI Out Overrides > HDMI Metadata"),
    Field(&CPav12G::mHdrAuxFlag, nullptr, Bits(12, 0x20), 0, Range(0, 1)).KeptOnReset(),
    // DCI-P3 primaries (green, blue, red) and the D65 white point.
    MetadataWord(&CPav12G::mDigitalPrimariesX0, nullptr, 15, 13250),
    MetadataWord(&CPav12G::mDigitalPrimariesY0, nullptr, 17, 34500),
    MetadataWord(&CPav12G::mDigitalPrimariesX1, nullptr, 19, 7500),
    MetadataWord(&CPav12G::mDigitalPrimariesY1, nullptr, 21, 3000),
    MetadataWord(&CPav12G::mDigitalPrimariesX2, nullptr, 23, 34000),
    MetadataWord(&CPav12G::mDigitalPrimariesY2, nullptr, 25, 16000),
    MetadataWord(&CPav12G::mWhitePointX, nullptr, 27, 15635),
    MetadataWord(&CPav12G::mWhitePointY, nullptr, 29, 16450),
};
// Several settings share a byte, each under its own mask: byte 0 holds the format in 0x03, the
// color space in 0x1C and the bit depth in 0x60. A new row needs free bits inside the 42 bytes,
// and a table that this check refuses stops the build.
static_assert(IsSoundFieldTable(kPav12GFields, CPav12G::kBlockSize));

// The low byte has the key without a number and the high byte the one ending in 2. Presets already
// written use these spellings, so changing one would make them lose the setting.
const QString kDelayLowKey = QStringLiteral("_outputAudioDelay");
const QString kDelayHighKey = QStringLiteral("_outputAudioDelay2");
const QString kHdrEnabledKey = QStringLiteral("_HdrEnabled");
// What the question calls the settings of these keys (no control of the
// panel sets the HDR switch on its own).
const char* const kDelayName = "Audio > Audio Offset In Frames";
const char* const kHdrEnabledName = "HDR Enable";

// The status registers the panel shows, as ParseHardwareStatusRegisters reads them.
constexpr CStatusField<CPav12G> kPav12GStatus[] = {
    StatusField(&CPav12G::mFpgaVersionMajor, Bits(1, 0xFF)),
    StatusField(&CPav12G::mFpgaVersionMinor, Bits(2, 0xFF)),
    StatusField(&CPav12G::mDeciderVersion, Bits(3, 0xFF)),
    StatusField(&CPav12G::mInRangeFull, Bits(64, 0x80)),
    StatusField(&CPav12G::mInStatusBit6, Bits(64, 0x40)),
    StatusField(&CPav12G::mInBitDepth, Bits(64, 0x30)),
    StatusField(&CPav12G::mInColor, Bits(64, 0x0C)),
    StatusField(&CPav12G::mInScan, Bits(64, 0x03)),
    StatusField(&CPav12G::mDdrCalibrated, Bits(65, 0x40)),
    StatusField(&CPav12G::mIn3GBMode, Bits(65, 0x30)),
    StatusField(&CPav12G::mSwitchOverState, Bits(65, 0x0C)),
    StatusField(&CPav12G::mSelectedInput, Bits(65, 0x03)),
    StatusField(&CPav12G::mOutBitDepth, Bits(66, 0xC0)),
    StatusField(&CPav12G::mOutColor, Bits(66, 0x30)),
    StatusField(&CPav12G::mOutRate, Bits(66, 0x0F)),
    StatusField(&CPav12G::mOutRangeFull, Bits(67, 0x80)),
    StatusField(&CPav12G::mHdmiConnected, Bits(67, 0x40)),
    StatusField(&CPav12G::mOutIsHdmi, Bits(67, 0x20)),
    StatusField(&CPav12G::mOut2KCrop, Bits(67, 0x10)),
    StatusField(&CPav12G::mOutRaster, Bits(67, 0x0F)),
    StatusField(&CPav12G::mDieTemperature, Bits(69, 0xFF)),
    StatusField(&CPav12G::mHdmiAudioChannels, Bits(70, 0xC0)),
    StatusField(&CPav12G::mAudioGroup9To16, Bits(70, 0x20)),
    StatusField(&CPav12G::mAudioStatusBits, Bits(70, 0x0F)),
    StatusField(&CPav12G::mStatus78High, Bits(78, 0x38)),
    StatusField(&CPav12G::mStatus78Low, Bits(78, 0x07)),
    StatusField(&CPav12G::mOutHdrStatusBit7, Bits(80, 0x80)),
    StatusField(&CPav12G::mOutColorimetry, Bits(80, 0x0E)),
    StatusField(&CPav12G::mOutEotf, Bits(81, 0x07)),
    StatusField(&CPav12G::mHdmi20, Bits(128, 0x80)),
    StatusField(&CPav12G::mHdmiLineRate, Bits(128, 0x1F)),
};
// Status rows name absolute register numbers, up to 128 here, while the two input tables below
// count from a start that is added when they are read.
static_assert(IsSoundStatusTable(kPav12GStatus));

// An input's format, link and scan registers, counted from the first.
constexpr CStatusField<CPav12GInputStatus> kPav12GInputStatus[] = {
    StatusField(&CPav12GInputStatus::mRaster, Bits(0, 0xF0)),
    StatusField(&CPav12GInputStatus::mRate, Bits(0, 0x0F)),
    StatusField(&CPav12GInputStatus::mStatusBit6, Bits(1, 0x40)),
    StatusField(&CPav12GInputStatus::mValid, Bits(1, 0x20)),
    StatusField(&CPav12GInputStatus::mStatusBit4, Bits(1, 0x10)),
    StatusField(&CPav12GInputStatus::mLevelB, Bits(1, 0x08)),
    StatusField(&CPav12GInputStatus::mLinkRate, Bits(1, 0x07)),
    StatusField(&CPav12GInputStatus::mScan, Bits(2, 0x03)),
};
// Offsets 0 to 2 become registers 48 to 50 for the SDI input and 55 to 57 for the optical one.
static_assert(IsSoundStatusTable(kPav12GInputStatus));

// An input's HDR register.
constexpr CStatusField<CPav12GInputStatus> kPav12GInputHdrStatus[] = {
    StatusField(&CPav12GInputStatus::mHdrEotf, Bits(0, 0xC0)),
    StatusField(&CPav12GInputStatus::mHdrColorimetry, Bits(0, 0x07)),
};
// Kept apart from the table above because the HDR register does not follow the format registers:
// for the SDI input it is 122, far from 48.
static_assert(IsSoundStatusTable(kPav12GInputHdrStatus));

// Where each input's registers start.
struct CInputPlace
{
    // A pointer to member, so that one loop can fill either input's status in whichever block is
    // being parsed.
    CPav12GInputStatus CPav12G::*mInput;
    int mFormatRegister;
    int mHdrRegister;
};
constexpr CInputPlace kPav12GInputs[] = {
    {&CPav12G::mSdiIn, 48, 122},
    {&CPav12G::mOpticalIn, 55, 125},
};

// These rows come from a shared helper that is given this converter's register numbers, so they
// form a table of their own, read in a second pass over the same cache.
constexpr auto kPav12GAudioBurstStatus = AudioBurstStatusFields<CPav12G>(120, 130);
static_assert(IsSoundStatusTable(kPav12GAudioBurstStatus));
} // namespace

CPav12G::CPav12G(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CProbedFpgaBlock(engine, fpgaId, blockId, kBlockSize, kPav12GFields)
{
    // The member initialisers are not the factory values: mMaxCll starts at 0 but its row says
    // 1000. Without this call a new block would hold zeros for its metadata. Inside the
    // constructor the call runs this class's version.
    ClearToFactoryDefaults();
}

// The base class resets the table's fields. The saved gamut texts are not rows, so they need their
// own reset, or they would still show the gamut from before.
void CPav12G::ClearToFactoryDefaults()
{
    CFieldBlock::ClearToFactoryDefaults();
    ResetSavedGamut(*this);
}

bool CPav12G::Save(QSettings& settings) const
{
    // Covers the rows that have a preset key. The delay and the chromaticities have a null key in
    // the table, and the lines below store them in their own form.
    CFieldBlock::Save(settings);
    // Each byte of the delay as a signed byte: 400 is -112 and 1.
    settings.setValue(kDelayLowKey, int(int8_t(mOutputAudioDelay & 0xFF)));
    // A negative delay works the same way: -13 is 0xFFF3 in 16 bits, so the low key gets -13 and
    // the high key -1.
    settings.setValue(kDelayHighKey, int(int8_t((mOutputAudioDelay >> 8) & 0xFF)));
    SaveSavedGamut(*this, settings);
    // Stored as a number because LoadOwnKeys reads it with toInt, which would take a text such as
    // "true" as off.
    settings.setValue(kHdrEnabledKey, mHdrEnabled ? 1 : 0);
    return true;
}

// Reads back what Save stores outside the table. A delay is taken or refused as a whole, never one
// byte of it, and a refused one leaves the member as it was and is counted as replaced.
void CPav12G::LoadOwnKeys(QSettings& settings)
{
    // Both bytes start from the delay now held, so a preset with only one of the two keys still
    // has a value for the other.
    int low = int8_t(mOutputAudioDelay & 0xFF);
    int high = int8_t((mOutputAudioDelay >> 8) & 0xFF);
    // Both keys are read before either result is tested. Joining the two calls with || would skip
    // the high byte whenever the low one was found.
    const bool lowRead = ReadPresetNumber(settings, kDelayLowKey, kDelayName, low);
    const bool highRead = ReadPresetNumber(settings, kDelayHighKey, kDelayName, high);
    // Each key a signed byte, as Save writes them; a delay the slider does
    // not show would go live before the slider wrote another.
    const auto isByte = [](int value) { return value >= -128 && value <= 127; };
    // The masks strip the sign extension before the bytes are joined: -112 and 1 become 0x90 and
    // 0x01, so 0x0190, which is 400. Without the mask, the low byte's sign bits would overwrite
    // the high byte. The cast to int16_t then restores the sign, so -13 and -1 give -13.
    const int delay = int16_t(uint16_t((high & 0xFF) << 8 | (low & 0xFF)));
    // The range is 0 to 1600, so 400 is taken and -13 is refused although both its bytes are
    // valid. With neither key in the preset, neither branch runs and nothing is counted.
    if ((lowRead || highRead) && isByte(low) && isByte(high) && delay >= kLeastSliderAudioDelay &&
        delay <= kMaxAudioDelay)
        mOutputAudioDelay = delay;
    else if (lowRead || highRead)
        CountReplacedPresetValue(kDelayName, QStringLiteral("%1, %2").arg(low).arg(high));

    // The chromaticity rows have no preset key of their own; a preset carries the gamut as these
    // texts.
    LoadSavedGamut(*this, settings, SavedGamutLoad::TextsAndMetadata);
    if (CountPresetKey(settings, kHdrEnabledKey, kHdrEnabledName))
    {
        // Any number but 0 is on; a text that is not a number is off.
        bool isNumber = false;
        // When the text is not a number, toInt returns 0 and clears isNumber, so the switch is
        // already off when the replaced value is counted below.
        mHdrEnabled = settings.value(kHdrEnabledKey).toInt(&isNumber) != 0;
        if (!isNumber)
            CountReplacedPresetValue(settings, kHdrEnabledKey, kHdrEnabledName,
                                     settings.value(kHdrEnabledKey).toString(), 0);
    }
}

// Overwrites the status members from the cache, and a null pointer leaves them as they were. The
// tables reach past register 128, so the buffer must be the whole register cache and not a single
// run of it.
void CPav12G::ParseHardwareStatusRegisters(const unsigned char* r)
{
    if (!r)
        return;
    ReadStatusFields(*this, kPav12GStatus, r);
    ReadStatusFields(*this, kPav12GAudioBurstStatus, r);
    for (const CInputPlace& place : kPav12GInputs)
    {
        CPav12GInputStatus& input = this->*place.mInput;
        // Moving the base pointer makes offset 0 of the shared table the input's first register: r
        // + 48 for the SDI input and r + 55 for the optical one.
        ReadStatusFields(input, kPav12GInputStatus, r + place.mFormatRegister);
        ReadStatusFields(input, kPav12GInputHdrStatus, r + place.mHdrRegister);
    }
}

// A plain function with the block's exact type, so that the panel can pass its address to
// ShowMetadataEdits.
QString GetSavedGamutStringPav12G(const CPav12G& block, const QString& key)
{
    return GetSavedGamutString(block, key);
}
