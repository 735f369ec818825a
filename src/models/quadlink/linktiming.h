#pragma once

// The Timing page's arithmetic: how far an SDI input link's picture sits
// from SDI input 1's, from the 24-bit offset count the FPGA measures, and
// whether two links' totals are too far apart to be combined.

#include <QString>

#include <optional>

#include "models/quadlink/quadlinkblock.h"

struct LinkAlignment
{
    // The four values as shown: pixels, pixel time, lines, total.
    QString mPixels = QStringLiteral("------");
    QString mPixelTime = QStringLiteral("------");
    QString mLines = QStringLiteral("------");
    QString mTotal = QStringLiteral("------");
    // The direction text, when this link's state is known anew.
    std::optional<QString> mStatus;
    // Paint the five labels blue (measured, or nothing to measure).
    bool mPaintGood = false;
    // 1 when measured, -1 otherwise.
    int mResult = -1;
};

namespace LinkTiming
{
// Two links whose totals differ by this much or more are out of step.
constexpr double kToleranceNs = 400.0;

// The signed offset count of a link's three timing bytes.
int32 OffsetCount(const uint8 timing[3]);
// Samples per line of a raster and frame rate; 0 when there is none.
int LineLength(int format, int frameRate);
// Link against link 1 (whose raster says whether there is a reference).
LinkAlignment AlignmentOf(const SdiInLinkStatus& link, const SdiInLinkStatus& linkOne);
// Whether two Total texts are kToleranceNs or more apart. When both are
// negative their signs are dropped; a text that is no number counts as 0.
bool TotalsApart(QString a, QString b);
} // namespace LinkTiming
