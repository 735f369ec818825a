// The KIV-SDI's status texts from tables of register values and blocks.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "blockrig.h"
#include "models/kivdvi/kivsdiblock.h"
#include "models/kivdvi/kivsdistatus.h"
#include "statusfieldcheck.h"

// Follows register bytes and block fields to the KIV-SDI status texts. The first two tests fill a
// register image for KivSdiInputStatus::Parse: one carries the parsed fields on into
// KivSdiInputText, the other ties the fields to their registers and bits. The third sets the HDMI
// members of a block by hand and decodes them, then checks the audio map texts, which come from
// plain arguments.
TEST(KivSdiStatusTexts, InputFromRegister47)
{
    struct Case
    {
        uint8 reg47;
        bool progressive2k;
        const char* text;
    };
    // Bits 4 to 6 are the format and bits 0 to 3 the rate, and the text depends on both: 0x84 is
    // format 0 with rate 4, shown as interlaced, while 0x86 is format 0 with rate 6, shown as PsF.
    const Case cases[] = {
        {0x84, false, "1920x1080i\n59.94"},
        {0xC6, false, "1920x1080p\n24"},
        {0x86, false, "1920x1080PsF\n24"},
        {0x87, false, "1920x1080PsF\n23.98"},
        {0x9A, false, "1280x720p\nInvalid FPS"},
        {0x50, false, "2048x1556i\n??"},
        {0x55, true, "2048x1556p\n25"},
        {0xA3, false, "525i\n60"},
        {0xB5, false, "625i\n50"},
        {0x63, false, "2048x1080p\n30"},
        {0xF8, false, "2048x1080i\n50"},
    };
    for (const Case& c : cases)
    {
        std::array<uint8, 256> registers{};
        registers[47] = c.reg47;
        registers[69] = c.progressive2k ? 0x80 : 0x00;
        const KivSdiInputStatus input = KivSdiInputStatus::Parse(registers.data());
        // The cast makes a failure print a number; a uint8 would be streamed as a character.
        EXPECT_EQ(KivSdiInputText(input.mFormat, input.mRate, input.mProgressive2k),
                  QLatin1String(c.text))
            << int(c.reg47);
    }
}

TEST(KivSdiInputStatus, EachBitReachesItsOwnField)
{
    using S = KivSdiInputStatus;
    // The masks leave bit 7 of register 47 to no listed field.
    const std::vector<StatusFieldCase<S>> fields = {
        {StatusMember(&S::mFormat), 47, 0x70},
        {StatusMember(&S::mRate), 47, 0x0F},
        {StatusMember(&S::mProgressive2k), 69, 0x80},
    };
    ExpectEachStatusFieldReadsItsBits(&S::Parse, fields);
}

TEST(KivSdiStatusTexts, HdmiOutputStateAndAudioMaps)
{
    CFakeHost app{ProgramResources()};
    CNullReport report;
    CCmdEngine engine{nullptr, report, app};
    CKivSdi block(engine, 0, 0);
    struct Case
    {
        int colourSpace, smpte, tenBit, isHdmi;
        const char* protocol;
        const char* format;
        const char* range;
        const char* depth;
    };
    // The range shows only for colour space 1; row three sets the SMPTE flag and still expects
    // dashes.
    const Case cases[] = {
        {1, 1, 1, 1, "HDMI", "444 RGB", "SMPTE", "10-Bit"},
        {1, 0, 0, 0, "DVI", "444 RGB", "Full", "8-Bit"},
        {0, 1, 0, 1, "HDMI", "422 YCbCr", "------", "8-Bit"},
        {3, 0, 1, 1, "HDMI", "444 YCbCr", "------", "10-Bit"},
    };
    for (const Case& c : cases)
    {
        block.mHdmiOutColorSpace = c.colourSpace;
        block.mHdmiOutSmpteRange = c.smpte;
        block.mHdmiOutTenBit = c.tenBit;
        block.mHdmiOutIsHdmi = c.isHdmi;
        const KivSdiHdmiOutTexts t = DecodeKivSdiHdmiOut(block);
        EXPECT_EQ(t.mProtocol, QLatin1String(c.protocol));
        EXPECT_EQ(t.mFormat, QLatin1String(c.format));
        EXPECT_EQ(t.mRange, QLatin1String(c.range));
        EXPECT_EQ(t.mBitDepth, QLatin1String(c.depth));
    }

    struct Audio
    {
        bool muted, allEight;
        int pair;
        const char* map;
    };
    // Mute wins over all eight, which wins over the pair. Pair n reads Ch(2n+1)-(2n+2), so 3 gives
    // Ch7-8, and 5 is out of range.
    const Audio audio[] = {{true, true, 2, "Mute"},
                           {false, true, 3, "Ch1-8"},
                           {false, false, 0, "Ch1-2"},
                           {false, false, 3, "Ch7-8"},
                           {false, false, 5, "???"}};
    for (const Audio& a : audio)
    {
        const KivSdiAudioTexts t = KivSdiAudioMapTexts(a.muted, a.allEight, a.pair);
        EXPECT_EQ(t.mMap, QLatin1String(a.map));
        EXPECT_EQ(t.mPicture, QStringLiteral("Audio:\n") + QLatin1String(a.map));
    }
}
