/*
 * Turns the signed offset count of an SDI input link into lines, pixels and times against link 1,
 * and then into the texts of its row. CLinkTimingPage::Update() has to come first: it compares the
 * raw inputs with those it kept and renews the numbers of the rows that differ. Row() makes a
 * row's texts when asked and keeps them until Update() drops them. OutOfStep() compares the kept
 * totals and needs no text.
 */
#include "models/quadlink/linktiming.h"

#include <cstdlib>

namespace LinkTiming
{
namespace
{
struct CLineRate
{
    int mDivisor;
    // The sample period in picoseconds: whole, so that the times shown, and
    // the totals the links are compared by, come out exact.
    int64 mSamplePeriodPs;
};

std::optional<CLineRate> LineRateOf(int rate)
{
    switch (rate)
    {
    case 1:
        return CLineRate{11, 74074};
    case 2:
        return CLineRate{2, 13468};
    case 3:
    case 4:
    case 5:
    case 6:
        return CLineRate{1, 6734};
    default:
        return std::nullopt;
    }
}

// Picoseconds to whole nanoseconds, halves away from zero (shown as
// microseconds with three decimals).
int64 RoundedNs(int64 ps)
{
    // Integer division drops the fraction, so half a unit is added first on the value's own side:
    // 1500 gives 2, -1500 gives -2 and -499 gives 0.
    return (ps < 0 ? ps - 500 : ps + 500) / 1000;
}

// A link whose timing drifts by a sample has its row worked out on every
// read: its texts are written straight into a buffer, one allocation each.
class CText
{
public:
    CText& operator<<(const char* text)
    {
        while (*text && mEnd < mText + sizeof(mText))
            *mEnd++ = *text++;
        return *this;
    }
    CText& operator<<(int64 value)
    {
        char digits[24];
        char* first = digits + sizeof(digits);
        // Negating as unsigned keeps the smallest int64 from overflowing. The digits come out last
        // first, and the do loop writes one even for 0.
        uint64 size = value < 0 ? 0 - uint64(value) : uint64(value);
        do
            *--first = char('0' + size % 10);
        while ((size /= 10) != 0);
        if (value < 0)
            *--first = '-';
        while (first < digits + sizeof(digits) && mEnd < mText + sizeof(mText))
            *mEnd++ = *first++;
        return *this;
    }
    QString Latin1() const { return QString::fromLatin1(mText, int(mEnd - mText)); }

private:
    char mText[48];
    // Points into this object's own buffer, so a copy would go on writing into the original's.
    char* mEnd = mText;
};

// A count after its sign.
QString Count(const char* sign, int32 value)
{
    return (CText() << sign << int64(value)).Latin1();
}

// Nanoseconds after their sign, as microseconds with three decimals and the
// unit (the micro sign is Latin-1).
QString Microseconds(const char* sign, int64 ns)
{
    const int64 size = std::llabs(ns);
    const int64 fraction = size % 1000;
    CText text;
    // The minus is written apart because the whole part may be 0: -5 splits into 0 and 5 and is
    // padded to -0.005, while 50 becomes 0.050.
    text << sign << (ns < 0 ? "-" : "") << size / 1000 << (fraction < 100 ? ".0" : ".")
         << (fraction < 10 ? "0" : "") << fraction << "\xB5s";
    return text.Latin1();
}
} // namespace

int32 OffsetCount(const uint8 timing[3])
{
    // Least significant byte first; bit 23 is the sign and is spread into the top byte: 9C FF FF
    // is 0xFFFF9C and gives -100.
    const uint32 raw = uint32(timing[2]) << 16 | uint32(timing[1]) << 8 | timing[0];
    return (raw & 0x800000u) ? int32(raw | 0xFF000000u) : int32(raw);
}

// Raster and frame rate decide together: frame rate 5 is 864 samples in format 1 but 3960 in
// format 2. OffsetOf() divides by the result, so it has to rule out 0.
int LineLength(int format, int frameRate)
{
    if (format == 1)
        return frameRate == 4 ? 858 : frameRate == 5 ? 864 : 0;
    if (format == 2)
    {
        switch (frameRate)
        {
        case 1:
        case 2:
            return 1650;
        case 3:
        case 4:
            return 3300;
        case 5:
            return 3960;
        case 6:
        case 7:
            return 4125;
        case 8:
            return 1980;
        default:
            return 0;
        }
    }
    if (format >= 3 && format <= 6)
    {
        switch (frameRate)
        {
        case 1:
        case 2:
        case 3:
        case 4:
            return 2200;
        case 5:
        case 8:
            return 2640;
        case 6:
        case 7:
            return 2750;
        default:
            return 0;
        }
    }
    return 0;
}

LinkOffset OffsetOf(const SdiInLinkStatus& link, const SdiInLinkStatus& linkOne)
{
    LinkOffset offset;
    // Tested before the link's own picture, so without a picture on link 1 every row, its own
    // included, is kNoReference.
    if (linkOne.format == 0)
    {
        offset.mKind = LinkOffset::kNoReference;
        return offset;
    }
    if (link.format == 0)
    {
        offset.mKind = LinkOffset::kNoPicture;
        return offset;
    }
    // Caught before LineLength(), whose 0 would make it kUnmeasured and show dashes instead of 0.
    if (link.format > 6)
    {
        offset.mKind = LinkOffset::kBeyondTable;
        return offset;
    }
    const int samplesPerLine = LineLength(link.format, link.frameRate);
    const std::optional<CLineRate> lineRate = LineRateOf(link.rate);
    if (samplesPerLine == 0 || !lineRate)
        return offset;

    const int32 count = OffsetCount(link.timing);
    offset.mKind = LinkOffset::kMeasured;
    // Division truncates toward zero, so lines and pixels share the sign of the samples. Count
    // 4500 at rate 2 with 2200 samples a line is 2250 samples: 1 line and 50 pixels, and 50 times
    // 13468 ps rounds to 673 ns. Count -4500 gives -1 and -50.
    offset.mSamples = count / lineRate->mDivisor;
    offset.mLines = offset.mSamples / samplesPerLine;
    offset.mPixels = offset.mSamples - offset.mLines * samplesPerLine;
    offset.mPixelTimeNs = RoundedNs(lineRate->mSamplePeriodPs * offset.mPixels);
    offset.mTotalNs = RoundedNs(lineRate->mSamplePeriodPs * count);
    return offset;
}

LinkAlignment AlignmentOf(const LinkOffset& offset)
{
    LinkAlignment shown;
    switch (offset.mKind)
    {
    case LinkOffset::kNoReference:
        // An empty text that is set, unlike the unset mStatus of kNoPicture, so a caller can tell
        // the two apart.
        shown.mStatus = QString();
        shown.mPaintGood = true;
        return shown;
    case LinkOffset::kNoPicture:
        shown.mPaintGood = true;
        return shown;
    case LinkOffset::kBeyondTable:
        shown.mPixels = shown.mPixelTime = shown.mLines = shown.mTotal = QStringLiteral("0");
        return shown;
    case LinkOffset::kUnmeasured:
        return shown;
    case LinkOffset::kMeasured:
        break;
    }
    // Within a sample of link 1 a link is neither early nor late; an early
    // one's values carry their own minus sign.
    const char* sign = offset.mSamples > 0 ? "+" : "";
    shown.mStatus = offset.mSamples == 0  ? QString()
                    : offset.mSamples < 0 ? QStringLiteral("Advanced")
                                          : QStringLiteral("Delayed");
    shown.mPixels = Count(sign, offset.mPixels);
    shown.mPixelTime = Microseconds(sign, offset.mPixelTimeNs);
    shown.mLines = offset.mLines != 0 ? Count(sign, offset.mLines) : QStringLiteral("0");
    shown.mTotalNs = offset.mTotalNs;
    shown.mTotal = Microseconds(sign, offset.mTotalNs);
    shown.mPaintGood = true;
    shown.mResult = 1;
    return shown;
}

LinkAlignment AlignmentOf(const SdiInLinkStatus& link, const SdiInLinkStatus& linkOne)
{
    return AlignmentOf(OffsetOf(link, linkOne));
}

bool TotalsApart(int64 aNs, int64 bNs)
{
    return std::llabs(aNs - bNs) >= kToleranceNs;
}
} // namespace LinkTiming

