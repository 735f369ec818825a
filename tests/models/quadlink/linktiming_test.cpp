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
        int64 totalNs;
    };
    const Case cases[] = {
        {"3G, 1080p60, late", Link(3, 1, 3, 10000), "Delayed", "+1200", "+8.081", "+4", "+67.340",
         67340},
        {"3G, 1080p60, early", Link(3, 1, 3, -16), "Advanced", "-16", "-0.108", "0", "-0.108",
         -108},
        {"1.5G, 1080p59.94", Link(3, 2, 2, 4401), "Delayed", "+0", "+0.000", "+1", "+59.273",
         59273},
        {"within one sample", Link(3, 2, 2, 1), "", "0", "0.000", "0", "0.013", 13},
        {"within one sample, early", Link(3, 2, 2, -1), "", "0", "0.000", "0", "-0.013", -13},
        {"SD 525 at 270 Mb/s", Link(1, 4, 1, 858 * 11 * 2 + 11), "Delayed", "+1", "+0.074", "+2",
         "+1399.036", 1399036},
        // 250 samples of 6.734 ns are 1683.5 ns: halves round away from zero.
        {"half a nanosecond, late", Link(3, 1, 3, 250), "Delayed", "+250", "+1.684", "0", "+1.684",
         1684},
        {"half a nanosecond, early", Link(3, 1, 3, -250), "Advanced", "-250", "-1.684", "0",
         "-1.684", -1684},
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
        EXPECT_EQ(shown.mTotalNs, c.totalNs);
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
    EXPECT_EQ(shown.mTotalNs, 0);

    // SD without a 525/625 rate, and a line rate without a period: state and colours kept.
    for (const SdiInLinkStatus& link : {Link(1, 2, 1, 50), Link(3, 1, 0, 50), Link(3, 1, 7, 50)})
    {
        shown = LinkTiming::AlignmentOf(link, one);
        EXPECT_EQ(shown.mResult, -1);
        EXPECT_FALSE(shown.mStatus.has_value());
        EXPECT_FALSE(shown.mPaintGood);
        EXPECT_EQ(shown.mPixels, "------");
        EXPECT_EQ(shown.mTotalNs, 0);
    }
    // A raster code beyond the table reads 0.
    shown = LinkTiming::AlignmentOf(Link(7, 1, 3, 50), one);
    EXPECT_EQ(shown.mLines, "0");
    EXPECT_EQ(shown.mTotal, "0");
    EXPECT_EQ(shown.mTotalNs, 0);
    EXPECT_FALSE(shown.mPaintGood);
}

TEST(LinkTiming, TotalsApartByFourHundredNanoseconds)
{
    // Totals as shown, in nanoseconds; a link that shows none ("------", "0") counts 0.
    struct Case
    {
        int64 a;
        int64 b;
        bool apart;
    };
    const Case cases[] = {
        {100, 500, true},      // +0.100 and +0.500
        {100, 499, false},     // +0.100 and +0.499
        {-1000, -1300, false}, // both early: compared by their sizes
        {-100, 300, true},     // -0.100 and +0.300
        {0, 5000, true},       // ------ and +5.000
        {0, 0, false},         // ------ and 0
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LinkTiming::TotalsApart(c.a, c.b), c.apart) << c.a << " " << c.b;
        EXPECT_EQ(LinkTiming::TotalsApart(c.b, c.a), c.apart) << c.b << " " << c.a;
    }
}

// The page works a row out anew only when what it shows follows from
// changed: the link's raster, rates or timing bytes, or link 1's raster.
TEST(LinkTimingPage, WorksOutOnlyTheRowsWhoseLinksChanged)
{
    using Rows = CLinkTimingPage::Rows;
    SdiInLinkStatus links[CLinkTimingPage::kLinks] = {Link(3, 1, 3, 0), Link(3, 1, 3, 10000),
                                                      Link(3, 1, 3, 59), Link(0, 0, 0, 0)};
    CLinkTimingPage page;
    EXPECT_EQ(page.Update(links), Rows("1111"));
    const QString total = page.Row(1).mTotal;
    EXPECT_EQ(page.Update(links), Rows()) << "the same records: no row is worked out";
    EXPECT_TRUE(page.Row(1).mTotal.isSharedWith(total)) << "the row's texts are kept";

    // A measure the page does not show changes nothing on it.
    links[1].videoPresent = 1;
    links[1].level = 2;
    EXPECT_EQ(page.Update(links), Rows());

    links[2] = Link(3, 1, 3, 60);
    EXPECT_EQ(page.Update(links), Rows("0100"));
    EXPECT_EQ(page.Row(2).mTotal, "+0.404" + kMicro);
    links[3].rate = 3;
    EXPECT_EQ(page.Update(links), Rows("1000"));
    links[1].frameRate = 5;
    EXPECT_EQ(page.Update(links), Rows("0010"));
    // Every row is measured against link 1's raster.
    links[0].format = 0;
    EXPECT_EQ(page.Update(links), Rows("1111"));
    EXPECT_EQ(page.Row(2).mTotal, "------");
    EXPECT_EQ(page.Update(links), Rows());
    page.Forget();
    EXPECT_EQ(page.Update(links), Rows("1111"));
}

// Links out of step: each pair of totals as shown, 400 ns or more apart.
TEST(LinkTimingPage, MarksEveryLinkOfAPairOutOfStep)
{
    using Rows = CLinkTimingPage::Rows;
    struct Case
    {
        const char* name;
        int32 counts[CLinkTimingPage::kLinks]; // at 3 Gb/s, 6.734 ns each
        Rows outOfStep;
    };
    const Case cases[] = {
        {"all together", {0, 0, 0, 0}, Rows()},
        {"397 ns apart", {0, 59, 0, 0}, Rows()},
        {"404 ns apart, the others between", {0, 60, 30, 30}, Rows("0011")},
        {"both early, 397 ns apart", {-100, -159, -100, -100}, Rows()},
        {"early and late", {0, -30, 30, 0}, Rows("0110")},
        {"one far out", {0, 0, 0, 1000}, Rows("1111")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SdiInLinkStatus links[CLinkTimingPage::kLinks];
        for (int n = 0; n < CLinkTimingPage::kLinks; ++n)
            links[n] = Link(3, 1, 3, c.counts[n]);
        CLinkTimingPage page;
        page.Update(links);
        EXPECT_EQ(page.OutOfStep(), c.outOfStep);
    }
    // A link without a picture shows no total and counts as 0.
    SdiInLinkStatus links[CLinkTimingPage::kLinks] = {Link(3, 1, 3, 0), Link(0, 0, 0, 0),
                                                      Link(3, 1, 3, 600), Link(3, 1, 3, 600)};
    CLinkTimingPage page;
    page.Update(links);
    EXPECT_EQ(page.OutOfStep(), Rows("1111"));
}
} // namespace
