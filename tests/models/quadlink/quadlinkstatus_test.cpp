// The quad-link status decoder on a table of converter states: the links'
// Detail lines and how they compare with link 1, the input summary and its
// condition hint, the link states, and the output summary, each as text and
// colour, with no form.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "models/quadlink/quadlinkstatus.h"
#include "models/quadlink/zuntblock.h"
#include "engine/cmdengine.h"
#include "testhost.h"

namespace
{
using View = QuadLinkStatusView;

// The colour a line is painted in.
StatusColour ColourOf(const StatusText& line)
{
    return line.colour;
}

// The traits the rules below turn on: the ZUNT's (one format line with
// range and HDR beside it; outputs only with an input) and the PELK's
// (three detail lines; level B-DS output flagged; the outputs' rate from
// the input).
QuadLinkTraits CombinedTraits()
{
    // Settings not assigned here keep the defaults of QuadLinkTraits, so a changed default can
    // change what the rows built on these traits expect.
    QuadLinkTraits t;
    t.mCombinedFormatLabel = true;
    t.mFieldRates = true;
    t.mCompareRange = true;
    t.mDualStreams = true;
    t.mOutputNeedsInput = true;
    t.mOutputDualStream = true;
    t.mPhysLinkWatched = {1, 2, 3};
    return t;
}

QuadLinkTraits DetailTraits()
{
    QuadLinkTraits t;
    t.mMappingMinRate = 4;
    t.mSummaryDepthWithRange = false;
    // One text serves both members. The last table row, with output link mode 2, expects it back
    // in outPicture.
    t.mDualLinkTab[0] = t.mDualLinkPicture[0] = "Dual Link (SDI 1-2)";
    t.mOutputRateFromInput = true;
    t.mOutputLevelBdsOk = false;
    t.mSlowLinkColours = true;
    t.mPhysLinkWatched = {1, 3};
    return t;
}

// A present 3840x2160p59.94 link at 3 Gb/s level A, 10 bit YCbCr 4:2:2.
SdiInLinkStatus Uhd3g()
{
    // The fields hold codes: in the rows below format 5 with frame rate 2 reads "3840x2160p59.94",
    // rate 3 reads "3Gb/s" and level 1 reads "Level A". Other rows start from this record and
    // alter single fields, so a change here moves their expected texts too.
    SdiInLinkStatus link;
    link.videoPresent = 1;
    link.format = 5;
    link.frameRate = 2;
    link.rate = 3;
    link.mode = 2;
    link.level = 1;
    link.bitDepth = 1;
    return link;
}

// All four links so, taken in as one quad-link picture.
void QuadLink(CQuadLinkBlock& b)
{
    for (SdiInLinkStatus& link : b.mSdiIn)
        link = Uhd3g();
    // No registers are parsed here, so the block's summary codes are set by hand to agree with the
    // links. A row that alters one link after this call leaves the summary at 3840x2160p59.94.
    b.mInLinkMode = 1;
    b.mInFormat = 5;
    b.mInFrameRate = 2;
    b.mInLevel = 1;
    b.mInBitDepth = 1;
}

// One expected line of the decoded view: its name for the failure trace, a function that fetches
// it from the view, and the text and colour it must have.
struct Expect
{
    const char* line;
    std::function<StatusText(const View&)> of;
    const char* text;
    StatusColour colour;
};

// Expands to the first two members of Expect, so it must stand first in the braces with the text
// and colour after it. The field is spelled out as the trace name and also used as the member
// access, which lets an expression such as in[1].format serve for both.
#define LINE(field) #field, [](const View& v) { return v.field; }

class QuadLinkStatusTest : public ::testing::Test
{
protected:
    // The engine takes the report and the host in its initialiser and members are built in the
    // order declared, so these two must stay above it.
    CFakeHost mApp;
    CNullReport mReport;
    CCmdEngine mEngine{nullptr, mReport, mApp};
};

TEST_F(QuadLinkStatusTest, DecodesLinksAndSummariesIntoTextsAndColours)
{
    // Each row's state function is applied to a newly built block, and the view is then decoded
    // with the row's traits and controls. Only the lines named in expect are checked; a row says
    // nothing about the others.
    const struct
    {
        const char* name;
        std::function<void(CQuadLinkBlock&)> state;
        QuadLinkTraits traits;
        QuadLinkControls controls;
        std::vector<Expect> expect;
    } rows[] = {
        {"nothing present: no input, and outputs that need one show no video",
         [](CQuadLinkBlock&) {},
         CombinedTraits(),
         {},
         {{LINE(inCondition), "No Input", kStatusDarkRed},
          {LINE(in[0].format), "", kStatusDarkRed},
          {LINE(inState[0]), "No Video", kStatusDarkRed},
          {LINE(inState[3]), "No Video", kStatusDarkRed},
          {LINE(outEnabled[0]), "No Video", kStatusBlack},
          {LINE(outCondition), "No Output", kStatusDarkRed},
          {LINE(outSelected[1]), "Disabled", kStatusBlack}}},
        {"four agreeing links at 3G: quad link, nothing to review",
         QuadLink,
         CombinedTraits(),
         {0, false, false, false, "Level A"},
         {{LINE(in[1].format), "3840x2160p59.94", kStatusBlue},
          {LINE(in[1].second), "SMPTE", kStatusBlue},
          {LINE(in[1].third), "SDR / BT.709", kStatusBlue},
          {LINE(in[0].level), "Level A", kStatusBlue},
          {LINE(inSource), "Quad Link (SDI 1-4)", kStatusBlue},
          {LINE(inRate), "4x 3Gb/s", kStatusBlue},
          {LINE(inLevel), "Level A", kStatusBlue},
          {LINE(inFormat), "3840x2160p59.94", kStatusBlue},
          {LINE(inState[3]), "Selected", kStatusBlue},
          {LINE(inCondition), "", kStatusKeepColour}}},
        {"link 2 at another frame rate is a detail to review",
         [](CQuadLinkBlock& b)
         {
             QuadLink(b);
             // Index 1 is link 2. Code 5 reads p25 where link 1 has p59.94, so this line turns
             // dark red and raises the hint, while link 3, still equal to link 1, stays blue.
             b.mSdiIn[1].frameRate = 5;
         },
         CombinedTraits(),
         {0, false, false, false, "Level A"},
         {{LINE(in[1].format), "3840x2160p25", kStatusDarkRed},
          {LINE(in[2].format), "3840x2160p59.94", kStatusBlue},
          {LINE(inCondition), "Review Input Details", kStatusDarkRed}}},
        {"link 1 compares its level with what its label showed at the last poll",
         QuadLink,
         CombinedTraits(),
         {0, false, false, false, ""},
         {{LINE(in[0].level), "Level A", kStatusDarkRed},
          {LINE(in[1].level), "Level A", kStatusBlue},
          {LINE(inCondition), "", kStatusKeepColour}}},
        {"a single link: its own rate, and its HDR line over the picture",
         [](CQuadLinkBlock& b)
         {
             // Links 2 and 4 keep their default records, so inState[1] reads "No Video". Link 1
             // has a picture that is not taken in, and reads "Disabled" instead.
             b.mSdiIn[0] = b.mSdiIn[2] = Uhd3g();
             // Link 1 stays at rate 3, so the expected "6Gb/s" shows that the summary rate is
             // taken from link 3.
             b.mSdiIn[2].rate = 4;
             b.mSdiInEotf[2] = 2;
             b.mSdiInColorimetry[2] = 2;
             // Link mode 6 stands for SDI 3 alone, where the mode 1 set by QuadLink stands for
             // links 1 to 4 together.
             b.mInLinkMode = 6;
             b.mInFormat = 5;
             b.mInFrameRate = 2;
         },
         CombinedTraits(),
         {3, false, false, false, ""},
         {{LINE(inSource), "Single Link (SDI 3)", kStatusBlue},
          {LINE(inRate), "6Gb/s", kStatusBlue},
          {LINE(in[2].third), "PQ / BT.2020", kStatusBlue},
          {LINE(inHdr), "PQ / BT.2020", kStatusBlue},
          {LINE(inState[2]), "Selected", kStatusBlue},
          {LINE(inState[0]), "Disabled", kStatusBlack},
          {LINE(inState[1]), "No Video", kStatusDarkRed}}},
        {"three detail lines, and a level B-DS dual-link output flagged",
         [](CQuadLinkBlock& b)
         {
             QuadLink(b);
             b.mOutLinkEnabled[0] = b.mOutLinkEnabled[1] = true;
             // Output rates have their own codes: 2 reads 3Gb/s here, while an input link needs 3
             // for that. With two links the line becomes "2x 3Gb/s".
             b.mOutRate = 2;
             b.mOutLinkMode = 2;
             // Level code 3 reads "Level B-DS"; it is dark red because DetailTraits turns
             // mOutLevelBdsOk off.
             b.mOutLevelB = 3;
             b.mOutFormat = 3;
             // Taken by itself code 5 would read p25. The expected p59.94 comes from the
             // mInFrameRate of 2 that QuadLink left in the block.
             b.mOutFrameRate = 5; // the output follows the input's rate
             b.mOutBitDepth = 1;
             b.mOutFullRange = 1;
         },
         DetailTraits(),
         {0, false, false, false, "Level A"},
         {{LINE(in[1].format), "3840x2160", kStatusBlue},
          {LINE(in[1].second), "Progressive", kStatusBlue},
          {LINE(in[1].third), "59.94", kStatusBlue},
          {LINE(outCondition), "", kStatusBlue},
          {LINE(outFormat), "1920x1080p59.94", kStatusBlue},
          {LINE(outRate), "2x 3Gb/s", kStatusBlue},
          {LINE(outLevel), "Level B-DS", kStatusDarkRed},
          {LINE(outPicture), "Dual Link (SDI 1-2)", kStatusBlue},
          {LINE(outBitDepth), "10Bit", kStatusBlue},
          {LINE(outSelected[0]), "Enabled", kStatusBlue},
          {LINE(outSelected[2]), "Disabled", kStatusBlack},
          {LINE(outEnabled[2]), "Disabled", kStatusBlack}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new block for each row keeps one row's state out of the next. It is a CZunt even for
        // the row with DetailTraits, as the differences under test come from the traits handed to
        // the decoder.
        CZunt block(mEngine, 0, 0);
        row.state(block);
        const View view = DecodeQuadLinkStatus(block, row.traits, row.controls);
        for (const Expect& e : row.expect)
        {
            SCOPED_TRACE(e.line);
            const StatusText line = e.of(view);
            EXPECT_EQ(line.text, QString::fromLatin1(e.text));
            EXPECT_EQ(ColourOf(line), e.colour);
        }
    }
}

// The light is chosen by the link's mode: mode 2 from Uhd3g gives amber and mode 4 gives blue.
// Link 3 is left at its defaults, without a picture, and its light is off.
TEST_F(QuadLinkStatusTest, LockLightsFollowEachLinksMode)
{
    CZunt block(mEngine, 0, 0);
    block.mSdiIn[0] = Uhd3g();
    block.mSdiIn[1] = Uhd3g();
    block.mSdiIn[1].mode = 4;
    const View view = DecodeQuadLinkStatus(block, CombinedTraits(), {});
    EXPECT_EQ(view.lockLight[0], ":/media/images/ledamberdot.png");
    EXPECT_EQ(view.lockLight[1], ":/media/images/ledbluedot.png");
    EXPECT_EQ(view.lockLight[2], ":/media/images/ledoffdot.png");
}
} // namespace
