/*
 * Turns the converter's decoded status fields into the texts and colours the panel shows, without
 * touching a widget. Ruk4kStatusView is the entry point: it works out which outputs are on, then
 * lets one helper each fill the view's part for the HDMI input, the link modes, the pictures and
 * the HDR data. Colour carries meaning of its own, as it tells whether a value was chosen
 * automatically, agrees with its setting or lacks a signal. Codes outside a table end in a
 * fallback text, so an unexpected register value still gives a readable label.
 */
#include "models/ruk4k/ruk4kstatus.h"

#include <QCoreApplication>

#include <iterator>

#include "models/common/hdmiinputstatus.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/ruk4k/ruk4kblock.h"

namespace
{
// Doubles as a marker: DecodeOutputPictures compares its result with this text to pick the colour,
// so a pad or crop text must not be spelled the same way.
const QString kNotApplicable = QStringLiteral("-------");
const QString kNoValue = QStringLiteral("-----");
const QString kUnknownFormat = QStringLiteral("Unknown Video Format");

// An empty result means an unknown raster, which the caller replaces with a message for the whole
// format. Codes 3 and 4 read alike, and for them width code 1 selects 2048 over 1920; the other
// rasters ignore the width.
QString OutputRaster(int raster, int width)
{
    switch (raster)
    {
    case 0:
        return QStringLiteral("525");
    case 1:
        return QStringLiteral("625");
    case 2:
        return QStringLiteral("1280x720");
    case 3:
    case 4:
        return width == 1 ? QStringLiteral("2048x1080") : QStringLiteral("1920x1080");
    default:
        return QString();
    }
}

// The converter's own rate codes 0 to 5 (24, 25, 30, 48, 50, 60) as the
// shared rate codes of the whole and of the 1000/1001 rate; an interlaced
// picture shows its field rate.
struct CRateCodes
{
    int mWhole;
    int mFractional;
};
// Indexed by the converter's code, so the order is fixed. Code 2 is 30 and becomes shared code 3,
// or 4 when fractional. The pairs for 25, 48 and 50 repeat one code, so the fractional flag makes
// no difference there.
constexpr CRateCodes kRateCodes[] = {{6, 7}, {5, 5}, {3, 4}, {9, 9}, {8, 8}, {1, 2}};

QString RateText(int code, bool fractional, bool progressive)
{
    // The negative test has to come before the cast, since -1 as size_t would be a huge number.
    // Codes past 5 give an empty text, which the format functions treat as unknown.
    if (code < 0 || size_t(code) >= std::size(kRateCodes))
        return QString();
    const CRateCodes& codes = kRateCodes[code];
    return VideoTexts::RateText(
        fractional ? codes.mFractional : codes.mWhole, VideoTexts::k4kRateCodes,
        progressive ? VideoTexts::RateOf::kFrames : VideoTexts::RateOf::kFields);
}

// Only codes 0 to 2 (24, 25 and 30) have a PsF rate. Others give "Unknown", which is not empty, so
// the format line keeps its raster: code 5 on a 1080-line picture reads "1920x1080psfUnknown", not
// the general unknown-format text.
QString PsfRateText(int code, bool fractional)
{
    return code >= 0 && code <= 2 ? RateText(code, fractional, true) : QStringLiteral("Unknown");
}

// Sets the text even when the string is empty, so that painting the label wipes what it showed
// before. A label meant to keep its old words must be left without a text instead.
CRuk4kLabel Label(const QString& text, StatusColour colour)
{
    return CRuk4kLabel{text, colour};
}

// The reported on/off state against the setting, black; "-------" when they
// differ, blue (dark red without an output).
CRuk4kLabel AgreementLabel(bool reportedOn, int setting, bool anyOutput)
{
    // Only setting 1 counts as on. With the function reported off, a setting of 0 or 2 agrees and
    // reads "Off", while a setting of 1 differs and gives the dashes.
    const bool agrees = reportedOn ? setting == 1 : setting != 1;
    if (!agrees)
        return Label(kNotApplicable, BlueOrDarkRed(anyOutput));
    return Label(reportedOn ? QStringLiteral("On") : QStringLiteral("Off"), kStatusBlack);
}

// Scales a raw infoframe integer for display. With 'f' the precision counts decimals, with 'g'
// significant digits: 15635 over 50000 at 'f' and 5 gives "0.31270", while 1000 over 1 at 'g' and
// 5 stays "1000".
QString HdrValue(int32 value, double scale, char format, int precision)
{
    return QString::number(value / scale, format, precision);
}
} // namespace

