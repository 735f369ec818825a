#include "models/scan/scanblock.h"

#include <QLatin1String>
#include <QSettings>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{

const char* const kTimingKeys[CScanBlock::kTimingSize] = {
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

// No control shows the stored timing: each byte by what it holds.
const char* const kTimingNames[CScanBlock::kTimingSize] = {
    "Stored Input Timing > H Start",
    "Stored Input Timing > H Start and H Width High Bits",
    "Stored Input Timing > H Width",
    "Stored Input Timing > H Total",
    "Stored Input Timing > H Total and V Start High Bits",
    "Stored Input Timing > V Start",
    "Stored Input Timing > V Height",
    "Stored Input Timing > V Height and V Total High Bits",
    "Stored Input Timing > V Total",
    "Stored Input Timing > Signal Flags",
    "Stored Input Timing > Rate Byte 0",
    "Stored Input Timing > Rate Byte 1",
    "Stored Input Timing > Rate Byte 2",
};

// Block byte of each stored timing byte; byte 9 travels in byte 32 bits 0-2.
constexpr uint8 TimingByte(int i)
{
    return i == 9 ? 32 : uint8(23 + i);
}

} // namespace

void CScanBlock::PackDelayAndTiming(uint8* bytes) const
{
    bytes[17] |= uint8((mVerticalDelay >> 9 & 1) << 7);
    bytes[19] = uint8(mVerticalDelay);
    bytes[32] |= uint8((mVerticalDelay >> 8 & 1) << 7);
    bytes[38] |= uint8((mVerticalDelay >> 10 & 0x03) << 6);
    for (int i = 0; i < kTimingSize; ++i)
        bytes[TimingByte(i)] |= i == 9 ? uint8(mStInputTiming[i] & 0x07) : mStInputTiming[i];
}

void CScanBlock::UnpackDelayAndTiming(const uint8* bytes)
{
    mVerticalDelay =
        bytes[19] | (bytes[32] >> 7) << 8 | (bytes[17] >> 7) << 9 | (bytes[38] >> 6) << 10;
    for (int i = 0; i < kTimingSize; ++i)
        mStInputTiming[i] = bytes[TimingByte(i)];
}

void CScanBlock::SaveTiming(QSettings& settings) const
{
    for (int i = 0; i < kTimingSize; ++i)
        settings.setValue(QLatin1String(kTimingKeys[i]), int(mStInputTiming[i]));
}

const char* CScanBlock::TimingKey(int i)
{
    return i >= 0 && i < kTimingSize ? kTimingKeys[i] : "";
}

void CScanBlock::LoadTiming(QSettings& settings)
{
    // The misc-signal byte travels in 3 bits; a read-back fills the bits
    // above from the delays, as they stand once the table is read.
    const uint8 delayBits = uint8(Packed()[TimingByte(9)] & ~0x07);
    // A missing or unusable byte keeps the timing the block holds.
    for (int i = 0; i < kTimingSize; ++i)
    {
        int value = 0;
        if (!ReadPresetNumber(settings, QLatin1String(kTimingKeys[i]), kTimingNames[i], value))
            continue;
        const bool travels = i != 9 || (value & ~0x07 & ~delayBits) == 0;
        if (value >= 0 && value <= 255 && travels)
            mStInputTiming[i] = uint8(value);
        else
            CountReplacedPresetValue(kTimingNames[i], QString::number(value));
    }
}

bool CScanBlock::DelayMaxima(int32 sdiOutVideoCtrl, int& hMax, int& vMax)
{
    const int rasterClass = (sdiOutVideoCtrl >> 4) & 0x07;
    const int rate = sdiOutVideoCtrl & 0x0F;
    struct Row
    {
        int rasterClass;
        std::initializer_list<int> rates;
        int h, v;
    };
    const Row rows[] = {
        {0, {3, 4}, 2199, 1124},       {0, {5}, 2639, 1124},    {1, {1, 2}, 1649, 749},
        {1, {8}, 1979, 749},           {2, {4}, 857, 524},      {3, {5}, 863, 624},
        {4, {1, 2, 3, 4}, 2199, 1124}, {4, {5, 8}, 2639, 1124}, {4, {6, 7}, 2749, 1124},
    };
    for (const Row& row : rows)
        if (row.rasterClass == rasterClass &&
            std::find(row.rates.begin(), row.rates.end(), rate) != row.rates.end())
        {
            hMax = row.h;
            vMax = row.v;
            return true;
        }
    return false;
}

