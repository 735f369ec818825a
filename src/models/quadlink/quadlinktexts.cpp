/*
 * Turns numeric status codes into label texts by table or switch, pairing each text with a flag
 * that tells whether the code was recognised. Nearly every result is built by the two small
 * helpers, one setting the flag and one clearing it; the bit-depth-with-range and HDR texts are
 * put together from parts and carry the flag along. No function keeps state, so calls may come in
 * any order, and out-of-range codes yield a placeholder instead of an index past a table.
 */
#include "models/quadlink/quadlinktexts.h"

#include "models/common/videotexts.h"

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

// The frame rate matters for format 1 alone. There the style picks the blank: rate code 4 gives
// "525 " on an input link but "525" on an output link or in a summary.
QuadLinkText Raster(int format, int frameRate, RasterStyle style)
{
    const bool summary = style == RasterStyle::kSummary;
    const bool blank = style == RasterStyle::kInputLink;
    switch (format)
    {
    case 1:
        if (frameRate == 4)
            return Known(blank ? "525 " : "525");
        if (frameRate == 5)
            return Known(blank ? "625 " : "625");
        // Any other rate code leaves the line count open, so the text falls back to plain SD,
        // still flagged as known.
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

// The words flag changes codes 0 and 1 only; PsF and the placeholders read the same either way.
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
        return Unknown(input ? "??" : "?? ");
    default:
        return Unknown("?? ");
    }
}

QuadLinkText FrameRate(int frameRate, bool interlaced, bool fieldRates)
{
    using namespace VideoTexts;
    // Codes 9 and 10 (48, 47.95) only where field rates are shown.
    const uint32 codes = fieldRates ? k4kRateCodes : kHdRateCodes;
    const RateOf of = interlaced && fieldRates ? RateOf::kFields : RateOf::kFrames;
    // Code 10 is the only one that asks for the 47.95 spelling; all others pass the 47.96 choice.
    const QString text =
        RateText(frameRate, codes, of, frameRate == 10 ? Rate4796::k4795 : Rate4796::k4796);
    if (text.isEmpty())
        return Unknown();
    return {text, true};
}

QuadLinkText Mode(int mode)
{
    static const char* const kModes[] = {"HD", "SD", "3G", "6G", "12G"};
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
    // This check must stay ahead of the table lookup, which has entries for codes 2 to 9 only.
    if (rate < 2 || rate > 9)
        return Unknown();
    static const char* const kPairs[] = {"1.5Gb/s", "3Gb/s", "6Gb/s", "12Gb/s"};
    // Integer division folds each pair onto one entry: code 7 gives (7 - 2) / 2 = 2, "6Gb/s", and
    // being odd it gets " d1" for a developer.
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

// The two halves are decoded independently and either one can clear the flag: eotf 1 with
// colorimetry 3 gives "HLG / Unk", not ok, though the first half was recognised.
QuadLinkText Hdr(int colorimetry, int eotf, int rate)
{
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
        // No mapping is a valid state, so even the empty text is flagged as known; test the flag,
        // not emptiness, to detect a bad code.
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
