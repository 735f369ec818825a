// The 4K family's status texts, decoded from a scripted register cache at the
// PAV-4K's registers and at another model's.

#include "apphelpers.h"
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <array>

#include "models/common/modelimages.h"
#include "models/common/sdihdmistatus.h"

namespace
{
// Builds the register cache that the input-format tests decode, with registers that are not set
// reading as 0. The format test reads a record from it at several start registers, turns the codes
// into a format and compares the resulting text. The remaining tests pass plain codes or texts to
// the output-format, LED, audio-source and input-selection functions, and need no cache. Tables
// carry the cases, with names that appear in the failure messages.
class Registers
{
public:
    Registers() { mCache.fill(0); }
    // Returns the object itself so that calls can be chained. The index is used unchecked and must
    // lie in 0 to 255.
    Registers& Set(int index, uint8 value)
    {
        mCache[size_t(index)] = value;
        return *this;
    }
    // The pointer refers to this object's own storage and is valid only while the object lives.
    const uint8* Data() const { return mCache.data(); }

private:
    std::array<uint8, 256> mCache;
};

// One input record and the 3G flags passed beside it. The flags do not come from the registers;
// they choose the 3G-A or 3G-B ending.
struct InputCase
{
    const char* name;
    uint8 direct;  // register r
    uint8 payload; // register r + 2
    uint8 psfByte; // register r + 3
    bool threeG;
    bool levelB;
    const char* expected;
};

// The high nibble gives the raster and the low one the rate. Rate 5 is 25 frames: interlaced video
// shows it as 50 fields, PsF as 25. In the payload identifier bit 7 makes it override the direct
// register, so 0x85 wins over 0x46. A rate without a name replaces the whole text, the 3G ending
// included.
const InputCase kInputCases[] = {
    {"progressive direct", 0x46, 0x00, 0x00, false, false, "1920x1080p24  "},
    {"direct rate 6 is PsF", 0x06, 0x00, 0x00, false, false, "1920x1080psf24  "},
    {"interlaced shows field rate", 0x05, 0x00, 0x00, false, false, "1920x1080i50  "},
    {"payload id with PsF", 0x00, 0x85, 0x20, false, false, "1920x1080psf25  "},
    {"payload id without PsF", 0x46, 0x85, 0x00, false, false, "1920x1080i50  "},
    {"3G level B", 0x41, 0x00, 0x00, true, true, "1920x1080p60  3G-B"},
    {"3G level A", 0x02, 0x00, 0x00, true, false, "1920x1080i59.94  3G-A"},
    {"1556 has no scan letter", 0x58, 0x00, 0x00, false, false, "2048x155650  "},
    {"525 interlaced", 0x24, 0x00, 0x00, false, false, "525i59.94  "},
    {"rate 0", 0x40, 0x00, 0x00, true, true, "?? video"},
    {"rate 11", 0x4B, 0x00, 0x00, false, false, "?? video"},
    {"rate 15 in the payload id", 0x41, 0x8F, 0x00, false, false, "?? video"},
};

TEST(Pav4kStatusTexts, InputFormatFromEitherRegisterAtAnyBase)
{
    // Base 254 puts the payload identifier in register 0 and the PsF byte in register 1, so the
    // reader has to wrap at 256.
    for (uint8 base : {uint8(48), uint8(60), uint8(16), uint8(254)})
    {
        for (const InputCase& c : kInputCases)
        {
            Registers r;
            // The casts to uint8 do the wrapping on the writing side: 254 + 2 becomes 0 and 254 +
            // 3 becomes 1.
            r.Set(base, c.direct).Set(uint8(base + 2), c.payload).Set(uint8(base + 3), c.psfByte);
            SdiInputFormatCodes codes;
            ReadStatusRecord(codes, kSdiInputFormatRows, r.Data(), base);
            EXPECT_EQ(VideoInFormatText(codes.Format(), c.threeG, c.levelB),
                      QString::fromLatin1(c.expected))
                << c.name << " at base " << int(base);
        }
    }
}

TEST(Pav4kStatusTexts, OutputFormat)
{
    // An unlisted rate prints as 00 after the raster and does not void the text as an unknown
    // input rate does. Formats 0 and 12 both read as 1920x1080i.
    const struct
    {
        int32 format, rate;
        const char* expected;
    } cases[] = {{8, 1, "3840x2160p60"},     {2, 4, "480i59.94"},     {0, 0, "1920x1080i00"},
                 {9, 10, "4096x2160p47.96"}, {12, 3, "1920x1080i60"}, {4, 11, "1920x1080p00"},
                 {7, 7, "2048x1080i47.96"}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoOutFormatText(c.format, c.rate), c.expected);
}

TEST(Pav4kStatusTexts, OutputFormatOfHdRatesHasItsOwnRateTable)
{
    // Rate 9 has no entry in this table and prints 00. Rates 5 and 8 print 25 and 50 as they are,
    // even for an interlaced format.
    EXPECT_EQ(VideoOutFormatTextHdRates(8, 9), "3840x2160p00");
    EXPECT_EQ(VideoOutFormatTextHdRates(3, 5), "576i25");
    EXPECT_EQ(VideoOutFormatTextHdRates(3, 8), "576i50");
}

TEST(Pav4kStatusTexts, LedPictures)
{
    // States 1, 2 and 3 are green, red and amber; a state outside them, negative or too large,
    // shows the unlit picture for the requested side.
    EXPECT_EQ(LedPictureSdiHdmi(1, false), ":/media/images/ledgreen.png");
    EXPECT_EQ(LedPictureSdiHdmi(2, true), ":/media/images/ledredright.png");
    EXPECT_EQ(LedPictureSdiHdmi(3, false), ":/media/images/ledamber.png");
    EXPECT_EQ(LedPictureSdiHdmi(0, false), ":/media/images/ledoff.png");
    EXPECT_EQ(LedPictureSdiHdmi(4, true), ":/media/images/ledoffright.png");
    EXPECT_EQ(LedPictureSdiHdmi(-1, true), ":/media/images/ledoffright.png");

    // A QPixmap needs a running GUI application, and the images have to be set up before the first
    // icon is asked for.
    EnsureApp();
    InitModelImages();
    QLabel label;
    for (int state = 0; state <= 3; ++state)
    {
        for (bool right : {false, true})
        {
            SetLEDStatusIconSdiHdmi(&label, state, right);
            // Checks that the named picture really loads; a wrong resource path would give a null
            // pixmap.
            ASSERT_FALSE(label.pixmap(Qt::ReturnByValue).isNull()) << state << right;
            EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(10, 13));
        }
    }
}

