#pragma once

#include <QString>

class QSettings;

#include <array>
#include <vector>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// What every scan converter's configuration block holds for its panel: the
// input region cut out of the computer picture, the output region on the
// SDI raster, the output format, matte colour, genlock, delays, filters,
// audio, the region-selection state the converter keeps for the panel, and
// the input timing the region refers to. Each model gives its layout as a
// field table and packs what a table cannot say itself.
class CScanBlock : public CFieldBlock
{
public:
    static constexpr uint8 kTimingSize = 13;
    using Timing = std::array<uint8, kTimingSize>;
    // The preset key of the stored input timing's byte i.
    static const char* TimingKey(int i);
    // Register addresses (SPI control, device = FPGA id): the block's mirror
    // and the commit byte that makes the FPGA apply it.
    static constexpr uint8 kBlockAddress = 3;
    static constexpr uint8 kCommitAddress = 23;
    static constexpr uint8 kCommitBit = 0x10;

    // The block image, then the commit byte; live writes go straight into
    // the FPGA's registers, others into the converter's stored configuration.
    virtual int StreamOut(CCommProtocol& protocol, bool live) const = 0;
    bool CommitsAfterStore() const override { return true; }
    using CFieldBlock::StreamOut;
    // The read; the converter runs and keeps what it gave.
    int StreamIn(const CCommProtocol& protocol) override;

    // Whether the converter's FPGA runs the block as it stands now, and
    // whether the converter keeps it: as the writes found them and the last
    // read left them (a write the converter did not answer leaves them
    // unknown, and the answer no). A read tells what the converter keeps;
    // it runs that too unless a live write since the last store may have
    // left it running something else.
    bool ConverterRuns() const { return !mRunning.empty() && Packed() == mRunning; }
    bool ConverterKeeps() const { return !mKept.empty() && Packed() == mKept; }
    // The block's settings back to what the converter runs, when that is
    // known: a change it did not take leaves nothing in the block. False
    // when nothing changed.
    bool RestoreRunningSettings();
    // The settings the converter runs, as SettingsImage gives them; empty
    // when unknown.
    const std::vector<uint8>& RunningSettings() const { return mRunning; }

    // The genlock delays' tops on an SDI output format (mSdiOutVideoCtrl):
    // the raster's samples per line and lines per frame, each less one. False
    // for a format without them, whose delays go as their bits hold them.
    static bool DelayMaxima(int32 sdiOutVideoCtrl, int& hMax, int& vMax);
    // The panel's horizontal delay goes in steps of this many samples, and
    // its top is rounded down to a step.
    virtual int HDelayStep() const { return 1; }
    // Whether a region-selection code (the low nibble of mSwStateSelect) is
    // one the panel's region lists write; 0 is Auto.
    virtual bool IsRegionCode(int32 code) const = 0;
    // The fit list's entries: Auto (0) and four fits.
    static constexpr int32 kFitCount = 5;

    int32 mInputActivePixels = 0;
    int32 mInputActiveLines = 0;
    int32 mInputHStartOffset = 0;
    int32 mInputVStartOffset = 0;
    int32 mOutputActivePixels = 0;
    int32 mOutputActiveLines = 0;
    int32 mOutputHStartOffset = 0;
    int32 mOutputVStartOffset = 0;
    int32 mRoiCtrl = 0;
    int32 mSdiOutVideoCtrl = 0; // bits 4-6 raster class, bits 0-3 frame-rate code
    int32 mBackColorCr = 0;
    int32 mBackColorY = 0;
    int32 mBackColorCb = 0;
    int32 mGenLockCtrl = 0; // bits 1-2 the genlock reference
    bool mIsSmpte = false;
    int32 mSwStateSelect = 0; // low nibble region mode, high nibble output fit
    Timing mStInputTiming{};
    int32 mAudioControl = 0;
    int32 mHorizontalDelay = 0;
    int32 mVerticalDelay = 0;
    bool mSharpBlanking = false;
    bool mFlickerFiltering = false;
    // What the converter measures now; read with the block, never written.
    Timing mLiveInputTiming{};
    // Set by a preset load until the panel has applied its regions.
    bool mPresetLoaded = false;
    // The input text the status display showed last.
    QString mInputFormatText;

protected:
    using CFieldBlock::CFieldBlock;

