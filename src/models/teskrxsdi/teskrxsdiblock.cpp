/*
 * Describes the VUZADE-Z's configuration block and status registers as tables of bit fields and
 * leaves the bit work to shared code. The settings table is handed to the CFieldBlock base, while
 * ParseHardwareStatusRegisters applies the status table to the register cache. The output format
 * code read there is an index into a third table. LoadOutputFormatEntry has to run after a parse
 * to bring the scan, raster, level and link values in line with that code.
 */
#include "models/teskrxsdi/teskrxsdiblock.h"

#include "models/common/statusfield.h"

namespace
{
// In preset-key order; the 1080p HFR handling has no key.
constexpr CBlockField kTeskRxSdiFields[] = {
    Field(&CTeskRxSdi::mInputRGBRange, "_inputRGBRange", Bits(1, 0x03), 0, Range(0, 2))
        .Named("Input > Color Range"),
    Field(&CTeskRxSdi::mOutputRGBRange, "_outputRGBRange", Bits(3, 0xC0), 0, Range(0, 2))
        .Named("Output > Color Range"),
    Field(&CTeskRxSdi::mOutputColorSpace, "_outputColorSpace", Bits(3, 0x30), 0, Range(0, 3))
        .Named("Output > Color Space"),
    Field(&CTeskRxSdi::mOutputEnablePtoPsF, "_outputEnablePtoPsF", Bits(3, 0x02), 0, Range(0, 1))
        .Named("Output > Enable PtoPsF"),
    Field(&CTeskRxSdi::mOutputMapping, "_outputMapping", Bits(3, 0x01), 0, Range(0, 1))
        .Named("Output > Mapping"),
    Field(&CTeskRxSdi::mGenlock, "_genlock", Bits(4, 0x80), 0, Range(0, 1))
        .Named("Output > Genlock"),
    Field(&CTeskRxSdi::mOutputDaFunction, "_outputDaFunction", Bits(4, 0x40), 0, Range(0, 1))
        .Named("Output > DA Function"),
    Field(&CTeskRxSdi::mOutputLFR, "_outputLFR", Bits(4, 0x30), 0, Range(0, 2))
        .Named("Output > UHD LFR"),
    Field(&CTeskRxSdi::mOutputDownconvert, "_outputDownconvert", Bits(4, 0x08), 0, Range(0, 1))
        .Named("Output > UHD Downconvert"),
    Field(&CTeskRxSdi::mOutput3GSDIMode, "_output3GSDIMode", Bits(4, 0x01), 0, Range(0, 1))
        .Named("Output > 3G-SDI Mode"),
    Field(&CTeskRxSdi::mOutputAudioPair4Mute, "_outputAudioPair4Mute", Bits(7, 0x80), 0,
          Range(0, 1))
        .Named("Audio Channels 7/8 Mute"),
    Field(&CTeskRxSdi::mOutputAudioPair3Mute, "_outputAudioPair3Mute", Bits(7, 0x40), 0,
          Range(0, 1))
        .Named("Audio Channels 5/6 Mute"),
    Field(&CTeskRxSdi::mOutputAudioPair2Mute, "_outputAudioPair2Mute", Bits(7, 0x20), 0,
          Range(0, 1))
        .Named("Audio Channels 3/4 Mute"),
    Field(&CTeskRxSdi::mOutputAudioPair1Mute, "_outputAudioPair1Mute", Bits(7, 0x10), 0,
          Range(0, 1))
        .Named("Audio > Mute Channels 1/2"),
    Field(&CTeskRxSdi::mAudioSRC, "_audioSRC", Bits(7, 0x02), 0, Range(0, 1)).Named("Audio SRC"),
    Field(&CTeskRxSdi::mAudioEmbedToSDI, "_audioEmbedToSDI", Bits(7, 0x04), 0, Range(0, 1))
        .Named("Audio Embed into SDI"),
    Field(&CTeskRxSdi::mOutputAudioSuppress, "_outputAudioSuppress", Bits(7, 0x01), 0, Range(0, 1))
        .Named("Audio > Audio Insertion"),
    Field(&CTeskRxSdi::mOutputFdrop, nullptr, Bits(4, 0x06), 0, Range(0, 2)),
};
// Evaluated at compile time, so a table that the check rejects stops the build. The last row,
// mOutputFdrop, has a null key, which is why ResetForPreset treats that setting apart.
static_assert(IsSoundFieldTable(kTeskRxSdiFields, CTeskRxSdi::kBlockSize));

// What the converter sends out for each output format code: scan, flag,
// raster, SDI level and link count.
struct OutputFormatEntry
{
    // The codes are those of the CTeskRxSdi members the entry is copied to, so 0, 1 and 2 are
    // interlaced, progressive and PsF here too.
    int8 scan;
    uint8 flag;
    int8 raster;
    int8 sdiLevel;
    // A code and not a number of cables: 0 is a single link, 1 dual and 2 quad.
    int8 links;
};
// The format code is the row number, so the order must not change. Row 14, {2, 0, 3, 4, 2}, is PsF
// at level 1.5G over a quad link. Some rows are equal, such as 9 and 12, so the code cannot be
// found back from the values. With fewer than kOutputFormatCount rows the array would still
// compile, its missing rows all zero and read as interlaced 3G-A.
constexpr OutputFormatEntry kOutputFormats[CTeskRxSdi::kOutputFormatCount] = {
    {0, 0, 0, 5, 0}, {0, 0, 1, 5, 0}, {0, 0, 3, 4, 0}, {0, 0, 3, 1, 0}, {0, 0, 3, 0, 0},
    {2, 0, 3, 4, 0}, {1, 0, 3, 4, 0}, {1, 0, 2, 4, 0}, {1, 0, 2, 0, 0}, {1, 0, 3, 1, 0},
    {1, 0, 3, 0, 0}, {1, 0, 3, 4, 1}, {1, 0, 3, 1, 0}, {1, 0, 3, 0, 0}, {2, 0, 3, 4, 2},
    {1, 0, 3, 4, 2}, {1, 0, 3, 1, 2}, {1, 0, 3, 0, 2}, {2, 1, 3, 1, 1}, {1, 1, 3, 1, 1},
    {1, 0, 4, 3, 0}, {1, 0, 4, 2, 0},
};

// The status registers but the HDMI input's, as ParseHardwareStatusRegisters reads them.
constexpr CStatusField<CTeskRxSdi> kTeskRxSdiStatus[] = {
    StatusField(&CTeskRxSdi::mOutputFormatCode, Bits(19, 0x1F)),
    StatusField(&CTeskRxSdi::mStatusByte20Bit7, Bits(20, 0x80)),
    StatusField(&CTeskRxSdi::mStatusByte20Bit5, Bits(20, 0x20)),
    StatusField(&CTeskRxSdi::mDaFunctionStatus, Bits(20, 0x10)),
    StatusField(&CTeskRxSdi::mSdiOut4Active, Bits(20, 0x08)),
    StatusField(&CTeskRxSdi::mSdiOut3Active, Bits(20, 0x04)),
    StatusField(&CTeskRxSdi::mSdiOut2Active, Bits(20, 0x02)),
    StatusField(&CTeskRxSdi::mSdiOut1Active, Bits(20, 0x01)),
    StatusField(&CTeskRxSdi::mOutputRateCode, Bits(21, 0x0F)),
    StatusField(&CTeskRxSdi::mDownconvertStatus, Bits(21, 0x40)),
    StatusField(&CTeskRxSdi::mFdropStatus, Bits(21, 0x30)),
    StatusField(&CTeskRxSdi::mStatusByte22High, Bits(22, 0xC0)),
    StatusField(&CTeskRxSdi::mOutputWidthCode, Bits(22, 0x30)),
    StatusField(&CTeskRxSdi::mStatusByte22Low, Bits(22, 0x0F)),
    StatusField(&CTeskRxSdi::mOutputMappingStatus, Bits(23, 0x60)),
    StatusField(&CTeskRxSdi::mStatusByte23Bit4, Bits(23, 0x10)),
    StatusField(&CTeskRxSdi::mStatusByte23Low, Bits(23, 0x0F)),
    StatusField(&CTeskRxSdi::mStatusByte24High, Bits(24, 0xC0)),
    StatusField(&CTeskRxSdi::mStatusByte24Mid, Bits(24, 0x38)),
    StatusField(&CTeskRxSdi::mOutputColorSpaceCode, Bits(24, 0x07)),
    StatusField(&CTeskRxSdi::mReferenceStandardCode, Bits(32, 0xF0)),
    StatusField(&CTeskRxSdi::mReferenceRateCode, Bits(32, 0x0F)),
    StatusField(&CTeskRxSdi::mGenlockExtReference, Bits(33, 0x02)),
    StatusField(&CTeskRxSdi::mGenlockLocked, Bits(33, 0x01)),
    StatusField(&CTeskRxSdi::mBoardSpin, Bits(36, 0x07)),
    StatusField(&CTeskRxSdi::mBoardTemperature, Bits(37, 0xFF)),
};
// The same kind of compile-time check for the status rows. They are numbered by register in the
// cache, not by byte of the configuration block.
static_assert(IsSoundStatusTable(kTeskRxSdiStatus));
} // namespace

