// The 12G audio embedders' status texts and LED dots.

#include <gtest/gtest.h>

#include <QLabel>

#include "models/common/modelimages.h"
#include "models/ox12g/ox12gstatus.h"
#include "panelrig.h"

namespace
{
// The rows compare whole strings, so the spacing counts: two spaces come before the level text,
// which is found only in the rows with threeG set.
TEST(Ox12gFormatText, NameRateAndLevel)
{
    struct Case
    {
        uint8 standard, rate;
        bool threeG;
        uint8 linkMode;
        bool levelB, frameRateFlag, psf;
        const char* text;
    };
    // Standard 0 with rate 6 reads PsF24 when psf is set and i48 when it is not, and frameRateFlag
    // makes rate 3 read i30. Standard 4 with rate 8 is 3840x2160 under link mode 5 but 1920x1080
    // under link mode 1.
    const Case cases[] = {
        {0, 6, false, 1, false, false, true, "1920x1080PsF24"},
        {0, 6, false, 1, false, false, false, "1920x1080i48"},
        {0, 3, false, 1, false, true, false, "1920x1080i30"},
        {4, 8, false, 5, false, false, false, "3840x2160p50"},
        {4, 8, false, 1, false, false, false, "1920x1080p50"},
        {6, 1, false, 4, false, false, false, "4096x2160p60"},
        {1, 9, false, 1, false, false, false, "1280x720p48"},
        {0, 9, false, 1, false, false, false, "?? video"}, // no field rate for 9
        {4, 0, false, 1, false, false, false, "?? video"},
        {9, 2, false, 1, false, false, false, "??59.94"},
        {4, 4, true, 2, true, false, false, "1920x1080p29.97  3G-B"},
        {0, 4, true, 2, true, false, false, "1920x1080i59.94  3G-B"},
        {4, 2, true, 2, false, false, false, "1920x1080p59.94  3G-A"},
        {5, 6, false, 1, false, false, false, "155648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSdiVideoFormat_12GOX_OXA(c.standard, c.rate, c.threeG, c.linkMode, c.levelB,
                                              c.frameRateFlag, c.psf),
                  QString::fromLatin1(c.text))
            << int(c.standard) << " " << int(c.rate);
}

TEST(Ox12gFormatText, HdrAndSampling)
{
    EXPECT_EQ(GetInputHdrStatus_12GOX_OXA(2, 1), "HLG / BT.2020");
    EXPECT_EQ(GetInputHdrStatus_12GOX_OXA(0, 3), "Unspecified / BT.709");
    // Values outside both tables, 7 and -1, still give a text for each half.
    EXPECT_EQ(GetInputHdrStatus_12GOX_OXA(7, -1), "Unspecified / Unknown");
    EXPECT_EQ(SamplingText(1, 1), "4:4:4 RGB 10Bit");
    // The unknown depth keeps its trailing space.
    EXPECT_EQ(SamplingText(3, 3), "4:4:4 XYZ Unk ");
}

TEST(Ox12gLedDots, LinkModesPickTheirDots)
{
    // Qt needs the application object before the first widget, so this comes before the QLabel.
    EnsurePanelApp();
    InitModelImages();
    QLabel label;
    const std::pair<int, const char*> cases[] = {
        {0, "ledreddot"},    {1, "ledgreendot"}, {2, "ledamberdot"}, {3, "ledoffdot"},
        {4, "ledpurpledot"}, {5, "ledbluedot"},  {6, "ledoffdot"},   {-2, "ledoffdot"}};
    for (const auto& [mode, dot] : cases)
    {
        SetLEDStatusIcon_12GOX_OXA(&label, mode, true);
        EXPECT_TRUE(ShowsImage(&label, dot)) << mode;
    }
    // Mode 1 gave ledgreendot with true as the last argument; with false the same mode gives
    // ledoffdot.
    SetLEDStatusIcon_12GOX_OXA(&label, 1, false);
    EXPECT_TRUE(ShowsImage(&label, "ledoffdot"));
}
} // namespace
