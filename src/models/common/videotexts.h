#pragma once

// The converters' video and audio codes as texts, once for every family:
// the rate nibble of a status register, the 3-bit standard (raster) code,
// the scan, the analog audio pairs and the non-PCM audio codecs. What differs between families is a
// parameter: which rate codes a family reports, whether an interlaced
// picture shows its field or its frame rate, how rasters are named.

#include <QString>

#include "base/vyrtypes.h"

namespace VideoTexts
{
// The set of rate codes a family's converters report, bit n for code n.
constexpr uint32 RateCodes(int first, int last)
{
    uint32 codes = 0;
    for (int code = first; code <= last; ++code)
        codes |= uint32(1) << code;
    return codes;
}
constexpr uint32 kHdRateCodes = RateCodes(1, 8);                   // 60 ... 50
constexpr uint32 k4kRateCodes = RateCodes(1, 10);                  // and 48, 47.96
constexpr uint32 kMubRateCodes = kHdRateCodes | RateCodes(13, 14); // and 15, 14.98

enum class RateOf
{
    kFrames, // "30" for code 3
    kFields, // "60" for code 3: what an interlaced picture shows on some families
    // The field rate of codes 3 to 5 only ("60", "59.94", "50"); 24 and 23.98
    // keep their frame rate, as the families that carry them as PsF write them.
    kFieldsOf30And25,
};

// How a family writes rate code 10 (and the fields of code 7).
enum class Rate4796
{
    k4796, // "47.96"
    k4795, // "47.95", as the ZEB-4K writes it
};

// "60", "59.94", ... for a code in knownCodes; empty for any other code.
QString RateText(int code, uint32 knownCodes, RateOf rateOf = RateOf::kFrames,
                 Rate4796 spelling = Rate4796::k4796);

// Frames per second of rate codes 1 to 10 (47.96 for code 10), for comparing
// two rates: the codes do not run in rate order. 0 for any other code.
double FramesPerSecond(int code);

// The HD family's SDI input formats, by the 4-bit format code of an HD
// input (family 0) and codes 13 and 14 of a 1080p-at-50-or-60 input (family 2):
// the raster, the scan text and the rate codes of the whole and the 1000/1001
// rate. The two families that read this table differ in two entries.
enum class PsfSpelling
{
    kLower,   // "psf", as the FENWIX4 writes it
    kCapital, // "PsF", as the ZEB and FS-WISP write it
};
enum class HdCode14
{
    k1080p50, // the FENWIX4
    k1080i50, // the ZEB and FS-WISP
};
struct HdSdiFormat
{
    QString mSize; // "1080", "720"; empty: no format ("No Video")
    QString mScan; // "i", "p", "psf" or "PsF"
    int mWholeRate = 0;
    int mFractionalRate = 0;

    bool IsKnown() const { return !mSize.isEmpty(); }
    // The rate code the input's 1000/1001 flag picks.
    int RateCode(bool fractional) const { return fractional ? mFractionalRate : mWholeRate; }
};
HdSdiFormat HdSdiFormatOf(int family, int code, PsfSpelling psf, HdCode14 code14);

// The scan of a picture, numbered as the converters' scan settings are.
enum Scan : int
{
    kScanNone = 0, // no letter: the 1556-line raster
    kScanProgressive = 1,
    kScanInterlaced = 2,
    kScanPsf = 3,
};

enum class RasterNames
{
    kShort, // "1080", "2K1080"
    kFull,  // "1920x1080", "2048x1080"
};

// The raster of a standard code 0 to 7 without its scan; empty for any other code.
QString RasterText(int standard, RasterNames names = RasterNames::kShort);
// The scan a standard code carries; kScanNone outside 0 to 7.
Scan NativeScan(int standard);
// The raster with the scan it carries: "1080i", "720p", "1556", "2K1080p".
QString StandardText(int standard);
// "p", "i", "psf"; empty for kScanNone.
QString ScanLetter(Scan scan);
// "Progressive", "Interlaced", "PsF"; empty for kScanNone.
QString ScanText(Scan scan);

// Analog audio pair n: 0 is channels 1+2, 3 is 7+8. word names the channels
// ("Channel 1+2"; the PAV-3G writes "Ch 1+2").
QString AudioPairText(int pair, const QString& word = QStringLiteral("Channel"));
// The pair's left (odd) and right (even) channel: "Channel 3", "Channel 4".
QString AudioPairLeftText(int pair);
QString AudioPairRightText(int pair);

// The codec of a non-PCM audio burst the converters name: "Audio: AC-3",
// "Audio: E-AC-3 Pro" or "Audio: E-AC-3" for data types 1, 16 and 21 in data
// mode 0; otherwise for any other type or mode (each family words it its own way).
QString NonPcmCodecText(int dataType, int dataMode, const QString& otherwise);
} // namespace VideoTexts
