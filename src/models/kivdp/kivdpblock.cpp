#include "models/kivdp/kivdpblock.h"

#include <QSettings>

#include <cstdint>

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{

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

// In preset-key order; the stored timing's thirteen keys follow
// "_swStateSelect2". Packed by hand: mRoiCtrl (byte 12 less bit 5),
// mGenLockCtrl (byte 17 bits 1-6), the rotation and frame delay (byte 20
// bits 2-3) and the vertical delay; "_saveRoi" is a boolean key of its own.
constexpr CBlockField kKivDpFields[] = {
    First(&CScanBlock::mInputActivePixels, "_inputActivePixels", 0, 720),
    Second(&CScanBlock::mInputActiveLines, "_inputActiveLines", 0, 486),
    First(&CScanBlock::mInputHStartOffset, "_inputHStartOffset", 3, 600),
    Second(&CScanBlock::mInputVStartOffset, "_inputVStartOffset", 3, 357),
    First(&CScanBlock::mOutputActivePixels, "_outputActivePixels", 6, 1600),
    Second(&CScanBlock::mOutputActiveLines, "_outputActiveLines", 6, 1080),
    First(&CScanBlock::mOutputHStartOffset, "_outputHStartOffset", 9, 160),
    Second(&CScanBlock::mOutputVStartOffset, "_outputVStartOffset", 9, 0),
    Field(&CScanBlock::mRoiCtrl, "_roiCtrl", kNotOnWire, 0x57, Range(0, 255)),
    Flag(&CKivDp::mSaveRoi, nullptr, Bits(12, 0x20), false).KeptOnReset(),
    Field(&CScanBlock::mSdiOutVideoCtrl, "_sdiOutVideoCtrl", Bits(13, 0xFF), 0x04, Range(0, 255)),
    Field(&CScanBlock::mBackColorCr, "_backColorCr", Bits(14, 0xFF), 128, Range(0, 255)),
    Field(&CScanBlock::mBackColorY, "_backColorY", Bits(15, 0xFF), 16, Range(0, 255)),
    Field(&CScanBlock::mBackColorCb, "_backColorCb", Bits(16, 0xFF), 128, Range(0, 255)),
    Field(&CScanBlock::mGenLockCtrl, "_genLockCtrl", kNotOnWire, 4, Range(0, 127)),
    Switch(&CScanBlock::mIsSmpte, "_isSmpte", Bits(20, 0x40), false),
    Field(&CScanBlock::mSwStateSelect, "_swStateSelect", Bits(21, 0xFF), 0, Range(0, 255)),
    Field(&CKivDp::mSwStateSelect2, "_swStateSelect2", Bits(22, 0x03), 0, Range(0, 255)),
    Field(&CScanBlock::mAudioControl, "_audioControl", Bits(36, 0xFF), 0, Range(0, 255)),
    Field(&CScanBlock::mHorizontalDelay, "_horizontalDelay", Bits(18, 0xFF), 0, Range(0, 4095))
        .SplitTo(Bits(32, 0x78)),
    Field(&CScanBlock::mVerticalDelay, "_verticalDelay", kNotOnWire, 0, Range(0, 4095)),
    Switch(&CScanBlock::mSharpBlanking, "_sharpBlanking", Bits(20, 0x80), false),
    Switch(&CScanBlock::mFlickerFiltering, "_flickerFiltering", Bits(20, 0x20), false),
    Field(&CKivDp::mRotation, "_rotation", kNotOnWire, 0, Range(0, 3)),
    Switch(&CKivDp::mVerticalFlip, "_verticalFlip", Bits(20, 0x02), false),
    Switch(&CKivDp::mHorizontalFlip, "_horizontalFlip", Bits(20, 0x01), false),
    Switch(&CKivDp::mFrameDelay, "_frameDelay", kNotOnWire, false),
    Switch(&CKivDp::mEdidSwitch, "_edidSwitch", Bits(38, 0x10), true),
    Switch(&CKivDp::mAudioDpSelectIndexControl, "_audioDpSelectIndexControl", Bits(38, 0x08),
           false),
    Switch(&CKivDp::mAudioDpAnalogAndDP, "_audioDpAnalogAndDP", Bits(38, 0x02), false),
    Switch(&CKivDp::mAudioDpAnalogOnly, "_audioDpAnalogOnly", Bits(38, 0x01), false),
    Switch(&CKivDp::mRoiEdgeFiltering, "_roiEdgeFiltering", Bits(17, 0x01), false),
    Switch(&CKivDp::mMuteOnBlack, "_muteOnBlack", Bits(22, 0x08), false),
    Field(&CKivDp::mAudioMuteDelay, "_audioMuteDelay", Bits(22, 0xF0), 0, Range(0, 15)),
    Field(&CKivDp::mEdidSampStr, "_edidSampStr", Bits(39, 0xC0), 0, Range(0, 3)),
    Field(&CKivDp::mEdidMaxAudioChannel, "_edidMaxAudioChannel", Bits(39, 0x20), 0, Range(0, 1)),
    Field(&CKivDp::mEdidFormat, "_edidFormat", Bits(39, 0x1F), 0, Range(0, 31)),
};
static_assert(IsSoundFieldTable(kKivDpFields, CKivDp::kBlockSize));

constexpr const char* kSaveRoiKey = "_saveRoi";

} // namespace

