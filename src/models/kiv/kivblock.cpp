/*
 * Maps the KIV settings between member fields, the 41-byte wire image and the preset keys. A
 * constexpr table describes the plain fields; Pack, Unpack and Save run the table-driven base step
 * first and then add what the table leaves out, the vertical delay and the stored timing. Stored
 * and live writes both go through one packed image, so they carry the same bytes. Reading the
 * block also refreshes the measured timing.
 */
#include "models/kiv/kivblock.h"

#include <QSettings>

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{

// After the regions, in preset-key order; the stored timing's thirteen keys
// come between "_swStateSelect" and "_audioControl" (CVik::Save and Load).
constexpr CBlockField kVikOwnFields[] = {
    Field(&CScanBlock::mRoiCtrl, "_roiCtrl", Bits(12, 0xFF), 0x57, Range(0, 255))
        .Named("Input Region of Interest > Region Control"),
    Field(&CScanBlock::mSdiOutVideoCtrl, "_sdiOutVideoCtrl", Bits(13, 0xFF), 0x04, Range(0, 255))
        .Named("Output > SDI Out Format"),
    Field(&CScanBlock::mBackColorCr, "_backColorCr", Bits(14, 0xFF), 128, Range(0, 255))
        .Named("Output > Matte Color Cr"),
    Field(&CScanBlock::mBackColorY, "_backColorY", Bits(15, 0xFF), 16, Range(0, 255))
        .Named("Output > Matte Color Y"),
    Field(&CScanBlock::mBackColorCb, "_backColorCb", Bits(16, 0xFF), 128, Range(0, 255))
        .Named("Output > Matte Color Cb"),
    Field(&CScanBlock::mGenLockCtrl, "_genLockCtrl", Bits(17, 0x7F), 0, Range(0, 127))
        .Named("Genlock > Genlock"),
    Switch(&CScanBlock::mIsSmpte, "_isSmpte", Bits(20, 0x40), false)
        .Named("Input Region of Interest > RGB Range"),
    Field(&CScanBlock::mSwStateSelect, "_swStateSelect", Bits(21, 0xFF), 0, Range(0, 255))
        .Named("Input Region of Interest > ROI Selection and Output > ROI Out Scaling"),
    Field(&CScanBlock::mAudioControl, "_audioControl", Bits(36, 0xFF), 0, Range(0, 255))
        .Named("Audio > Audio Control"),
    Field(&CScanBlock::mHorizontalDelay, "_horizontalDelay", Bits(18, 0xFF), 0, Range(0, 4095))
        .SplitTo(Bits(32, 0x78))
        .Named("Genlock > H-Delay"),
    // bits 0-7 at byte 19, 8 at byte 32 bit 7, 9 at byte 17 bit 7, 10-11 at byte 38 bits 6-7
    Field(&CScanBlock::mVerticalDelay, "_verticalDelay", kNotOnWire, 0, Range(0, 4095))
        .Named("Genlock > V-Delay"),
    Switch(&CScanBlock::mSharpBlanking, "_sharpBlanking", Bits(20, 0x80), false)
        .Named("Output > Edge Filtering"),
    Switch(&CScanBlock::mFlickerFiltering, "_flickerFiltering", Bits(20, 0x20), false)
        .Named("Output > Flicker Filtering"),
};
constexpr auto kVikFields = ScanFields::Join(ScanFields::kRegions, kVikOwnFields);
constexpr CFieldTable kVikTable(kVikFields.data(), kVikFields.size());
static_assert(IsSoundFieldTable(kVikTable, CVik::kBlockSize));

} // namespace

CVik::CVik(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CScanBlock(engine, fpgaId, blockId, kBlockSize, kVikTable)
{
    ClearToFactoryDefaults();
}

void CVik::Pack(uint8* bytes) const
{
    // The table marks the vertical delay kNotOnWire, so the second step adds it, partly into bytes
    // that table fields share. A delay of 768 has bits 8 and 9 set; they land in bit 7 of byte 32,
    // beside the horizontal delay's 0x78, and in bit 7 of byte 17, beside the genlock's 0x7F.
    CFieldBlock::Pack(bytes);
    PackDelayAndTiming(bytes);
}

void CVik::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    UnpackDelayAndTiming(bytes);
}

bool CVik::IsRegionCode(int32 code) const
{
    // Must agree with kRegionEntries in kivpanel.cpp, where the code is the row and rows 2 and 8
    // are separators. A stored nibble of 15 is refused too, as the last row is 14.
    return code >= 0 && code < 15 && code != 2 && code != 8;
}

CVik::Image CVik::Pack() const
{
    // Zero-initialised, so bits that no field claims go out as 0.
    Image bytes{};
    Pack(bytes.data());
    return bytes;
}

int CVik::StreamIn(const CCommProtocol& protocol)
{
    const int read = CScanBlock::StreamIn(protocol);
    if (read == 0)
        return 0;
    // The measured timing is a copy for the panel; a failed read keeps the
    // last one rather than a half-filled buffer.
    std::array<uint8, 16> live{};
    // Here 0 means success, the opposite of the count above. Sixteen bytes are read but only the
    // first kTimingSize are kept.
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
    return WriteImage(protocol, live, bytes.data(), kBlockSize);
}

bool CVik::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    SaveTiming(settings);
    return true;
}

void CVik::LoadOwnKeys(QSettings& settings)
{
    LoadTiming(settings);
    // Tells the panel's next full refresh to redraw both region proxies; UpdateUi clears it.
    mPresetLoaded = true;
}
