#include "models/ruk12g/ruk12gstatus.h"

#include "models/common/hdrtexts.h"
#include "models/common/videotexts.h"
#include "models/ruk12g/ruk12gblock.h"

namespace
{
const QString kDashes7 = QStringLiteral("-------");
const QString kDashes6 = QStringLiteral("------");
const QString kDashes5 = QStringLiteral("-----");
const QString kUnsupportedNonPcm = QStringLiteral("Audio: Unsupported Non-PCM");

QString Raster(int code, bool output)
{
    if (code == 0 || code == 1)
        return QLatin1String(output ? (code == 0 ? "525" : "625") : (code == 0 ? "480" : "576"));
    return TextOf({"", "", "1280x720", "1920x1080", "2048x1080", "3840x2160", "4096x2160"}, code,
                  QString());
}

// Codes 3 to 5 name the frame rate of a progressive picture and the field
// rate of an interlaced one.
QString Rate(int code, int scan)
{
    using namespace VideoTexts;
    return RateText(code, k4kRateCodes, scan == 1 ? RateOf::kFrames : RateOf::kFieldsOf30And25,
                    Rate4796::k4795);
}

QString FormatText(const QString& raster, const QString& scan, const QString& rate)
{
    if (raster.isEmpty() || rate.isEmpty())
        return QStringLiteral("Unknown Video Format");
    return QStringLiteral("%1%2%3").arg(raster, scan, rate);
}

StatusText Text(const QString& text, bool ok = true, bool active = true)
{
    return ColouredStatus(text, ok, active);
}

void DecodeInput(const CRuk12G& b, bool developer, CRuk12GStatusView& v)
{
    const bool p = b.mInputPresent;
    const int space = b.mInputColorSpaceCode;
    v.mInProtocol = Text(p ? (b.mInputHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI"))
                           : QStringLiteral("No Input"),
                         p);
    v.mLockLed =
        p ? TextOf({"ledreddot", "ledgreendot", "ledamberdot", "ledpurpledot", "ledbluedot"},
                   b.mSdiOutLinkRate, QStringLiteral("ledoffdot"))
          : QStringLiteral("ledoffdot");
    v.mInFormat = Text(
        p ? GetVideoInFormatRuk12G(b.mInputRasterCode, b.mInputScan, b.mInputRateCode) : QString(),
        p);
    v.mInColorSpace =
        Text(p ? TextOf({"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4", "XYZ 4:4:4", "YCbCr 4:2:0"},
                        space, QStringLiteral("Color Space: Unknown"))
               : QString(),
             p);
    QString depth;
    if (p && space == 0)
        depth = QStringLiteral("Bits Per Pixel: 24");
    else if (p && space >= 1 && space <= 4)
        depth = TextOf({"Bits Per Pixel: 24", "Bits Per Pixel: 30", "Bits Per Pixel: 36",
                        "Bits Per Pixel: 48"},
                       b.mInputBitDepthCode, QStringLiteral("Bits Per Pixel: Unknown"));
    v.mInBitDepth = Text(depth, p);
    const bool rgb = p && space == 1;
    v.mInColorRange = Text(
        rgb ? (b.mInputFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE")) : kDashes7, p);
    v.mInRangeStatus = Text(
        rgb ? (b.mInRgbRangeFull ? QStringLiteral("Full") : QStringLiteral("SMPTE")) : kDashes7, p,
        b.mInCtrlColorRange == 0 || !p);
    v.mInLineRate = Text(developer ? HdmiLineRateCodeText(b.mHdmiInLineRate) : QString(), p);
}

void DecodeOutputs(const CRuk12G& b, CRuk12GStatusView& v)
{
    const bool p = b.mInputPresent;
    const QString format =
        p ? GetVideoOutFormatRuk12G(b.mSdiOutLevelB, b.mSdiOutLinkRate, b.mSdiOutRaster,
                                    b.mSdiOutScan, b.mSdiOutRate, b.mSdiOutPsF)
          : QStringLiteral("Disconnected");
    const int space = b.mSdiOutColorSpace;
    QString colorDepth;
    if (p)
        colorDepth =
            TextOf({"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4"}, space,
                   QStringLiteral("Color Space: Unknown")) +
            TextOf({" 8 Bit", " 10 Bit", " 12 Bit", " ?? Bit"}, b.mSdiOutBitDepth, QString());
    const bool autoSpace = b.mOutCtrlSampStr == 0 || !p;
    for (int i = 0; i < CRuk12GStatusView::kOutputs; ++i)
    {
        v.mOutFormat[size_t(i)] = Text(i == 2 ? QStringLiteral("SFP: ") + format : format, p, true);
        v.mOutColorDepth[size_t(i)] = Text(colorDepth, p, autoSpace);
    }
    v.mOutColorSpace = Text(
        p ? TextOf({"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4"}, space, QStringLiteral("Unknown"))
          : kDashes7,
        p, autoSpace);
    v.mOutBitDepth =
        Text(p ? TextOf({"8 Bit", "10 Bit", "12 Bit"}, b.mSdiOutBitDepth, kDashes5) : kDashes5, p,
             b.mOutCtrlBitDepth == 0 || !p);
    v.mOutRange = Text(p && space == 1
                           ? (b.mSdiOutRangeFull ? QStringLiteral("Full") : QStringLiteral("SMPTE"))
                           : kDashes7,
                       p, b.mOutCtrlColorRange == 0 || !p);
    v.mOutCrop = Text(p ? TextOf({"Off", "Pad", "Crop"}, b.mSdiOut2kCrop, kDashes7) : kDashes7, p,
                      b.mSdiOut2kCrop == 0 || !p);
    const bool threeG = b.mSdiOutLinkRate == 2;
    v.mOut3gMode =
        Text(p && threeG ? (b.mSdiOutLevelB ? QStringLiteral("Level B") : QStringLiteral("Level A"))
                         : kDashes7,
             p, b.mSdiOutLevelB != (b.mOutCtrlSdiLevelB != 0) || !threeG);
    v.mOutPsf = Text(b.mSdiOutPsF ? QStringLiteral("On") : QStringLiteral("Off"), p,
                     b.mSdiOutPsF != (b.mOutCtrlPsF == 1));

    // What the outputs signal of HDR.
    const QString eotf =
        TextOf({"SDR", "HLG", "PQ", "Unspecified"}, b.mSdiOutHdrTransfer, QString());
    QString colorimetry = TextOf({"BT.709", "Color VANC Pkt", "BT.2020", "Unknown", "ICtCp"},
                                 b.mSdiOutHdrColorimetry, QStringLiteral("Unknown"));
    if (b.mSdiOutHdrColorimetry == 0 && b.mSdiOutLinkRate == 1)
        colorimetry = QStringLiteral("BT.601");
    for (StatusText& hdr : v.mOutHdr)
        hdr = Text(p ? eotf + QStringLiteral(" / ") + colorimetry : QString(), p);
    v.mEotfStatus = Text(p ? eotf : QString(), true, b.mHdrMode == 0);
    v.mColorimetryStatus = Text(p ? colorimetry : QString(), true, b.mColorimetry == 0);
}

void DecodeAudio(const CRuk12G& b, CRuk12GStatusView& v)
{
    QString in, out, out2, proc, unsup;
    // Whether the converter processes the non-PCM stream, when it says so
    // consistently; otherwise the texts stay as they are.
    const auto procRule = [&]
    {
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
            if (in == kUnsupportedNonPcm)
                out = in;
            procRule();
        }

        if (!b.mAudioInputHdmiOnly || !b.mOutNonPcmPresent)
            out = QStringLiteral("Audio: PCM");
        else if (b.mOutAudioTypeValid)
        {
            out = VideoTexts::NonPcmCodecText(b.mOutAudioBurstType, b.mOutAudioBurstMode,
                                              kUnsupportedNonPcm);
            procRule();
        }
    }
    v.mAudioIn = Text(in);
    v.mAudioOut = Text(out);
    v.mAudioOut2 = Text(out2);
    v.mAudioProc = Text(proc);
    v.mAudioUnsup = Text(unsup);
}

void DecodeHdrInfoframe(const CRuk12G& b, CRuk12GStatusView& v)
{
    const bool p = b.mInputPresent;
    const bool hdr = p && b.mHdmiInHdrPresent;
    v.mHdrDetected = Text(hdr ? QStringLiteral("YES") : QStringLiteral("NO"), p);
    const int32 chromaticities[8] = {b.mInDigitalPrimariesX0, b.mInDigitalPrimariesY0,
                                     b.mInDigitalPrimariesX1, b.mInDigitalPrimariesY1,
                                     b.mInDigitalPrimariesX2, b.mInDigitalPrimariesY2,
                                     b.mInWhitePointX,        b.mInWhitePointY};
    for (size_t i = 0; i < v.mChromaticities.size(); ++i)
        v.mChromaticities[i] =
            Text(hdr ? QString::number(chromaticities[i] / 50000.0, 'f', 5) : kDashes5, p);
    // Without an infoframe the luminances keep what the last one said.
    const auto luminance = [&](const QString& text) -> std::optional<StatusText>
    {
        if (p && !hdr)
            return std::nullopt;
        return Text(hdr ? text : kDashes5, p);
    };
    v.mMaxLum = luminance(QString::number(b.mInMaxDispLum, 'g', 5));
    v.mMinLum = luminance(QString::number(b.mInMinDispLum / 10000.0, 'f', 4));
    v.mMaxCll = luminance(QString::number(b.mInMaxCll, 'g', 5));
    v.mMaxFall = luminance(QString::number(b.mInMaxFall, 'g', 5));
    const QString eotf = TextOf({"SDR", "HDR", "PQ", "HLG"}, b.mHdmiInHdrEotf, QString());
    const QString colorimetry =
        TextOf({"No Data", "BT.601", "BT.709", "BT.2020", "Unsupported", "ICtCp"},
               b.mHdmiInHdrColorimetry, QStringLiteral("Unsupported"));
    v.mHdrIn = Text(p ? eotf + QStringLiteral(" / ") + colorimetry : QString(), p);
}

void DecodeDiagnostics(const uint8* registers, CRuk12GStatusView& v)
{
    const uint8 latch = registers[CRuk12G::kLatchAddress];
    for (size_t i = 0; i < v.mLatch.size(); ++i)
    {
        const int bit = 5 - int(i);
        v.mLatch[i] = PlainStatus((latch >> bit) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const bool calibrated = (registers[24] & 0x80) != 0;
    v.mDdrCalibration =
        Text(calibrated ? QStringLiteral("Pass") : QStringLiteral("Fail"), calibrated, true);
}
} // namespace

QString GetVideoInFormatRuk12G(int raster, int scan, int rate)
{
    return FormatText(Raster(raster, false), scan != 0 ? QStringLiteral("p") : QStringLiteral("i"),
                      Rate(rate, scan));
}

QString GetVideoOutFormatRuk12G(bool levelB, int rateClass, int raster, int scan, int rate,
                                bool psf)
{
    const QString scanText =
        psf ? QStringLiteral("psf") : (scan != 0 ? QStringLiteral("p") : QStringLiteral("i"));
    QString text = FormatText(Raster(raster, true), scanText, Rate(rate, scan));
    if (rateClass == 2 && text != QLatin1String("Unknown Video Format"))
        text += levelB ? QStringLiteral(" 3G-B") : QStringLiteral(" 3G-A");
    return text;
}

CRuk12GStatusView DecodeRuk12GStatus(const CRuk12G& block, const uint8* registers, bool developer)
{
    CRuk12GStatusView view;
    DecodeInput(block, developer, view);
    DecodeOutputs(block, view);
    DecodeAudio(block, view);
    DecodeHdrInfoframe(block, view);
    DecodeDiagnostics(registers, view);
    return view;
}