CKivDp::CKivDp(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CScanBlock(engine, fpgaId, blockId, kBlockSize, kKivDpFields)
{
    ClearToFactoryDefaults();
}

namespace
{
constexpr int kFrameDelayChoice = 0x01;
constexpr int kHalfTurn = 0x02;
} // namespace

void CKivDp::SetRotation(int index)
{
    auto undoHalfTurn = [this]
    {
        if (mSwStateSelect2 & kHalfTurn)
        {
            mHorizontalFlip = !mHorizontalFlip;
            mVerticalFlip = !mVerticalFlip;
            mSwStateSelect2 &= ~kHalfTurn;
        }
    };
    switch (index)
    {
    case 0:
        mRotation = 0;
        mFrameDelay = (mSwStateSelect2 & kFrameDelayChoice) != 0;
        undoHalfTurn();
        break;
    case 1:
        // Code 2 alone: the frame delay would turn it into code 3.
        mRotation = 2;
        mFrameDelay = false;
        undoHalfTurn();
        break;
    case 2:
        mRotation = 0;
        if (!(mSwStateSelect2 & kHalfTurn))
        {
            mHorizontalFlip = !mHorizontalFlip;
            mVerticalFlip = !mVerticalFlip;
            mSwStateSelect2 |= kHalfTurn;
        }
        break;
    case 3:
        mRotation = 3;
        undoHalfTurn();
        break;
    default:
        break;
    }
}

void CKivDp::SetFrameDelayChoice(bool on)
{
    mSwStateSelect2 =
        on ? mSwStateSelect2 | kFrameDelayChoice : mSwStateSelect2 & ~kFrameDelayChoice;
    // Only with nothing turned or mirrored; otherwise the choice waits in
    // bit 0, so a quarter turn never goes out as code 3.
    if ((mRotation == 0 || mRotation == 1) && !mVerticalFlip && !mHorizontalFlip &&
        !(mSwStateSelect2 & kHalfTurn))
    {
        mFrameDelay = on;
        mRotation = 0;
    }
}

void CKivDp::SetFlipChoice(bool horizontal, bool on)
{
    bool& flip = horizontal ? mHorizontalFlip : mVerticalFlip;
    const bool halfTurn = (mSwStateSelect2 & kHalfTurn) != 0;
    flip = on != halfTurn;
    if (!on && (mRotation == 0 || mRotation == 1) && !mVerticalFlip && !mHorizontalFlip &&
        !halfTurn)
    {
        // The user's frame-delay choice comes back once nothing is mirrored.
        mFrameDelay = (mSwStateSelect2 & kFrameDelayChoice) != 0;
        mRotation = 0;
    }
}

int CKivDp::RotationIndex() const
{
    if (mRotation == 2)
        return 1;
    if (mRotation == 3)
        return 3;
    return (mSwStateSelect2 & kHalfTurn) ? 2 : 0;
}

bool CKivDp::FlipChoice(bool horizontal) const
{
    return (horizontal ? mHorizontalFlip : mVerticalFlip) != ((mSwStateSelect2 & kHalfTurn) != 0);
}

void CKivDp::Pack(uint8* bytes) const
{
    CFieldBlock::Pack(bytes);
    PackDelayAndTiming(bytes);
    bytes[12] |= uint8(mRoiCtrl & ~0x20);
    bytes[17] |= uint8(mGenLockCtrl & 0x7E);
    bytes[20] |= uint8((mRotation & 0x02) << 2);
    if (mFrameDelay || (mRotation & 0x01) != 0)
        bytes[20] |= 0x04;
}

void CKivDp::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    UnpackDelayAndTiming(bytes);
    mRoiCtrl = bytes[12];
    mGenLockCtrl = bytes[17] & 0x7F;
    mFrameDelay = (bytes[20] & 0x04) != 0;
    mRotation = (bytes[20] >> 2) & 0x03;
    mSwStateSelect2 = bytes[22];
}

CKivDp::Image CKivDp::Pack() const
{
    Image bytes{};
    Pack(bytes.data());
    return bytes;
}

void CKivDp::Unpack(const Image& bytes)
{
    Unpack(bytes.data());
}

int CKivDp::StreamIn(CCommProtocol& protocol)
{
    if (CFieldBlock::StreamIn(protocol) == 0)
        return 0;
    // The converter expects register 25 to be read before the measured
    // image; its value means nothing here.
    uint8 probe = 0;
    protocol.ReadDeviceDataImmediate(kSPIControl, mFPGAID, kProbeAddress, &probe, 1);
    // A failed read keeps the last measurement rather than a half-filled one.
    std::array<uint8, kMeasuredSize> live{};
    if (protocol.ReadDeviceDataImmediate(kSPIControl, mFPGAID, kMeasuredAddress, live.data(),
                                         kMeasuredSize) == 0)
    {
        std::copy(live.begin(), live.begin() + kTimingSize, mLiveInputTiming.begin());
        mLiveProcessingLimit = (live[13] & 0x80) != 0;
        mLiveSdiOutDisabledA = (live[15] & 0x20) != 0;
        mLiveSdiOutDisabledB = (live[15] & 0x80) != 0;
    }
    return kBlockSize;
}

int CKivDp::StreamOut(CCommProtocol& protocol) const
{
    return StreamOut(protocol, false);
}

void CKivDp::StreamOutFPGA(CCommProtocol& protocol) const
{
    StreamOut(protocol, true);
}

int CKivDp::StreamOut(CCommProtocol& protocol, bool live) const
{
    const Image bytes = Pack();
    return WriteImage(protocol, live, bytes.data(), kBlockSize);
}

bool CKivDp::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    settings.setValue(QLatin1String(kSaveRoiKey), mSaveRoi ? 1 : 0);
    SaveTiming(settings);
    return true;
}

bool CKivDp::Load(QSettings& settings)
{
    CFieldBlock::Load(settings);
    // Read as a boolean: "true" and "false" count as well as 1 and 0.
    mSaveRoi = settings.value(QLatin1String(kSaveRoiKey), mSaveRoi).toBool();
    LoadTiming(settings);
    mPresetLoaded = true;
    return true;
}
