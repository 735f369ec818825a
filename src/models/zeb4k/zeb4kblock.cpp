#include "models/zeb4k/zeb4kblock.h"

#include <QSettings>

#include <algorithm>
#include <vector>

#include "models/common/savedgamut.h"
#include "engine/cmdengine.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{
// Block byte of a device address.
constexpr uint8 At(uint32 address)
{
    return uint8(address - CProbedFpgaBlock::kBlockAddress);
}

// A field at a device address, any value its bits can hold.
constexpr CBlockField Setting(int32 CZeb4K::*member, const char* key, uint32 address, uint8 mask,
                              int32 factory)
{
    const CFieldPlace place = Bits(At(address), mask);
    return Field(member, key, place, factory, Range(0, (1 << place.Width()) - 1));
}

// In preset-key order; the keyless settings after them.
constexpr CBlockField kZeb4KFields[] = {
    Setting(&CZeb4K::mInGenlockSelect, "_inGenlockSelect", 5, 0x70, 0),
    Setting(&CZeb4K::mInGenlockFractionalRate, "_inGenlockFractionalRate", 5, 0x03, 0),
    Setting(&CZeb4K::mInSystemLossOfSignal, "_inSystemLossOfSignal", 6, 0xF0, 0),
    // Saved by Save itself: the preset carries the whole byte.
    Field(&CZeb4K::mInSystemMuteDelay, nullptr, Bits(At(6), 0x0F), 0, Range(0, 255)),
    Setting(&CZeb4K::mInSDIBitDepth, "_inSDIBitDepth", 8, 0xC0, 0),
    Setting(&CZeb4K::mInSDIRGBRange, "_inSDIRGBRange", 8, 0x30, 0),
    Setting(&CZeb4K::mInSDIColorSpace, "_inSDIColorSpace", 8, 0x0F, 0),
    Setting(&CZeb4K::mInSDIAudioSrc, "_inSDIAudioSrc", 9, 0x40, 1),
    Setting(&CZeb4K::mInSDIAudioNonPCMProcessing, "_inSDIAudioNonPCMProcessing", 9, 0x20, 0),
    Setting(&CZeb4K::mInSDIAudioUnsupportedNonPCMProcessing,
            "_inSDIAudioUnsupportedNonPCMProcessing", 9, 0x10, 0),
    Setting(&CZeb4K::mInSDI3GBMode, "_inSDI3GBMode", 9, 0x0C, 0),
    Setting(&CZeb4K::mInSDIVideoFormat, "_inSDIVideoFormat", 9, 0x03, 0),
    Setting(&CZeb4K::mInSDIEOTF, "_inSDIEOTF", 10, 0x38, 0),
    Setting(&CZeb4K::mInSDIColorimetry, "_inSDIColorimetry", 10, 0x07, 0),
    Setting(&CZeb4K::mInHDMIAudioSrc, "_inHDMIAudioSrc", 11, 0x10, 1),
    Setting(&CZeb4K::mInHDMIEOTF, "_inHDMIEOTF", 12, 0xE0, 0),
    Setting(&CZeb4K::mInHDMIColorimetry, "_inHDMIColorimetry", 12, 0x1C, 0),
    Setting(&CZeb4K::mInHDMIAudioNonPCMProcessing, "_inHDMIAudioNonPCMProcessing", 11, 0x08, 0),
    Setting(&CZeb4K::mInHDMIAudioUnsupportedNonPCMProcessing,
            "_inHDMIAudioUnsupportedNonPCMProcessing", 11, 0x04, 0),
    Setting(&CZeb4K::mInHDMIRGBRange, "_inHDMIRGBRange", 11, 0x03, 0),
    Setting(&CZeb4K::mEDIDYCbCrSupport, "_eDIDYCbCrSupport", 12, 0x02, 0),
    Setting(&CZeb4K::mEDIDMaxAudioChannels, "_eDIDMaxAudioChannels", 12, 0x01, 0),
    Setting(&CZeb4K::mEDIDFrameRate, "_eDIDFrameRate", 13, 0xF0, 0),
    Setting(&CZeb4K::mEDIDPreferredVideoFormat, "_eDIDPreferredVideoFormat", 13, 0x0F, 0),
    Setting(&CZeb4K::mScalerFrameRate, "_scalerFrameRate", 16, 0xF0, 0),
    Setting(&CZeb4K::mScalerPreferredVideoFormat, "_scalerPreferredVideoFormat", 16, 0x0F, 0),
    Setting(&CZeb4K::mScalerSDAspectConvert, "_scalerSDAspectConvert", 17, 0xF0, 0),
    Setting(&CZeb4K::mScalerSource, "_scalerSource", 17, 0x01, 0),
    Setting(&CZeb4K::mScalerSDUpFromSD, "_scalerSDUpFromSD", 18, 0xF0, 0),
    // The converter does not report its down-conversion and the panel has no
    // control for it, so a preset's choice would go out once and be dropped at
    // the next reload: only the 0 every write carries is taken.
    Setting(&CZeb4K::mScalerDownToSD, "_scalerDownToSD", 18, 0x0F, 0).WithChoices(Range(0, 0)),
    Setting(&CZeb4K::mOutSDIHDREotf, "_outSDIHDREotf", 20, 0x38, 0),
    Setting(&CZeb4K::mOutSDIHDRColorimetry, "_outSDIHDRColorimetry", 20, 0x07, 0),
    Setting(&CZeb4K::mOutHDMIHDRDolbyVision, "_outHDMIHDRDolbyVision", 21, 0x40, 0),
    Setting(&CZeb4K::mOutHDMIHDRColorimetry, "_outHDMIHDRColorimetry", 21, 0x0F, 0),
    Setting(&CZeb4K::mOutHDMIHDRMetadata, "_outHDMIHDRMetadata", 22, 0xF0, 0),
    Setting(&CZeb4K::mOutHDMIHDREotf, "_outHDMIHDREotf", 22, 0x07, 0),
    Setting(&CZeb4K::mOutSDIControlPtoPsF, "_outSDIControlPtoPsF", 51, 0x80, 0),
    Setting(&CZeb4K::mOutSDIControl3GMode, "_outSDIControl3GMode", 51, 0x40, 0),
    Setting(&CZeb4K::mOutSDIControlPadCrop, "_outSDIControlPadCrop", 51, 0x30, 1),
    Setting(&CZeb4K::mOutSDIControlSDIOut2Loop, "_outSDIControlSDIOut2Loop", 51, 0x08, 0),
    Setting(&CZeb4K::mOutSDIControlSource, "_outSDIControlSource", 51, 0x03, 0),
    Setting(&CZeb4K::mOutSDIControlBitDepth, "_outSDIControlBitDepth", 52, 0xC0, 0),
    Setting(&CZeb4K::mOutSDIControlRGBRange, "_outSDIControlRGBRange", 52, 0x30, 0),
    Setting(&CZeb4K::mOutSDIControlColorSpace, "_outSDIControlColorSpace", 52, 0x0F, 0),
    Setting(&CZeb4K::mOutSDIControlLossOfInput, "_outSDIControlLossOfInput", 53, 0x30, 0),
    Setting(&CZeb4K::mOutSDIControlHDMIAudioAssign, "_outSDIControlHDMIAudioAssign", 54, 0x10, 0),
    Setting(&CZeb4K::mOutHDMIControlPadCrop, "_outHDMIControlPadCrop", 57, 0x30, 0),
    Setting(&CZeb4K::mOutHDMIControlSource, "_outHDMIControlSource", 57, 0x03, 0),
    Setting(&CZeb4K::mOutHDMIControlBitsPerPixel, "_outHDMIControlBitsPerPixel", 58, 0xC0, 0),
    Setting(&CZeb4K::mOutHDMIControlRGBRange, "_outHDMIControlRGBRange", 58, 0x30, 0),
    Setting(&CZeb4K::mOutHDMIControlColorSpace, "_outHDMIControlColorSpace", 58, 0x0F, 0),
    Setting(&CZeb4K::mOutHDMIControlLossOfInput, "_outHDMIControlLossOfInput", 59, 0x30, 0),
    Setting(&CZeb4K::mOutHDMIControlHDMI_DVI, "_outHDMIControlHDMI_DVI", 60, 0x0C, 0),
    Setting(&CZeb4K::mOutHDMIControlHDMIVersion, "_outHDMIControlHDMIVersion", 60, 0x03, 0),
    Setting(&CZeb4K::mOutHDMIControlAudioSelect, "_outHDMIControlAudioSelect", 61, 0x40, 0),
    Setting(&CZeb4K::mOutHDMIControlAudioChannelCount, "_outHDMIControlAudioChannelCount", 61, 0x30,
            0),
    Setting(&CZeb4K::mScreenSaverControlScreenSaver, "_screenSaverControlScreenSaver", 67, 0x03, 2),
    Setting(&CZeb4K::mScreenSaverControlDisplayIntensity, "_screenSaverControlDisplayIntensity", 67,
            0x7C, 5),
    Setting(&CZeb4K::mScreenSaverControlTimeout, "_screenSaverControlTimeout", 68, 0x07, 3),

    // Without preset keys: a preset load puts them back to their factory values.
    Field(&CZeb4K::mRawByte14, nullptr, Bits(At(14), 0xFF), 10, Range(0, 255)),
    Field(&CZeb4K::mOutSDIControlAudioMuteDelay, nullptr, Bits(At(53), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutSDIControlAudioOffsetHigh, nullptr, Bits(At(54), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutSDIControlAudioOffsetLow, nullptr, Bits(At(55), 0xFF), 0, Range(0, 255)),
    Field(&CZeb4K::mOutHDMIControlAudioMuteDelay, nullptr, Bits(At(59), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutHDMIControlAudioOffsetHigh, nullptr, Bits(At(61), 0x0F), 0, Range(0, 255)),
    Field(&CZeb4K::mOutHDMIControlAudioOffsetLow, nullptr, Bits(At(62), 0xFF), 0, Range(0, 255)),
    // The mastering metadata in the order of the CTA-861.3 descriptor.
    MetadataWord(&CZeb4K::mDigitalPrimariesX0, nullptr, At(24), 13250),
    MetadataWord(&CZeb4K::mDigitalPrimariesY0, nullptr, At(26), 34500),
    MetadataWord(&CZeb4K::mDigitalPrimariesX1, nullptr, At(28), 7500),
    MetadataWord(&CZeb4K::mDigitalPrimariesY1, nullptr, At(30), 3000),
    MetadataWord(&CZeb4K::mDigitalPrimariesX2, nullptr, At(32), 34000),
    MetadataWord(&CZeb4K::mDigitalPrimariesY2, nullptr, At(34), 16000),
    MetadataWord(&CZeb4K::mWhitePointX, nullptr, At(36), 15635),
    MetadataWord(&CZeb4K::mWhitePointY, nullptr, At(38), 16450),
    MetadataWord(&CZeb4K::mMaxDisplayMasteringLuminance, nullptr, At(40), 1000),
    MetadataWord(&CZeb4K::mMinDisplayMasteringLuminance, nullptr, At(42), 5),
    MetadataWord(&CZeb4K::mMaxCLL, nullptr, At(44), 1000),
    MetadataWord(&CZeb4K::mMaxFALL, nullptr, At(46), 400),
};
static_assert(IsSoundFieldTable(kZeb4KFields, CZeb4K::kBlockSize));

const QString kMuteDelayKey = QStringLiteral("_inSystemMuteDelay");

int32 Take(const uint8* image, uint32 address, uint8 mask)
{
    return int32((image[address] & mask) >> CFieldPlace{0, mask}.Shift());
}

int32 Word(const uint8* image, uint32 address)
{
    return int32(image[address] | image[address + 1] << 8);
}

// The status fields that are plain bits of one register.
struct CStatusBits
{
    int32 CZeb4KStatus::*mMember;
    uint16 mAddress;
    uint8 mMask;
};

constexpr CStatusBits kStatusBits[] = {
    {&CZeb4KStatus::mStatDieTemperature, 96, 0xFF},
    {&CZeb4KStatus::mStatSDIOutAudioNonPCMOff, 107, 0x80},
    {&CZeb4KStatus::mStatSDIOutAudioUnsupported, 107, 0x60},
    {&CZeb4KStatus::mStatSDIOutAudioDataType, 107, 0x1F},
    {&CZeb4KStatus::mStatSDIOutAudioSupported, 108, 0x80},
    {&CZeb4KStatus::mStatSDIOutAudioNonPCM, 108, 0x40},
    {&CZeb4KStatus::mStatSDIOutAudioState, 108, 0x30},
    {&CZeb4KStatus::mStatAddr108Bits3to2, 108, 0x0C},
    {&CZeb4KStatus::mStatAddr108Bits1to0, 108, 0x03},
    {&CZeb4KStatus::mStatHDMIOutAudioNonPCMOff, 109, 0x80},
    {&CZeb4KStatus::mStatHDMIOutAudioUnsupported, 109, 0x60},
    {&CZeb4KStatus::mStatHDMIOutAudioDataType, 109, 0x1F},
    {&CZeb4KStatus::mStatHDMIOutAudioSupported, 110, 0x80},
    {&CZeb4KStatus::mStatHDMIOutAudioNonPCM, 110, 0x40},
    {&CZeb4KStatus::mStatHDMIOutAudioState, 110, 0x30},
    {&CZeb4KStatus::mStatAddr110Bits3to2, 110, 0x0C},
    {&CZeb4KStatus::mStatAddr110Bits1to0, 110, 0x03},
    {&CZeb4KStatus::mStatRefRate, 111, 0xF0},
    {&CZeb4KStatus::mStatRefFormat, 111, 0x0F},
    {&CZeb4KStatus::mStatGenlockLocked, 112, 0x80},
    {&CZeb4KStatus::mStatGenlockSource, 112, 0x70},
    {&CZeb4KStatus::mStatGenlockRateFamily, 112, 0x03},
    {&CZeb4KStatus::mStatSDIInRaster, 113, 0xF0},
    {&CZeb4KStatus::mStatSDIInRate, 113, 0x0F},
    {&CZeb4KStatus::mStatSDIInRGBRange, 114, 0x80},
    {&CZeb4KStatus::mStatAddr114Bit6, 114, 0x40},
    {&CZeb4KStatus::mStatSDIInBitDepth, 114, 0x30},
    {&CZeb4KStatus::mStatSDIInSampling, 114, 0x0C},
    {&CZeb4KStatus::mStatSDIInScan, 114, 0x03},
    {&CZeb4KStatus::mStatSDIInLink2, 115, 0x80},
    {&CZeb4KStatus::mStatSDIInPresent, 115, 0x40},
    {&CZeb4KStatus::mStatAddr115Bit5, 115, 0x20},
    {&CZeb4KStatus::mStatSDIInLinkRate, 115, 0x1C},
    {&CZeb4KStatus::mStatSDIInLevel, 115, 0x03},
    {&CZeb4KStatus::mStatAddr120Bits3to0, 120, 0x0F},
    {&CZeb4KStatus::mStatSDIInAudioNonPCMOff, 121, 0x80},
    {&CZeb4KStatus::mStatSDIInAudioUnsupported, 121, 0x60},
    {&CZeb4KStatus::mStatSDIInAudioDataType, 121, 0x1F},
    {&CZeb4KStatus::mStatSDIInAudioSupported, 122, 0x80},
    {&CZeb4KStatus::mStatSDIInAudioNonPCM, 122, 0x40},
    {&CZeb4KStatus::mStatSDIInAudioState, 122, 0x30},
    {&CZeb4KStatus::mStatAddr122Bits3to2, 122, 0x0C},
    {&CZeb4KStatus::mStatAddr122Bits1to0, 122, 0x03},
    {&CZeb4KStatus::mStatHDMIInRaster, 123, 0xF0},
    {&CZeb4KStatus::mStatHDMIInRate, 123, 0x0F},
    {&CZeb4KStatus::mStatHDMIInScan, 124, 0xC0},
    {&CZeb4KStatus::mStatAddr124Bits5to4, 124, 0x30},
    {&CZeb4KStatus::mStatHDMIInConnected, 124, 0x08},
    {&CZeb4KStatus::mStatAddr124Bit2, 124, 0x04},
    {&CZeb4KStatus::mStatAddr124Bit1, 124, 0x02},
    {&CZeb4KStatus::mStatAddr124Bit0, 124, 0x01},
    {&CZeb4KStatus::mStatHDMIInHDRInfoFrame, 125, 0x01},
    {&CZeb4KStatus::mStatAddr126Bit7, 126, 0x80},
    {&CZeb4KStatus::mStatHDMIInRGBRange, 126, 0x40},
    {&CZeb4KStatus::mStatHDMIInBitsPerPixel, 126, 0x38},
    {&CZeb4KStatus::mStatHDMIInColorSpace, 126, 0x07},
    {&CZeb4KStatus::mStatAddr127Bit7, 127, 0x80},
    {&CZeb4KStatus::mStatAddr127Bit6, 127, 0x40},
    {&CZeb4KStatus::mStatAddr127Bit5, 127, 0x20},
    {&CZeb4KStatus::mStatAddr127Bits4to0, 127, 0x1F},
    {&CZeb4KStatus::mStatAddr128Bit7, 128, 0x80},
    {&CZeb4KStatus::mStatAddr128Bits6to4, 128, 0x70},
    {&CZeb4KStatus::mStatAddr128Bits3to0, 128, 0x0F},
    {&CZeb4KStatus::mStatAddr129Bits4to2, 129, 0x1C},
    {&CZeb4KStatus::mStatAddr129Bits1to0, 129, 0x03},
    {&CZeb4KStatus::mStatHDMIInAudioNonPCMOff, 130, 0x80},
    {&CZeb4KStatus::mStatHDMIInAudioUnsupported, 130, 0x60},
    {&CZeb4KStatus::mStatHDMIInAudioDataType, 130, 0x1F},
    {&CZeb4KStatus::mStatHDMIInAudioSupported, 131, 0x80},
    {&CZeb4KStatus::mStatHDMIInAudioNonPCM, 131, 0x40},
    {&CZeb4KStatus::mStatHDMIInAudioState, 131, 0x30},
    {&CZeb4KStatus::mStatAddr131Bits3to2, 131, 0x0C},
    {&CZeb4KStatus::mStatAddr131Bits1to0, 131, 0x03},
    {&CZeb4KStatus::mStatScalerRate, 132, 0xF0},
    {&CZeb4KStatus::mStatScalerFormat, 132, 0x0F},
    {&CZeb4KStatus::mStatAddr133Bits7to4, 133, 0xF0},
    {&CZeb4KStatus::mStatScalerSource, 133, 0x01},
    {&CZeb4KStatus::mStatAddr134Bits7to4, 134, 0xF0},
    {&CZeb4KStatus::mStatAddr134Bits3to0, 134, 0x0F},
    {&CZeb4KStatus::mStatSDIOutRaster, 135, 0xF0},
    {&CZeb4KStatus::mStatSDIOutRate, 135, 0x0F},
    {&CZeb4KStatus::mStatAddr136Bit7, 136, 0x80},
    {&CZeb4KStatus::mStatSDIOutRGBRange, 136, 0x40},
    {&CZeb4KStatus::mStatSDIOutScan, 136, 0x30},
    {&CZeb4KStatus::mStatSDIOutBitDepth, 136, 0x0C},
    {&CZeb4KStatus::mStatSDIOutSampling, 136, 0x03},
    {&CZeb4KStatus::mStatSDIOutHDMIAudio, 137, 0xC0},
    {&CZeb4KStatus::mStatSDIOutSource, 137, 0x30},
    {&CZeb4KStatus::mStatSDIOutPadCrop, 137, 0x0C},
    {&CZeb4KStatus::mStatSDIOutLoss, 137, 0x03},
    {&CZeb4KStatus::mStatSDIOut2Loop, 138, 0x80},
    {&CZeb4KStatus::mStatSDIOutLinkRate, 138, 0x70},
    {&CZeb4KStatus::mStatAddr138Bits3to2, 138, 0x0C},
    {&CZeb4KStatus::mStatSDIOutLevel, 138, 0x03},
    {&CZeb4KStatus::mStatHDMIOutRaster, 139, 0xF0},
    {&CZeb4KStatus::mStatHDMIOutRate, 139, 0x0F},
    {&CZeb4KStatus::mStatHDMIOutRGBRange, 140, 0x40},
    {&CZeb4KStatus::mStatHDMIOutScan, 140, 0x30},
    {&CZeb4KStatus::mStatHDMIOutBitsPerPixel, 140, 0x0C},
    {&CZeb4KStatus::mStatHDMIOutColorSpace, 140, 0x03},
    {&CZeb4KStatus::mStatHDMIOutSDIAudio, 141, 0xC0},
    {&CZeb4KStatus::mStatHDMIOutSource, 141, 0x30},
    {&CZeb4KStatus::mStatHDMIOutPadCrop, 141, 0x0C},
    {&CZeb4KStatus::mStatHDMIOutLoss, 141, 0x03},
    {&CZeb4KStatus::mStatAddr142Bits7to4, 142, 0xF0},
    {&CZeb4KStatus::mStatHDMIOutActive, 142, 0x08},
    {&CZeb4KStatus::mStatHDMIOutHDMIMode, 142, 0x04},
    {&CZeb4KStatus::mStatHDMIOutVersion, 142, 0x02},
    {&CZeb4KStatus::mStatHDMIOutAudioChannels, 142, 0x01},
    {&CZeb4KStatus::mStatSDIInEOTF, 160, 0x18},
    {&CZeb4KStatus::mStatSDIInColorimetry, 160, 0x07},
    {&CZeb4KStatus::mStatHDMIInEOTF, 162, 0x18},
    {&CZeb4KStatus::mStatHDMIInColorimetry, 162, 0x07},
    {&CZeb4KStatus::mStatSDIOutEOTF, 189, 0x18},
    {&CZeb4KStatus::mStatSDIOutColorimetry, 189, 0x07},
    {&CZeb4KStatus::mStatHDMIOutEOTF, 190, 0x18},
    {&CZeb4KStatus::mStatHDMIOutColorimetry, 190, 0x07},
    {&CZeb4KStatus::mStatOutHDMIHDRState, 217, 0x30},
    {&CZeb4KStatus::mStatOutHDMIMetadata, 217, 0x0F},
};
} // namespace

CZeb4K::CZeb4K(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CProbedFpgaBlock(engine, fpgaId, blockId, kBlockSize, kZeb4KFields)
{
    ClearToFactoryDefaults();
}

bool CZeb4K::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    // A byte, saved as the signed byte it is on the converter.
    settings.setValue(kMuteDelayKey, int(int8_t(uint8(mInSystemMuteDelay))));
    return true;
}

bool CZeb4K::Load(QSettings& settings)
{
    CFieldBlock::Load(settings);
    // Only the low byte counts; the converter takes its low nibble.
    int delay = 0;
    if (ReadPresetNumber(settings, kMuteDelayKey, delay))
        mInSystemMuteDelay = delay & 0xFF;
    return true;
}

int CZeb4K::StreamIn(CCommProtocol& protocol)
{
    ProbeFpga(protocol);
    return kStreamInResult;
}

int CZeb4K::StreamOut(CCommProtocol& protocol, bool live) const
{
    if (!WriteAllowed(protocol))
        return CCommProtocol::kNotDoneYet;
    std::vector<uint8> bytes = Packed();
    if (!live)
        return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize);
    // Both halves go whatever the first answered; bytes 66-71 are always 0.
    const int first = protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress,
                                                        bytes.data(), kLiveWriteLength);
    const int second =
        protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress + kLiveWriteLength,
                                          bytes.data() + kLiveWriteLength, kLiveWriteLength);
    return first != CCommProtocol::kOK ? first : second;
}

