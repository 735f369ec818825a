#include "models/kivdvi/kivsdiblock.h"

#include <array>
#include <cstdint>

#include "protocol/commprotocol.h"

namespace
{

using Rows = RotatingScanFields::Shared<0>;

constexpr CBlockField kSdiRows[] = {
    // Read back whole from byte 36, never sent.
    Field(&CScanBlock::mAudioControl, "_audioControl", kNotOnWire, 0, Range(0, 255))
        .Named("Audio > Audio Control"),
    // The HDMI/DVI output's and the audio maps' settings take the values their
    // lists offer; a preset's other values load as the factory value. The
    // HDMI map stores one pair (1) or all eight channels (2), a factory block 0.
    Field(&CKivSdi::mHdmiAudioChannelRange, "_HdmiAudioChannelRange", Bits(36, 0xC0), 0,
          Range(0, 2))
        .Named("Audio > HDMI Output Map (Channels)"),
    Field(&CKivSdi::mHdmiOrDvi, "_hdmiOrDvi", Bits(39, 0x03), 0, Range(0, 2))
        .Named("HDMI > HDMI/DVI"),
    Field(&CKivSdi::mHdmiFormat, CKivSdi::kHdmiFormatKey, Bits(39, 0x0C), 0, Range(0, 3))
        .Named("HDMI > Color Space"),
    Field(&CKivSdi::mHdmiBitDepth, "_hdmiBitDepth", Bits(39, 0x30), 0, Range(0, 2))
        .Named("HDMI > Bit Depth"),
    Field(&CKivSdi::mHdmiColorRange, "_hdmiColorRange", Bits(39, 0xC0), 0, Range(0, 2))
        .Named("HDMI > RGB Range"),
    Field(&CKivSdi::mHdmiAudioSelect, "_hdmiAudioSelect", Bits(40, 0x03), 0, Range(0, 3))
        .Named("Audio > HDMI Output Map"),
    Field(&CKivSdi::mAnalogAudioSelect, "_analogAudioSelect", Bits(40, 0x0C), 0, Range(0, 3))
        .Named("Audio > Analog Output Map"),
    Switch(&CKivSdi::mMuteHdmi, "_muteHdmi", Bits(40, 0x10), false).Named("Audio > HDMI Mute"),
    Switch(&CKivSdi::mMuteEmbedded, "_muteEmbedded", Bits(40, 0x20), false)
        .Named("Audio > SDI Mute"),
    Switch(&CKivSdi::mMuteAnalog, "_muteAnalog", Bits(40, 0x40), false)
        .Named("Audio > Analog Mute"),
    Field(&CKivSdi::mSdiInputFormat, "_sdiInputFormat", kNotOnWire, 0, Range(INT32_MIN, INT32_MAX))
        .KeptOnReset()
        .Reported()
        .Named("SDI Input Format (reported)"),
    Field(&CKivSdi::mSdiInputFps, "_sdiInputFps", kNotOnWire, 0, Range(INT32_MIN, INT32_MAX))
        .KeptOnReset()
        .Reported()
        .Named("SDI Input Frame Rate (reported)"),
};
constexpr auto kKivSdiFields = RotatingScanFields::Join(Rows::kRegion, Rows::kPicture, kSdiRows);
static_assert(IsSoundFieldTable(CFieldTable(kKivSdiFields.data(), kKivSdiFields.size()),
                                CKivSdi::kBlockSize));

// What the KIV-SDI's measured image tells beside the timing, its bytes
// counted from the image's first (register 48): the SDI output turned off,
// the SDI input's format (register 69) and the HDMI/DVI output's state
// (register 74).
constexpr uint8 kInputFormatByte = 21;
constexpr uint8 kHdmiOutByte = 26;
constexpr CStatusField<CKivSdi> kKivSdiMeasuredRows[] = {
    StatusField(&CKivSdi::mSdiOutDisabled, Bits(15, 0x80)),
    StatusField(&CKivSdi::mSdiInputFormat, Bits(kInputFormatByte, 0x70)),
    StatusField(&CKivSdi::mSdiInputFps, Bits(kInputFormatByte, 0x0F)),
    StatusField(&CKivSdi::mHdmiOutIsHdmi, Bits(kHdmiOutByte, 0x20)),
    StatusField(&CKivSdi::mHdmiOutStatusBit4, Bits(kHdmiOutByte, 0x10)),
    StatusField(&CKivSdi::mHdmiOutSmpteRange, Bits(kHdmiOutByte, 0x08)),
    StatusField(&CKivSdi::mHdmiOutTenBit, Bits(kHdmiOutByte, 0x04)),
    StatusField(&CKivSdi::mHdmiOutColorSpace, Bits(kHdmiOutByte, 0x03)),
};
static_assert(IsSoundStatusTable(kKivSdiMeasuredRows));
static_assert(ShareNoBit(kKivSdiMeasuredRows, kRotatingMeasuredRows));

// The byte of the measured image the rows put the block's members back into.
uint8 MeasuredByte(const CKivSdi& block, uint8 byte)
{
    int packed = 0;
    for (const CStatusField<CKivSdi>& row : kKivSdiMeasuredRows)
    {
        if (row.mPlace.mByte != byte)
            continue;
        const int value = row.mValue ? block.*row.mValue : row.mFlag ? int(block.*row.mFlag) : 0;
        packed |= (value << row.mPlace.Shift()) & row.mPlace.mMask;
    }
    return uint8(packed);
}

} // namespace

CKivSdi::CKivSdi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CRotatingScanBlock(engine, fpgaId, blockId, kBlockSize,
                         CFieldTable(kKivSdiFields.data(), kKivSdiFields.size()), 0xFF, Range(0, 3))
{
    ClearToFactoryDefaults();
}

void CKivSdi::Unpack(const uint8* bytes)
{
    CRotatingScanBlock::Unpack(bytes);
    mAudioControl = bytes[36];
}

int CKivSdi::StreamIn(const CCommProtocol& protocol)
{
    if (CScanBlock::StreamIn(protocol) == 0)
        return 0;
    std::array<uint8, kMeasuredSize> live{};
    if (ReadMeasuredImage(protocol, live.data(), kMeasuredSize, kMeasuredAddress))
        ReadStatusFields(*this, kKivSdiMeasuredRows, live.data());
    return kBlockSize;
}

uint8 CKivSdi::RegisterImageByte(uint16 address) const
{
    if (address >= 3 && address < 3 + kBlockSize)
        return Pack()[address - 3];
    if (address == kMeasuredAddress + kInputFormatByte ||
        address == kMeasuredAddress + kHdmiOutByte)
        return MeasuredByte(*this, uint8(address - kMeasuredAddress));
    return 0;
}