    // What the panel offers of the region state and the delays: Auto with
    // the fit at Auto, or a region its lists write with one of the four
    // fits (each follows the other out of Auto and back); delays up to the
    // output raster's tops. The panel would write anything else over.
    void KeepOfferedValues(const QSettings& settings) override;
    // The region control bits as Revert leaves them: the panel's refresh
    // after it clears bits 0 and 1 for the factory region state (Auto).
    int32 FactoryValueOf(const CBlockField& field) const override;

    // The layout the scan blocks share past the field table: the vertical
    // delay in four places (byte 19, 32 bit 7, 17 bit 7, 38 bits 6-7) and
    // the stored timing at bytes 23-35 with its misc-signal byte in byte 32
    // bits 0-2. Pack adds to the table's bytes; Unpack takes the misc-signal
    // byte whole, as the converter shares its place with the delays.
    void PackDelayAndTiming(uint8* bytes) const;
    void UnpackDelayAndTiming(const uint8* bytes);
    // The thirteen stored-timing preset keys; a missing or bad key keeps the
    // timing the block held, as does a misc-signal value with bits above its
    // three that the delays do not set.
    void SaveTiming(QSettings& settings) const;
    void LoadTiming(QSettings& settings);
    // The block image (live: into the FPGA's registers from blockAddress,
    // else the stored configuration), then the commit byte: image byte 20
    // with the commit bit, unless the converter left the image unanswered
    // or stored an image its FPGA runs already. The first failure of the two, or 0.
    int WriteImage(CCommProtocol& protocol, bool live, const uint8* bytes, uint16 size) const;

private:
    // After each write: the converter may run what it does not keep (or
    // either is unknown).
    void NoteWhetherRunningIsKept() const;

    // The images the converter runs and keeps, as far as the block knows;
    // empty when unknown. Writes are const: they only learn what went.
    mutable std::vector<uint8> mRunning;
    mutable std::vector<uint8> mKept;
    // A write left the converter's registers with something it may not
    // keep: a read does not tell what they run.
    mutable bool mMayRunUnkept = false;
};

namespace ScanFields
{

// A 12-bit value in a pair of the block's region bytes: the first of the
// pair has its low byte at `at`, the second at `at + 2`, and the byte
// between them holds their high nibbles.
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

template <class Part> struct RowCount;
template <std::size_t N> struct RowCount<CBlockField[N]>
{
    static constexpr std::size_t kValue = N;
};
template <std::size_t N> struct RowCount<std::array<CBlockField, N>>
{
    static constexpr std::size_t kValue = N;
};

// Tables joined from parts (arrays of rows), in order.
template <class... Parts>
constexpr std::array<CBlockField, (RowCount<Parts>::kValue + ...)> Join(const Parts&... parts)
{
    std::array<CBlockField, (RowCount<Parts>::kValue + ...)> rows{};
    std::size_t at = 0;
    auto add = [&rows, &at](const auto& part)
    {
        for (const CBlockField& field : part)
            rows[at++] = field;
    };
    (add(parts), ...);
    return rows;
}

// The input region and the output window, bytes 0 to 11, as every scan
// converter leaves the factory with them.
inline constexpr CBlockField kRegions[] = {
    First(&CScanBlock::mInputActivePixels, "_inputActivePixels", 0, 720)
        .Named("Input > Region Width"),
    Second(&CScanBlock::mInputActiveLines, "_inputActiveLines", 0, 486)
        .Named("Input > Region Height"),
    First(&CScanBlock::mInputHStartOffset, "_inputHStartOffset", 3, 600).Named("Input > Region X"),
    Second(&CScanBlock::mInputVStartOffset, "_inputVStartOffset", 3, 357).Named("Input > Region Y"),
    First(&CScanBlock::mOutputActivePixels, "_outputActivePixels", 6, 1600)
        .Named("Output > Region Width"),
    Second(&CScanBlock::mOutputActiveLines, "_outputActiveLines", 6, 1080)
        .Named("Output > Region Height"),
    First(&CScanBlock::mOutputHStartOffset, "_outputHStartOffset", 9, 160)
        .Named("Output > Region X"),
    Second(&CScanBlock::mOutputVStartOffset, "_outputVStartOffset", 9, 0)
        .Named("Output > Region Y"),
};

} // namespace ScanFields