void CScanBlock::KeepOfferedValues(const QSettings& settings)
{
    const int32 code = mSwStateSelect & 0x0F;
    const int32 fit = mSwStateSelect >> 4;
    const bool regionOffered =
        code == 0 ? fit == 0 : IsRegionCode(code) && fit >= 1 && fit < kFitCount;
    if (!regionOffered)
        ReplacePresetValues(settings, {"_swStateSelect"});
    int hMax = 0;
    int vMax = 0;
    if (!DelayMaxima(mSdiOutVideoCtrl, hMax, vMax))
        return;
    if (mHorizontalDelay > hMax - hMax % HDelayStep())
        ReplacePresetValues(settings, {"_horizontalDelay"});
    if (mVerticalDelay > vMax)
        ReplacePresetValues(settings, {"_verticalDelay"});
}

int32 CScanBlock::FactoryValueOf(const CBlockField& field) const
{
    const int32 factory = CFieldBlock::FactoryValueOf(field);
    return FieldTableCheck::SameKey(field.mKey, "_roiCtrl") ? factory & ~0x03 : factory;
}

int CScanBlock::StreamIn(const CCommProtocol& protocol)
{
    const int read = CFieldBlock::StreamIn(protocol);
    if (read == 0)
        return 0;
    mKept = Packed();
    if (!mMayRunUnkept)
        mRunning = mKept;
    NoteWhetherRunningIsKept();
    return read;
}

bool CScanBlock::RestoreRunningSettings()
{
    if (mRunning.empty() || Packed() == mRunning)
        return false;
    RestoreSettings(mRunning);
    return true;
}

void CScanBlock::NoteWhetherRunningIsKept() const
{
    mMayRunUnkept = mRunning.empty() || mKept.empty() || mRunning != mKept;
}

int CScanBlock::WriteImage(CCommProtocol& protocol, bool live, const uint8* bytes,
                           uint16 size) const
{
    // Until the write is known to have gone, what the converter runs (and,
    // for a stored write, keeps) is not known.
    const std::vector<uint8> running = std::exchange(mRunning, {});
    const std::vector<uint8> kept = live ? mKept : std::exchange(mKept, {});
    const int result = live ? protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress,
                                                                bytes, uint8(size))
                            : protocol.WriteConfigData(mFPGAID, mBlockID, bytes, size);
    const CExchangeRecord image = protocol.LastExchange();
    // A converter that did not answer the image is asked nothing more; one
    // that refused it still gets the commit, which applies what it holds.
    // The write failed when either did.
    if (image.Failed())
    {
        NoteWhetherRunningIsKept();
        return result;
    }
    // The commit byte is a register of the image: after an image refused
    // it carries the byte the registers run, so that it applies nothing of
    // the image.
    const bool refused = result != CCommProtocol::kOK;
    const uint8 registerByte = refused && running.size() > 20 ? running[20] : bytes[20];
    const uint8 commit = uint8(registerByte | kCommitBit);
    const int committed =
        protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kCommitAddress, &commit, 1);
    const int written = result != CCommProtocol::kOK ? result : committed;
    if (written == CCommProtocol::kOK)
    {
        // The commit applies the image: a stored one is run as well.
        mRunning.assign(bytes, bytes + size);
        if (!live)
            mKept = mRunning;
    }
    else if (image.mOutcome != ExchangeOutcome::kAnswered && !protocol.LastExchange().Failed())
    {
        // The converter refused the image and answered the commit, which
        // applied the registers as they were: it runs and keeps what it did.
        mRunning = running;
        mKept = kept;
    }
    NoteWhetherRunningIsKept();
    return written;
}
