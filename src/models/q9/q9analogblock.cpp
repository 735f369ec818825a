/*
 * Codes three analog output settings into one byte of the block and back, and decodes the
 * converter's registers into values a panel can show. Pack and Unpack are the two directions for
 * the settings and must agree bit for bit. Status flows one way: ParseHardwareStatusRegisters
 * reads raw codes through a table and then works out the final values from them. The status
 * getters choose between the stored settings and the switches by the USB control flag, so they are
 * as fresh as the last parse.
 */
#include "models/q9/q9analogblock.h"

#include "models/common/statusfield.h"

namespace
{
// Byte 9 of the block.
constexpr uint8 kAnalogComponentBit = 0x02;
// Colour space is spread over two bits: RGB sets this one, Beta sets 0x20, and SMPTE is the
// absence of both.
constexpr uint8 kAnalogRgbBit = 0x04;
constexpr uint8 kPedestalBit = 0x08;
constexpr uint8 kBetacamBit = 0x20;

// DAC status code (register 8) to DAC mode; codes 5 and 8 name no mode.
constexpr int kDacModeOfCode[29] = {4,  5,  6,  7,  8,  0,  10, 11, 0, 18, 20, 12, 19, 21, 15,
                                    23, 27, 25, 13, 17, 16, 14, 1,  2, 9,  3,  22, 24, 26};

// In preset-key order; Pack and Unpack code them into byte 9.
constexpr CBlockField kQ9AnalogFields[] = {
    Field(&CQ9Analog::mOutputFormat, "_outputFormat", kNotOnWire,
          CQ9Analog::kOutputFormat_Composite, Range(0, 1))
        .Named("Output > Format"),
    Field(&CQ9Analog::mOutputColorSpace, "_outputColorSpace", kNotOnWire, kInputColorSpace_RGB,
          Range(0, 2))
        .Named("Output > Color Space"),
    Field(&CQ9Analog::mOutputPedestal, "_outputPedestal", kNotOnWire,
          CQ9Analog::kOutputPedestal_Off, Range(0, 1))
        .NonZeroIsOn()
        .Named("Output > Pedestal"),
};
static_assert(IsSoundFieldTable(kQ9AnalogFields, CQ9Analog::kBlockLength));

// Registers 4 to 7; register 8 is a signed byte (DacModeOfRegister).
constexpr CStatusField<CQ9Analog> kQ9AnalogOwnStatus[] = {
    StatusField(&CQ9Analog::mSdiInputPresent, Bits(4, 0x08)),
    StatusField(&CQ9Analog::mSdiInputValid, Bits(4, 0x04)),
    StatusField(&CQ9Analog::mLedCode, Bits(5, 0x30)),
    StatusField(&CQ9Analog::mPayloadIdPresent, Bits(6, 0x80)),
    StatusField(&CQ9Analog::mPayloadStandard, Bits(6, 0x70)),
    StatusField(&CQ9Analog::mPayloadRateCode, Bits(6, 0x0F)),
    StatusField(&CQ9Analog::mPayloadLinkCode, Bits(7, 0xC0)),
    StatusField(&CQ9Analog::mPayloadProgressive, Bits(7, 0x10)),
    StatusField(&CQ9Analog::mPayloadBitDepthCode, Bits(7, 0x0C)),
    StatusField(&CQ9Analog::mPayloadSamplingCode, Bits(7, 0x03)),
};
// Adds the fields the Q9 blocks share to those above. The status rate code, the USB control flag
// and the switch bits come in this way, as this block's own table does not list them.
constexpr auto kQ9AnalogStatus = Q9::StatusFields(kQ9AnalogOwnStatus);
static_assert(IsSoundStatusTable(kQ9AnalogStatus));

// A link or bit-depth code counted from 1; 0 for code 3, which is not valid.
int32 ValidCodeFromOne(int32 code)
{
    // Moving the codes up frees 0 to mean not valid: 0, 1 and 2 become 1, 2 and 3, and 3 becomes
    // 0.
    return code == 3 ? 0 : code + 1;
}
} // namespace

