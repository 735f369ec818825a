// The status displays of RUK-PLUS, RUK-FIBR and JX-R-SDI on a table of
// register images: texts, colours, the LED, the 3G-level remark, and the
// video-format texts of each model.
#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "models/rukplusfamily/rukplusblock.h"
#include "models/rukplusfamily/rukplusstatus.h"
#include "engine/cmdengine.h"
#include "testhost.h"

namespace
{
// Selects both the block that gets the register image and the decoder that reads it, so a row
// tagged with several models runs once through each of their own paths.
enum class Model
{
    kRukPlus,
    kRukFiber,
    kJxRSdi,
};

using Registers = std::vector<std::pair<int, uint8>>;

// Holds one block of each model for the length of a test. Since the table loops call Decode many
// times on the same blocks, a row must not depend on what an earlier row left in them.
class SdiOutStatusTest : public ::testing::Test
{
protected:
    // Runs one register image through the chosen model: it fills a register cache, sets the two
    // output settings on the block, has the block parse the cache, and returns that model's status
    // view. Indexes must lie in 0 to 255, the bounds of the cache; if one is listed twice, the
    // last value wins.
    SdiOutStatusView Decode(Model model, const Registers& registers, int psf = 0, int mode = 0)
    {
        // Zeroed on every call, so a register the row leaves out reads 0. For registers 9 and 12
        // that means bit 7 clear: no signal present.
        uint8 cache[256] = {};
        for (const auto& [index, value] : registers)
            cache[index] = value;
        // The casts give the three branches one common type, which the conditional operator needs.
        // The reference binds to the fixture's own member, not to a copy, so the decoders below
        // see what is set and parsed here.
        CSdiOutExtenderBlock& block =
            model == Model::kJxRSdi     ? static_cast<CSdiOutExtenderBlock&>(mJx)
            : model == Model::kRukFiber ? static_cast<CSdiOutExtenderBlock&>(mFiber)
                                        : static_cast<CSdiOutExtenderBlock&>(mPlus);
        // Both settings are written on every call, even when 0, so that a value from an earlier
        // row does not carry over into this one.
        block.mEnablePtoPsF = psf;
        block.m3GMode = mode;
        block.ParseHardwareStatusRegisters(cache);
        // The decoders are called with the concrete members, not through the base reference, so
        // this switch must pick the same model as the conditional above. RUK-PLUS takes the
        // default in both.
        switch (model)
        {
        case Model::kRukFiber:
            return DecodeRukFiberStatus(mFiber);
        case Model::kJxRSdi:
            return DecodeJxRSdiStatus(mJx);
        default:
            return DecodeRukPlusStatus(mPlus);
        }
    }