// Joins raster, scan letter and rate, such as "1920x1080" + "p" + the rate. If either the raster
// or the rate is unknown, the whole line becomes the unknown-format text, so no half-decoded
// format is shown.
QString GetVideoInFormatRuk4k(int raster, int scan, int width, int rate, bool fractional)
{
    const QString rasterText = HdmiRasterText(raster, width);
    const bool progressive = scan != 0;
    const QString rateText = RateText(rate, fractional, progressive);
    if (rasterText.isEmpty() || rateText.isEmpty())
        return kUnknownFormat;
    return rasterText + (progressive ? QStringLiteral("p") : QStringLiteral("i")) + rateText;
}

// Raster code 3, width 0, progressive, link rate 2 and level B give "1920x1080p", the rate and "
// 3G-B". PsF takes priority over the scan flag for both the letters and the rate table.
QString GetVideoOutFormatRuk4k(int linkRate, bool levelB, int raster, int scan, int width, int rate,
                               bool fractional, bool psf, bool hdDualLink)
{
    const QString rasterText = OutputRaster(raster, width);
    const bool progressive = scan != 0;
    const QString scanText = psf           ? QStringLiteral("psf")
                             : progressive ? QStringLiteral("p")
                                           : QStringLiteral("i");
    const QString rateText =
        psf ? PsfRateText(rate, fractional) : RateText(rate, fractional, progressive);
    if (rasterText.isEmpty() || rateText.isEmpty())
        return kUnknownFormat;
    // Dual link is tested first because it overrides the link rate. Only link rate 2 then gets a
    // level suffix; for other rates the link text is empty and the line ends after the space.
    const QString link = hdDualLink      ? QStringLiteral("HD-DL")
                         : linkRate != 2 ? QString()
                         : levelB        ? QStringLiteral("3G-B")
                                         : QStringLiteral("3G-A");
    return QStringLiteral("%1%2%3 %4").arg(rasterText, scanText, rateText, link);
}

