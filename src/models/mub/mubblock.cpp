#include "models/mub/mubblock.h"

#include <QSettings>

#include "protocol/commprotocol.h"

namespace
{
// Preset keys, in the order they are written and read.
struct CMubKey
{
    const char* mKey;
    int32 CMubBlock::*mMember;
};

constexpr CMubKey kMubKeys[] = {
    {"_outputVideoFormat", &CMubBlock::mOutputVideoFormat},
    {"_outputVideoDeepColor", &CMubBlock::mOutputVideoDeepColor},
    {"_outputVideoColorRange", &CMubBlock::mOutputVideoColorRange},
    {"_outputFormat", &CMubBlock::mOutputFormat},
    {"_outputVideoMode", &CMubBlock::mOutputVideoMode},
    {"_outputFrameRate", &CMubBlock::mOutputFrameRate},
    {"_outputScaling", &CMubBlock::mOutputScaling},
    {"_outputSDFormat", &CMubBlock::mOutputSDFormat},
    {"_outputHDMIAudioChannels", &CMubBlock::mOutputHDMIAudioChannels},
    {"_outputAnalogAudio", &CMubBlock::mOutputAnalogAudio},
};
} // namespace

CMubBlock::CMubBlock(CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length)
    : CConfigBlockIF(engine, fpgaId, blockId), mLength(length)
{
    ClearToFactoryDefaults();
}

CMubBlock::~CMubBlock() = default;

void CMubBlock::ClearToFactoryDefaults()
{
    for (const CMubKey& key : kMubKeys)
        this->*key.mMember = 0;
}

bool CMubBlock::Save(QSettings& settings) const
{
    for (const CMubKey& key : kMubKeys)
        settings.setValue(QLatin1String(key.mKey), this->*key.mMember);
    return true;
}

bool CMubBlock::Load(QSettings& settings)
{
    ClearToFactoryDefaults();
    for (const CMubKey& key : kMubKeys)
        this->*key.mMember = settings.value(QLatin1String(key.mKey), this->*key.mMember).toInt();
    return true;
}

std::array<uint8, CMubBlock::kMaxBlockLength> CMubBlock::Pack() const
{
    // Each member gives only its field's low bits, so an out-of-range value
    // from a preset never spills into its neighbour.
    std::array<uint8, kMaxBlockLength> bytes{};
    bytes[0] = uint8((mOutputSDFormat & 1) << 2);
    bytes[1] = uint8((mOutputVideoMode & 3) | ((mOutputVideoFormat & 3) << 2) |
                     ((mOutputVideoDeepColor & 3) << 4) | ((mOutputVideoColorRange & 3) << 6));
    bytes[2] = uint8((mOutputHDMIAudioChannels & 3) | ((mOutputAnalogAudio & 3) << 2) |
                     ((mOutputScaling & 3) << 4));
    bytes[3] = uint8(((mOutputFormat & 0x0F) << 4) | (mOutputFrameRate & 0x0F));
    return bytes;
}

uint8 CMubBlock::GetConfigByte(uint16 index) const
{
    return index < mLength ? Pack()[index] : 0;
}

int CMubBlock::StreamIn(CCommProtocol& protocol)
{
    std::array<uint8, kMaxBlockLength> bytes{};
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), mLength) != 0)
        return 0;
    mOutputSDFormat = (bytes[0] >> 2) & 1;
    mOutputVideoMode = bytes[1] & 3;
    mOutputVideoFormat = (bytes[1] >> 2) & 3;
    mOutputVideoDeepColor = (bytes[1] >> 4) & 3;
    mOutputVideoColorRange = bytes[1] >> 6;
    mOutputHDMIAudioChannels = bytes[2] & 3;
    mOutputAnalogAudio = (bytes[2] >> 2) & 3;
    mOutputScaling = (bytes[2] >> 4) & 3;
    mOutputFrameRate = bytes[3] & 0x0F;
    mOutputFormat = bytes[3] >> 4;
    return mLength;
}

int CMubBlock::StreamOut(CCommProtocol& protocol) const
{
    const std::array<uint8, kMaxBlockLength> bytes = Pack();
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), mLength);
}
