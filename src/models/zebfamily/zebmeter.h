#pragma once

#include <QString>

#include "base/vyrtypes.h"

// The frame-store memory meter of the ZEB and FS-WISP Debug pages: from the
// hardware's cycle counts of one side (memory writes for the incoming
// picture, reads for the outgoing one) and that side's rate code, the
// figures the page shows.
struct ZebMeterSide
{
    double mCyclesPerFrame = 0;
    uint32 mRequestCycles = 0;
    uint32 mDataCycles = 0;
    double mEfficiencyPercent = 0;
    double mPeakMBps = 0;
    double mUsedMBps = 0;
    double mCapacityPercent = 0;

    // dataCycles and furtherRequestCycles are the two counts of the side;
    // both 0 give an efficiency and a peak of 0.
    static ZebMeterSide Of(int rateCode, uint32 dataCycles, uint32 furtherRequestCycles);

    QString CyclesPerFrameText() const;
    QString RequestCyclesText() const;
    QString DataCyclesText() const;
    QString EfficiencyText() const;
    QString PeakText() const;
    QString UsedText() const;
    QString CapacityText() const;
};

namespace ZebMeter
{
// The memory clock, 83.25 MHz.
constexpr double kMemoryClockHz = 83250000.0;
// Frames per second of a rate code; 29.97 for a code outside 1 to 8.
double FrameRate(int rateCode);
// "%1 MB/s" and "%1%", one decimal.
QString MBpsText(double mbps);
QString PercentText(double percent);
} // namespace ZebMeter
