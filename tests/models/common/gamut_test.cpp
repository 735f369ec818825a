// HDR metadata texts to the block's units and back.

#include <gtest/gtest.h>

#include <QLocale>

#include "models/common/gamut.h"

namespace
{
// Checks the conversions between decimal texts and the integer units a block stores:
// chromaticities at 50000 units to 1.0, minimum luminances at 10000 to 1.0. Texts that do not
// parse give 0 and values past the top are clamped, so the conversions have a result for bad input
// too. The later tests use a plain struct with the block's field names to follow saved texts by
// key and to refill them from the numeric fields. Key order, the X values before the Y values and
// the white point last, ties the saved fields to the presets.
TEST(GamutConversion, Chromaticity)
{
    // 0.00001 is half a unit and rounds up to 1, while 0.000009 is 0.45 of a unit and gives 0.
    const struct
    {
        const char* text;
        int units;
    } cases[] = {{"0.68", 34000}, {"0.3127", 15635}, {"0.00001", 1}, {"0.000009", 0},
                 {"1.5", 50000},  {"", 0},           {"abc", 0},     {"-0.2", 0},
                 {"1", 50000},    {"0.265", 13250}};
    for (const auto& c : cases)
        EXPECT_EQ(ChromaticityUnits(c.text), c.units) << c.text;

    // 77 shows that a failed parse leaves the output alone; success overwrites it with 0.15 *
    // 50000 = 7500.
    int units = 77;
    EXPECT_FALSE(ParseChromaticityUnits("0,5", units));
    EXPECT_FALSE(ParseChromaticityUnits("", units));
    EXPECT_EQ(units, 77);
    EXPECT_TRUE(ParseChromaticityUnits("0.15", units));
    EXPECT_EQ(units, 7500);
}

TEST(GamutConversion, Luminances)
{
    // Whole luminances drop their fraction, unlike chromaticities, and stop at the 16-bit maximum
    // of 65535.
    EXPECT_EQ(LuminanceUnits("1000.9"), 1000u);
    EXPECT_EQ(LuminanceUnits("70000"), 65535u);
    EXPECT_EQ(LuminanceUnits("x"), 0u);
    EXPECT_EQ(LuminanceUnits("-5"), 0u);
    EXPECT_EQ(MinLuminanceUnits("0.0005"), 5u);
    // A double cannot hold 0.0003 exactly, so scaling must still arrive at 3 and not be cut down
    // to 2.
    EXPECT_EQ(MinLuminanceUnits("0.0003"), 3u);
    // 7 would be 70000 units, past 16 bits; 6.5535 is the largest value that fits.
    EXPECT_EQ(MinLuminanceUnits("7"), 65535u);
    EXPECT_EQ(MinLuminanceUnits("6.5535"), 65535u);
    EXPECT_EQ(MinLuminanceUnits(""), 0u);
    EXPECT_EQ(MinLuminanceText(5), "0.0005");
    EXPECT_EQ(MinLuminanceText(65535), "6.5535");
}

TEST(GamutConversion, TextsUseAPointInEveryLocale)
{
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(ChromaticityText(15635), "0.312700");
    EXPECT_EQ(ChromaticityText(34000), "0.680000");
    EXPECT_EQ(ReformatChromaticity("0.26500"), "0.265000");
    EXPECT_EQ(ChromaticityUnits("0.3127"), 15635);
    EXPECT_EQ(MinLuminanceText(5), "0.0005");
    QLocale::setDefault(before);
}

struct SavedBlock
{
    QString mSavedDigitalPrimariesX0 = "a", mSavedDigitalPrimariesX1 = "b",
            mSavedDigitalPrimariesX2 = "c", mSavedDigitalPrimariesY0 = "d",
            mSavedDigitalPrimariesY1 = "e", mSavedDigitalPrimariesY2 = "f", mSavedWhitePointX = "g",
            mSavedWhitePointY = "h";
    int32 mDigitalPrimariesX0 = 13250, mDigitalPrimariesX1 = 7500, mDigitalPrimariesX2 = 34000,
          mDigitalPrimariesY0 = 34500, mDigitalPrimariesY1 = 3000, mDigitalPrimariesY2 = 16000,
          mWhitePointX = 15635, mWhitePointY = 16450;
};

TEST(GamutConversion, SavedGamutLookupAndCopy)
{
    SavedBlock block;
    const char* const expected[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int i = 0; i < kGamutValueCount; ++i)
        EXPECT_EQ(GetSavedGamutString(block, kGamutKeys[size_t(i)]), expected[i]);
    // A key outside the list gives the text 0.0001, not an empty string.
    EXPECT_EQ(GetSavedGamutString(block, "X0"), "0.0001");
    EXPECT_EQ(GetSavedGamutString(block, "z"), "0.0001");

    // Overwrites the letters with texts made from the numeric fields, for example 16000 / 50000 =
    // 0.320000.
    SaveGamutFromChromaticities(block);
    EXPECT_EQ(block.mSavedDigitalPrimariesX0, "0.265000");
    EXPECT_EQ(block.mSavedDigitalPrimariesY2, "0.320000");
    EXPECT_EQ(block.mSavedWhitePointX, "0.312700");
    EXPECT_EQ(block.mSavedWhitePointY, "0.329000");
}

TEST(GamutConversion, PresetsInKeyOrder)
{
    const auto& p3 = GamutPresetTexts(GamutPreset::DciP3D65);
    EXPECT_EQ(p3[0], "0.26500");
    EXPECT_EQ(p3[5], "0.32000");
    const auto& bt709 = GamutPresetTexts(GamutPreset::Bt709);
    int units[kGamutValueCount];
    for (int i = 0; i < kGamutValueCount; ++i)
        units[i] = ChromaticityUnits(bt709[size_t(i)]);
    // green 15000/30000, blue 7500/3000, red 32000/16500, white 15635/16450
    const int expected[kGamutValueCount] = {15000, 7500, 32000, 30000, 3000, 16500, 15635, 16450};
    for (int i = 0; i < kGamutValueCount; ++i)
        EXPECT_EQ(units[i], expected[i]) << i;
    // Index 3 is the first Y value, since the three X values come before it.
    EXPECT_EQ(GamutPresetTexts(GamutPreset::Bt2020)[3], "0.79700");
}
} // namespace
