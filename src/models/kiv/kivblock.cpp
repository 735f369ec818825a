#include "models/kiv/kivblock.h"

#include <QSettings>

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{

const char* const kTimingKeys[CVik::kTimingSize] = {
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

// Two 12-bit values in three bytes: low byte of the first, the two high
// nibbles, low byte of the second.
void PackPair(CVik::Image& bytes, int at, uint16 first, uint16 second)
{
    bytes[at] = uint8(first);
    bytes[at + 1] = uint8((first >> 8 & 0x0F) << 4 | (second >> 8 & 0x0F));
    bytes[at + 2] = uint8(second);
}

void UnpackPair(const CVik::Image& bytes, int at, uint16& first, uint16& second)
{
    first = uint16(bytes[at] | (bytes[at + 1] >> 4) << 8);
    second = uint16(bytes[at + 2] | (bytes[at + 1] & 0x0F) << 8);
}

} // namespace

CVik::CVik(CCmdEngine& engine, uint8 fpgaId, uint8 blockId) : CScanBlock(engine, fpgaId, blockId)
{
    ClearToFactoryDefaults();
}

void CVik::ClearToFactoryDefaults()
{
    mInputActivePixels = 720;
    mInputActiveLines = 486;
    mInputHStartOffset = 600;
    mInputVStartOffset = 357;
    mOutputActivePixels = 1600;
    mOutputActiveLines = 1080;
    mOutputHStartOffset = 160;
    mOutputVStartOffset = 0;
    mRoiCtrl = 0x57;
    mSdiOutVideoCtrl = 0x04;
    mBackColorCr = 128;
    mBackColorY = 16;
    mBackColorCb = 128;
    mGenLockCtrl = 0;
    mIsSmpte = false;
    mSwStateSelect = 0;
    mAudioControl = 0;
    mHorizontalDelay = 0;
    mVerticalDelay = 0;
    mSharpBlanking = false;
    mFlickerFiltering = false;
}

CVik::Image CVik::Pack() const
{
    Image bytes{};
    PackPair(bytes, 0, mInputActivePixels, mInputActiveLines);
    PackPair(bytes, 3, mInputHStartOffset, mInputVStartOffset);
    PackPair(bytes, 6, mOutputActivePixels, mOutputActiveLines);
    PackPair(bytes, 9, mOutputHStartOffset, mOutputVStartOffset);
    bytes[12] = mRoiCtrl;
    bytes[13] = mSdiOutVideoCtrl;
    bytes[14] = mBackColorCr;
    bytes[15] = mBackColorY;
    bytes[16] = mBackColorCb;
    bytes[17] = uint8((mVerticalDelay >> 9 & 1) << 7 | (mGenLockCtrl & 0x7F));
    bytes[18] = uint8(mHorizontalDelay);
    bytes[19] = uint8(mVerticalDelay);
    bytes[20] = uint8(int(mSharpBlanking) << 7 | int(mIsSmpte) << 6 | int(mFlickerFiltering) << 5);
    bytes[21] = mSwStateSelect;
    for (int i = 0; i < 9; ++i)
        bytes[23 + i] = mStInputTiming[i];
    bytes[32] = uint8((mVerticalDelay >> 8 & 1) << 7 | (mHorizontalDelay >> 8 & 0x0F) << 3 |
                      (mStInputTiming[9] & 0x07));
    for (int i = 10; i < kTimingSize; ++i)
        bytes[23 + i] = mStInputTiming[i];
    bytes[36] = mAudioControl;
    bytes[38] = uint8((mVerticalDelay >> 10 & 0x03) << 6);
    return bytes;
}

void CVik::Unpack(const Image& bytes)
{
    UnpackPair(bytes, 0, mInputActivePixels, mInputActiveLines);
    UnpackPair(bytes, 3, mInputHStartOffset, mInputVStartOffset);
    UnpackPair(bytes, 6, mOutputActivePixels, mOutputActiveLines);
    UnpackPair(bytes, 9, mOutputHStartOffset, mOutputVStartOffset);
    mRoiCtrl = bytes[12];
    mSdiOutVideoCtrl = bytes[13];
    mBackColorCr = bytes[14];
    mBackColorY = bytes[15];
    mBackColorCb = bytes[16];
    mGenLockCtrl = bytes[17] & 0x7F;
    mHorizontalDelay = uint16(bytes[18] | (bytes[32] >> 3 & 0x0F) << 8);
    mVerticalDelay =
        uint16(bytes[19] | (bytes[32] >> 7) << 8 | (bytes[17] >> 7) << 9 | (bytes[38] >> 6) << 10);
    mSharpBlanking = (bytes[20] & 0x80) != 0;
    mIsSmpte = (bytes[20] & 0x40) != 0;
    mFlickerFiltering = (bytes[20] & 0x20) != 0;
    mSwStateSelect = bytes[21];
    for (int i = 0; i < 9; ++i)
        mStInputTiming[i] = bytes[23 + i];
    // The converter's misc-signal byte shares its place with the delays'
    // high bits; the member takes the byte whole.
    mStInputTiming[9] = bytes[32];
    for (int i = 10; i < kTimingSize; ++i)
        mStInputTiming[i] = bytes[23 + i];
    mAudioControl = bytes[36];
}

int CVik::StreamIn(CCommProtocol& protocol)
{
    Image bytes{};
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize) != 0)
        return 0;
    Unpack(bytes);
    // The measured timing is a copy for the panel; a failed read keeps the
    // last one rather than a half-filled buffer.
    std::array<uint8, 16> live{};
    if (protocol.ReadDeviceDataImmediate(kSPIControl, mFPGAID, kLiveTimingAddress, live.data(),
                                         uint8(live.size())) == 0)
        std::copy(live.begin(), live.begin() + kTimingSize, mLiveInputTiming.begin());
    return kBlockSize;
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
    auto write = [&settings](const char* key, int value)
    { settings.setValue(QLatin1String(key), value); };
    write("_inputActivePixels", mInputActivePixels);
    write("_inputActiveLines", mInputActiveLines);
    write("_inputHStartOffset", mInputHStartOffset);
    write("_inputVStartOffset", mInputVStartOffset);
    write("_outputActivePixels", mOutputActivePixels);
    write("_outputActiveLines", mOutputActiveLines);
    write("_outputHStartOffset", mOutputHStartOffset);
    write("_outputVStartOffset", mOutputVStartOffset);
    write("_roiCtrl", mRoiCtrl);
    write("_sdiOutVideoCtrl", mSdiOutVideoCtrl);
    write("_backColorCr", mBackColorCr);
    write("_backColorY", mBackColorY);
    write("_backColorCb", mBackColorCb);
    write("_genLockCtrl", mGenLockCtrl);
    write("_isSmpte", mIsSmpte ? 1 : 0);
    write("_swStateSelect", mSwStateSelect);
    for (int i = 0; i < kTimingSize; ++i)
        write(kTimingKeys[i], mStInputTiming[i]);
    write("_audioControl", mAudioControl);
    write("_horizontalDelay", mHorizontalDelay);
    write("_verticalDelay", mVerticalDelay);
    write("_sharpBlanking", mSharpBlanking ? 1 : 0);
    write("_flickerFiltering", mFlickerFiltering ? 1 : 0);
    return true;
}

