#pragma once

#include <QString>

#include <array>

#include "base/vyrtypes.h"

// HDR static metadata as the 4K HDMI-output blocks carry it (CTA-861.3):
// chromaticities in units of 0.00002 (0..50000), luminances in cd/m2 and the
// minimum luminance in 0.0001 cd/m2 (0..65535). Texts are read and written
// with a point as the decimal separator whatever the locale.

// The eight chromaticities in the order the panels walk them: primaries 0,
// 1, 2 x (green, blue, red), their y, then the white point x and y; also the
// short keys of a block's saved custom gamut.
constexpr int kGamutValueCount = 8;
extern const std::array<const char*, kGamutValueCount> kGamutKeys; // "x0" .. "wy"

enum class GamutPreset
{
    DciP3D65,
    Bt2020,
    Bt709,
};
// The texts a preset puts into the eight chromaticity edits, in key order.
const std::array<QString, kGamutValueCount>& GamutPresetTexts(GamutPreset preset);

// A chromaticity text in units: not a number reads 0, the value is held to
// 0..1 and rounded half up (0.3127 gives 15635).
int ChromaticityUnits(const QString& text);
// The same, false for a text that is not a number (units left alone).
bool ParseChromaticityUnits(const QString& text, int& units);
// What a negative luminance text means: none (0), or its magnitude (a
// typed sign is dropped, as the ZEB-4K's edits take it).
enum class NegativeLuminance
{
    kZero,
    kMagnitude,
};
// A luminance text in whole cd/m2, truncated and held to 0..65535.
uint32 LuminanceUnits(const QString& text, NegativeLuminance negative = NegativeLuminance::kZero);
// The minimum luminance in 0.0001 cd/m2: values above 6.5535 give 65535,
// others are truncated after adding 1e-9, so "0.0003" gives 3.
uint32 MinLuminanceUnits(const QString& text,
                         NegativeLuminance negative = NegativeLuminance::kZero);

// A chromaticity in units as the saved custom gamut keeps it: "%0.6f" of
// units / 50000 (15635 gives "0.312700").
QString ChromaticityText(int units);
// A saved or preset text shown again in an edit: its number in "%0.6f".
QString ReformatChromaticity(const QString& text);
// The minimum luminance in an edit: units / 10000 in general notation, six
// significant digits (5 gives "0.0005").
QString MinLuminanceText(uint32 units);

// The saved custom gamut text of a block for one of kGamutKeys; "0.0001" for
// any other key (the comparison is exact and case-sensitive). Block is any
// block with the members mSavedDigitalPrimariesX0 .. mSavedWhitePointY.
template <class Block> QString GetSavedGamutString(const Block& block, const QString& key)
{
    const QString* const texts[kGamutValueCount] = {
        &block.mSavedDigitalPrimariesX0, &block.mSavedDigitalPrimariesX1,
        &block.mSavedDigitalPrimariesX2, &block.mSavedDigitalPrimariesY0,
        &block.mSavedDigitalPrimariesY1, &block.mSavedDigitalPrimariesY2,
        &block.mSavedWhitePointX,        &block.mSavedWhitePointY};
    for (int i = 0; i < kGamutValueCount; ++i)
        if (key == QLatin1String(kGamutKeys[size_t(i)]))
            return *texts[i];
    return QStringLiteral("0.0001");
}

// The block's eight chromaticity members, in key order.
template <class Block> std::array<int32*, kGamutValueCount> GamutMembers(Block& block)
{
    return {&block.mDigitalPrimariesX0, &block.mDigitalPrimariesX1, &block.mDigitalPrimariesX2,
            &block.mDigitalPrimariesY0, &block.mDigitalPrimariesY1, &block.mDigitalPrimariesY2,
            &block.mWhitePointX,        &block.mWhitePointY};
}

// The block's eight saved texts, in key order (const for a const block).
template <class Block> auto SavedGamutMembers(Block& block)
{
    return std::array<decltype(&block.mSavedWhitePointY), kGamutValueCount>{
        &block.mSavedDigitalPrimariesX0, &block.mSavedDigitalPrimariesX1,
        &block.mSavedDigitalPrimariesX2, &block.mSavedDigitalPrimariesY0,
        &block.mSavedDigitalPrimariesY1, &block.mSavedDigitalPrimariesY2,
        &block.mSavedWhitePointX,        &block.mSavedWhitePointY};
}

// Saved texts := "%0.6f" of the block's chromaticities.
template <class Block> void SaveGamutFromChromaticities(Block& block)
{
    const auto values = GamutMembers(block);
    const auto saved = SavedGamutMembers(block);
    for (int i = 0; i < kGamutValueCount; ++i)
        *saved[size_t(i)] = ChromaticityText(*values[size_t(i)]);
}
