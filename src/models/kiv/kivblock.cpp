#include "models/kiv/kivblock.h"

#include <QSettings>

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{

// Two 12-bit values share three bytes: low byte of the first, the two high
// nibbles (the first's above), low byte of the second.
constexpr CBlockField First(int32 CScanBlock::*member, const char* key, uint8 at, int32 factory)
{
    return Field(member, key, Bits(at, 0xFF), factory, Range(0, 4095))
        .SplitTo(Bits(uint8(at + 1), 0xF0));
}

constexpr CBlockField Second(int32 CScanBlock::*member, const char* key, uint8 at, int32 factory)
{
    return Field(member, key, Bits(uint8(at + 2), 0xFF), factory, Range(0, 4095))
        .SplitTo(Bits(uint8(at + 1), 0x0F));
}

// In preset-key order; the stored timing's thirteen keys come between
// "_swStateSelect" and "_audioControl" (CVik::Save and Load).
constexpr CBlockField kVikFields[] = {
    First(&CScanBlock::mInputActivePixels, "_inputActivePixels", 0, 720),
    Second(&CScanBlock::mInputActiveLines, "_inputActiveLines", 0, 486),
    First(&CScanBlock::mInputHStartOffset, "_inputHStartOffset", 3, 600),
    Second(&CScanBlock::mInputVStartOffset, "_inputVStartOffset", 3, 357),
    First(&CScanBlock::mOutputActivePixels, "_outputActivePixels", 6, 1600),
    Second(&CScanBlock::mOutputActiveLines, "_outputActiveLines", 6, 1080),
    First(&CScanBlock::mOutputHStartOffset, "_outputHStartOffset", 9, 160),
    Second(&CScanBlock::mOutputVStartOffset, "_outputVStartOffset", 9, 0),
    Field(&CScanBlock::mRoiCtrl, "_roiCtrl", Bits(12, 0xFF), 0x57, Range(0, 255)),
    Field(&CScanBlock::mSdiOutVideoCtrl, "_sdiOutVideoCtrl", Bits(13, 0xFF), 0x04, Range(0, 255)),
    Field(&CScanBlock::mBackColorCr, "_backColorCr", Bits(14, 0xFF), 128, Range(0, 255)),
    Field(&CScanBlock::mBackColorY, "_backColorY", Bits(15, 0xFF), 16, Range(0, 255)),
    Field(&CScanBlock::mBackColorCb, "_backColorCb", Bits(16, 0xFF), 128, Range(0, 255)),
    Field(&CScanBlock::mGenLockCtrl, "_genLockCtrl", Bits(17, 0x7F), 0, Range(0, 127)),
    Flag(&CScanBlock::mIsSmpte, "_isSmpte", Bits(20, 0x40), false),
    Field(&CScanBlock::mSwStateSelect, "_swStateSelect", Bits(21, 0xFF), 0, Range(0, 255)),
    Field(&CScanBlock::mAudioControl, "_audioControl", Bits(36, 0xFF), 0, Range(0, 255)),
    Field(&CScanBlock::mHorizontalDelay, "_horizontalDelay", Bits(18, 0xFF), 0, Range(0, 4095))
        .SplitTo(Bits(32, 0x78)),
    // bits 0-7 at byte 19, 8 at byte 32 bit 7, 9 at byte 17 bit 7, 10-11 at byte 38 bits 6-7
    Field(&CScanBlock::mVerticalDelay, "_verticalDelay", kNotOnWire, 0, Range(0, 4095)),
    Flag(&CScanBlock::mSharpBlanking, "_sharpBlanking", Bits(20, 0x80), false),
    Flag(&CScanBlock::mFlickerFiltering, "_flickerFiltering", Bits(20, 0x20), false),
};
static_assert(IsSoundFieldTable(kVikFields, CVik::kBlockSize));

const char* const kTimingKeys[CScanBlock::kTimingSize] = {
    "_stInputHStartLSB",
    "_stInputHStartAndInputHWidthMSB",
    "_stInputHWidthLSB",
    "_stInputHTotalLSB",
    "_stInputHTotalAndInputVStartMSB",
    "_stInputVStartLSB",
    "_stInputVHeightLSB",
    "_stInputVHeightAndInputVTotalMSB",
    "_stInputVTotalLSB",
    "_stInputMiscSignal",
    "_stHzThousandsReg0",
    "_stHzThousandsReg1",
    "_stHzThousandsReg2",
};

// Block byte of each stored timing byte; byte 9 travels in byte 32 bits 0-2.
constexpr uint8 TimingByte(int i)
{
    return i == 9 ? 32 : uint8(23 + i);
}

} // namespace