bool CVik::Load(QSettings& settings)
{
    ClearToFactoryDefaults();
    // Each key falls back to the member's value: factory for the settings,
    // the timing as it was (the factory reset leaves it).
    auto read16 = [&settings](const char* key, uint16& member)
    { member = uint16(settings.value(QLatin1String(key), int(member)).toInt()); };
    auto read8 = [&settings](const char* key, uint8& member)
    { member = uint8(settings.value(QLatin1String(key), int(member)).toInt()); };
    auto readBool = [&settings](const char* key, bool& member)
    { member = settings.value(QLatin1String(key), member).toInt() != 0; };
    read16("_inputActivePixels", mInputActivePixels);
    read16("_inputActiveLines", mInputActiveLines);
    read16("_inputHStartOffset", mInputHStartOffset);
    read16("_inputVStartOffset", mInputVStartOffset);
    read16("_outputActivePixels", mOutputActivePixels);
    read16("_outputActiveLines", mOutputActiveLines);
    read16("_outputHStartOffset", mOutputHStartOffset);
    read16("_outputVStartOffset", mOutputVStartOffset);
    read8("_roiCtrl", mRoiCtrl);
    read8("_sdiOutVideoCtrl", mSdiOutVideoCtrl);
    read8("_backColorCr", mBackColorCr);
    read8("_backColorY", mBackColorY);
    read8("_backColorCb", mBackColorCb);
    read8("_genLockCtrl", mGenLockCtrl);
    readBool("_isSmpte", mIsSmpte);
    read8("_swStateSelect", mSwStateSelect);
    for (int i = 0; i < kTimingSize; ++i)
        read8(kTimingKeys[i], mStInputTiming[i]);
    read8("_audioControl", mAudioControl);
    read16("_horizontalDelay", mHorizontalDelay);
    read16("_verticalDelay", mVerticalDelay);
    readBool("_sharpBlanking", mSharpBlanking);
    readBool("_flickerFiltering", mFlickerFiltering);
    mPresetLoaded = true;
    return true;
}
