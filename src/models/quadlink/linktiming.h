#pragma once

// The Timing page's arithmetic: how far an SDI input link's picture sits
// from SDI input 1's, from the 24-bit offset count the FPGA measures, and
// whether two links' totals are too far apart to be combined.

#include <QString>

#include <array>
#include <bitset>
#include <optional>

#include "models/quadlink/quadlinkblock.h"

struct LinkAlignment
{
    // The four values as shown: pixels, pixel time, lines, total.
    QString mPixels = QStringLiteral("------");
    QString mPixelTime = QStringLiteral("------");
    QString mLines = QStringLiteral("------");
    QString mTotal = QStringLiteral("------");
    // The total as shown, in whole nanoseconds; 0 where it shows no number
    // of its own ("------", "0").
    int64 mTotalNs = 0;
    // The direction text, when this link's state is known anew.
    std::optional<QString> mStatus;
    // Paint the five labels blue (measured, or nothing to measure).
    bool mPaintGood = false;
    // 1 when measured, -1 otherwise.
    int mResult = -1;
};

// A link's offset against link 1 in numbers: what its row shows, before
// any text.
struct LinkOffset
{
    enum Kind
    {
        kNoReference, // no picture on link 1: nothing to measure against
        kNoPicture,   // no picture on this link
        kBeyondTable, // a raster code beyond the table: shown as 0
        kUnmeasured,  // no line length or line rate for its codes
        kMeasured,
    };
    Kind mKind = kUnmeasured;
    int32 mSamples = 0; // the offset count over the line rate's divisor
    int32 mLines = 0;
    int32 mPixels = 0; // within the line
    // As shown: whole nanoseconds. The total is 0 unless measured.
    int64 mPixelTimeNs = 0;
    int64 mTotalNs = 0;
};

namespace LinkTiming
{
// Two links whose totals differ by this much or more are out of step.
constexpr int64 kToleranceNs = 400;

// The signed offset count of a link's three timing bytes.
int32 OffsetCount(const uint8 timing[3]);
// Samples per line of a raster and frame rate; 0 when there is none.
int LineLength(int format, int frameRate);
// Link against link 1 (whose raster says whether there is a reference).
LinkOffset OffsetOf(const SdiInLinkStatus& link, const SdiInLinkStatus& linkOne);
// The texts of an offset.
LinkAlignment AlignmentOf(const LinkOffset& offset);
LinkAlignment AlignmentOf(const SdiInLinkStatus& link, const SdiInLinkStatus& linkOne);
// Whether two totals (LinkAlignment::mTotalNs) are kToleranceNs or more
// apart. Totals that are both negative are compared by their sizes, which
// keeps the same distance.
bool TotalsApart(int64 aNs, int64 bNs);
} // namespace LinkTiming

// The four rows of the Timing page as last worked out. A row depends only
// on its link's raster, rates and timing bytes and on link 1's raster: it is
// worked out anew only when those changed, its numbers at once (the links
// are compared by them) and its texts when they are asked for. While the
// converter's timing holds still, a pass builds no text.
class CLinkTimingPage
{
public:
    static constexpr int kLinks = CQuadLinkBlock::kLinks;
    using Rows = std::bitset<kLinks>;

    // The links as the converter reports them now; returns the rows whose
    // records changed since the last call (bit n for link n + 1): every row
    // on the first call and after Forget().
    Rows Update(const SdiInLinkStatus (&links)[kLinks]);
    // Link n + 1's row as last worked out, its texts made on the first ask.
    const LinkAlignment& Row(int n);
    // The links whose totals lie kToleranceNs or more from another link's.
    Rows OutOfStep() const;
    // The next Update() works out every row.
    void Forget();

private:
    // What a row is worked out from.
    struct Inputs
    {
        int32 format = 0;
        int32 frameRate = 0;
        int32 rate = 0;
        std::array<uint8, 3> timing{};
        int32 linkOneFormat = 0;

        bool operator==(const Inputs& other) const;
    };

    std::array<std::optional<Inputs>, kLinks> mInputs;
    std::array<LinkOffset, kLinks> mOffsets;
    // None: not asked for since the row was worked out.
    std::array<std::optional<LinkAlignment>, kLinks> mRows;
};