CVik::CVik(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CScanBlock(engine, fpgaId, blockId, kBlockSize, kVikFields)
{
    ClearToFactoryDefaults();
}

void CVik::Pack(uint8* bytes) const
{
    CFieldBlock::Pack(bytes);
    bytes[17] |= uint8((mVerticalDelay >> 9 & 1) << 7);
    bytes[19] = uint8(mVerticalDelay);
    bytes[32] |= uint8((mVerticalDelay >> 8 & 1) << 7);
    bytes[38] = uint8((mVerticalDelay >> 10 & 0x03) << 6);
    for (int i = 0; i < kTimingSize; ++i)
        bytes[TimingByte(i)] |= i == 9 ? uint8(mStInputTiming[i] & 0x07) : mStInputTiming[i];
}

void CVik::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    mVerticalDelay =
        bytes[19] | (bytes[32] >> 7) << 8 | (bytes[17] >> 7) << 9 | (bytes[38] >> 6) << 10;
    // The converter's misc-signal byte shares its place with the delays'
    // high bits; the member takes the byte whole.
    for (int i = 0; i < kTimingSize; ++i)
        mStInputTiming[i] = bytes[TimingByte(i)];
}

CVik::Image CVik::Pack() const
{
    Image bytes{};
    Pack(bytes.data());
    return bytes;
}

void CVik::Unpack(const Image& bytes)
{
    Unpack(bytes.data());
}

int CVik::StreamIn(CCommProtocol& protocol)
{
    const int read = CFieldBlock::StreamIn(protocol);
    if (read == 0)
        return 0;
    // The measured timing is a copy for the panel; a failed read keeps the
    // last one rather than a half-filled buffer.
    std::array<uint8, 16> live{};
    if (protocol.ReadDeviceDataImmediate(kSPIControl, mFPGAID, kLiveTimingAddress, live.data(),
                                         uint8(live.size())) == 0)
        std::copy(live.begin(), live.begin() + kTimingSize, mLiveInputTiming.begin());
    return read;
}

int CVik::StreamOut(CCommProtocol& protocol) const
{
    return StreamOut(protocol, false);
}

void CVik::StreamOutFPGA(CCommProtocol& protocol) const
{
    StreamOut(protocol, true);
}

int CVik::StreamOut(CCommProtocol& protocol, bool live) const
{
    const Image bytes = Pack();
    const int result = live ? protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress,
                                                                bytes.data(), uint8(kBlockSize))
                            : protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize);
    // The commit follows whatever the block write returned.
    const uint8 commit = uint8(bytes[20] | kCommitBit);
    protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kCommitAddress, &commit, 1);
    return result;
}

bool CVik::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    for (int i = 0; i < kTimingSize; ++i)
        settings.setValue(QLatin1String(kTimingKeys[i]), int(mStInputTiming[i]));
    return true;
}

bool CVik::Load(QSettings& settings)
{
    CFieldBlock::Load(settings);
    for (int i = 0; i < kTimingSize; ++i)
    {
        bool ok = false;
        const int value =
            settings.value(QLatin1String(kTimingKeys[i]), int(mStInputTiming[i])).toInt(&ok);
        if (ok && value >= 0 && value <= 255)
            mStInputTiming[i] = uint8(value);
    }
    mPresetLoaded = true;
    return true;
}
