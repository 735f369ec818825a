#include "models/kivdvi/kivsdiblock.h"

#include <array>
#include <cstdint>

#include "protocol/commprotocol.h"

namespace
{

using Rows = RotatingScanFields::Shared<0>;

// A setting the converter carries in a few bits; a preset may hold any
// integer, which shows as no known choice.
template <class Block>
constexpr CBlockField Choice(int32 Block::*member, const char* key, CFieldPlace place)
{
    return Field(member, key, place, 0, Range(INT32_MIN, INT32_MAX));
}

constexpr CBlockField kSdiRows[] = {
    // Read back whole from byte 36, never sent.
    Field(&CScanBlock::mAudioControl, "_audioControl", kNotOnWire, 0, Range(0, 255)),
    Choice(&CKivSdi::mHdmiAudioChannelRange, "_HdmiAudioChannelRange", Bits(36, 0xC0)),
    Choice(&CKivSdi::mHdmiOrDvi, "_hdmiOrDvi", Bits(39, 0x03)),
    Choice(&CKivSdi::mHdmiFormat, CKivSdi::kHdmiFormatKey, Bits(39, 0x0C)),
    Choice(&CKivSdi::mHdmiBitDepth, "_hdmiBitDepth", Bits(39, 0x30)),
    Choice(&CKivSdi::mHdmiColorRange, "_hdmiColorRange", Bits(39, 0xC0)),
    Choice(&CKivSdi::mHdmiAudioSelect, "_hdmiAudioSelect", Bits(40, 0x03)),
    Choice(&CKivSdi::mAnalogAudioSelect, "_analogAudioSelect", Bits(40, 0x0C)),
    Switch(&CKivSdi::mMuteHdmi, "_muteHdmi", Bits(40, 0x10), false),
    Switch(&CKivSdi::mMuteEmbedded, "_muteEmbedded", Bits(40, 0x20), false),
    Switch(&CKivSdi::mMuteAnalog, "_muteAnalog", Bits(40, 0x40), false),
    Field(&CKivSdi::mSdiInputFormat, "_sdiInputFormat", kNotOnWire, 0, Range(INT32_MIN, INT32_MAX))
        .KeptOnReset(),
    Field(&CKivSdi::mSdiInputFps, "_sdiInputFps", kNotOnWire, 0, Range(INT32_MIN, INT32_MAX))
        .KeptOnReset(),
};
constexpr auto kKivSdiFields = RotatingScanFields::Join(Rows::kRegion, Rows::kPicture, kSdiRows);
static_assert(IsSoundFieldTable(CFieldTable(kKivSdiFields.data(), kKivSdiFields.size()),
                                CKivSdi::kBlockSize));

} // namespace

CKivSdi::CKivSdi(CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CRotatingScanBlock(engine, fpgaId, blockId, kBlockSize,
                         CFieldTable(kKivSdiFields.data(), kKivSdiFields.size()), 0xFF)
{
    ClearToFactoryDefaults();
}

void CKivSdi::Unpack(const uint8* bytes)
{
    CRotatingScanBlock::Unpack(bytes);
    mAudioControl = bytes[36];
}

int CKivSdi::StreamIn(CCommProtocol& protocol)
{
    if (CFieldBlock::StreamIn(protocol) == 0)
        return 0;
    std::array<uint8, kMeasuredSize> live{};
    if (ReadMeasuredImage(protocol, live.data(), kMeasuredSize, kMeasuredAddress))
    {
        mSdiOutDisabled = (live[15] & 0x80) != 0;
        mSdiInputFps = live[21] & 0x0F;
        mSdiInputFormat = (live[21] >> 4) & 0x07;
        mHdmiOutColorSpace = live[26] & 0x03;
        mHdmiOutTenBit = (live[26] >> 2) & 1;
        mHdmiOutSmpteRange = (live[26] >> 3) & 1;
        mHdmiOutStatusBit4 = (live[26] >> 4) & 1;
        mHdmiOutIsHdmi = (live[26] >> 5) & 1;
    }
    return kBlockSize;
}

uint8 CKivSdi::RegisterImageByte(uint16 address) const
{
    if (address >= 3 && address < 3 + kBlockSize)
        return Pack()[address - 3];
    if (address == 69)
        return uint8((mSdiInputFormat & 0x07) << 4 | (mSdiInputFps & 0x0F));
    if (address == 74)
        return uint8((mHdmiOutColorSpace & 0x03) | (mHdmiOutTenBit & 1) << 2 |
                     (mHdmiOutSmpteRange & 1) << 3 | (mHdmiOutStatusBit4 & 1) << 4 |
                     (mHdmiOutIsHdmi & 1) << 5);
    return 0;
}