bool CLinkTimingPage::Inputs::operator==(const Inputs& other) const
{
    // These are the values OffsetOf() reads; one more read there has to be compared here too, or
    // its change would leave a stale row.
    return format == other.format && frameRate == other.frameRate && rate == other.rate &&
           timing == other.timing && linkOneFormat == other.linkOneFormat;
}

CLinkTimingPage::Rows CLinkTimingPage::Update(const SdiInLinkStatus (&links)[kLinks])
{
    Rows changed;
    for (size_t n = 0; n < size_t(kLinks); ++n)
    {
        const SdiInLinkStatus& link = links[n];
        // Link 1's raster is an input of every row, so its change renews them all, while link 1's
        // timing bytes renew its own row alone.
        const Inputs inputs{link.format,
                            link.frameRate,
                            link.rate,
                            {link.timing[0], link.timing[1], link.timing[2]},
                            links[0].format};
        if (mInputs[n] && *mInputs[n] == inputs)
            continue;
        mInputs[n] = inputs;
        mOffsets[n] = LinkTiming::OffsetOf(link, links[0]);
        mRows[n].reset();
        changed.set(n);
    }
    return changed;
}

// n counts from 0 and is not checked. The returned row holds until an Update() renews it.
const LinkAlignment& CLinkTimingPage::Row(int n)
{
    std::optional<LinkAlignment>& row = mRows[size_t(n)];
    if (!row)
        row = LinkTiming::AlignmentOf(mOffsets[size_t(n)]);
    return *row;
}

CLinkTimingPage::Rows CLinkTimingPage::OutOfStep() const
{
    Rows apart;
    // A pair marks both its links: totals 0, 300 and 500 mark the first and third. A row without a
    // measurement takes part with its total of 0.
    for (size_t i = 0; i < size_t(kLinks); ++i)
        for (size_t j = i + 1; j < size_t(kLinks); ++j)
            if (LinkTiming::TotalsApart(mOffsets[i].mTotalNs, mOffsets[j].mTotalNs))
                apart.set(i).set(j);
    return apart;
}

void CLinkTimingPage::Forget()
{
    mInputs.fill(std::nullopt);
}
