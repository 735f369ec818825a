/*
 * Turns numeric video and audio codes into the texts shown for them, mostly by lookup in constant
 * tables indexed with the code itself. An index is range-checked or masked before it is used, and
 * a code without an entry gives an empty text, 0 or kScanNone, except that the codec lookup hands
 * back its caller's text. Raster and scan words pass through WindowTr for translation, while
 * rates, SDI formats and audio texts are returned as spelt here.
 */
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"

#include <QCoreApplication>

namespace VideoTexts
{
namespace
{
// Both texts of a row are set or both are null, so RateText tests mFrames alone before it reads
// either.
struct CRate
{
    const char* mFrames;
    const char* mFields;
};

// Codes 11, 12 and 15 are not rates.
constexpr CRate kRates[16] = {
    {nullptr, nullptr}, {"60", "60"}, {"59.94", "59.94"}, {"30", "60"},
    {"29.97", "59.94"}, {"25", "50"}, {"24", "48"},       {"23.98", "47.96"},
    {"50", "50"},       {"48", "48"}, {"47.96", "47.96"}, {nullptr, nullptr},
    {nullptr, nullptr}, {"15", "15"}, {"14.98", "14.98"}, {nullptr, nullptr},
};

struct CStandard
{
    const char* mShort;
    const char* mFull;
    Scan mScan;
};

// The row number is the standard code, so the order must stay. Codes 0 and 4 share a raster and
// differ only in scan, as do 7 and 6.
constexpr CStandard kStandards[8] = {
    {"1080", "1920x1080", kScanInterlaced},    {"720", "1280x720", kScanProgressive},
    {"525", "525", kScanInterlaced},           {"625", "625", kScanInterlaced},
    {"1080", "1920x1080", kScanProgressive},   {"1556", "2048x1556", kScanNone},
    {"2K1080", "2048x1080", kScanProgressive}, {"2K1080", "2048x1080", kScanInterlaced},
};

bool IsStandard(int standard)
{
    return standard >= 0 && standard < 8;
}
} // namespace

QString RateText(int code, uint32 knownCodes, RateOf rateOf, Rate4796 spelling)
{
    // The range test must come first: it bounds the table index and keeps the shift count within
    // the 32 bits of knownCodes. Code 9 with kHdRateCodes gives an empty text, because that set
    // ends at bit 8.
    if (code < 0 || code > 15 || !((knownCodes >> code) & 1) || !kRates[code].mFrames)
        return QString();
    // With kFieldsOf30And25, code 3 gives "60" but code 6 stays "24", where kFields would give
    // "48".
    const bool fields =
        rateOf == RateOf::kFields || (rateOf == RateOf::kFieldsOf30And25 && code >= 3 && code <= 5);
    const QLatin1String text(fields ? kRates[code].mFields : kRates[code].mFrames);
    // The chosen text is compared, not the code, so code 10 and the field rate of code 7 are both
    // respelt.
    if (spelling == Rate4796::k4795 && text == QLatin1String("47.96"))
        return QStringLiteral("47.95");
    return text;
}

double FramesPerSecond(int code)
{
    static const double kFramesPerSecond[11] = {0,  60,    59.94, 30, 29.97, 25,
                                                24, 23.98, 50,    48, 47.96};
    return code >= 1 && code <= 10 ? kFramesPerSecond[code] : 0;
}

HdSdiFormat HdSdiFormatOf(int family, int code, PsfSpelling psf, HdCode14 code14)
{
    struct CEntry
    {
        const char* mSize;
        const char* mScan; // "psf": spelt as psf asks
        int mWholeRate;
        int mFractionalRate;
    };
    // Row 0 carries rate codes 3 and 4, that is 30 or 29.97 frames, which RateText shows as "60"
    // or "59.94" when asked for fields. In rows with two equal codes the fractional flag changes
    // nothing.
    static const CEntry kHdFormats[16] = {
        {"1080", "i", 3, 4},   {"1080", "i", 5, 5}, {"1080", "i", 3, 4}, {"1080", "i", 5, 5},
        {"1080", "p", 3, 4},   {"1080", "p", 5, 5}, {"1080", "p", 6, 7}, {"720", "p", 1, 2},
        {"1080", "psf", 6, 7}, {"720", "p", 8, 8},  {"720", "p", 3, 3},  {"720", "p", 5, 5},
        {"720", "p", 6, 6},    {"1080", "p", 1, 2}, {"1080", "p", 8, 8}, {nullptr, nullptr, 0, 0},
    };
    CEntry entry{nullptr, nullptr, 0, 0};
    // Family 0 uses the low four bits only, so 0x1E reads row 14. Family 2 compares the whole code
    // and takes no notice of code14.
    if (family == 0)
    {
        entry = kHdFormats[code & 0x0F];
        if ((code & 0x0F) == 14 && code14 == HdCode14::k1080i50)
            entry = {"1080", "i", 5, 5};
    }
    else if (family == 2 && code == 13)
        entry = kHdFormats[13];
    else if (family == 2 && code == 14)
        entry = {"1080", "p", 8, 8};
    // Row 15 and every unmatched family or code end here, and the empty mSize makes IsKnown false.
    if (!entry.mSize)
        return HdSdiFormat();
    QString scan = QLatin1String(entry.mScan);
    if (scan == QLatin1String("psf") && psf == PsfSpelling::kCapital)
        scan = QStringLiteral("PsF");
    return HdSdiFormat{QLatin1String(entry.mSize), scan, entry.mWholeRate, entry.mFractionalRate};
}

QString RasterText(int standard, RasterNames names)
{
    if (!IsStandard(standard))
        return QString();
    const CStandard& entry = kStandards[standard];
    return WindowTr(names == RasterNames::kFull ? entry.mFull : entry.mShort);
}

Scan NativeScan(int standard)
{
    return IsStandard(standard) ? kStandards[standard].mScan : kScanNone;
}

QString StandardText(int standard)
{
    // Code 0 joins "1080" and "i"; code 5 has no scan letter and stays "1556"; outside 0 to 7 both
    // parts are empty.
    return RasterText(standard) + ScanLetter(NativeScan(standard));
}

QString ScanLetter(Scan scan)
{
    switch (scan)
    {
    case kScanProgressive:
        return WindowTr("p");
    case kScanInterlaced:
        return WindowTr("i");
    case kScanPsf:
        return WindowTr("psf");
    default:
        return QString();
    }
}

QString ScanText(Scan scan)
{
    switch (scan)
    {
    case kScanProgressive:
        return WindowTr("Progressive");
    case kScanInterlaced:
        return WindowTr("Interlaced");
    case kScanPsf:
        return WindowTr("PsF");
    default:
        return QString();
    }
}

QString AudioPairText(int pair, const QString& word)
{
    // Pairs count from 0 and channels from 1, so pair 2 gives 5+6.
    return QStringLiteral("%1 %2+%3").arg(word).arg(2 * pair + 1).arg(2 * pair + 2);
}

QString AudioPairLeftText(int pair)
{
    return QStringLiteral("Channel %1").arg(2 * pair + 1);
}

QString AudioPairRightText(int pair)
{
    return QStringLiteral("Channel %1").arg(2 * pair + 2);
}

QString NonPcmCodecText(int dataType, int dataMode, const QString& otherwise)
{
    // The mode is tested first, so data type 1 in any mode but 0 gives otherwise, not the AC-3
    // text.
    if (dataMode != 0)
        return otherwise;
    switch (dataType)
    {
    case 1:
        return QStringLiteral("Audio: AC-3");
    case 16:
        return QStringLiteral("Audio: E-AC-3 Pro");
    case 21:
        return QStringLiteral("Audio: E-AC-3");
    default:
        return otherwise;
    }
}
} // namespace VideoTexts
