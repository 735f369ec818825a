#pragma once

#include <QSettings>
#include <QString>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/common/gamut.h"

// What the 4K HDMI-output blocks keep alike about their HDR metadata: the
// 16-bit metadata words on the wire and the saved custom gamut (eight
// decimal texts carried in presets). Block is any block with the members
// that GamutMembers and SavedGamutMembers name.

// A 16-bit metadata value at byte and byte + 1, low byte first.
template <class Block>
constexpr CBlockField MetadataWord(int32 Block::*member, const char* key, uint8 byte, int32 factory)
{
    return Field(member, key, Bits(byte, 0xFF), factory, Range(0, 65535))
        .SplitTo(Bits(uint8(byte + 1), 0xFF));
}

// The preset keys of the saved gamut texts, in key order.
inline constexpr const char* kSavedGamutPresetKeys[kGamutValueCount] = {
    "_savedDigitalPrimariesX0", "_savedDigitalPrimariesX1", "_savedDigitalPrimariesX2",
    "_savedDigitalPrimariesY0", "_savedDigitalPrimariesY1", "_savedDigitalPrimariesY2",
    "_savedWhitePointX",        "_savedWhitePointY"};

// What the panel calls them: the custom gamut's chromaticities.
inline constexpr const char* kSavedGamutNames[kGamutValueCount] = {
    "Gamut > Green x", "Gamut > Blue x", "Gamut > Red x",         "Gamut > Green y",
    "Gamut > Blue y",  "Gamut > Red y",  "Gamut > White Point x", "Gamut > White Point y"};

// The converters' own factory texts (the white-point x is theirs, not 0.3127).
inline constexpr const char* kFactorySavedGamutTexts[kGamutValueCount] = {
    "0.26500", "0.15000", "0.68000", "0.69000", "0.06000", "0.32000", "0.32120", "0.32900"};

template <class Block> void ResetSavedGamut(Block& block)
{
    const auto saved = SavedGamutMembers(block);
    for (int i = 0; i < kGamutValueCount; ++i)
        *saved[size_t(i)] = QLatin1String(kFactorySavedGamutTexts[i]);
}

template <class Block> void SaveSavedGamut(const Block& block, QSettings& settings)
{
    const auto saved = SavedGamutMembers(block);
    for (int i = 0; i < kGamutValueCount; ++i)
        settings.setValue(QLatin1String(kSavedGamutPresetKeys[i]), *saved[size_t(i)]);
}

enum class SavedGamutLoad
{
    TextsOnly,
    // The saved gamut is the custom gamut the preset's user set up: it also
    // becomes the block's metadata where its text is a number.
    TextsAndMetadata,
};

// Texts missing from settings keep their current value; the block counts
// them. So does a text that is no chromaticity (a number from 0 to 1),
// which the edits would show as 0 or 1: the block counts it as replaced.
template <class Block> void LoadSavedGamut(Block& block, QSettings& settings, SavedGamutLoad load)
{
    const auto saved = SavedGamutMembers(block);
    const auto values = GamutMembers(block);
    for (int i = 0; i < kGamutValueCount; ++i)
    {
        const QString key = QLatin1String(kSavedGamutPresetKeys[i]);
        if (!block.CountPresetKey(settings, key, kSavedGamutNames[i]))
            continue;
        const QString text = settings.value(key).toString();
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        if (!isNumber || !(value >= 0 && value <= 1))
        {
            block.CountReplacedPresetValue(kSavedGamutNames[i], text);
            continue;
        }
        *saved[size_t(i)] = text;
        int units = 0;
        if (load == SavedGamutLoad::TextsAndMetadata && ParseChromaticityUnits(text, units))
            *values[size_t(i)] = units;
    }
}