namespace
{
// Which SDI outputs are on: the input present and the output active.
struct COutputs
{
    // What the converter reports for each output, whether or not an input is present. It decides
    // the texts, while the on flags below decide colours.
    bool active[4];
    bool on[4];
    bool any = false;
};

COutputs OutputsOf(const CRuk4k& b)
{
    // Fills the active flags and clears the on flags; any keeps its default of false until the
    // loop finds an output that is on.
    COutputs o{{b.mSdiOut1Active, b.mSdiOut2Active, b.mSdiOut3Active, b.mSdiOut4Active}, {}};
    for (int n = 0; n < 4; ++n)
    {
        o.on[n] = b.mInputPresent && o.active[n];
        o.any = o.any || o.on[n];
    }
    return o;
}

// The HDMI input's labels; its RGB range, which an output at Auto passes on.
QString DecodeHdmiInput(CRuk4kStatusView& v, const CRuk4k& b)
{
    const bool present = b.mInputPresent;
    QString inputRange = kNotApplicable;
    if (present)
    {
        // Position in these lists is the register code, so entries cannot be reordered.
        static const char* const kColorSpaces[] = {"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4",
                                                   "XYZ 4:4:4", "YCbCr 4:2:0"};
        static const char* const kDepths[] = {"Bits Per Pixel: 24", "Bits Per Pixel: 30",
                                              "Bits Per Pixel: 36", "Bits Per Pixel: 48"};
        const int colorCode = b.mInputColorSpaceCode;
        const QString colorSpace =
            TextOf(kColorSpaces, colorCode, QStringLiteral("Color Space: Unknown"));
        // 4:2:2 has one depth on this input whatever the code says.
        const QString depth = colorCode == 0  ? QLatin1String(kDepths[0])
                              : colorCode < 5 ? TextOf(kDepths, b.mInputBitDepthCode,
                                                       QStringLiteral("Bits Per Pixel: Unknown"))
                                              : QString();
        v.mHdmiInProtocol =
            Label(b.mInputHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI"), kStatusBlue);
        v.mHdmiInFormat =
            Label(GetVideoInFormatRuk4k(b.mInputRasterCode, b.mInputScan, b.mInputWidthCode,
                                        b.mInputRateCode, b.mInputFractional),
                  kStatusBlue);
        v.mHdmiInColorSpace = Label(colorSpace, kStatusBlue);
        v.mHdmiInBitDepth = Label(depth, kStatusBlue);
        inputRange = b.mInputFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE");

        // A codec the converter does not name shows as PCM.
        const QString pcm = QStringLiteral("Audio: PCM");
        // The audio text is set only with an input. Without one it stays unset, so the panel keeps
        // the last audio line and only recolours it dark red.
        v.mPcmAudio.mText =
            b.mInputAudioNonPcm
                ? VideoTexts::NonPcmCodecText(b.mInputAudioDataType, b.mInputAudioDataMode, pcm)
                : pcm;
    }
    else
    {
        v.mHdmiInProtocol = Label(QStringLiteral("No Input"), kStatusDarkRed);
        v.mHdmiInFormat = Label(QString(), kStatusDarkRed);
        v.mHdmiInColorSpace = Label(QString(), kStatusDarkRed);
        v.mHdmiInBitDepth = Label(QString(), kStatusDarkRed);
    }
    v.mPcmAudio.mColour = BlueOrDarkRed(present);
    // With an input, blue at Auto and black set by hand.
    v.mInputRGBRange =
        Label(inputRange, present ? AutoStatus(b.mInputRGBRange == 0) : kStatusDarkRed);
    // DecodeOutputPictures needs this for an output range at Auto. Without an input it is the
    // dashes.
    return inputRange;
}

// The outputs' link modes and mappings against their settings.
void DecodeOutputModes(CRuk4kStatusView& v, const CRuk4k& b, bool anyOutput)
{
    // Dual link is named as soon as it is reported, but counts as valid only at link rate 2. An
    // invalid mode is coloured as a difference even if the indexes below agree.
    QString mode = kNotApplicable;
    bool modeValid = false;
    if (b.mOutputHdDualLink)
    {
        mode = QStringLiteral("2x1.5G-SDI");
        modeValid = b.mOutputLinkRateCode == 2;
    }
    else if (b.mOutputLinkRateCode == 2)
    {
        mode = b.mOutputLevelB ? QStringLiteral("Level B") : QStringLiteral("Level A");
        modeValid = true;
    }
    // The setting's item against what the outputs report: HD dual link is
    // item 2, else the level.
    const int settingIndex = 2 * (b.mOutput3GHDDLEnable & 1) + (b.mOutput3GSDIMode & 1);
    // With setting item 1 and level B reported, both sides are 1 and the label is black. If dual
    // link is reported instead, it is 2 against 1 and the label turns blue, or dark red without an
    // output.
    const int reportedIndex = b.mOutputHdDualLink ? 2 : b.mOutputLevelB;
    const bool modeDiffers = !modeValid || settingIndex != reportedIndex;
    v.mOutput3GSDIMode = Label(mode, modeDiffers ? BlueOrDarkRed(anyOutput) : kStatusBlack);
    v.mOutputEnablePtoPsF = AgreementLabel(b.mOutputPsF, b.mOutputEnablePtoPsF, anyOutput);
    v.mOutputDaFunction = AgreementLabel(b.mDaFunctionStatus, b.mOutputDaFunction, anyOutput);

    // Both lists are indexed by the reported status, in which 0 means no mapping; the setting has
    // no such entry and counts from 0. Hence the offset of one in the comparison below: setting 1
    // matches status 2, "2SI".
    static const char* const kMappingTab[] = {"-------", "Quadrant", "2SI"};
    static const char* const kMappingPicture[] = {"", "Quad", "2SI"};
    // The mapping the setting asks for is blue (dark red without an output),
    // another black.
    const bool mappingMatches = b.mOutputMappingStatus == b.mOutputMapping + 1;
    const StatusColour mappingColour = mappingMatches ? BlueOrDarkRed(anyOutput) : kStatusBlack;
    v.mOutputMapping =
        Label(TextOf(kMappingTab, b.mOutputMappingStatus, WindowTr("???")), mappingColour);
    const QString mappingPicture =
        TextOf(kMappingPicture, b.mOutputMappingStatus, QStringLiteral("???"));
    for (CRuk4kLabel& label : v.mSdiOutMapping)
        label = Label(mappingPicture, mappingColour);

    // Rate codes 4 and 5 are 50 and 60, so 24, 25, 30 and 48 count as low rates. Only then does
    // the link format apply, and the text comes from the setting, with anything but 1 read as the
    // quad link.
    const bool uhdLowRate =
        b.mInputRasterCode == 4 && b.mInputRateCode != 4 && b.mInputRateCode != 5;
    v.mOutputLFR = Label(uhdLowRate ? (b.mOutputLFR == 1 ? QStringLiteral("Dual 3.0 Gbps")
                                                         : QStringLiteral("Quad 1.5 Gbps"))
                                    : kNotApplicable,
                         uhdLowRate ? kStatusBlack : BlueOrDarkRed(anyOutput));
}

// The outputs' pictures: format, colour space, range and 2K pad or crop.
void DecodeOutputPictures(CRuk4kStatusView& v, const CRuk4k& b, const COutputs& outputs,
                          const QString& inputRange)
{
    // Without an input the output codes are not decoded at all. Every label this function owns
    // still gets a text, so nothing from the previous picture stays on screen.
    if (!b.mInputPresent)
    {
        for (int n = 0; n < 4; ++n)
        {
            v.mSdiOutFormat[n] = Label(QString(), kStatusDarkRed);
            v.mSdiOutColorSpace[n] = Label(QString(), kStatusDarkRed);
        }
        v.mOutputColorSpace = Label(kNotApplicable, kStatusDarkRed);
        v.mOutputRGBRange = Label(kNotApplicable, kStatusDarkRed);
        v.mOutput2kCenterCut = Label(kNotApplicable, kStatusDarkRed);
        return;
    }
    const bool colorAuto = b.mOutputColorSpace == 0;
    static const char* const kOutColorSpaces[] = {"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4"};
    const QString format =
        GetVideoOutFormatRuk4k(b.mOutputLinkRateCode, b.mOutputLevelB, b.mOutputRasterCode,
                               b.mOutputScan, b.mOutputWidthCode, b.mOutputRateCode,
                               b.mOutputFractional, b.mOutputPsF, b.mOutputHdDualLink);
    const QString colorPicture =
        TextOf(kOutColorSpaces, b.mOutputColorSpaceCode, QStringLiteral("Color Space: Unknown"));
    for (int n = 0; n < 4; ++n)
    {
        // An inactive output reads "Disabled" and its colour-space line is emptied. All active
        // outputs share the one format and colour space decoded above.
        const bool active = outputs.active[n];
        v.mSdiOutFormat[n] =
            Label(active ? format : QStringLiteral("Disabled"), BlueOrDarkRed(outputs.on[n]));
        v.mSdiOutColorSpace[n] =
            Label(active ? colorPicture : QString(), AutoStatus(colorAuto, outputs.on[n]));
    }
    v.mOutputColorSpace =
        Label(TextOf(kOutColorSpaces, b.mOutputColorSpaceCode, QStringLiteral("Unknown")),
              AutoStatus(colorAuto, outputs.any));
    // The range shown is derived from the setting, not from a reported output code. At 0 the
    // input's range passes through: a full-range input reads "Full" here too, in the colour for
    // Auto.
    const QString outputRange = b.mOutputRGBRange == 2   ? QStringLiteral("Full")
                                : b.mOutputRGBRange == 1 ? QStringLiteral("SMPTE")
                                                         : inputRange;
    v.mOutputRGBRange = Label(outputRange, AutoStatus(b.mOutputRGBRange == 0, outputs.any));

    // Pad and crop apply only to progressive pictures of raster 3 or 4. Setting 2 crops and needs
    // width code 1; any other non-zero setting pads and needs width code 0. Setting 1 with width
    // code 1 therefore shows the dashes.
    const bool qualifies =
        (b.mInputRasterCode == 3 || b.mInputRasterCode == 4) && b.mInputScan == 1;
    QString padCrop = QStringLiteral("Off");
    if (b.mOutput2kCenterCut == 2)
        padCrop = qualifies && b.mInputWidthCode == 1 ? QStringLiteral("Crop") : kNotApplicable;
    else if (b.mOutput2kCenterCut != 0)
        padCrop = qualifies && b.mInputWidthCode == 0 ? QStringLiteral("Pad") : kNotApplicable;
    v.mOutput2kCenterCut =
        Label(padCrop, padCrop == kNotApplicable ? BlueOrDarkRed(outputs.any) : kStatusBlack);
}

// The input's HDR infoframe and what the outputs signal.
void DecodeHdr(CRuk4kStatusView& v, const CRuk4k& b, const COutputs& outputs)
{
    const bool present = b.mInputPresent;
    // Both conditions are needed, so infoframe values left in the block after the input goes away
    // are not shown.
    const bool infoFrame = present && b.mHdrInfoFramePresent;
    const StatusColour input = BlueOrDarkRed(present);
    v.mHdrInfoFrame = Label(infoFrame ? QStringLiteral("YES") : QStringLiteral("NO"), input);
    // Must stay in the order of the panel's HdrValueLabels. The scales below go by position too:
    // entries 0 to 7 are chromaticities, 8 is the minimum luminance and 9 to 11 are whole numbers.
    const int32 values[12] = {b.mHdrInDisplayPrimariesX[2],
                              b.mHdrInDisplayPrimariesY[2],
                              b.mHdrInDisplayPrimariesX[0],
                              b.mHdrInDisplayPrimariesY[0],
                              b.mHdrInDisplayPrimariesX[1],
                              b.mHdrInDisplayPrimariesY[1],
                              b.mHdrInWhitePointX,
                              b.mHdrInWhitePointY,
                              b.mHdrInMinDisplayMasteringLuminance,
                              b.mHdrInMaxDisplayMasteringLuminance,
                              b.mHdrInMaxContentLightLevel,
                              b.mHdrInMaxFrameAverageLightLevel};
    for (int i = 0; i < 12; ++i)
    {
        QString text = kNoValue;
        // A raw 15000 is 0.30000 as a chromaticity, and a raw 50 is 0.0050 as the minimum
        // luminance.
        if (infoFrame)
            text = i < 8    ? HdrValue(values[i], 50000.0, 'f', 5)
                   : i == 8 ? HdrValue(values[i], 10000.0, 'f', 4)
                            : HdrValue(values[i], 1.0, 'g', 5);
        v.mHdrValues[i] = Label(text, input);
    }
    static const char* const kInEotfs[] = {
        "SDR", "HDR", "PQ", "HLG", "Reserved [4]", "Reserved [5]", "Reserved [6]", "Reserved [7]"};
    static const char* const kInColorimetries[] = {"No Data",     "BT.601", "BT.709", "BT.2020",
                                                   "Unsupported", "ICtCp",  "??",     "??"};
    v.mHdrInSummary = Label(
        present ? TextOf(kInEotfs, b.mHdrInEotf, QStringLiteral("??")) + QStringLiteral(" / ") +
                      TextOf(kInColorimetries, b.mInputColorimetryCode, QStringLiteral("??"))
                : QString(),
        input);

    QString eotf;
    QString colorimetry;
    QString combined;
    if (present)
    {
        // The output codes are numbered differently from the input's: here HLG is 1 and PQ is 2,
        // while in kInEotfs PQ is 2 and HLG is 3. The two lists cannot be shared.
        static const char* const kOutEotfs[] = {"SDR", "HLG", "PQ", "Unspecified"};
        static const char* const kOutColorimetries[] = {"", "Color VANC Pkt", "BT.2020", "Unknown",
                                                        "ICtCp"};
        eotf = TextOf(kOutEotfs, b.mOutputEotfCode, QStringLiteral("Unspecified"));
        // Code 0 does not name a standard, so it is derived from the input class: BT.601 for class
        // 1, BT.709 for the others. The empty first entry of the table is therefore not used.
        colorimetry =
            b.mOutputColorimetryCode == 0
                ? (b.mInputClass == 1 ? QStringLiteral("BT.601") : QStringLiteral("BT.709"))
                : TextOf(kOutColorimetries, b.mOutputColorimetryCode, QStringLiteral("Unknown"));
        combined = eotf + QStringLiteral(" / ") + colorimetry;
    }
    // The text depends on each output's own active flag, but the colour is common to all four: one
    // output that is on turns them all blue.
    for (int n = 0; n < 4; ++n)
        v.mSdiOutHdr[n] =
            Label(outputs.active[n] ? combined : QString(), BlueOrDarkRed(outputs.any));
    // Both overrides follow the input at 0.
    v.mOutputColorimetry = Label(colorimetry, AutoStatus(b.mColorimetry == 0));
    v.mOutputEotf = Label(eotf, AutoStatus(b.mHdrMode == 0));
}
} // namespace

// The order of calls matters in two places: the outputs are worked out before the helpers that
// colour by them, and the input is decoded before the pictures, which take over its range text.
// The view is built afresh on each call, so no label carries over from an earlier status.
CRuk4kStatusView Ruk4kStatusView(const CRuk4k& b)
{
    CRuk4kStatusView v;
    v.mInputClass = b.mInputClass;
    const COutputs outputs = OutputsOf(b);
    const QString inputRange = DecodeHdmiInput(v, b);
    DecodeOutputModes(v, b, outputs.any);
    DecodeOutputPictures(v, b, outputs, inputRange);
    DecodeHdr(v, b, outputs);
    return v;
}