CQ9Analog::CQ9Analog(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockLength, kQ9AnalogFields)
{
    ClearToFactoryDefaults();
}

CQ9Analog::~CQ9Analog() = default;

uint8 CQ9Analog::EncodeSettings() const
{
    uint8 byte = 0;
    // The bit means Component, the reverse of the enum, where Component is 0. Composite, RGB and
    // no pedestal give 0x04; Component, Beta and pedestal give 0x02 + 0x20 + 0x08 = 0x2A.
    if (mOutputFormat != kOutputFormat_Composite)
        byte |= kAnalogComponentBit;
    if (mOutputColorSpace == kInputColorSpace_RGB)
        byte |= kAnalogRgbBit;
    if (mOutputPedestal != kOutputPedestal_Off)
        byte |= kPedestalBit;
    if (mOutputColorSpace == kInputColorSpace_Beta)
        byte |= kBetacamBit;
    return byte;
}

void CQ9Analog::Pack(uint8* bytes) const
{
    bytes[kSettingsByte] = EncodeSettings();
}

void CQ9Analog::Unpack(const uint8* bytes)
{
    const uint8 byte = bytes[kSettingsByte];
    mOutputFormat =
        (byte & kAnalogComponentBit) ? kOutputFormat_Component : kOutputFormat_Composite;
    // RGB is tested first, so a byte with both colour bits set reads as RGB. EncodeSettings never
    // sets both: 0x24 unpacks as Composite RGB and would be coded again as 0x04.
    if (byte & kAnalogRgbBit)
        mOutputColorSpace = kInputColorSpace_RGB;
    else if (byte & kBetacamBit)
        mOutputColorSpace = kInputColorSpace_Beta;
    else
        mOutputColorSpace = kInputColorSpace_SMPTE;
    mOutputPedestal = (byte & kPedestalBit) ? kOutputPedestal_On : kOutputPedestal_Off;
}

int CQ9Analog::DacModeOfRegister(uint8 value)
{
    // The cast makes values from 0x80 up negative, so 0xFF becomes -1 and gives mode 0, as do
    // codes above 28. The range test must stay in step with the table's 29 entries. Code 22 gives
    // mode 1.
    const int code = static_cast<int8>(value);
    return code >= 0 && code <= 28 ? kDacModeOfCode[code] : 0;
}

void CQ9Analog::ParseHardwareStatusRegisters(const uint8* registers)
{
    if (!registers)
        return;
    // The raw codes have to be read first, since all the values below except the DAC mode are
    // worked out from them.
    ReadStatusFields(*this, kQ9AnalogStatus, registers);
    mStatusFrameRate = Q9::FrameRateCode(mStatusRateCode);
    mDacMode = DacModeOfRegister(registers[8]);
    // The state is one above the code: 0x10 in register 5 is code 1, which becomes 2, green.
    mLedState = mLedCode + 1;
    mPayloadFrameRate = Q9::FrameRateCode(mPayloadRateCode);
    mPayloadLink = ValidCodeFromOne(mPayloadLinkCode);
    mPayloadScan = mPayloadProgressive ? 2 : 1;
    mPayloadBitDepth = ValidCodeFromOne(mPayloadBitDepthCode);
    // All four sampling codes are valid, so there is no test for 3 as there is for link and bit
    // depth.
    mPayloadSampling = mPayloadSamplingCode + 1;
}

int CQ9Analog::GetOutputFormatStatus() const
{
    if (mUsbControl)
        return mOutputFormat;
    return mSwitchBit1 ? kOutputFormat_Component : kOutputFormat_Composite;
}

int CQ9Analog::GetOutputColorSpaceStatus() const
{
    return mUsbControl ? mOutputColorSpace : Q9::ColorSpaceOfSwitches(mSwitchBit2, mSwitchBit3);
}

int CQ9Analog::GetOutputPedestalStatus() const
{
    // Switch 3 also helps to select the colour space above, so under switch control the two cannot
    // be chosen independently. The flag converts to 0 or 1, the enum's Off and On.
    return mUsbControl ? mOutputPedestal : mSwitchBit3;
}
