/*
 * Turns the members that the RUK-12G block has already parsed into label texts and colours,
 * without reading a register or changing the block. DecodeRuk12GStatus makes an empty view and
 * passes it through five helpers; each fills its own members and reads nothing the others wrote,
 * so their order is free. Nothing is remembered from one call to the next, so the same block gives
 * the same view. The two public format functions share the raster, rate and joining helpers, which
 * return an empty text for a code they cannot name.
 */
#include "models/ruk12g/ruk12gstatus.h"

#include <iterator>
#include <tuple>

#include "models/common/hdrtexts.h"
#include "models/common/videotexts.h"
#include "models/ruk12g/ruk12gblock.h"

namespace
{
// Dashes stand for a value that does not apply, while an empty text blanks the label; the decoders
// below use both, so the two are not interchangeable.
const QString kDashes7 = QStringLiteral("-------");
const QString kDashes6 = QStringLiteral("------");
const QString kDashes5 = QStringLiteral("-----");
const QString kUnsupportedNonPcm = QStringLiteral("Audio: Unsupported Non-PCM");

// Codes 0 and 1 are the two SD rasters, named by active lines at the input (480, 576) and by total
// lines at the output (525, 625).
QString Raster(int code, bool output)
{
    if (code == 0 || code == 1)
        return QLatin1String(output ? (code == 0 ? "525" : "625") : (code == 0 ? "480" : "576"));
    // The two empty entries keep each later code at its own index, so code 3 finds "1920x1080". A
    // code past the end gives the empty text that FormatText takes as unknown.
    return TextOf({"", "", "1280x720", "1920x1080", "2048x1080", "3840x2160", "4096x2160"}, code,
                  QString());
}

// Codes 3 to 5 name the frame rate of a progressive picture and the field
// rate of an interlaced one.
QString Rate(int code, int scan)
{
    using namespace VideoTexts;
    // Scan 1 picks the frame-rate reading of the code and any other scan the field-rate one, so
    // the same code can give two different texts.
    return RateText(code, k4kRateCodes, scan == 1 ? RateOf::kFrames : RateOf::kFieldsOf30And25,
                    Rate4796::k4795);
}

// Joins the parts without separators: "1920x1080", "p" and "59.94" give "1920x1080p59.94".
QString FormatText(const QString& raster, const QString& scan, const QString& rate)
{
    // Only the raster and the rate can be missing; the callers choose the scan text from fixed
    // letters, so it is not checked.
    if (raster.isEmpty() || rate.isEmpty())
        return QStringLiteral("Unknown Video Format");
    return QStringLiteral("%1%2%3").arg(raster, scan, rate);
}

// A label beside its control: dark red without an input; with one, blue
// while the control is at Auto, black once it is set by hand.
StatusColour BesideControl(bool present, bool isAuto)
{
    return present ? AutoStatus(isAuto) : kStatusDarkRed;
}

// Without an input the register values may be left over, so the texts are blanked, dashed or set
// to "No Input" instead of being decoded. The exception is the line rate, which depends on the
// developer flag alone.
void DecodeInput(const CRuk12G& b, bool developer, CRuk12GStatusView& v)
{
    const bool p = b.mInputPresent;
    const int space = b.mInputColorSpaceCode;
    const StatusColour inputColour = BlueOrDarkRed(p);
    v.mInProtocol = StatusText{p ? (b.mInputHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI"))
                                 : QStringLiteral("No Input"),
                               inputColour};
    // The lamp's colour comes from the SDI output's link rate, not from an input register: code 2,
    // the 3 Gb/s class, lights amber. The input only decides whether it is lit at all.
    v.mLockLed =
        p ? TextOf({"ledreddot", "ledgreendot", "ledamberdot", "ledpurpledot", "ledbluedot"},
                   b.mSdiOutLinkRate, QStringLiteral("ledoffdot"))
          : QStringLiteral("ledoffdot");
    v.mInFormat = StatusText{
        p ? GetVideoInFormatRuk12G(b.mInputRasterCode, b.mInputScan, b.mInputRateCode) : QString(),
        inputColour};
    v.mInColorSpace = StatusText{
        p ? TextOf({"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4", "XYZ 4:4:4", "YCbCr 4:2:0"}, space,
                   QStringLiteral("Color Space: Unknown"))
          : QString(),
        inputColour};
    // HDMI carries 4:2:2 in a fixed 24-bit slot, so space 0 ignores the depth code. For spaces 1
    // to 4 the code counts: space 1 with code 1 gives "Bits Per Pixel: 30". An unknown space
    // leaves the text empty.
    QString depth;
    if (p && space == 0)
        depth = QStringLiteral("Bits Per Pixel: 24");
    else if (p && space >= 1 && space <= 4)
        depth = TextOf({"Bits Per Pixel: 24", "Bits Per Pixel: 30", "Bits Per Pixel: 36",
                        "Bits Per Pixel: 48"},
                       b.mInputBitDepthCode, QStringLiteral("Bits Per Pixel: Unknown"));
    v.mInBitDepth = StatusText{depth, inputColour};
    // The range is shown for RGB only (space 1); the other spaces get dashes in both range labels.
    const bool rgb = p && space == 1;
    v.mInColorRange = StatusText{
        rgb ? (b.mInputFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE")) : kDashes7,
        inputColour};
    // The colour follows the setting even when the text is dashes: blue at Auto (0), black when
    // set by hand, dark red without an input.
    v.mInRangeStatus = StatusText{
        rgb ? (b.mInRgbRangeFull ? QStringLiteral("Full") : QStringLiteral("SMPTE")) : kDashes7,
        BesideControl(p, b.mInCtrlColorRange == 0)};
    v.mInLineRate =
        StatusText{developer ? HdmiLineRateCodeText(b.mHdmiInLineRate) : QString(), inputColour};
}

void DecodeOutputs(const CRuk12G& b, CRuk12GStatusView& v)
{
    const bool p = b.mInputPresent;
    // One text serves all three outputs, since they carry the same signal; only the optical one
    // gets a prefix, which also stands before "Disconnected".
    const QString format =
        p ? GetVideoOutFormatRuk12G(b.mSdiOutLevelB, b.mSdiOutLinkRate, b.mSdiOutRaster,
                                    b.mSdiOutScan, b.mSdiOutRate, b.mSdiOutPsF)
          : QStringLiteral("Disconnected");
    const int space = b.mSdiOutColorSpace;
    // Space 1 with depth 1 reads "RGB 4:4:4 10 Bit". The depth entries begin with a space because
    // they are appended directly to the space's name.
    QString colorDepth;
    if (p)
        colorDepth =
            TextOf({"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4"}, space,
                   QStringLiteral("Color Space: Unknown")) +
            TextOf({" 8 Bit", " 10 Bit", " 12 Bit", " ?? Bit"}, b.mSdiOutBitDepth, QString());
    const StatusColour inputColour = BlueOrDarkRed(p);
    const StatusColour spaceColour = BesideControl(p, b.mOutCtrlSampStr == 0);
    for (int i = 0; i < CRuk12GStatusView::kOutputs; ++i)
    {
        v.mOutFormat[size_t(i)] =
            StatusText{i == 2 ? QStringLiteral("SFP: ") + format : format, inputColour};
        v.mOutColorDepth[size_t(i)] = StatusText{colorDepth, spaceColour};
    }
    v.mOutColorSpace = StatusText{
        p ? TextOf({"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4"}, space, QStringLiteral("Unknown"))
          : kDashes7,
        spaceColour};
    v.mOutBitDepth = StatusText{
        p ? TextOf({"8 Bit", "10 Bit", "12 Bit"}, b.mSdiOutBitDepth, kDashes5) : kDashes5,
        BesideControl(p, b.mOutCtrlBitDepth == 0)};
    v.mOutRange = StatusText{
        p && space == 1 ? (b.mSdiOutRangeFull ? QStringLiteral("Full") : QStringLiteral("SMPTE"))
                        : kDashes7,
        BesideControl(p, b.mOutCtrlColorRange == 0)};
    // Blue while the output is neither padded nor cropped.
    const StatusColour cropColour = !p                     ? kStatusDarkRed
                                    : b.mSdiOut2kCrop == 0 ? kStatusBlue
                                                           : kStatusBlack;
    v.mOutCrop = StatusText{
        p ? TextOf({"Off", "Pad", "Crop"}, b.mSdiOut2kCrop, kDashes7) : kDashes7, cropColour};
    // The level and PsF show blue (dark red without an input) while the
    // output is not as the control asks, black when it is.
    const bool threeG = b.mSdiOutLinkRate == 2;
    // Away from 3 Gb/s the level has no meaning, so it counts as not as set whatever the control
    // says. At 3 Gb/s, a reported level B with the control at 1 is a match and shows black.
    const bool levelNotAsSet = b.mSdiOutLevelB != (b.mOutCtrlSdiLevelB != 0) || !threeG;
    v.mOut3gMode = StatusText{
        p && threeG ? (b.mSdiOutLevelB ? QStringLiteral("Level B") : QStringLiteral("Level A"))
                    : kDashes7,
        levelNotAsSet ? inputColour : kStatusBlack};
    // Only a setting of 1 asks for PsF; the text below is given without an input as well.
    const bool psfNotAsSet = b.mSdiOutPsF != (b.mOutCtrlPsF == 1);
    v.mOutPsf = StatusText{b.mSdiOutPsF ? QStringLiteral("On") : QStringLiteral("Off"),
                           psfNotAsSet ? inputColour : kStatusBlack};

    // What the outputs signal of HDR.
    const QString eotf =
        TextOf({"SDR", "HLG", "PQ", "Unspecified"}, b.mSdiOutHdrTransfer, QString());
    QString colorimetry = TextOf({"BT.709", "Color VANC Pkt", "BT.2020", "Unknown", "ICtCp"},
                                 b.mSdiOutHdrColorimetry, QStringLiteral("Unknown"));
    if (b.mSdiOutHdrColorimetry == 0 && b.mSdiOutLinkRate == 1)
        colorimetry = QStringLiteral("BT.601");
    for (StatusText& hdr : v.mOutHdr)
        hdr = StatusText{p ? eotf + QStringLiteral(" / ") + colorimetry : QString(), inputColour};
    // The colours follow the override settings alone, with no dark red; without an input the text
    // is empty, so the colour does not show.
    v.mEotfStatus = StatusText{p ? eotf : QString(), AutoStatus(b.mHdrMode == 0)};
    v.mColorimetryStatus = StatusText{p ? colorimetry : QString(), AutoStatus(b.mColorimetry == 0)};
}

// Works in two steps: the input side sets the texts first, then the output side may replace some
// of them, so the order matters. Without an input all five texts stay empty.
void DecodeAudio(const CRuk12G& b, CRuk12GStatusView& v)
{
    QString in, out, out2, proc, unsup;
    // Whether the converter processes the non-PCM stream, when it says so
    // consistently; otherwise the texts stay as they are.
    const auto procRule = [&]
    {
        // Both flags must agree. If one is on and the other off, a recognised input codec leaves
        // the processing text empty.
        if (b.mNonPcmPassOn && b.mNonPcmOn2)
        {
            proc = QStringLiteral("On");
            unsup = kDashes6;
        }
        else if (!b.mNonPcmPassOn && !b.mNonPcmOn2)
        {
            proc = QStringLiteral("Off");
            unsup = kDashes6;
        }
    };
    if (b.mInputPresent)
    {
        if (!b.mInNonPcmPresent)
        {
            in = QStringLiteral("Audio: PCM");
            proc = unsup = kDashes6;
        }
        else if (!b.mInAudioTypeValid)
        {
            in = kUnsupportedNonPcm;
            // The colon leads on to the second output text, "Muted" or "Pass", which is set only
            // in this branch.
            out = kUnsupportedNonPcm + QLatin1Char(':');
            if (b.mNonPcmPassOn)
            {
                proc = QStringLiteral("On");
                unsup = out2 =
                    b.mUnsupportedMuted ? QStringLiteral("Muted") : QStringLiteral("Pass");
            }
            else
            {
                proc = QStringLiteral("Off");
                unsup = kDashes6;
                out2 = QStringLiteral("Pass");
            }
        }
        else
        {
            in = VideoTexts::NonPcmCodecText(b.mInAudioBurstType, b.mInAudioBurstMode,
                                             kUnsupportedNonPcm);
            // The fallback passed to the codec lookup doubles as the marker for a codec without a
            // name; comparing with it finds that case. A named codec leaves the output text to the
            // step below.
            if (in == kUnsupportedNonPcm)
                out = in;
            procRule();
        }

        // This replaces only the main output text; the second one and the processing texts keep
        // what the input side gave them. If the output is non-PCM but its type is not valid,
        // neither branch runs and the main text stays too.
        if (!b.mAudioInputHdmiOnly || !b.mOutNonPcmPresent)
            out = QStringLiteral("Audio: PCM");
        else if (b.mOutAudioTypeValid)
        {
            out = VideoTexts::NonPcmCodecText(b.mOutAudioBurstType, b.mOutAudioBurstMode,
                                              kUnsupportedNonPcm);
            procRule();
        }
    }
    v.mAudioIn = StatusText{in, kStatusBlue};
    v.mAudioOut = StatusText{out, kStatusBlue};
    v.mAudioOut2 = StatusText{out2, kStatusBlue};
    v.mAudioProc = StatusText{proc, kStatusBlue};
    v.mAudioUnsup = StatusText{unsup, kStatusBlue};
}

void DecodeHdrInfoframe(const CRuk12G& b, CRuk12GStatusView& v)
{
    const bool p = b.mInputPresent;
    const bool hdr = p && b.mHdmiInHdrPresent;
    const StatusColour inputColour = BlueOrDarkRed(p);
    v.mHdrDetected = StatusText{hdr ? QStringLiteral("YES") : QStringLiteral("NO"), inputColour};
    // The order must match that of mChromaticities, as the loop pairs them by index. The unit is
    // 0.00002, so 15635 / 50000 shows as "0.31270".
    const int32 chromaticities[8] = {b.mInDigitalPrimariesX0, b.mInDigitalPrimariesY0,
                                     b.mInDigitalPrimariesX1, b.mInDigitalPrimariesY1,
                                     b.mInDigitalPrimariesX2, b.mInDigitalPrimariesY2,
                                     b.mInWhitePointX,        b.mInWhitePointY};
    for (size_t i = 0; i < v.mChromaticities.size(); ++i)
        v.mChromaticities[i] = StatusText{
            hdr ? QString::number(chromaticities[i] / 50000.0, 'f', 5) : kDashes5, inputColour};
    // Without an infoframe the luminances keep what the last one said.
    const auto luminance = [&](const QString& text) -> std::optional<StatusText>
    {
        // Three outcomes: no input gives dashes, an input without an infoframe gives no value, and
        // an infoframe gives the text.
        if (p && !hdr)
            return std::nullopt;
        return StatusText{hdr ? text : kDashes5, inputColour};
    };
    v.mMaxLum = luminance(QString::number(b.mInMaxDispLum, 'g', 5));
    // The minimum is in 0.0001 cd/m2, so 50 shows as "0.0050"; the other three are whole numbers
    // and are not divided.
    v.mMinLum = luminance(QString::number(b.mInMinDispLum / 10000.0, 'f', 4));
    v.mMaxCll = luminance(QString::number(b.mInMaxCll, 'g', 5));
    v.mMaxFall = luminance(QString::number(b.mInMaxFall, 'g', 5));
    const QString eotf = TextOf({"SDR", "HDR", "PQ", "HLG"}, b.mHdmiInHdrEotf, QString());
    const QString colorimetry =
        TextOf({"No Data", "BT.601", "BT.709", "BT.2020", "Unsupported", "ICtCp"},
               b.mHdmiInHdrColorimetry, QStringLiteral("Unsupported"));
    // Depends on the input, not on the infoframe, so codes of 0 without one read "SDR / No Data".
    v.mHdrIn = StatusText{p ? eotf + QStringLiteral(" / ") + colorimetry : QString(), inputColour};
}

void DecodeDiagnostics(const CRuk12G& b, CRuk12GStatusView& v)
{
    const bool latched[] = {b.mLatched5VDetect,   b.mLatchedEdidRead,   b.mLatchedLossOfLock,
                            b.mLatchedDriverHpd2, b.mLatchedDriverHpd1, b.mLatchedDeciderHpd};
    // Checks the count only; swapping two entries above would still build and put the values under
    // the wrong labels.
    static_assert(std::size(latched) == std::tuple_size_v<decltype(v.mLatch)>);
    for (size_t i = 0; i < v.mLatch.size(); ++i)
        v.mLatch[i] = PlainStatus(latched[i] ? QStringLiteral("1") : QStringLiteral("0"));
    const bool calibrated = b.mDdrCalibrated;
    v.mDdrCalibration = StatusText{calibrated ? QStringLiteral("Pass") : QStringLiteral("Fail"),
                                   BlueOrDarkRed(calibrated)};
}
} // namespace

QString GetVideoInFormatRuk12G(int raster, int scan, int rate)
{
    return FormatText(Raster(raster, false), scan != 0 ? QStringLiteral("p") : QStringLiteral("i"),
                      Rate(rate, scan));
}

// PsF takes the place of the scan letter, but the rate is still chosen by the scan code.
QString GetVideoOutFormatRuk12G(bool levelB, int rateClass, int raster, int scan, int rate,
                                bool psf)
{
    const QString scanText =
        psf ? QStringLiteral("psf") : (scan != 0 ? QStringLiteral("p") : QStringLiteral("i"));
    QString text = FormatText(Raster(raster, true), scanText, Rate(rate, scan));
    // The literal must stay equal to the one in FormatText, or an unknown format would gain a
    // level suffix.
    if (rateClass == 2 && text != QLatin1String("Unknown Video Format"))
        text += levelB ? QStringLiteral(" 3G-B") : QStringLiteral(" 3G-A");
    return text;
}

CRuk12GStatusView DecodeRuk12GStatus(const CRuk12G& block, bool developer)
{
    CRuk12GStatusView view;
    DecodeInput(block, developer, view);
    DecodeOutputs(block, view);
    DecodeAudio(block, view);
    DecodeHdrInfoframe(block, view);
    DecodeDiagnostics(block, view);
    return view;
}