TEST(Pav4kStatusTexts, AudioSourceMapsAreInverse)
{
    // The index is twice the SDI input plus the channel group: 5 splits into input 2 and group 1,
    // and 2 * 2 + 1 leads back to 5.
    for (int index = 0; index <= 7; ++index)
    {
        const int sdi = GetAudioSDISrcSdiHdmi(index);
        const int group = GetAudioChannelSrcSdiHdmi(index);
        EXPECT_EQ(sdi, index / 2);
        EXPECT_EQ(group, index % 2);
        EXPECT_EQ(GetInputAudioSDISrcSdiHdmi(sdi, group), index);
    }
    EXPECT_EQ(GetAudioSDISrcSdiHdmi(8), 0);
    EXPECT_EQ(GetAudioChannelSrcSdiHdmi(-1), 0);
    EXPECT_EQ(GetInputAudioSDISrcSdiHdmi(2, 1), 5);
    // Out-of-range parts are handled separately: group 7 counts as 1 while inputs 4 and -1 count
    // as 0, so input -1 with group 1 gives index 1.
    EXPECT_EQ(GetInputAudioSDISrcSdiHdmi(0, 7), 1);
    EXPECT_EQ(GetInputAudioSDISrcSdiHdmi(4, 0), 0);
    EXPECT_EQ(GetInputAudioSDISrcSdiHdmi(-1, 1), 1);
}

// format is the text handed in and expectedFormat is what the same string holds after the call,
// since the function may extend it.
struct SelectionCase
{
    const char* name;
    int input;
    int mode;
    bool hasVideo;
    bool levelB;
    int linkMode;
    const char* reference;
    const char* format;
    const char* expectedText;
    const char* expectedFormat;
};