void CZeb4K::PackIntoImage(uint8* image) const
{
    const std::vector<uint8> bytes = Packed();
    std::copy(bytes.begin(), bytes.end(), image + kBlockAddress);
}

void CZeb4K::StreamIn_Immediate(const uint8* image)
{
    if (!image)
        return;
    Unpack(image + kBlockAddress);
    // The converter does not report its down-conversion choice.
    mScalerDownToSD = 0;
}

void CZeb4K::ParseHardwareStatusRegisters(const uint8* image)
{
    if (!image)
        return;
    CZeb4KStatus& status = *this;
    for (const CStatusBits& bits : kStatusBits)
        status.*bits.mMember = Take(image, bits.mAddress, bits.mMask);
    mStatPicxo1Good = image[97] > 3;
    mStatPicxo2Good = image[97] > 7;
    mFanDetected = (image[144] & 0x80) != 0;
    mFanError = (image[144] & 0x40) != 0;
    for (uint32 i = 0; i < 3; ++i)
    {
        mStatHDMIInPrimariesX[i] = Word(image, 163 + 4 * i);
        mStatHDMIInPrimariesY[i] = Word(image, 165 + 4 * i);
    }
    mStatHDMIInWhitePointX = Word(image, 175);
    mStatHDMIInWhitePointY = Word(image, 177);
    mStatHDMIInMaxDisplayMasteringLuminance = Word(image, 179);
    mStatHDMIInMinDisplayMasteringLuminance = Word(image, 181);
    mStatHDMIInMaxCLL = Word(image, 183);
    mStatHDMIInMaxFALL = Word(image, 185);
    mStatHDMIOutMaxDisplayMasteringLuminance = Word(image, 207);
    mStatHDMIOutMinDisplayMasteringLuminance = Word(image, 209);
    mStatHDMIOutMaxCLL = Word(image, 211);
    mStatHDMIOutMaxFALL = Word(image, 213);
}

int CZeb4K::ResetLatch(CCmdEngine* engine)
{
    if (!engine)
        return CCmdEngine::kNotConnected;
    uint8 zero = 0;
    return engine->PokeDataBuffer(kSPIControl, mFPGAID, kLatchAddress, &zero, 1);
}
