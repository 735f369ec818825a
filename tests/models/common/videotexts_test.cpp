// The shared video and audio texts: every rate code in each family's set,
// the standard codes in both namings, and the audio pairs.
#include <gtest/gtest.h>

#include "models/common/videotexts.h"
#include "models/common/windowtr.h"

#include <cstring>

namespace
{
using namespace VideoTexts;

// Runs codes through the shared text functions and compares the strings they return, with an empty
// string for a code that has no text. Rate texts depend on two things, the code and a set of codes
// passed as a 32-bit mask, so each code is asked against several sets. Raster and scan texts are
// checked apart and then joined as StandardText gives them. The last test covers WindowTr, which
// keeps texts between calls, so the order of its calls matters.
TEST(VideoTexts, RateCodesByFamily)
{
    const struct
    {
        int code;
        // Frame and field texts differ for codes 3 to 7 only, where the field rate is twice the
        // frame rate, as with 25 and 50.
        const char* frames;
        const char* fields;
        bool hd, fourK, mub;
    } cases[] = {
        {0, "", "", false, false, false},           {1, "60", "60", true, true, true},
        {2, "59.94", "59.94", true, true, true},    {3, "30", "60", true, true, true},
        {4, "29.97", "59.94", true, true, true},    {5, "25", "50", true, true, true},
        {6, "24", "48", true, true, true},          {7, "23.98", "47.96", true, true, true},
        {8, "50", "50", true, true, true},          {9, "48", "48", false, true, false},
        {10, "47.96", "47.96", false, true, false}, {11, "", "", false, false, false},
        {13, "15", "15", false, false, true},       {14, "14.98", "14.98", false, false, true},
        {15, "", "", false, false, false},          {16, "", "", false, false, false},
        {-1, "", "", false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        const QString frames = QLatin1String(c.frames);
        const QString fields = QLatin1String(c.fields);
        EXPECT_EQ(RateText(c.code, kHdRateCodes), c.hd ? frames : QString());
        EXPECT_EQ(RateText(c.code, k4kRateCodes), c.fourK ? frames : QString());
        EXPECT_EQ(RateText(c.code, k4kRateCodes, RateOf::kFields), c.fourK ? fields : QString());
        EXPECT_EQ(RateText(c.code, kMubRateCodes), c.mub ? frames : QString());
        // With every bit set the mask refuses no code in its range, so codes such as 11, 16 and -1
        // must come out empty by themselves.
        EXPECT_EQ(RateText(c.code, ~uint32(0)), frames);
    }
}

TEST(VideoTexts, StandardsAndScans)
{
    const struct
    {
        int standard;
        const char* shortName;
        const char* fullName;
        const char* nativeLetter;
    } cases[] = {
        {0, "1080", "1920x1080", "i"},
        {1, "720", "1280x720", "p"},
        {2, "525", "525", "i"},
        {3, "625", "625", "i"},
        {4, "1080", "1920x1080", "p"},
        {5, "1556", "2048x1556", ""},
        {6, "2K1080", "2048x1080", "p"},
        {7, "2K1080", "2048x1080", "i"},
        {8, "", "", ""},
        {-1, "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.standard);
        EXPECT_EQ(RasterText(c.standard), QLatin1String(c.shortName));
        EXPECT_EQ(RasterText(c.standard, RasterNames::kFull), QLatin1String(c.fullName));
        EXPECT_EQ(ScanLetter(NativeScan(c.standard)), QLatin1String(c.nativeLetter));
        // The short name and the native scan letter are simply joined: standard 4 gives 1080p, and
        // standard 5, which has no letter, stays 1556.
        EXPECT_EQ(StandardText(c.standard),
                  QLatin1String(c.shortName) + QLatin1String(c.nativeLetter));
    }
    // No standard in the table has this as its native scan, so it is asked for directly.
    EXPECT_EQ(ScanLetter(kScanPsf), QStringLiteral("psf"));
    EXPECT_EQ(ScanText(kScanProgressive), QStringLiteral("Progressive"));
    EXPECT_EQ(ScanText(kScanInterlaced), QStringLiteral("Interlaced"));
    EXPECT_EQ(ScanText(kScanPsf), QStringLiteral("PsF"));
    EXPECT_EQ(ScanText(kScanNone), QString());
}

TEST(VideoTexts, AudioPairs)
{
    // Pairs count from 0 and channels from 1: pair n holds channels 2n + 1 and 2n + 2, so pair 3
    // is 7+8.
    EXPECT_EQ(AudioPairText(0), QStringLiteral("Channel 1+2"));
    EXPECT_EQ(AudioPairText(3, QStringLiteral("Ch")), QStringLiteral("Ch 7+8"));
    EXPECT_EQ(AudioPairText(7), QStringLiteral("Channel 15+16"));
    EXPECT_EQ(AudioPairLeftText(2), QStringLiteral("Channel 5"));
    EXPECT_EQ(AudioPairRightText(2), QStringLiteral("Channel 6"));
}
// The painters' texts are kept once translated: a buffer that says another
// text the next time is not answered with the first one.
TEST(WindowTr, ATextIsKeptByWhereItLiesAndWhatItSays)
{
    EXPECT_EQ(WindowTr("No Video"), QStringLiteral("No Video"));
    EXPECT_EQ(WindowTr("No Video"), QStringLiteral("No Video"));
    char buffer[16];
    std::strcpy(buffer, "1080i59.94");
    EXPECT_EQ(WindowTr(buffer), QStringLiteral("1080i59.94"));
    // The address stays the same while the contents change, so a text kept by address alone would
    // still answer 1080i59.94.
    std::strcpy(buffer, "720p60");
    EXPECT_EQ(WindowTr(buffer), QStringLiteral("720p60"));
    // isNull is asked because comparing with an empty QString would not tell a null string from an
    // empty one.
    EXPECT_TRUE(WindowTr(nullptr).isNull());
}
} // namespace
