#include "models/pav12g/pav12gstatusview.h"

#include "models/common/hdrtexts.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/statusregisters.h"
#include "models/common/videotexts.h"
#include "models/pav12g/pav12gblock.h"

namespace
{
// The rate text of a code; an interlaced picture shows the field rate of
// codes 3 to 5.
QString RateText(int code, bool interlaced)
{
    using namespace VideoTexts;
    return VideoTexts::RateText(code, k4kRateCodes,
                                interlaced ? RateOf::kFieldsOf30And25 : RateOf::kFrames,
                                Rate4796::k4795);
}

struct Input
{
    bool valid = false;
    bool levelB = false;
    int linkRate = 0;
    QString format = QStringLiteral("--");
    QString rate;
    QString led = QStringLiteral("ledoffdot");
    QString hdr;
};

Input DecodeInput(const uint8* r, int formatReg, int statusReg, int scanReg, int hdrReg)
{
    Input in;
    in.valid = RegisterBits(r, statusReg, 0x20, 5) != 0;
    in.levelB = RegisterBits(r, statusReg, 0x08, 3) != 0;
    in.linkRate = RegisterBits(r, statusReg, 0x07, 0);
    if (!in.valid)
        return in;
    const int raster = RegisterBits(r, formatReg, 0xF0, 4);
    const int rate = RegisterBits(r, formatReg, 0x0F, 0);
    const int scan = RegisterBits(r, scanReg, 0x03, 0);
    static const char* const kRasters[7] = {nullptr,     nullptr,     "1280x720", "1920x1080",
                                            "2048x1080", "3840x2160", "4096x2160"};
    if (raster == 1 && rate == 5)
        in.format = QStringLiteral("625");
    else if (raster == 1 && rate == 4)
        in.format = QStringLiteral("525");
    else if (raster >= 2 && raster <= 6)
        in.format = QLatin1String(kRasters[raster]);
    static const char* const kScans[4] = {"", "p", "i", "PsF"};
    in.format += QLatin1String(kScans[scan]);
    in.format += RateText(rate, scan == 2);

    switch (in.linkRate)
    {
    case 0:
        in.rate = QStringLiteral("1.5Gb/s");
        in.led = QStringLiteral("ledreddot");
        break;
    case 1:
        in.rate = QStringLiteral("270Mb/s");
        in.led = QStringLiteral("ledgreendot");
        break;
    case 2:
        in.rate = in.levelB ? QStringLiteral("3Gb/s Level B") : QStringLiteral("3Gb/s Level A");
        in.led = QStringLiteral("ledamberdot");
        break;
    case 3:
        in.rate = QStringLiteral("6Gb/s");
        in.led = QStringLiteral("ledpurpledot");
        break;
    case 4:
        in.rate = QStringLiteral("12Gb/s");
        in.led = QStringLiteral("ledbluedot");
        break;
    default:
        break;
    }
    in.hdr = Pav12GGetInHdrString(RegisterBits(r, hdrReg, 0x07, 0),
                                  RegisterBits(r, hdrReg, 0xC0, 6), in.linkRate);
    return in;
}

// The audio type of a burst.
QString AudioType(int type, int mode)
{
    return VideoTexts::NonPcmCodecText(type, mode, QStringLiteral("Audio: Unsupported Non-PCM"));
}
} // namespace

QString Pav12GGetInHdrString(int color, int eotf, int linkRate)
{
    // A 270 Mb/s link carries standard definition.
    return SdiInHdrText(color, eotf, linkRate == 1);
}