CTeskRxSdi::CTeskRxSdi(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kTeskRxSdiFields)
{
    // The settings have no initialisers in the class, so they get their first values here, once
    // the base has been given the field table.
    ClearToFactoryDefaults();
    mOutputFormatCode = 0;
    // Makes the five format values agree with code 0 before any status has been read: row 0 sets
    // mOutputSdiLevel to 5, where its initialiser left 0.
    LoadOutputFormatEntry();
}

void CTeskRxSdi::ResetForPreset()
{
    // ClearToFactoryDefaults would reset this setting with the others, so its value is carried
    // across the call. If it was 2, it is 2 again afterwards, while the remaining settings start
    // the preset from their defaults.
    const int32 fdrop = mOutputFdrop;
    ClearToFactoryDefaults();
    mOutputFdrop = fdrop;
}

void CTeskRxSdi::ParseHardwareStatusRegisters(const unsigned char* r)
{
    // Returning ahead of both readers leaves the previous status as it was. A pointer that is not
    // null must reach at least register 37, the highest in the table.
    if (!r)
        return;
    ParseHdmiInputStatus(r);
    ReadStatusFields(*this, kTeskRxSdiStatus, r);
}

void CTeskRxSdi::LoadOutputFormatEntry()
{
    // The code is read from five bits and can be 0 to 31, but the last row is 21. For 22 to 31 the
    // five values still describe the earlier format although mOutputFormatCode already holds the
    // new code, so they should not be taken as belonging to it.
    if (mOutputFormatCode < 0 || mOutputFormatCode >= kOutputFormatCount)
        return;
    const OutputFormatEntry& entry = kOutputFormats[mOutputFormatCode];
    mOutputScanCode = entry.scan;
    mOutputFormatFlag = entry.flag;
    mOutputRasterCode = entry.raster;
    mOutputSdiLevel = entry.sdiLevel;
    mOutputLinkCount = entry.links;
}
