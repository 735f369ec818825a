/*
 * Turns integer codes for video format, link rate, colour and mapping into short display texts,
 * each paired with a flag that says whether the code was recognised. A code outside the handled
 * values gives a placeholder text and a false flag rather than an error, so a caller can show the
 * text either way. The functions keep no changing state and can be called in any order. Most pick
 * a fixed text through two small helpers, while a few build theirs in pieces and handle the flag
 * themselves.
 */
#include "models/zunt/quadlinktexts.h"

namespace QuadLinkTexts
{
namespace
{
QuadLinkText Unknown(const char* text = "??")
{
    return {QString::fromLatin1(text), false};
}

QuadLinkText Known(const char* text)
{
    return {QString::fromLatin1(text), true};
}
} // namespace

QuadLinkText Raster(int format, int frameRate, RasterStyle style)
{
    const bool summary = style == RasterStyle::kSummary;
    const bool blank = style == RasterStyle::kInputLink;
    switch (format)
    {
    case 1:
        // Only format 1 looks at the frame rate: codes 4 and 5 select the line count, and other
        // rates fall back to the SD text. The trailing space is part of the result, so Raster(1,
        // 5, RasterStyle::kInputLink) gives "625 " while the other styles give "625".
        if (frameRate == 4)
            return Known(blank ? "525 " : "525");
        if (frameRate == 5)
            return Known(blank ? "625 " : "625");
        return Known(summary ? "SD" : "SD ");
    case 2:
        return Known("1280x720");
    case 3:
        return Known("1920x1080");
    case 4:
        return Known("2048x1080");
    case 5:
        return Known("3840x2160");
    case 6:
        return Known("4096x2160");
    default:
        return Unknown(summary ? "??" : "?? ");
    }
}

QuadLinkText Scan(int scan, bool words, bool input)
{
    switch (scan)
    {
    case 0:
        return Known(words ? "Progressive" : "p");
    case 1:
        return Known(words ? "Interlace" : "i");
    case 2:
        return Known("PsF");
    case 3:
        // The input flag matters only for code 3; codes beyond it keep the trailing space whatever
        // the flag says.
        return Unknown(input ? "??" : "?? ");
    default:
        return Unknown("?? ");
    }
}

QuadLinkText FrameRate(int frameRate, bool interlaced, bool fieldRates)
{
    // Field rates need both flags. Code 4 then reads "59.94" instead of "29.97"; codes 1, 2 and 8
    // read the same either way.
    const bool field = interlaced && fieldRates;
    switch (frameRate)
    {
    case 1:
        return Known("60");
    case 2:
        return Known("59.94");
    case 3:
        return Known(field ? "60" : "30");
    case 4:
        return Known(field ? "59.94" : "29.97");
    case 5:
        return Known(field ? "50" : "25");
    case 6:
        return Known(field ? "48" : "24");
    case 7:
        return Known(field ? "47.96" : "23.98");
    case 8:
        return Known("50");
    case 9:
        // Codes 9 and 10 depend on fieldRates alone, so they are recognised even when interlaced
        // is false.
        return fieldRates ? Known("48") : Unknown();
    case 10:
        return fieldRates ? Known("47.95") : Unknown();
    default:
        return Unknown();
    }
}

QuadLinkText Mode(int mode)
{
    static const char* const kModes[] = {"HD", "SD", "3G", "6G", "12G"};
    // The range test must come before the index and has to change together with the table.
    return mode >= 0 && mode <= 4 ? Known(kModes[mode]) : Unknown();
}

QuadLinkText InputRate(int rate, bool developer)
{
    switch (rate)
    {
    case 1:
        return Known("270Mb/s");
    case 2:
        return Known("1.5Gb/s");
    case 3:
        return Known("3Gb/s");
    case 4:
        return Known("6Gb/s");
    case 5:
        // Codes 5 and 6 can be told apart only in the developer text.
        return Known(developer ? "12Gb/s d0" : "12Gb/s");
    case 6:
        return Known(developer ? "12Gb/s d1" : "12Gb/s");
    default:
        return Unknown();
    }
}

QuadLinkText OutputRate(int rate, bool developer)
{
    if (rate == 1)
        return Known("270Mb/s");
    if (rate < 2 || rate > 9)
        return Unknown();
    static const char* const kPairs[] = {"1.5Gb/s", "3Gb/s", "6Gb/s", "12Gb/s"};
    // Codes 2 to 9 come in pairs that share a table entry, the even one being d0 and the odd one
    // d1. For 7, (7 - 2) / 2 is 2, which gives "6Gb/s" and, for developers, " d1".
    QuadLinkText text{QString::fromLatin1(kPairs[(rate - 2) / 2]), true};
    if (developer)
        text.mText += rate % 2 == 0 ? QStringLiteral(" d0") : QStringLiteral(" d1");
    return text;
}

QuadLinkText BitDepth(int bitDepth)
{
    static const char* const kDepths[] = {"8Bit", "10Bit", "12Bit"};
    return bitDepth >= 0 && bitDepth <= 2 ? Known(kDepths[bitDepth]) : Unknown();
}

QuadLinkText BitDepthWithRange(int bitDepth, bool fullRange)
{
    QuadLinkText text = BitDepth(bitDepth);
    text.mText += fullRange ? QStringLiteral(" (Full)") : QStringLiteral(" (SMPTE)");
    return text;
}

QuadLinkText Sampling(int sampling)
{
    static const char* const kSampling[] = {"YCbCr 4:2:2", "YCbCr 4:4:4", "RGB 4:4:4"};
    return sampling >= 0 && sampling <= 2 ? Known(kSampling[sampling]) : Unknown();
}

QuadLinkText Hdr(int colorimetry, int eotf, int rate)
{
    // The good paths never set mOk, so they rely on its default. Either switch can clear it and
    // neither restores it: eotf 2 with colorimetry 3 gives "PQ / Unk" and false.
    QuadLinkText text;
    switch (eotf)
    {
    case 0:
        text.mText = QStringLiteral("SDR / ");
        break;
    case 1:
        text.mText = QStringLiteral("HLG / ");
        break;
    case 2:
        text.mText = QStringLiteral("PQ / ");
        break;
    default:
        text.mText = QStringLiteral("Unk / ");
        text.mOk = false;
    }
    switch (colorimetry)
    {
    case 0:
        // The rate matters only here, where code 1, the 270Mb/s rate in the functions above,
        // selects BT.601.
        text.mText += rate == 1 ? QStringLiteral("BT.601") : QStringLiteral("BT.709");
        break;
    case 1:
        text.mText += QStringLiteral("Color VANC Pkt");
        break;
    case 2:
        text.mText += QStringLiteral("BT.2020");
        break;
    case 4:
        text.mText += QStringLiteral("BT.2100");
        break;
    default:
        text.mText += QStringLiteral("Unk");
        text.mOk = false;
    }
    return text;
}

QuadLinkText OutputMapping(int mapping, bool dashes)
{
    switch (mapping)
    {
    case 0:
        // Without dashes this is an empty text with a true flag, so emptiness does not mean an
        // unknown code.
        return Known(dashes ? "------" : "");
    case 1:
        return Known("2SI");
    case 2:
        return Known("SQD");
    default:
        return Unknown();
    }
}

QuadLinkText Level(int level)
{
    // Codes start at 1, so 0 is reported as unknown.
    switch (level)
    {
    case 1:
        return Known("Level A");
    case 2:
        return Known("Level B-DL");
    case 3:
        return Known("Level B-DS");
    default:
        return Unknown();
    }
}
} // namespace QuadLinkTexts
