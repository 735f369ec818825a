#include "models/pav4kplus/pav4kplusblock.h"

#include <QSettings>

#include "models/common/gamut.h"

namespace
{
// A 16-bit metadata value, low byte first.
constexpr CBlockField Word(int32 CPav4kPlus::*member, const char* key, uint8 byte, int32 factory)
{
    return Field(member, key, Bits(byte, 0xFF), factory, Range(0, 65535))
        .SplitTo(Bits(uint8(byte + 1), 0xFF));
}

// In preset-key order; the version, the saved gamut texts and "_HdrEnabled"
// are kept by the block's own Save and Load.
constexpr CBlockField kPav4kPlusFields[] = {
    Field(&CPav4kPlus::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3)),
    Field(&CPav4kPlus::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 3)),
    Field(&CPav4kPlus::mInputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3)),
    Field(&CPav4kPlus::mInputVideoRGBRange, "_inputVideoRGBRange", Bits(0, 0x80), 0, Range(0, 1)),
    Field(&CPav4kPlus::mInputVideoRGBRange_0x04, "_inputVideoRGBRange_0x04", Bits(1, 0x80), 1,
          Range(0, 1)),
    Field(&CPav4kPlus::mInputLinkMode, "_inputLinkMode", Bits(1, 0x70), 0, Range(0, 5)),
    Field(&CPav4kPlus::mInputMapping, "_inputMapping", Bits(2, 0x03), 0, Range(0, 2)),
    // 4:2:0 (4) takes a third bit, in byte 4.
    Field(&CPav4kPlus::mOutputVideoFormat, "_outputVideoFormat", Bits(3, 0x0C), 0, Range(0, 4))
        .SplitTo(Bits(4, 0x02)),
    Field(&CPav4kPlus::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 3)),
    Field(&CPav4kPlus::mOutputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0xC0), 0, Range(0, 2)),
    Field(&CPav4kPlus::mOutputVideoMode, "_outputVideoMode", Bits(3, 0x03), 0, Range(0, 2)),
    // Read from the 4:2:0 bit by Unpack, never written from here.
    Field(&CPav4kPlus::mOutput6GDisabled, "_output6GDisabled", kNotOnWire, 0, Range(0, 1))
        .KeptOnReset(),
    Field(&CPav4kPlus::mVideoSource, "_videoSource", Bits(1, 0x07), 0, Range(0, 7)),
    Field(&CPav4kPlus::mOutputVideo2K, "_outputVideo2K", Bits(4, 0x0C), 0, Range(0, 2)),
    Field(&CPav4kPlus::mOutputUHDFrameSpec, "_outputUHDFrameSpec", Bits(4, 0x60), 0, Range(0, 2)),
    Field(&CPav4kPlus::mOutputAudioDelay, "_outputAudioDelay", Bits(8, 0xFF), 0, Range(-13, 112))
        .Signed(),
    Field(&CPav4kPlus::mInputAudioChannelSource, "_inputAudioChannelSource", Bits(7, 0x01), 0,
          Range(0, 1)),
    Flag(&CPav4kPlus::mInputAudioFollowVideo, "_inputAudioFollowVideo", Bits(7, 0x02), false),
    Field(&CPav4kPlus::mInputAudioSDISource, "_inputAudioSDISource", Bits(7, 0x30), 0, Range(0, 3)),
    Field(&CPav4kPlus::mOutputAudioChannels, "_outputAudioChannels", Bits(7, 0xC0), 0, Range(0, 2)),
    Word(&CPav4kPlus::mMaxDispLum, "_maxDispLum", 32, 1000),
    Word(&CPav4kPlus::mMinDispLum, "_minDispLum", 34, 5),
    Word(&CPav4kPlus::mMaxCll, "_maxCll", 36, 1000),
    Word(&CPav4kPlus::mMaxFall, "_maxFall", 38, 400),
    Flag(&CPav4kPlus::mHdrEnabled, nullptr, Bits(4, 0x80), false),
    Field(&CPav4kPlus::mHdrMode, "_hdrMode", Bits(13, 0xC0), 0, Range(0, 2)),
    Field(&CPav4kPlus::mColorimetry, "_colorimetry", Bits(13, 0x0E), 0, Choices({0, 3, 4})),
    Field(&CPav4kPlus::mEotf, "_Eotf", Bits(14, 0x07), 2, Choices({0, 2, 3})),
    Field(&CPav4kPlus::mHdrMetaSource, "_hdrMetaSource", Bits(13, 0x10), 0, Range(0, 1)),
    Flag(&CPav4kPlus::mOpaqueFlag, nullptr, Bits(4, 0x10), false),
    // DCI-P3 primaries (green, blue, red) and the D65 white point.
    Word(&CPav4kPlus::mDigitalPrimariesX0, nullptr, 16, 13250),
    Word(&CPav4kPlus::mDigitalPrimariesY0, nullptr, 18, 34500),
    Word(&CPav4kPlus::mDigitalPrimariesX1, nullptr, 20, 7500),
    Word(&CPav4kPlus::mDigitalPrimariesY1, nullptr, 22, 3000),
    Word(&CPav4kPlus::mDigitalPrimariesX2, nullptr, 24, 34000),
    Word(&CPav4kPlus::mDigitalPrimariesY2, nullptr, 26, 16000),
    Word(&CPav4kPlus::mWhitePointX, nullptr, 28, 15635),
    Word(&CPav4kPlus::mWhitePointY, nullptr, 30, 16450),
};
static_assert(IsSoundFieldTable(kPav4kPlusFields, CPav4kPlus::kBlockSize));