// With level B the link mode adds an ending to the format: DL for 0, DS for 1, DS2 for 3 and
// nothing for 4. The ending is added before the comparison, so the reference of input 2 in 2x4K
// has to carry DS to match. An input the mode does not use reads as Disabled.
const SelectionCase kSelectionCases[] = {
    {"2x4K needs level B", 1, 2, true, false, 0, "", "1920x1080p30  3G-A",
     "Select-2x4K (Require 3Gb)", "1920x1080p30  3G-A"},
    {"2x4K input 2 matches", 2, 2, true, true, 1, "1920x1080p30  3G-B DS", "1920x1080p30  3G-B",
     "Select-2x4K ", "1920x1080p30  3G-B DS"},
    {"2x4K input 3", 3, 2, true, true, 0, "x", "1920x1080p30  3G-B", "Disabled",
     "1920x1080p30  3G-B DL"},
    {"4x4K 720p is invalid", 3, 1, true, false, 0, "1920x1080p60  ", "1280x720p60  ",
     "Select-4x4K (Invalid Fmt)", "1280x720p60  "},
    {"4x4K no video mismatches", 2, 1, false, false, 0, "1920x1080p60  ", "1920x1080p60  ",
     "Select-4x4K (Mismatch)", "1920x1080p60  "},
    {"4x4K input 1 always matches", 1, 1, true, false, 0, "other", "1920x1080p60  ", "Select-4x4K ",
     "1920x1080p60  "},
    {"4x4K input 5", 5, 1, true, false, 0, "", "1920x1080p60  ", "", "1920x1080p60  "},
    {"HD-DL mismatch", 2, 3, true, false, 0, "1920x1080i50  ", "1920x1080i59.94  ",
     "Select HD-DL (Mismatch)", "1920x1080i59.94  "},
    {"HD-DL input 4", 4, 3, true, false, 0, "", "", "Disabled", ""},
    {"single input 2", 2, 5, true, false, 0, "1920x1080p60  ", "1920x1080p60  ", "Select SDI2 ",
     "1920x1080p60  "},
    {"single input 2 mismatch", 2, 5, true, false, 0, "1920x1080p50  ", "1920x1080p60  ",
     "Select SDI2 (Mismatch)", "1920x1080p60  "},
    {"single input 2, input 1", 1, 5, true, false, 0, "", "1920x1080p60  ", "Disabled",
     "1920x1080p60  "},
    {"mode 0", 1, 0, true, false, 0, "", "", "Disabled", ""},
    {"mode 8", 4, 8, true, false, 0, "", "", "Disabled", ""},
    {"link mode 4 adds nothing", 1, 1, true, true, 4, "", "1920x1080p30  3G-B", "Select-4x4K ",
     "1920x1080p30  3G-B"},
    {"link mode 3", 1, 1, true, true, 3, "", "1920x1080p30  3G-B", "Select-4x4K ",
     "1920x1080p30  3G-B DS2"},
};

TEST(Pav4kStatusTexts, SdiInputSelectionLines)
{
    for (const SelectionCase& c : kSelectionCases)
    {
        // A fresh copy for each case, because the call below takes it as an in-out argument.
        QString format = QString::fromLatin1(c.format);
        EXPECT_EQ(SdiInputStatusTextSdiHdmi(c.input, c.mode, c.hasVideo, c.levelB, c.linkMode,
                                            QString::fromLatin1(c.reference), format),
                  QString::fromLatin1(c.expectedText))
            << c.name;
        // Checked after the call, when the link ending has been added; without level B the text
        // must come back unchanged.
        EXPECT_EQ(format, QString::fromLatin1(c.expectedFormat)) << c.name;
    }
}

TEST(Pav4kStatusTexts, PlusSelectionMatchesInputOneToo)
{
    // Here input 1 is held against the reference as well, whereas the shared function accepts it
    // in 4x4K whatever the reference says.
    EXPECT_EQ(SdiInputStatusTextPav4kPlus(1, 1, true, true, "other", "1920x1080p30  3G-B"),
              "Select-4x4K (Mismatch)");
    EXPECT_EQ(
        SdiInputStatusTextPav4kPlus(1, 1, true, true, "1920x1080p30  3G-B", "1920x1080p30  3G-B"),
        "Select-4x4K ");
    // Equal texts still count as a mismatch when the input carries no video.
    EXPECT_EQ(SdiInputStatusTextPav4kPlus(1, 4, false, false, "a", "a"), "Select SDI1 (Mismatch)");
}
} // namespace
