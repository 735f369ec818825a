// The 3G audio embedders' status texts and LED icons.

#include <gtest/gtest.h>

#include <QLabel>

#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/modelimages.h"
#include "panelrig.h"

namespace
{
TEST(Ox3gFormatText, NameRateAndLevel)
{
    struct Case
    {
        unsigned char standard, rate;
        bool threeG, levelB, psf;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, false, false, false, "1080i59.94  "},
        {0, 3, false, false, false, "1080i60  "}, // interlaced: the field rate
        {0, 7, false, false, true, "1080psf23.98  "},
        {4, 1, true, true, false, "1080p60  3G-B"},
        {4, 1, true, false, false, "1080p60  3G-A"},
        {3, 5, false, false, false, "625i50  "},
        {3, 5, false, false, true, "625psf25  "},
        {2, 6, false, false, false, "525i48  "},
        {7, 4, false, false, true, "2K1080psf29.97  "},
        {5, 6, false, false, false, "155624  "},
        {4, 6, false, false, true, "1080p24  "}, // psf only names interlaced standards
        {1, 8, false, true, false, "720p50  "},  // level B without 3G adds nothing
        {1, 0, true, false, false, "?? video"},
        {6, 9, false, false, false, "?? video"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSdiVideoFormat_3GOX_OXA(c.standard, c.rate, c.threeG, c.levelB, c.psf),
                  QString::fromLatin1(c.text))
            << int(c.standard) << " " << int(c.rate);
}

TEST(Ox3gFormatText, GroupAndPairWords)
{
    // Bit 0 is the first group or pair, so 0x5 is the first and third. Missing ones are written as
    // dashes and the words keep their places.
    EXPECT_EQ(GroupsPresentText(0x5), QStringLiteral("Grp1 ------- Grp3 -------"));
    EXPECT_EQ(GroupsPresentText(0x3), QStringLiteral("Grp1 Grp2 ------- -------"));
    EXPECT_EQ(AesPairsText(0x5), QStringLiteral("Ch1/2 ------- Ch5/6 -------"));
    EXPECT_EQ(AesPairsText(0), QStringLiteral("------- ------- ------- -------"));
    // The second argument counts pairs from 0, so 3 goes with bit 0x8.
    EXPECT_EQ(AesPairWord(0x8, 3), QStringLiteral("Ch7/8"));
}

TEST(Ox3gLedIcons, StatesPickTheirIcons)
{
    EnsurePanelApp();
    InitModelImages();
    QLabel label;
    // States with no colour of their own, 3 and -1 here, show the off icon.
    const std::pair<int, const char*> box[] = {
        {0, "ledred"}, {1, "ledgreen"}, {2, "ledamber"}, {3, "ledoff"}, {-1, "ledoff"}};
    for (const auto& [state, image] : box)
    {
        SetLEDStatusIcon_3GOX_OXA(&label, state, false);
        EXPECT_TRUE(ShowsImage(&label, image)) << state;
        // The last argument picks the second set of icons, which have the same names with "right"
        // added, so one table serves both.
        SetLEDStatusIcon_3GOX_OXA(&label, state, true);
        EXPECT_TRUE(ShowsImage(&label, (std::string(image) + "right").c_str())) << state;
    }
}
} // namespace