namespace
{
const QString kNone5 = QStringLiteral("-----");
const QString kNone6 = QStringLiteral("------");

// What the converter selected and sees on it; only with a valid input.
struct CSelection
{
    int selected = 0; // 1 SDI, 2 optical
    QString text = QStringLiteral("No Input");
    bool known = false;
    bool inputRgb = false;
    QString threeGb = kNone5, scan = kNone5, color = kNone5, range = kNone5, depth = kNone5;
    QString analog = kNone6, switchOver = kNone5;
};

CSelection DecodeSelection(const uint8* r, const CPav12G& block, const Pav12GSelects& s,
                           const Input& sdi, const Input& optical)
{
    CSelection sel;
    sel.selected = RegisterBits(r, 65, 0x03, 0);
    sel.inputRgb = RegisterBits(r, 64, 0x0C, 2) == 1;
    if (!sdi.valid && !optical.valid)
        return sel;
    const int selected = sel.selected;
    sel.text = selected == 1   ? QStringLiteral("SDI Input")
               : selected == 2 ? QStringLiteral("Optical Input")
                               : QStringLiteral("No Input on Selection");
    sel.known = selected == 1 || selected == 2;
    const Input* in = selected == 1 ? &sdi : selected == 2 ? &optical : nullptr;
    if (in && in->levelB && in->linkRate == 2)
        sel.threeGb = QLatin1String(kSdiHdmiLinkModeTexts[RegisterBits(r, 65, 0x30, 4)]);
    static const char* const kScanTexts[4] = {"------", "Progressive", "Interlace", "PsF"};
    sel.scan = TextOf(kScanTexts, RegisterBits(r, 64, 0x03, 0));
    static const char* const kColorTexts[4] = {"422 YCbCr", "444 RGB", "444 YCbCr", "------ "};
    sel.color = TextOf(kColorTexts, RegisterBits(r, 64, 0x0C, 2));
    if (sel.inputRgb)
        sel.range = RegisterBits(r, 64, 0x80, 7) ? QStringLiteral("Full") : QStringLiteral("SMPTE");
    static const char* const kDepthTexts[4] = {"8 Bit", "10 Bit", "12 Bit", "------"};
    sel.depth = TextOf(kDepthTexts, RegisterBits(r, 64, 0x30, 4));
    if (block.mOutputAnalogAudioChnls >= 0 && block.mOutputAnalogAudioChnls <= 7)
        sel.analog = QStringLiteral("SDI Ch %1+%2")
                         .arg(2 * block.mOutputAnalogAudioChnls + 1)
                         .arg(2 * block.mOutputAnalogAudioChnls + 2);
    static const char* const kSwitchOverTexts[3] = {"Last Valid Input", "SDI Input",
                                                    "Optical Input"};
    const int switchOver = RegisterBits(r, 65, 0x0C, 2);
    if (s.videoSource == 0 && switchOver <= 2)
        sel.switchOver = TextOf(kSwitchOverTexts, switchOver);
    return sel;
}

// The input labels, over the picture and on the Input page. Without an
// input the controls are not consulted.
void DecodeInputLabels(Pav12GStatusView& view, const uint8* r, const Pav12GSelects& s,
                       const Input& sdi, const Input& optical, const CSelection& sel)
{
    const bool anyValid = sdi.valid || optical.valid;
    const bool known = sel.known;
    view.sdiHdr = ColouredStatus(sdi.hdr, true, true);
    view.opticalHdr = ColouredStatus(optical.hdr, true, true);
    view.sdiFormat = ColouredStatus(sdi.format, sdi.valid, true);
    view.opticalFormat = ColouredStatus(optical.format, optical.valid, true);
    view.opticalRate = ColouredStatus(optical.rate, optical.valid, true);
    const QString selectedLine = QStringLiteral("Selected Input: %1").arg(sel.text);
    view.selectedInputImage =
        sel.text == QLatin1String("No Input")
            ? DarkRed(selectedLine)
            : ColouredStatus(selectedLine, known, anyValid && s.videoSource == 0);

    const ControlChoice source =
        anyValid ? ControlChoice{s.videoSource, s.videoSource == 0} : ControlChoice{};
    view.videoSource = StatusText{sel.text, AgreeingStatus(source, sel.selected, known)};
    if ((sel.selected == 2 && !optical.valid) || (sel.selected == 1 && !sdi.valid))
    {
        view.videoSource = DarkRed(sel.text);
        view.selectedInputImage = DarkRed(selectedLine);
    }

    const ControlChoice color = AutoThenCodes(s.inputColorSpace, anyValid);
    view.colorSpace =
        StatusText{sel.color, AgreeingStatus(color, RegisterBits(r, 64, 0x0C, 2), known)};
    const ControlChoice range = AutoThenCodes(s.inputRgbRange, anyValid);
    view.rgbRange = RegisterBits(r, 64, 0x80, 7) == range.code || range.isAuto
                        ? ColouredStatus(sel.range, known, range.isAuto || !sel.inputRgb)
                        : DarkRed(sel.range);
    const ControlChoice switchOver =
        anyValid ? ControlChoice{s.switchOver, s.switchOver == 0} : ControlChoice{};
    view.switchOver =
        StatusText{sel.switchOver, AgreeingStatus(switchOver, RegisterBits(r, 65, 0x0C, 2), known)};
    // 3G-B items: Auto, B-DL (0), B-DS Link 1 (2), B-DS Link 2 (3).
    ControlChoice threeGb;
    if (anyValid)
        threeGb = {s.threeGbMode == 1 ? 0 : s.threeGbMode, s.threeGbMode == 0};
    const int threeGbCode = RegisterBits(r, 65, 0x30, 4);
    view.threeGbMode = StatusText{sel.threeGb, AgreeingStatus(threeGb, threeGbCode, known)};
    view.sdiRate = threeGbCode == threeGb.code || threeGb.isAuto
                       ? ColouredStatus(sdi.rate, sdi.valid, threeGb.isAuto)
                       : DarkRed(sdi.rate);
    if (s.threeGbMode != 0 && sdi.linkRate == 2)
        view.sdiRate = DarkRed(sdi.rate);
    const ControlChoice depth = AutoThenCodes(s.inputBitDepth, anyValid);
    view.bitDepth =
        StatusText{sel.depth, AgreeingStatus(depth, RegisterBits(r, 64, 0x30, 4), known)};
    const ControlChoice format =
        anyValid ? ControlChoice{s.inputVideoFormat, s.inputVideoFormat == 0} : ControlChoice{};
    view.videoFormat =
        StatusText{sel.scan, AgreeingStatus(format, RegisterBits(r, 64, 0x03, 0), known)};
}

// The audio of an output that is up: the input's burst type and what the
// output makes of it.
struct CAudio
{
    QString source = kNone6, channels = kNone6, channelRange = kNone6;
    QString inType, outType, outType2, nonPcm, unsupported;
};

CAudio DecodeAudio(const uint8* r, bool hdmi)
{
    CAudio a;
    const bool upper = RegisterBits(r, 70, 0x20, 5) != 0;
    a.source = upper ? QStringLiteral("SDI Ch 9-16") : QStringLiteral("SDI Ch 1-8");
    switch (RegisterBits(r, 70, 0xC0, 6))
    {
    case 0:
        a.channels = a.channelRange = QStringLiteral("No Audio");
        break;
    case 1:
        a.channels = QStringLiteral("2 Channels");
        a.channelRange = upper ? QStringLiteral("SDI Ch 9-10") : QStringLiteral("SDI Ch 1-2");
        break;
    default:
        a.channels = QStringLiteral("8 Channels");
        a.channelRange = a.source;
        break;
    }
    const bool passOn = RegisterBits(r, 120, 0x80, 7) != 0;
    bool outputRule = false;
    bool onOffRule = false;
    if (!RegisterBits(r, 121, 0x40, 6))
    {
        a.inType = QStringLiteral("Audio: PCM");
        a.nonPcm = a.unsupported = kNone6;
        outputRule = true;
    }
    else if (RegisterBits(r, 121, 0x80, 7))
    {
        a.inType = a.outType =
            AudioType(RegisterBits(r, 120, 0x1F, 0), RegisterBits(r, 120, 0x60, 5));
        outputRule = onOffRule = true;
    }
    else
    {
        a.inType = QStringLiteral("Audio: Unsupported Non-PCM");
        a.outType = QStringLiteral("Audio: Unsupported Non-PCM:");
        a.nonPcm = passOn ? QStringLiteral("On") : QStringLiteral("Off");
        a.unsupported = !passOn                         ? kNone6
                        : RegisterBits(r, 121, 0x20, 5) ? QStringLiteral("Muted")
                                                        : QStringLiteral("Pass");
        a.outType2 = passOn ? a.unsupported : QStringLiteral("Pass");
    }
    if (outputRule && !RegisterBits(r, 131, 0x40, 6))
        a.outType = QStringLiteral("Audio: PCM");
    else if (outputRule && RegisterBits(r, 131, 0x80, 7))
    {
        a.outType = AudioType(RegisterBits(r, 130, 0x1F, 0), RegisterBits(r, 130, 0x60, 5));
        onOffRule = true;
    }
    const bool second = RegisterBits(r, 121, 0x10, 4) != 0;
    if (onOffRule && passOn == second)
    {
        a.nonPcm = passOn ? QStringLiteral("On") : QStringLiteral("Off");
        a.unsupported = kNone6;
    }
    if (!hdmi)
    {
        a.outType.clear();
        a.outType2.clear();
        a.channelRange = QStringLiteral("Audio None (DVI)");
    }
    return a;
}

// The HDMI output's picture texts while it is up.
struct COutput
{
    QString colorSpace = kNone6, bitsPerPix = kNone6, bpp = kNone6, format = kNone6;
    QString range = kNone6, protocol = kNone6, crop = kNone6, lineRate;
};

COutput DecodeOutput(const uint8* r, bool hdmi, bool developer)
{
    COutput o;
    const int outColor = RegisterBits(r, 66, 0x30, 4);
    const int outDepth = RegisterBits(r, 66, 0xC0, 6);
    static const char* const kBitsPerPix[3] = {"24", "30", "36"};
    static const char* const kColors[4] = {"422 YCbCr ", "444 RGB ", "444 YCbCr ", "420 YCbCr "};
    o.colorSpace = TextOf(kColors, outColor);
    // 4:2:2 has one depth whatever the code says.
    const int depth = outColor == 0 ? 0 : outDepth;
    if (depth < 3)
    {
        o.bitsPerPix = QStringLiteral("Bits Per Pixel: %1").arg(kBitsPerPix[depth]);
        o.bpp = QStringLiteral("%1 bpp").arg(kBitsPerPix[depth]);
    }
    static const char* const kOutRasters[10] = {
        "1920x1080i", "1280x720p",  "480i",       "576i",       "1920x1080p",
        "1556",       "2048x1080p", "2048x1080i", "3840x2160p", "4096x2160p"};
    const int outRaster = RegisterBits(r, 67, 0x0F, 0);
    if (outRaster <= 9)
    {
        const bool interlaced =
            outRaster == 0 || outRaster == 2 || outRaster == 3 || outRaster == 7;
        o.format =
            TextOf(kOutRasters, outRaster) + RateText(RegisterBits(r, 66, 0x0F, 0), interlaced);
    }
    if (outColor == 1)
        o.range = RegisterBits(r, 67, 0x80, 7) ? QStringLiteral("Full") : QStringLiteral("SMPTE");
    o.protocol = hdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI");
    o.crop = RegisterBits(r, 67, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off");
    if (developer)
        o.lineRate = HdmiLineRateCodeText(RegisterBits(r, 128, 0x1F, 0));
    return o;
}
// The output labels: the controls are consulted only with a sink on the
// output. Rates are compared as the rates the codes stand for: the codes do
// not run in rate order.
void DecodeOutputLabels(Pav12GStatusView& view, const uint8* r, const Pav12GSelects& s,
                        const CSelection& sel, bool invalidSelection, bool outputUp)
{
    const bool connected = RegisterBits(r, 67, 0x40, 6) != 0;
    const bool hdmi = RegisterBits(r, 67, 0x20, 5) != 0;
    const int outColor = RegisterBits(r, 66, 0x30, 4);
    const int outDepth = RegisterBits(r, 66, 0xC0, 6);
    const COutput out = outputUp ? DecodeOutput(r, hdmi, view.developer) : COutput{};
    const ControlChoice outColorChoice = AutoThenCodes(s.outputColorSpace, connected);
    const ControlChoice outDepthChoice = AutoThenCodes(s.outputBitDepth, connected);
    const ControlChoice uhdChoice = AutoThenCodes(s.outputUhd, connected);
    const ControlChoice protocol =
        connected ? ControlChoice{s.outputProtocol == 1 ? 1 : 0, s.outputProtocol == 0}
                  : ControlChoice{};

    const int inRate = RegisterBits(r, sel.selected == 2 ? 55 : 48, 0x0F, 0);
    const double inFps = VideoTexts::FramesPerSecond(inRate);
    const double outFps = VideoTexts::FramesPerSecond(RegisterBits(r, 66, 0x0F, 0));
    const bool frameRateDropped = outputUp && inFps > 0 && outFps > 0 && inFps > outFps;
    const bool depthConflict = s.outputBitDepth > 1 && outColor == 0;
    const bool depthDropped =
        outputUp && (depthConflict ||
                     (s.outputBitDepth > 0 && outColor != 0 && s.outputBitDepth - 1 != outDepth));
    QString dropped = frameRateDropped ? QStringLiteral("Frame Rate") : QString();
    if (depthDropped)
        dropped += frameRateDropped ? QStringLiteral("\nBit Depth") : QStringLiteral("Bit Depth");
    const int hdmi20 = RegisterBits(r, 128, 0x80, 7);
    const QString uhdText = outputUp && hdmi ? HdmiModeText(hdmi20 != 0) : kNone6;

    view.outputShown = outputUp;
    view.lineRate = PlainStatus(out.lineRate);
    const QString connectText =
        connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected");
    view.connect =
        invalidSelection ? DarkRed(connectText) : ColouredStatus(connectText, connected, true);
    view.outColorSpace =
        StatusText{out.colorSpace, AgreeingStatus(outColorChoice, outColor, connected)};
    view.hdmiColorSpace = view.outColorSpace;
    const StatusColour depthColour =
        depthConflict ? kStatusDarkRed : AgreeingStatus(outDepthChoice, outDepth, connected);
    view.hdmiBitsPerPix = StatusText{out.bitsPerPix, depthColour};
    view.outBitDepth = StatusText{out.bpp, depthColour};
    view.hdmiFormat =
        frameRateDropped ? DarkRed(out.format) : ColouredStatus(out.format, connected, true);
    view.whatDropped = DarkRed(dropped);
    view.outColorRange =
        StatusText{out.range, AgreeingStatus(AutoThenCodes(s.outputRgbRange, connected),
                                             RegisterBits(r, 67, 0x80, 7), connected)};
    view.hdmiColorRange = view.outColorRange;
    view.outCrop = StatusText{out.crop, AgreeingStatus(AutoThenCodes(s.outputCrop, connected),
                                                       RegisterBits(r, 67, 0x10, 4), connected)};
    view.hdmiCrop = view.outCrop;
    view.hdmiCrop.text = outputUp ? QStringLiteral("Crop: ") + out.crop : QString();
    view.outProtocol = StatusText{out.protocol, AgreeingStatus(protocol, hdmi ? 1 : 0, connected)};
    view.hdmiProtocol = view.outProtocol;
    view.hdmi1420Shown = hdmi;
    view.outUhd = !uhdChoice.isAuto && s.outputUhd > 0 && uhdChoice.code != hdmi20
                      ? DarkRed(uhdText)
                      : ColouredStatus(uhdText, connected, uhdChoice.isAuto);
    view.hdmi1420 = view.outUhd;
    view.hdmi1420.text =
        outputUp ? (hdmi20 ? QStringLiteral("2.0") : QStringLiteral("1.4")) : kNone6;
}

void DecodeAudioLabels(Pav12GStatusView& view, const uint8* r, const CPav12G& block,
                       const Pav12GSelects& s, const CSelection& sel, const CAudio& a)
{
    const bool connected = RegisterBits(r, 67, 0x40, 6) != 0;
    const int audioSource = connected ? s.audioSource : 0;
    const int analog = connected ? s.analogAudio : 0;
    const int unsupported = connected && s.unsupported == 0 ? 1 : 0;
    const ControlChoice channels =
        connected ? ControlChoice{s.audioChannels, s.audioChannels == 0} : ControlChoice{};
    view.audioSource =
        StatusText{a.source, MatchingStatus(audioSource == RegisterBits(r, 70, 0x20, 5))};
    view.audioChannels =
        StatusText{a.channels, AgreeingStatus(channels, RegisterBits(r, 70, 0xC0, 6), connected)};
    view.hdmiAudioCh = view.audioChannels;
    view.hdmiAudioCh.text = a.channelRange;
    view.analogAudio =
        StatusText{sel.analog, MatchingStatus(analog == block.mOutputAnalogAudioChnls)};
    view.nonPcm = StatusText{a.nonPcm, AgreeingStatus(AutoThenCodes(s.nonPcm, connected),
                                                      RegisterBits(r, 120, 0x80, 7), connected)};
    view.unsupported =
        StatusText{a.unsupported, MatchingStatus(unsupported == RegisterBits(r, 121, 0x20, 5))};
    view.pcmAudioIn = ColouredStatus(a.inType, sel.known, true);
    view.pcmAudioOut = ColouredStatus(a.outType, connected, true);
    view.pcmAudioOut2 = ColouredStatus(a.outType2, connected, true);
}

// HDR on the output.
void DecodeHdrLabels(Pav12GStatusView& view, const uint8* r, const CPav12G& block,
                     const Pav12GSelects& s, bool known, bool outputUp)
{
    const int outEotf = RegisterBits(r, 81, 0x07, 0);
    const int outColorimetry = RegisterBits(r, 80, 0x0E, 1);
    QString metadataText = kNone5, eotfText = kNone5, colorimetryText = kNone5, pictureText;
    ControlChoice eotfChoice;
    ControlChoice wcgChoice;
    if (outputUp)
    {
        eotfText = HdmiOutEotfText(outEotf);
        if (outEotf != 0)
            metadataText =
                block.mHdrMetaSource == 0 ? QStringLiteral("Auto") : QStringLiteral("Custom");
        colorimetryText = HdmiOutColorimetryText(outColorimetry);
        pictureText = eotfText + QStringLiteral(" / ") + colorimetryText;
        eotfChoice = {s.eotf == 1 ? 0 : s.eotf, s.eotf == 0};
        wcgChoice = {s.wcg == 1 ? 3 : s.wcg == 2 ? 4 : 0, s.wcg == 0};
    }
    view.metadata =
        ColouredStatus(metadataText, block.mHdrMetaSource == 0, block.mHdrMetaSource == 0);
    const bool eotfMismatch = !eotfChoice.isAuto && outEotf != eotfChoice.code;
    const bool wcgMismatch = !wcgChoice.isAuto && outColorimetry != wcgChoice.code;
    view.sdrHdr = StatusText{eotfText, AgreeingStatus(eotfChoice, outEotf, known)};
    view.colorimetry = wcgMismatch
                           ? DarkRed(colorimetryText)
                           : ColouredStatus(colorimetryText, known, block.mColorimetry == 0);
    // The picture's line: red on any mismatch, blue with both at Auto, else
    // black (the forced settings are met).
    if (eotfMismatch || wcgMismatch)
        view.pictureHdr = DarkRed(pictureText);
    else if (eotfChoice.isAuto && wcgChoice.isAuto)
        view.pictureHdr = ColouredStatus(pictureText, true, true);
    else
        view.pictureHdr = Black(pictureText);
}
} // namespace

Pav12GStatusView DecodePav12GStatus(const uint8* r, const CPav12G& block, const Pav12GSelects& s,
                                    bool developer)
{
    Pav12GStatusView view;
    view.developer = developer;
    const Input sdi = DecodeInput(r, 48, 49, 50, 122);
    const Input optical = DecodeInput(r, 55, 56, 57, 125);
    view.sdiLed = sdi.led;
    view.opticalLed = optical.led;
    const CSelection sel = DecodeSelection(r, block, s, sdi, optical);
    DecodeInputLabels(view, r, s, sdi, optical, sel);

    const bool invalidSelection =
        (sel.selected == 2 && !optical.valid) || (sel.selected == 1 && !sdi.valid);
    const bool connected = RegisterBits(r, 67, 0x40, 6) != 0;
    const bool outputUp = connected && (sdi.valid || optical.valid);
    const bool hdmi = RegisterBits(r, 67, 0x20, 5) != 0;
    DecodeOutputLabels(view, r, s, sel, invalidSelection, outputUp);
    DecodeAudioLabels(view, r, block, s, sel, outputUp ? DecodeAudio(r, hdmi) : CAudio{});
    DecodeHdrLabels(view, r, block, s, sel.known, outputUp);
    view.ddr = RegisterBits(r, 65, 0x40, 6) ? ColouredStatus(QStringLiteral("Pass"), true, true)
                                            : ColouredStatus(QStringLiteral("Fail"), false, true);
    return view;
}
