/*
 * Turns the raw cycle counts of one memory side into the figures and strings a debug page shows.
 * Of() does the arithmetic once and stores unrounded results, and the text methods only format
 * them, so rounding never feeds back into a figure.
 */
#include "models/zebfamily/zebmeter.h"

namespace
{
constexpr double kBytesPerDataCycle = 16.0;
constexpr double kBytesPerMB = 1048576.0;
} // namespace

namespace ZebMeter
{
double FrameRate(int rateCode)
{
    // Entry 0 only fills the slot so that codes 1 to 8 index directly; the range check keeps it
    // from being read.
    static const double kRates[] = {29.97, 60, 59.94, 30, 29.97, 25, 24, 23.976, 50};
    return rateCode >= 1 && rateCode <= 8 ? kRates[rateCode] : 29.97;
}

QString MBpsText(double mbps)
{
    return QStringLiteral("%1 MB/s").arg(mbps, 0, 'f', 1);
}

QString PercentText(double percent)
{
    return QStringLiteral("%1%").arg(percent, 0, 'f', 1);
}
} // namespace ZebMeter

ZebMeterSide ZebMeterSide::Of(int rateCode, uint32 dataCycles, uint32 furtherRequestCycles)
{
    ZebMeterSide side;
    const double frameRate = ZebMeter::FrameRate(rateCode);
    side.mCyclesPerFrame = ZebMeter::kMemoryClockHz / frameRate;
    side.mDataCycles = dataCycles;
    side.mRequestCycles = dataCycles + furtherRequestCycles;
    const double data = dataCycles;
    const double requests = side.mRequestCycles;
    // With no requests both divisions below would be by zero, so efficiency and peak keep their
    // initial 0.
    if (side.mRequestCycles != 0)
    {
        side.mEfficiencyPercent = data / requests * 100.0;
        // The bytes moved over the time the requests took.
        side.mPeakMBps =
            data * kBytesPerDataCycle / (requests / ZebMeter::kMemoryClockHz) / kBytesPerMB;
    }
    side.mUsedMBps = frameRate * data * kBytesPerDataCycle / kBytesPerMB;
    // At rate code 1 (60 frames) a frame has 1387500 cycles, so 300000 data and 100000 further
    // cycles give 75.0% efficiency and 28.8% capacity.
    side.mCapacityPercent = requests / side.mCyclesPerFrame * 100.0;
    return side;
}

QString ZebMeterSide::CyclesPerFrameText() const
{
    return QString::number(mCyclesPerFrame, 'f', 0);
}

QString ZebMeterSide::RequestCyclesText() const
{
    return QString::number(mRequestCycles);
}

QString ZebMeterSide::DataCyclesText() const
{
    return QString::number(mDataCycles);
}

QString ZebMeterSide::EfficiencyText() const
{
    return ZebMeter::PercentText(mEfficiencyPercent);
}

QString ZebMeterSide::PeakText() const
{
    return ZebMeter::MBpsText(mPeakMBps);
}

QString ZebMeterSide::UsedText() const
{
    return ZebMeter::MBpsText(mUsedMBps);
}

QString ZebMeterSide::CapacityText() const
{
    return ZebMeter::PercentText(mCapacityPercent);
}
