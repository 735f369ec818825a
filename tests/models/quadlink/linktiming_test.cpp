// The Timing page's arithmetic: offsets of a link against SDI input 1 and
// the tolerance between two links' totals.
#include <gtest/gtest.h>

#include <QChar>

#include "models/quadlink/linktiming.h"

namespace
{
const QString kMicro = QString(QChar(0x00B5)) + QLatin1Char('s');

SdiInLinkStatus Link(int format, int frameRate, int rate, int32 count)
{
    SdiInLinkStatus link;
    link.format = format;
    link.frameRate = frameRate;
    link.rate = rate;
    const uint32 raw = uint32(count) & 0xFFFFFF;
    link.timing[0] = uint8(raw);
    link.timing[1] = uint8(raw >> 8);
    link.timing[2] = uint8(raw >> 16);
    return link;
}

TEST(LinkTiming, MeasuredLinks)
{
    struct Case
    {
        const char* name;
        SdiInLinkStatus link;
        const char* status;
        const char* pixels;
        const char* pixelTime;
        const char* lines;
        const char* total;
    };
    const Case cases[] = {
        {"3G, 1080p60, late", Link(3, 1, 3, 10000), "Delayed", "+1200", "+8.081", "+4", "+67.340"},
        {"3G, 1080p60, early", Link(3, 1, 3, -16), "Advanced", "-16", "-0.108", "0", "-0.108"},
        {"1.5G, 1080p59.94", Link(3, 2, 2, 4401), "Delayed", "+0", "+0.000", "+1", "+59.273"},
        {"within one sample", Link(3, 2, 2, 1), "", "0", "0.000", "0", "0.013"},
        {"SD 525 at 270 Mb/s", Link(1, 4, 1, 858 * 11 * 2 + 11), "Delayed", "+1", "+0.074", "+2",
         "+1399.036"},
    };
    const SdiInLinkStatus one = Link(3, 1, 3, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LinkAlignment shown = LinkTiming::AlignmentOf(c.link, one);
        EXPECT_EQ(shown.mResult, 1);
        ASSERT_TRUE(shown.mStatus.has_value());
        EXPECT_EQ(*shown.mStatus, QLatin1String(c.status));
        EXPECT_EQ(shown.mPixels, QLatin1String(c.pixels));
        EXPECT_EQ(shown.mPixelTime, QLatin1String(c.pixelTime) + kMicro);
        EXPECT_EQ(shown.mLines, QLatin1String(c.lines));
        EXPECT_EQ(shown.mTotal, QLatin1String(c.total) + kMicro);
        EXPECT_TRUE(shown.mPaintGood);
    }
}

TEST(LinkTiming, LinksThatCannotBeMeasured)
{
    const SdiInLinkStatus one = Link(3, 1, 3, 0);
    // No picture on link 1: every link's state is blanked, all blue.
    LinkAlignment shown = LinkTiming::AlignmentOf(Link(3, 1, 3, 50), Link(0, 0, 0, 0));
    EXPECT_EQ(shown.mStatus, QString());
    EXPECT_TRUE(shown.mPaintGood);
    EXPECT_EQ(shown.mTotal, "------");

    // SD without a 525/625 rate, and a line rate without a period: state and colours kept.
    for (const SdiInLinkStatus& link : {Link(1, 2, 1, 50), Link(3, 1, 0, 50), Link(3, 1, 7, 50)})
    {
        shown = LinkTiming::AlignmentOf(link, one);
        EXPECT_EQ(shown.mResult, -1);
        EXPECT_FALSE(shown.mStatus.has_value());
        EXPECT_FALSE(shown.mPaintGood);
        EXPECT_EQ(shown.mPixels, "------");
    }
    // A raster code beyond the table reads 0.
    shown = LinkTiming::AlignmentOf(Link(7, 1, 3, 50), one);
    EXPECT_EQ(shown.mLines, "0");
    EXPECT_EQ(shown.mTotal, "0");
    EXPECT_FALSE(shown.mPaintGood);
}

TEST(LinkTiming, TotalsApartByFourHundredNanoseconds)
{
    struct Case
    {
        QString a;
        QString b;
        bool apart;
    };
    const Case cases[] = {
        {"+0.100" + kMicro, "+0.500" + kMicro, true},
        {"+0.100" + kMicro, "+0.499" + kMicro, false},
        {"-1.000" + kMicro, "-1.300" + kMicro, false},
        {"-0.100" + kMicro, "+0.300" + kMicro, true},
        {"------", "+5.000" + kMicro, true},
        {"------", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkTiming::TotalsApart(c.a, c.b), c.apart)
            << c.a.toStdString() << " " << c.b.toStdString();
}
} // namespace