    // Members are constructed in the order declared: the host and the report come before the
    // engine built from them, and the engine before the three blocks that take it.
    CFakeHost mApp;
    CNullReport mReport;
    CCmdEngine mEngine{nullptr, mReport, mApp};
    CRukPlus mPlus{mEngine, 0, 0};
    CRukFiber mFiber{mEngine, 0, 0};
    CJxRSdi mJx{mEngine, 0, 0};
};

// Register 5: bit 0 HDCP, bit 1 HDMI/HDBaseT, bits 3-2 colour, bits 5-4 lock.
// Registers 9 (input) and 12 (output): bit 7 present, 6-4 standard, 3-0 rate.
TEST_F(SdiOutStatusTest, EachModelShowsInputOutputAndLedItsOwnWay)
{
    const struct
    {
        const char* name;
        // Models listed together must give identical texts, colours and LED; where they differ,
        // each has its own row.
        std::vector<Model> models;
        // Worked example, the row "PsF 30": register 9 is 0xC3, so present, standard 4, rate 3,
        // which reads 1080p30. Register 12 is 0x83, so present, standard 0, rate 3, an interlaced
        // output that psf 1 turns into 1080psf30.
        Registers registers;
        int psf;
        const char *protocol, *inFormat, *inColour, *outFormat, *outColour;
        // One flag covers a whole side, empty texts included. It does not simply follow the text:
        // "No Output" is expected with true on the RUK-PLUS but with false on the other two.
        bool inOk, outOk;
        // With an input and an output, lock code 1 gives green. The lock code is not enough by
        // itself: 0x10 also holds code 1, yet the LED is off because nothing is on the input.
        SdiOutLed led;
    } rows[] = {
        // A protected input: the RUK-PLUS still decodes its output.
        {"plus HDCP",
         {Model::kRukPlus},
         {{5, 0x11}, {9, 0x93}, {12, 0xC2}},
         0,
         "HDCP",
         "",
         "",
         "1080p59.94",
         "YCbCr",
         false,
         true,
         SdiOutLed::kGreen},
        {"fibre and jx HDCP",
         {Model::kRukFiber, Model::kJxRSdi},
         {{5, 0x11}, {9, 0x93}, {12, 0xC2}},
         0,
         "HDCP",
         "",
         "",
         "HDCP",
         "",
         false,
         false,
         SdiOutLed::kKeep},
        // Nothing on the input.
        {"plus no input",
         {Model::kRukPlus},
         {{5, 0x10}, {12, 0xC2}},
         0,
         "No Input",
         "",
         "",
         "",
         "",
         false,
         false,
         SdiOutLed::kOff},
        {"fibre and jx no input",
         {Model::kRukFiber, Model::kJxRSdi},
         {{5, 0x10}},
         0,
         "No Input",
         "",
         "",
         "No Input",
         "",
         false,
         false,
         SdiOutLed::kOff},
        // An input without an output.
        {"plus no output",
         {Model::kRukPlus},
         {{5, 0x02}, {9, 0x93}},
         0,
         "HDMI",
         "720p30",
         "RGB",
         "No Output",
         "",
         true,
         true,
         SdiOutLed::kRed},
        {"fibre no output",
         {Model::kRukFiber},
         {{5, 0x26}, {9, 0x93}},
         0,
         "HDMI",
         "720p30",
         "YCbCr 4:2:2",
         "No Output",
         "",
         true,
         false,
         SdiOutLed::kAmber},
        {"jx no output: LED off",
         {Model::kJxRSdi},
         {{5, 0x1A}, {9, 0x93}},
         0,
         "HDBaseT",
         "720p30",
         "YCbCr 4:4:4",
         "No Output",
         "",
         true,
         false,
         SdiOutLed::kOff},
        {"jx DVI",
         {Model::kJxRSdi},
         {{5, 0x1C}, {9, 0xC1}, {12, 0xC1}},
         0,
         "DVI",
         "1080p60",
         "",
         "1080p60",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        // Lock code 3 leaves the LED.
        {"plus lock 3",
         {Model::kRukPlus},
         {{5, 0x32}, {9, 0xC1}, {12, 0xC1}},
         0,
         "HDMI",
         "1080p60",
         "RGB",
         "1080p60",
         "YCbCr",
         true,
         true,
         SdiOutLed::kKeep},
        // A 1080p input on a 1080i output: named as the input, PsF when sent so.
        {"plus 1080p60 as 1080i",
         {Model::kRukPlus},
         {{5, 0x12}, {9, 0xC1}, {12, 0x83}},
         0,
         "HDMI",
         "1080p60",
         "RGB",
         "1080p60",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"PsF 30",
         {Model::kRukPlus, Model::kRukFiber},
         {{5, 0x12}, {9, 0xC3}, {12, 0x83}},
         1,
         "HDMI",
         "1080p30",
         "RGB",
         "1080psf30",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"PsF 23.98",
         {Model::kRukPlus, Model::kRukFiber},
         {{5, 0x12}, {9, 0xC7}, {12, 0x87}},
         1,
         "HDMI",
         "1080p23.98",
         "RGB",
         "1080psf23.98",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"plus 47.95 fields",
         {Model::kRukPlus},
         {{5, 0x12}, {9, 0xC7}, {12, 0x87}},
         0,
         "HDMI",
         "1080p23.98",
         "RGB",
         "1080psf47.95",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"fibre 47.96 fields",
         {Model::kRukFiber},
         {{5, 0x12}, {9, 0xC7}, {12, 0x87}},
         0,
         "HDMI",
         "1080p23.98",
         "RGB",
         "1080p47.96",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"fibre 1080i from 720p",
         {Model::kRukFiber},
         {{5, 0x12}, {9, 0x97}, {12, 0x87}},
         1,
         "HDMI",
         "720p23.98",
         "RGB",
         "1080i47.96",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"jx PsF 25",
         {Model::kJxRSdi},
         {{5, 0x12}, {9, 0xC5}, {12, 0x85}},
         1,
         "HDBaseT",
         "1080p25",
         "RGB",
         "1080psf25",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"jx progressive 25",
         {Model::kJxRSdi},
         {{5, 0x12}, {9, 0xC5}, {12, 0x85}},
         0,
         "HDBaseT",
         "1080p25",
         "RGB",
         "1080p25",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
        {"jx 1080i60 either way",
         {Model::kJxRSdi},
         {{5, 0x12}, {9, 0xC1}, {12, 0x81}},
         1,
         "HDBaseT",
         "1080p60",
         "RGB",
         "1080i60",
         "YCbCr",
         true,
         true,
         SdiOutLed::kGreen},
    };
    for (const auto& row : rows)
        for (Model model : row.models)
        {
            // Names the row and the model in a failure message, as the assertions below are shared
            // by all rows.
            SCOPED_TRACE(testing::Message() << row.name << ", model " << int(model));
            // The mode is left at its default of 0, so the 3G-level remark is not checked here; it
            // has its own test below.
            const SdiOutStatusView v = Decode(model, row.registers, row.psf);
            EXPECT_EQ(v.inProtocol.text, QLatin1String(row.protocol));
            EXPECT_EQ(v.inFormat.text, QLatin1String(row.inFormat));
            EXPECT_EQ(v.inColorSpace.text, QLatin1String(row.inColour));
            EXPECT_EQ(v.outFormat.text, QLatin1String(row.outFormat));
            EXPECT_EQ(v.outColorSpace.text, QLatin1String(row.outColour));
            for (const StatusText* in : {&v.inProtocol, &v.inFormat, &v.inColorSpace})
                EXPECT_EQ(in->colour, BlueOrDarkRed(row.inOk));
            for (const StatusText* out : {&v.outFormat, &v.outColorSpace})
                EXPECT_EQ(out->colour, BlueOrDarkRed(row.outOk));
            EXPECT_EQ(v.led, row.led);
        }
}

TEST_F(SdiOutStatusTest, InputFormatTexts)
{
    const struct
    {
        uint8 input;
        // The models part ways on interlaced codes. For 0x87 (present, standard 0, rate 7) the
        // RUK-PLUS names 47.95 and the RUK-FIBR 47.96, both field rates, while the JX-R-SDI gives
        // the frame rate, 23.98.
        const char *plus, *fiber, *jx;
    } rows[] = {
        {0xA2, "525p59.94", "525p59.94", "525p59.94"}, // 480p on the 525 code
        {0xB8, "625p50", "625p50", "625p50"},          // 576p on the 625 code
        {0x85, "1080i50", "1080i50", "1080i25"},
        {0x87, "1080psf47.95", "1080i47.96", "1080psf23.98"},
        {0x86, "1080psf48", "1080i48", "1080psf24"},
        {0xA6, "525psf48", "525i48", "525psf24"},
        {0xF3, "1080i60", "1080i60", "1080i30"}, // standard 7 is 1080i too
        {0xE2, "2K1080p59.94", "2K1080p59.94", "2K1080p59.94"},
        {0xD5, "155625", "155625", "155625"},
        {0x80, "?? video", "?? video", "?? video"},
        {0x8F, "?? video", "?? video", "?? video"},
    };
    for (const auto& row : rows)
    {
        // Cast to int because a uint8 would be streamed as a character; 0xA2 is traced as 162.
        SCOPED_TRACE(int(row.input));
        // Register 5 at 0x02 sets the HDMI bit and leaves HDCP clear, since a protected input
        // would leave the format text empty.
        EXPECT_EQ(Decode(Model::kRukPlus, {{5, 0x02}, {9, row.input}}).inFormat.text,
                  QLatin1String(row.plus));
        EXPECT_EQ(Decode(Model::kRukFiber, {{5, 0x02}, {9, row.input}}).inFormat.text,
                  QLatin1String(row.fiber));
        EXPECT_EQ(Decode(Model::kJxRSdi, {{5, 0x02}, {9, row.input}}).inFormat.text,
                  QLatin1String(row.jx));
    }
}

TEST_F(SdiOutStatusTest, LevelBIsMarkedUnlessTheInputIsA3GPicture)
{
    const struct
    {
        int mode;
        uint8 input;
        const char* text;
        // Level B suits 1080p (0xC2, standard 4) and 2K1080p (0xE1, standard 6). It does not suit
        // 720p (0x91), 1080i (0x82) or an absent input (0x00). Level A is accepted with the same
        // 720p input that level B is marked for.
        bool ok;
    } rows[] = {
        {0, 0x91, "3G-Level A", true},
        {1, 0xC2, "3G-Level B", true},
        {1, 0xE1, "3G-Level B", true},
        {1, 0x91, "3G-Level B", false},
        {1, 0x82, "3G-Level B", false},
        {1, 0x00, "3G-Level B", false},
        {2, 0x91, "", true},
    };
    // One table serves all three models: the remark, unlike the format texts, must not differ
    // between them.
    for (Model model : {Model::kRukPlus, Model::kRukFiber, Model::kJxRSdi})
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message()
                         << int(model) << " " << row.mode << " " << int(row.input));
            // Only the remark is kept from the view. The 0 before the mode is the PsF setting,
            // which has to be passed to reach the last parameter.
            const StatusText t = Decode(model, {{5, 0x02}, {9, row.input}}, 0, row.mode).threeGMode;
            EXPECT_EQ(t.text, QLatin1String(row.text));
            // Black when the level suits the input, dark red when not.
            EXPECT_EQ(t.colour, row.ok ? kStatusBlack : kStatusDarkRed);
        }
}

TEST(SdiOutDebugTexts, HexadecimalVersionAndDecimalVic)
{
    // These helpers read the raw register array directly, so no block, engine or fixture is
    // needed.
    uint8 r[256] = {};
    r[1] = 0x1A;
    r[2] = 3;
    r[8] = 97;
    // 0x1A must come out as lower-case "1a"; decimal would give 26. Register 2 follows the dot,
    // without a leading zero.
    EXPECT_EQ(SdiOutFpgaVersionText(r), QLatin1String("1a.3"));
    // 97 tells the bases apart, as hexadecimal would give 61.
    EXPECT_EQ(SdiOutVicText(r), QLatin1String("97"));
}
} // namespace
