#include "models/teskrxsdi/teskrxsdiblock.h"

#include "models/common/statusregisters.h"

namespace
{
// In preset-key order; the 1080p HFR handling has no key.
constexpr CBlockField kTeskRxSdiFields[] = {
    Field(&CTeskRxSdi::mInputRGBRange, "_inputRGBRange", Bits(1, 0x03), 0, Range(0, 2)),
    Field(&CTeskRxSdi::mOutputRGBRange, "_outputRGBRange", Bits(3, 0xC0), 0, Range(0, 2)),
    Field(&CTeskRxSdi::mOutputColorSpace, "_outputColorSpace", Bits(3, 0x30), 0, Range(0, 3)),
    Field(&CTeskRxSdi::mOutputEnablePtoPsF, "_outputEnablePtoPsF", Bits(3, 0x02), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutputMapping, "_outputMapping", Bits(3, 0x01), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mGenlock, "_genlock", Bits(4, 0x80), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutputDaFunction, "_outputDaFunction", Bits(4, 0x40), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutputLFR, "_outputLFR", Bits(4, 0x30), 0, Range(0, 2)),
    Field(&CTeskRxSdi::mOutputDownconvert, "_outputDownconvert", Bits(4, 0x08), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutput3GSDIMode, "_output3GSDIMode", Bits(4, 0x01), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutputAudioPair4Mute, "_outputAudioPair4Mute", Bits(7, 0x80), 0,
          Range(0, 1)),
    Field(&CTeskRxSdi::mOutputAudioPair3Mute, "_outputAudioPair3Mute", Bits(7, 0x40), 0,
          Range(0, 1)),
    Field(&CTeskRxSdi::mOutputAudioPair2Mute, "_outputAudioPair2Mute", Bits(7, 0x20), 0,
          Range(0, 1)),
    Field(&CTeskRxSdi::mOutputAudioPair1Mute, "_outputAudioPair1Mute", Bits(7, 0x10), 0,
          Range(0, 1)),
    Field(&CTeskRxSdi::mAudioSRC, "_audioSRC", Bits(7, 0x02), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mAudioEmbedToSDI, "_audioEmbedToSDI", Bits(7, 0x04), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutputAudioSuppress, "_outputAudioSuppress", Bits(7, 0x01), 0, Range(0, 1)),
    Field(&CTeskRxSdi::mOutputFdrop, nullptr, Bits(4, 0x06), 0, Range(0, 2)),
};
static_assert(IsSoundFieldTable(kTeskRxSdiFields, CTeskRxSdi::kBlockSize));

// What the converter sends out for each output format code: scan, flag,
// raster, SDI level and link count.
struct OutputFormatEntry
{
    int8 scan;
    uint8 flag;
    int8 raster;
    int8 sdiLevel;
    int8 links;
};
constexpr OutputFormatEntry kOutputFormats[CTeskRxSdi::kOutputFormatCount] = {
    {0, 0, 0, 5, 0}, {0, 0, 1, 5, 0}, {0, 0, 3, 4, 0}, {0, 0, 3, 1, 0}, {0, 0, 3, 0, 0},
    {2, 0, 3, 4, 0}, {1, 0, 3, 4, 0}, {1, 0, 2, 4, 0}, {1, 0, 2, 0, 0}, {1, 0, 3, 1, 0},
    {1, 0, 3, 0, 0}, {1, 0, 3, 4, 1}, {1, 0, 3, 1, 0}, {1, 0, 3, 0, 0}, {2, 0, 3, 4, 2},
    {1, 0, 3, 4, 2}, {1, 0, 3, 1, 2}, {1, 0, 3, 0, 2}, {2, 1, 3, 1, 1}, {1, 1, 3, 1, 1},
    {1, 0, 4, 3, 0}, {1, 0, 4, 2, 0},
};
} // namespace

CTeskRxSdi::CTeskRxSdi(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kTeskRxSdiFields)
{
    ClearToFactoryDefaults();
    mOutputFormatCode = 0;
    LoadOutputFormatEntry();
}

bool CTeskRxSdi::Load(QSettings& settings)
{
    const int32 fdrop = mOutputFdrop;
    const bool loaded = CFieldBlock::Load(settings);
    mOutputFdrop = fdrop;
    return loaded;
}

void CTeskRxSdi::ParseHardwareStatusRegisters(const unsigned char* r)
{
    if (!r)
        return;
    ParseHdmiInputStatus(r);
    mOutputFormatCode = RegisterBits(r, 19, 0x1F, 0);
    mStatusByte20Bit7 = RegisterBits(r, 20, 0x80, 7);
    mStatusByte20Bit5 = RegisterBits(r, 20, 0x20, 5);
    mDaFunctionStatus = RegisterBits(r, 20, 0x10, 4) != 0;
    mSdiOut4Active = RegisterBits(r, 20, 0x08, 3) != 0;
    mSdiOut3Active = RegisterBits(r, 20, 0x04, 2) != 0;
    mSdiOut2Active = RegisterBits(r, 20, 0x02, 1) != 0;
    mSdiOut1Active = RegisterBits(r, 20, 0x01, 0) != 0;
    mOutputRateCode = RegisterBits(r, 21, 0x0F, 0);
    mDownconvertStatus = RegisterBits(r, 21, 0x40, 6);
    mFdropStatus = RegisterBits(r, 21, 0x30, 4);
    mStatusByte22High = RegisterBits(r, 22, 0xC0, 6);
    mOutputWidthCode = RegisterBits(r, 22, 0x30, 4);
    mStatusByte22Low = RegisterBits(r, 22, 0x0F, 0);
    mOutputMappingStatus = RegisterBits(r, 23, 0x60, 5);
    mStatusByte23Bit4 = RegisterBits(r, 23, 0x10, 4);
    mStatusByte23Low = RegisterBits(r, 23, 0x0F, 0);
    mStatusByte24High = RegisterBits(r, 24, 0xC0, 6);
    mStatusByte24Mid = RegisterBits(r, 24, 0x38, 3);
    mOutputColorSpaceCode = RegisterBits(r, 24, 0x07, 0);
    mReferenceStandardCode = RegisterBits(r, 32, 0xF0, 4);
    mReferenceRateCode = RegisterBits(r, 32, 0x0F, 0);
    mGenlockExtReference = RegisterBits(r, 33, 0x02, 1) != 0;
    mGenlockLocked = RegisterBits(r, 33, 0x01, 0) != 0;
    mBoardTemperature = r[37];
    mBoardSpin = uint8(RegisterBits(r, 36, 0x07, 0));
}

void CTeskRxSdi::LoadOutputFormatEntry()
{
    if (mOutputFormatCode < 0 || mOutputFormatCode >= kOutputFormatCount)
        return;
    const OutputFormatEntry& entry = kOutputFormats[mOutputFormatCode];
    mOutputScanCode = entry.scan;
    mOutputFormatFlag = entry.flag;
    mOutputRasterCode = entry.raster;
    mOutputSdiLevel = entry.sdiLevel;
    mOutputLinkCount = entry.links;
}