const char* const kSavedGamutKeys[kGamutValueCount] = {
    "_savedDigitalPrimariesX0", "_savedDigitalPrimariesX1", "_savedDigitalPrimariesX2",
    "_savedDigitalPrimariesY0", "_savedDigitalPrimariesY1", "_savedDigitalPrimariesY2",
    "_savedWhitePointX",        "_savedWhitePointY"};
const char* const kFactorySavedGamut[kGamutValueCount] = {
    "0.26500", "0.15000", "0.68000", "0.69000", "0.06000", "0.32000", "0.32120", "0.32900"};

int Bits(const unsigned char* registers, int reg, unsigned mask, int shift)
{
    return int((registers[reg] & mask) >> shift);
}
} // namespace

CPav4kPlus::CPav4kPlus(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kPav4kPlusFields)
{
    ClearToFactoryDefaults();
}

void CPav4kPlus::ClearToFactoryDefaults()
{
    CFieldBlock::ClearToFactoryDefaults();
    const auto saved = SavedGamutMembers(*this);
    for (int i = 0; i < kGamutValueCount; ++i)
        *saved[size_t(i)] = QLatin1String(kFactorySavedGamut[i]);
}

bool CPav4kPlus::Save(QSettings& settings) const
{
    settings.setValue(QStringLiteral("VERSION"), kPresetVersion);
    CFieldBlock::Save(settings);
    const auto saved = SavedGamutMembers(*this);
    for (int i = 0; i < kGamutValueCount; ++i)
        settings.setValue(QLatin1String(kSavedGamutKeys[i]), *saved[size_t(i)]);
    settings.setValue(QStringLiteral("_HdrEnabled"), mHdrEnabled ? 1 : 0);
    return true;
}

bool CPav4kPlus::Load(QSettings& settings)
{
    const int version = settings.value(QStringLiteral("VERSION"), 0).toInt();
    CFieldBlock::Load(settings);

    const auto saved = SavedGamutMembers(*this);
    const auto values = GamutMembers(*this);
    for (int i = 0; i < kGamutValueCount; ++i)
    {
        const QString key = QLatin1String(kSavedGamutKeys[i]);
        *saved[size_t(i)] = settings.value(key, *saved[size_t(i)]).toString();
        // The saved gamut is what the preset's user set up: it becomes the
        // block's metadata where its text is a number.
        int units = 0;
        if (settings.contains(key) && ParseChromaticityUnits(*saved[size_t(i)], units))
            *values[size_t(i)] = units;
    }

    const QString hdrKey = QStringLiteral("_HdrEnabled");
    if (version > 1)
    {
        mHdrEnabled = settings.value(hdrKey, mHdrEnabled ? 1 : 0).toInt() != 0;
    }
    else
    {
        // Older presets hold "true" or "false"; only those first letters count.
        const QString hdr = settings.value(hdrKey, mHdrEnabled).toString().toUpper();
        if (hdr.startsWith(QLatin1Char('T')))
            mHdrEnabled = true;
        else if (hdr.startsWith(QLatin1Char('F')))
            mHdrEnabled = false;
    }
    return true;
}

void CPav4kPlus::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    mOutput6GDisabled = (bytes[4] >> 1) & 1;
}

void CPav4kPlus::ParseHardwareStatusRegisters(const unsigned char* registers)
{
    if (!registers)
        return;
    mInputRGBRangeStatus = Bits(registers, 64, 0x80, 7);
    for (int n = 0; n < 4; ++n)
    {
        mSdiInColorimetry[n] = Bits(registers, 123 + n, 0x07, 0);
        mSdiInEotf[n] = Bits(registers, 123 + n, 0xC0, 6);
    }
    mAudioCompressed = Bits(registers, 122, 0x80, 7);
    mAudioDataType = Bits(registers, 121, 0x1F, 0);
    mAudioDataMode = Bits(registers, 121, 0x60, 5);
    mOutputColorimetryStatus = Bits(registers, 80, 0x0E, 1);
    mOutputEotfStatus = Bits(registers, 81, 0x07, 0);
}

unsigned char CPav4kPlus::GetConfigByte(unsigned short index) const
{
    if (index < 3 || index > 42)
        return 0;
    return CFieldBlock::GetConfigByte(uint16(index - 3));
}

QString GetSavedGamutStringPav4kPlus(const CPav4kPlus& block, const QString& key)
{
    return GetSavedGamutString(block, key);
}
