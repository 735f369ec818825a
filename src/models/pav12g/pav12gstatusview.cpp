/*
 * Turns the converter's block and the positions of the panel's controls into the texts, colours
 * and LED names of a Pav12GStatusView. DecodePav12GStatus drives it: both inputs are decoded
 * first, then what the converter selected, and from these the input, output, audio and HDR labels.
 * Small structs carry the texts between the steps and start out as dashes or blanks, so a step
 * that is skipped still leaves something to show. Colours come mostly from comparing a control's
 * choice with the code the converter reports. Nothing is kept between calls; the result depends on
 * the arguments alone.
 */
#include "models/pav12g/pav12gstatusview.h"

#include "models/common/hdrtexts.h"
#include "models/common/sdihdmistatus.h"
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

// One input, SDI or optical, as texts. The defaults are what an input without a signal shows: "--"
// as format, the LED off, and no rate or HDR text.
struct Input
{
    bool valid = false;
    bool levelB = false;
    // The default 0 is also the code of a 1.5 Gb/s link, so this value alone does not tell that
    // there is a signal; valid does.
    int linkRate = 0;
    QString format = QStringLiteral("--");
    QString rate;
    QString led = QStringLiteral("ledoffdot");
    QString hdr;
};

// Fills the flags and the link rate before the validity test, so the caller gets these even from
// an input without a signal, while the texts and the LED keep their defaults.
Input DecodeInput(const CPav12GInputStatus& status)
{
    Input in;
    in.valid = status.mValid != 0;
    in.levelB = status.mLevelB != 0;
    in.linkRate = status.mLinkRate;
    if (!in.valid)
        return in;
    const int raster = status.mRaster;
    const int rate = status.mRate;
    const int scan = status.mScan;
    // Indexed by the raster code. Entries 0 and 1 are null and must not be read: code 1 needs the
    // rate to be named, which the tests below do.
    static const char* const kRasters[7] = {nullptr,     nullptr,     "1280x720", "1920x1080",
                                            "2048x1080", "3840x2160", "4096x2160"};
    // Raster 1 is split by rate: code 5 gives "625" and code 4 gives "525". A raster or rate
    // matched by none of the branches keeps "--", and the scan and rate texts are still appended
    // to it.
    if (raster == 1 && rate == 5)
        in.format = QStringLiteral("625");
    else if (raster == 1 && rate == 4)
        in.format = QStringLiteral("525");
    else if (raster >= 2 && raster <= 6)
        in.format = QLatin1String(kRasters[raster]);
    static const char* const kScans[4] = {"", "p", "i", "PsF"};
    in.format += QLatin1String(kScans[scan]);
    // Scan code 2 is the "i" entry above, so such a picture gets field rates. Raster 3 with scan 2
    // gives "1920x1080i" followed by the field rate; PsF keeps the frame rate.
    in.format += RateText(rate, scan == 2);

    // The codes do not run in order of speed: 0 is 1.5 Gb/s but 1 is 270 Mb/s. They must not be
    // compared as larger or smaller. An unknown code leaves the rate empty and the LED off.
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
        // Level A and B are told apart on the 3 Gb/s link alone; DecodeSelection likewise tests
        // levelB together with link rate 2.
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
    in.hdr = Pav12GGetInHdrString(status.mHdrColorimetry, status.mHdrEotf, in.linkRate);
    return in;
}

// The audio type of a burst.
QString AudioType(int type, int mode)
{
    return VideoTexts::NonPcmCodecText(type, mode, QStringLiteral("Audio: Unsupported Non-PCM"));
}
} // namespace

// Link rate 1 is the code that DecodeInput shows as 270Mb/s; the two have to stay in step if the
// codes change.
QString Pav12GGetInHdrString(int color, int eotf, int linkRate)
{
    // A 270 Mb/s link carries standard definition.
    return SdiInHdrText(color, eotf, linkRate == 1);
}

namespace
{
// Placeholders for a value that is not there, in two lengths. The structs below use them as
// defaults, so a decoder writes a field just when it has something to show.
const QString kNone5 = QStringLiteral("-----");
const QString kNone6 = QStringLiteral("------");

// What the converter selected and sees on it; only with a valid input.
struct CSelection
{
    int selected = 0; // 1 SDI, 2 optical
    QString text = QStringLiteral("No Input");
    // True when the converter names SDI or optical and at least one input has a signal. It does
    // not promise that the selected input is the one with the signal; that is tested separately.
    bool known = false;
    bool inputRgb = false;
    QString threeGb = kNone5, scan = kNone5, color = kNone5, range = kNone5, depth = kNone5;
    // The analog pair and the switch-over mode are settings, yet they are decoded here so that
    // they too stay dashes until an input is valid.
    QString analog = kNone6, switchOver = kNone5;
};

// Selected input and RGB flag are set before the early return because the label decoders read them
// even without a signal. The rest needs a valid input, and either of the two is enough.
CSelection DecodeSelection(const CPav12G& block, const Pav12GSelects& s, const Input& sdi,
                           const Input& optical)
{
    CSelection sel;
    sel.selected = block.mSelectedInput;
    sel.inputRgb = block.mInColor == 1;
    if (!sdi.valid && !optical.valid)
        return sel;
    const int selected = sel.selected;
    sel.text = selected == 1   ? QStringLiteral("SDI Input")
               : selected == 2 ? QStringLiteral("Optical Input")
                               : QStringLiteral("No Input on Selection");
    sel.known = selected == 1 || selected == 2;
    // Null when the selection code is neither 1 nor 2, hence the null test before the input is
    // looked at.
    const Input* in = selected == 1 ? &sdi : selected == 2 ? &optical : nullptr;
    // The 3G-B mode has a meaning just for a Level B signal at 3 Gb/s on the selected input;
    // otherwise the dashes stay.
    if (in && in->levelB && in->linkRate == 2)
        sel.threeGb = QLatin1String(kSdiHdmiLinkModeTexts[block.mIn3GBMode]);
    static const char* const kScanTexts[4] = {"------", "Progressive", "Interlace", "PsF"};
    sel.scan = TextOf(kScanTexts, block.mInScan);
    static const char* const kColorTexts[4] = {"422 YCbCr", "444 RGB", "444 YCbCr", "------ "};
    sel.color = TextOf(kColorTexts, block.mInColor);
    // The range is shown for RGB alone. For YCbCr it stays dashes, and DecodeInputLabels colours
    // the label accordingly.
    if (sel.inputRgb)
        sel.range = block.mInRangeFull ? QStringLiteral("Full") : QStringLiteral("SMPTE");
    static const char* const kDepthTexts[4] = {"8 Bit", "10 Bit", "12 Bit", "------"};
    sel.depth = TextOf(kDepthTexts, block.mInBitDepth);
    // The code counts channel pairs from 0: code 0 is "SDI Ch 1+2", code 3 gives 2*3+1 and 2*3+2,
    // so "SDI Ch 7+8", and code 7 ends at channel 16.
    if (block.mOutputAnalogAudioChnls >= 0 && block.mOutputAnalogAudioChnls <= 7)
        sel.analog = QStringLiteral("SDI Ch %1+%2")
                         .arg(2 * block.mOutputAnalogAudioChnls + 1)
                         .arg(2 * block.mOutputAnalogAudioChnls + 2);
    static const char* const kSwitchOverTexts[3] = {"Last Valid Input", "SDI Input",
                                                    "Optical Input"};
    const int switchOver = block.mSwitchOverState;
    // Switch-over is shown while the source control stands at Auto (0). With a forced input the
    // dashes stay, whatever mode the block holds.
    if (s.videoSource == 0 && switchOver <= 2)
        sel.switchOver = TextOf(kSwitchOverTexts, switchOver);
    return sel;
}

// The input labels, over the picture and on the Input page. Without an
// input the controls are not consulted.
void DecodeInputLabels(Pav12GStatusView& view, const CPav12G& block, const Pav12GSelects& s,
                       const Input& sdi, const Input& optical, const CSelection& sel)
{
    const bool anyValid = sdi.valid || optical.valid;
    const bool known = sel.known;
    view.sdiHdr = StatusText{sdi.hdr, kStatusBlue};
    view.opticalHdr = StatusText{optical.hdr, kStatusBlue};
    view.sdiFormat = StatusText{sdi.format, BlueOrDarkRed(sdi.valid)};
    view.opticalFormat = StatusText{optical.format, BlueOrDarkRed(optical.valid)};
    view.opticalRate = StatusText{optical.rate, BlueOrDarkRed(optical.valid)};
    const ControlChoice source =
        anyValid ? ControlChoice{s.videoSource, s.videoSource == 0} : ControlChoice{};
    const QString selectedLine = QStringLiteral("Selected Input: %1").arg(sel.text);
    // Compares with the exact default text of CSelection, so a change of wording there has to be
    // made here too. "No Input on Selection" does not match and takes the colour of the Auto test
    // instead.
    view.selectedInputImage = sel.text == QLatin1String("No Input")
                                  ? DarkRed(selectedLine)
                                  : StatusText{selectedLine, AutoStatus(source.isAuto, known)};
    view.videoSource = StatusText{sel.text, AgreeingStatus(source, sel.selected, known)};
    // The converter sits on an input that has no signal, for example SDI selected while just the
    // optical input is valid. This overrides the colours set above, so it has to come after them.
    if ((sel.selected == 2 && !optical.valid) || (sel.selected == 1 && !sdi.valid))
    {
        view.videoSource = DarkRed(sel.text);
        view.selectedInputImage = DarkRed(selectedLine);
    }

    const ControlChoice color = AutoThenCodes(s.inputColorSpace, anyValid);
    view.colorSpace = StatusText{sel.color, AgreeingStatus(color, block.mInColor, known)};
    const ControlChoice range = AutoThenCodes(s.inputRgbRange, anyValid);
    // Blue at Auto and while the input is not RGB (no range to set).
    const bool rangeBlue = range.isAuto || !sel.inputRgb;
    // A forced range that differs from the reported one is dark red. A forced range that is met is
    // black for RGB; for other colour spaces, and at Auto, the label is blue as long as the
    // selection is known.
    view.rgbRange = block.mInRangeFull == range.code || range.isAuto
                        ? StatusText{sel.range, rangeBlue ? BlueOrDarkRed(known) : kStatusBlack}
                        : DarkRed(sel.range);
    const ControlChoice switchOver =
        anyValid ? ControlChoice{s.switchOver, s.switchOver == 0} : ControlChoice{};
    view.switchOver =
        StatusText{sel.switchOver, AgreeingStatus(switchOver, block.mSwitchOverState, known)};
    // 3G-B items: Auto, B-DL (0), B-DS Link 1 (2), B-DS Link 2 (3).
    ControlChoice threeGb;
    // Item 1 stands for code 0 while items 2 and 3 equal their codes; no item asks for code 1.
    // Item 0 also yields code 0, and isAuto is what tells it from item 1.
    if (anyValid)
        threeGb = {s.threeGbMode == 1 ? 0 : s.threeGbMode, s.threeGbMode == 0};
    const int threeGbCode = block.mIn3GBMode;
    view.threeGbMode = StatusText{sel.threeGb, AgreeingStatus(threeGb, threeGbCode, known)};
    // The rate label also reports on the 3G-B setting: it turns dark red when the reported mode is
    // not the one asked for, even though its text is just the link rate.
    view.sdiRate = threeGbCode == threeGb.code || threeGb.isAuto
                       ? StatusText{sdi.rate, AutoStatus(threeGb.isAuto, sdi.valid)}
                       : DarkRed(sdi.rate);
    if (s.threeGbMode != 0 && sdi.linkRate == 2)
        view.sdiRate = DarkRed(sdi.rate);
    const ControlChoice depth = AutoThenCodes(s.inputBitDepth, anyValid);
    view.bitDepth = StatusText{sel.depth, AgreeingStatus(depth, block.mInBitDepth, known)};
    const ControlChoice format =
        anyValid ? ControlChoice{s.inputVideoFormat, s.inputVideoFormat == 0} : ControlChoice{};
    view.videoFormat = StatusText{sel.scan, AgreeingStatus(format, block.mInScan, known)};
}

// The audio of an output that is up: the input's burst type and what the
// output makes of it.
struct CAudio
{
    QString source = kNone6, channels = kNone6, channelRange = kNone6;
    // outType2 continues outType: the unsupported case ends outType with a colon and puts "Muted"
    // or "Pass" here. These fields start blank, not as dashes.
    QString inType, outType, outType2, nonPcm, unsupported;
};

// Works in layers: the input's burst decides the first texts, the output's own report may replace
// the output type, and a DVI output finally clears it. The order matters, as later steps overwrite
// earlier ones.
CAudio DecodeAudio(const CPav12G& b, bool hdmi)
{
    CAudio a;
    const bool upper = b.mAudioGroup9To16 != 0;
    a.source = upper ? QStringLiteral("SDI Ch 9-16") : QStringLiteral("SDI Ch 1-8");
    // Code 0 is no audio and 1 is a stereo pair; any other code counts as eight channels. With the
    // upper group, code 1 gives "SDI Ch 9-10" and the eight-channel case "SDI Ch 9-16".
    switch (b.mHdmiAudioChannels)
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
    const bool passOn = b.mNonPcmPassOn != 0;
    // outputRule lets the output's report replace the output type; onOffRule lets the pass-on
    // state be shown. An unsupported burst sets neither, since its branch writes these texts
    // itself.
    bool outputRule = false;
    bool onOffRule = false;
    if (!b.mInNonPcmPresent)
    {
        a.inType = QStringLiteral("Audio: PCM");
        a.nonPcm = a.unsupported = kNone6;
        outputRule = true;
    }
    else if (b.mInAudioTypeValid)
    {
        a.inType = a.outType = AudioType(b.mInAudioBurstType, b.mInAudioBurstMode);
        outputRule = onOffRule = true;
    }
    else
    {
        a.inType = QStringLiteral("Audio: Unsupported Non-PCM");
        a.outType = QStringLiteral("Audio: Unsupported Non-PCM:");
        a.nonPcm = passOn ? QStringLiteral("On") : QStringLiteral("Off");
        a.unsupported = !passOn               ? kNone6
                        : b.mUnsupportedMuted ? QStringLiteral("Muted")
                                              : QStringLiteral("Pass");
        a.outType2 = passOn ? a.unsupported : QStringLiteral("Pass");
    }
    // A known burst coming in may leave as PCM, and then the output's report wins. If the output
    // reports non-PCM without a valid type, outType keeps what the input branch gave it.
    if (outputRule && !b.mOutNonPcmPresent)
        a.outType = QStringLiteral("Audio: PCM");
    else if (outputRule && b.mOutAudioTypeValid)
    {
        a.outType = AudioType(b.mOutAudioBurstType, b.mOutAudioBurstMode);
        onOffRule = true;
    }
    const bool second = b.mNonPcmOn2 != 0;
    // On or Off is shown when both pass-on flags agree. While they differ, the earlier texts stay:
    // blank for a known burst, dashes for PCM input.
    if (onOffRule && passOn == second)
    {
        a.nonPcm = passOn ? QStringLiteral("On") : QStringLiteral("Off");
        a.unsupported = kNone6;
    }
    // DVI carries no audio, so the output type is cleared last, after the rules above have filled
    // it. The input type and the channel count stay.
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

// Called while the output is up; otherwise the caller uses a default COutput, whose dashes stand
// for an output without a picture.
COutput DecodeOutput(const CPav12G& b, bool hdmi, bool developer)
{
    COutput o;
    const int outColor = b.mOutColor;
    const int outDepth = b.mOutBitDepth;
    static const char* const kBitsPerPix[3] = {"24", "30", "36"};
    static const char* const kColors[4] = {"422 YCbCr ", "444 RGB ", "444 YCbCr ", "420 YCbCr "};
    o.colorSpace = TextOf(kColors, outColor);
    // 4:2:2 has one depth whatever the code says.
    const int depth = outColor == 0 ? 0 : outDepth;
    // Depth code 1 with RGB gives "30 bpp"; 4:2:2 gives "24 bpp" even if the code says 2. Codes of
    // 3 and up have no table entry and leave the dashes.
    if (depth < 3)
    {
        o.bitsPerPix = QStringLiteral("Bits Per Pixel: %1").arg(kBitsPerPix[depth]);
        o.bpp = QStringLiteral("%1 bpp").arg(kBitsPerPix[depth]);
    }
    static const char* const kOutRasters[10] = {
        "1920x1080i", "1280x720p",  "480i",       "576i",       "1920x1080p",
        "1556",       "2048x1080p", "2048x1080i", "3840x2160p", "4096x2160p"};
    const int outRaster = b.mOutRaster;
    if (outRaster <= 9)
    {
        // These are the positions of the entries ending in "i" in the table above, so both change
        // together. They make the rate appear as a field rate.
        const bool interlaced =
            outRaster == 0 || outRaster == 2 || outRaster == 3 || outRaster == 7;
        o.format = TextOf(kOutRasters, outRaster) + RateText(b.mOutRate, interlaced);
    }
    if (outColor == 1)
        o.range = b.mOutRangeFull ? QStringLiteral("Full") : QStringLiteral("SMPTE");
    o.protocol = hdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI");
    o.crop = b.mOut2KCrop ? QStringLiteral("On") : QStringLiteral("Off");
    if (developer)
        o.lineRate = HdmiLineRateCodeText(b.mHdmiLineRate);
    return o;
}
// The output labels: the controls are consulted only with a sink on the
// output. Rates are compared as the rates the codes stand for: the codes do
// not run in rate order.
void DecodeOutputLabels(Pav12GStatusView& view, const CPav12G& b, const Pav12GSelects& s,
                        const CSelection& sel, bool invalidSelection, bool outputUp)
{
    const bool connected = b.mHdmiConnected != 0;
    const bool hdmi = b.mOutIsHdmi != 0;
    const int outColor = b.mOutColor;
    const int outDepth = b.mOutBitDepth;
    const COutput out = outputUp ? DecodeOutput(b, hdmi, view.developer) : COutput{};
    const ControlChoice outColorChoice = AutoThenCodes(s.outputColorSpace, connected);
    const ControlChoice outDepthChoice = AutoThenCodes(s.outputBitDepth, connected);
    const ControlChoice uhdChoice = AutoThenCodes(s.outputUhd, connected);
    // Item 0 is Auto, item 1 asks for HDMI (code 1) and any other item for DVI (code 0), matching
    // the code built from the HDMI flag further down.
    const ControlChoice protocol =
        connected ? ControlChoice{s.outputProtocol == 1 ? 1 : 0, s.outputProtocol == 0}
                  : ControlChoice{};

    // Any selection other than optical reads the SDI rate, including no selection at all.
    const int inRate = (sel.selected == 2 ? b.mOpticalIn : b.mSdiIn).mRate;
    const double inFps = VideoTexts::FramesPerSecond(inRate);
    const double outFps = VideoTexts::FramesPerSecond(b.mOutRate);
    // A rate counts as dropped when both are known, that is above zero, and the output is slower:
    // 60 in and 30 out is a drop, 30 in and 60 out is not.
    const bool frameRateDropped = outputUp && inFps > 0 && outFps > 0 && inFps > outFps;
    // 4:2:2 has a single depth, so asking for any depth beyond the first item (2 and up) conflicts
    // with it.
    const bool depthConflict = s.outputBitDepth > 1 && outColor == 0;
    // Item n asks for code n - 1. With RGB, item 3 wants code 2; if the output reports 1, the bit
    // depth counts as dropped. Auto (0) can never be dropped.
    const bool depthDropped =
        outputUp && (depthConflict ||
                     (s.outputBitDepth > 0 && outColor != 0 && s.outputBitDepth - 1 != outDepth));
    QString dropped = frameRateDropped ? QStringLiteral("Frame Rate") : QString();
    // The line break is added just when the frame rate stands before it, so a lone "Bit Depth"
    // starts on the first line.
    if (depthDropped)
        dropped += frameRateDropped ? QStringLiteral("\nBit Depth") : QStringLiteral("Bit Depth");
    const bool hdmi20 = b.mHdmi20;
    const QString uhdText = outputUp && hdmi ? HdmiModeText(hdmi20) : kNone6;

    view.outputShown = outputUp;
    view.lineRate = PlainStatus(out.lineRate);
    const QString connectText =
        connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected");
    view.connect =
        invalidSelection ? DarkRed(connectText) : StatusText{connectText, BlueOrDarkRed(connected)};
    view.outColorSpace =
        StatusText{out.colorSpace, AgreeingStatus(outColorChoice, outColor, connected)};
    view.hdmiColorSpace = view.outColorSpace;
    // The conflict is tested first because the depth code may equal the one asked for while 4:2:2
    // still runs at its single depth.
    const StatusColour depthColour =
        depthConflict ? kStatusDarkRed : AgreeingStatus(outDepthChoice, outDepth, connected);
    view.hdmiBitsPerPix = StatusText{out.bitsPerPix, depthColour};
    view.outBitDepth = StatusText{out.bpp, depthColour};
    view.hdmiFormat =
        frameRateDropped ? DarkRed(out.format) : StatusText{out.format, BlueOrDarkRed(connected)};
    view.whatDropped = DarkRed(dropped);
    view.outColorRange =
        StatusText{out.range, AgreeingStatus(AutoThenCodes(s.outputRgbRange, connected),
                                             b.mOutRangeFull, connected)};
    view.hdmiColorRange = view.outColorRange;
    view.outCrop = StatusText{
        out.crop, AgreeingStatus(AutoThenCodes(s.outputCrop, connected), b.mOut2KCrop, connected)};
    // The picture's label takes the page label's colour and then gets its own text, so the copy
    // has to come before the text.
    view.hdmiCrop = view.outCrop;
    view.hdmiCrop.text = outputUp ? QStringLiteral("Crop: ") + out.crop : QString();
    view.outProtocol = StatusText{out.protocol, AgreeingStatus(protocol, hdmi ? 1 : 0, connected)};
    view.hdmiProtocol = view.outProtocol;
    view.hdmi1420Shown = hdmi;
    // The choice is compared with the HDMI 2.0 flag as a number: code 1 asks for 2.0 and code 0
    // for 1.4. A mismatch is dark red, and Auto never mismatches.
    view.outUhd = !uhdChoice.isAuto && s.outputUhd > 0 && uhdChoice.code != int(hdmi20)
                      ? DarkRed(uhdText)
                      : StatusText{uhdText, AutoStatus(uhdChoice.isAuto, connected)};
    view.hdmi1420 = view.outUhd;
    view.hdmi1420.text =
        outputUp ? (hdmi20 ? QStringLiteral("2.0") : QStringLiteral("1.4")) : kNone6;
}

void DecodeAudioLabels(Pav12GStatusView& view, const CPav12G& block, const Pav12GSelects& s,
                       const CSelection& sel, const CAudio& a)
{
    const bool connected = block.mHdmiConnected != 0;
    // Without a sink the controls count as 0, so these labels compare the block with 0 and not
    // with what the user chose.
    const int audioSource = connected ? s.audioSource : 0;
    const int analog = connected ? s.analogAudio : 0;
    // The control runs against the flag: item 0 asks for muted (1), any other item for pass (0).
    const int unsupported = connected && s.unsupported == 0 ? 1 : 0;
    const ControlChoice channels =
        connected ? ControlChoice{s.audioChannels, s.audioChannels == 0} : ControlChoice{};
    view.audioSource = StatusText{a.source, MatchingStatus(audioSource == block.mAudioGroup9To16)};
    view.audioChannels =
        StatusText{a.channels, AgreeingStatus(channels, block.mHdmiAudioChannels, connected)};
    // Shows which SDI channels go out, in the colour of the channel count, since the count is what
    // the control sets.
    view.hdmiAudioCh = view.audioChannels;
    view.hdmiAudioCh.text = a.channelRange;
    view.analogAudio =
        StatusText{sel.analog, MatchingStatus(analog == block.mOutputAnalogAudioChnls)};
    view.nonPcm = StatusText{a.nonPcm, AgreeingStatus(AutoThenCodes(s.nonPcm, connected),
                                                      block.mNonPcmPassOn, connected)};
    view.unsupported =
        StatusText{a.unsupported, MatchingStatus(unsupported == block.mUnsupportedMuted)};
    view.pcmAudioIn = StatusText{a.inType, BlueOrDarkRed(sel.known)};
    view.pcmAudioOut = StatusText{a.outType, BlueOrDarkRed(connected)};
    view.pcmAudioOut2 = StatusText{a.outType2, BlueOrDarkRed(connected)};
}

// HDR on the output.
void DecodeHdrLabels(Pav12GStatusView& view, const CPav12G& block, const Pav12GSelects& s,
                     bool known, bool outputUp)
{
    const int outEotf = block.mOutEotf;
    const int outColorimetry = block.mOutColorimetry;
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
        // Item 1 asks for code 0 and higher items equal their codes, so no item asks for code 1.
        eotfChoice = {s.eotf == 1 ? 0 : s.eotf, s.eotf == 0};
        // Items 1 and 2 ask for colorimetry codes 3 and 4, any further item for 0. Item 0 also
        // gives 0 but is marked as Auto.
        wcgChoice = {s.wcg == 1 ? 3 : s.wcg == 2 ? 4 : 0, s.wcg == 0};
    }
    view.metadata = StatusText{metadataText, AutoStatus(block.mHdrMetaSource == 0)};
    const bool eotfMismatch = !eotfChoice.isAuto && outEotf != eotfChoice.code;
    const bool wcgMismatch = !wcgChoice.isAuto && outColorimetry != wcgChoice.code;
    view.sdrHdr = StatusText{eotfText, AgreeingStatus(eotfChoice, outEotf, known)};
    // With no mismatch, the colour follows the colorimetry setting held in the block, not the
    // control's position.
    view.colorimetry =
        wcgMismatch ? DarkRed(colorimetryText)
                    : StatusText{colorimetryText, AutoStatus(block.mColorimetry == 0, known)};
    // The picture's line: red on any mismatch, blue with both at Auto, else
    // black (the forced settings are met).
    if (eotfMismatch || wcgMismatch)
        view.pictureHdr = DarkRed(pictureText);
    else if (eotfChoice.isAuto && wcgChoice.isAuto)
        view.pictureHdr = StatusText{pictureText, kStatusBlue};
    else
        view.pictureHdr = Black(pictureText);
}
} // namespace

// The inputs come first because the selection is judged by their validity, and the selection
// before the labels, which take their colours from it. The controls are passed in as plain values,
// so no widget is read here.
Pav12GStatusView DecodePav12GStatus(const CPav12G& block, const Pav12GSelects& s, bool developer)
{
    Pav12GStatusView view;
    view.developer = developer;
    const Input sdi = DecodeInput(block.mSdiIn);
    const Input optical = DecodeInput(block.mOpticalIn);
    view.sdiLed = sdi.led;
    view.opticalLed = optical.led;
    const CSelection sel = DecodeSelection(block, s, sdi, optical);
    DecodeInputLabels(view, block, s, sdi, optical, sel);

    // The same test as in DecodeInputLabels, here for the HDMI connection label; the two have to
    // agree, or the page and the picture would contradict each other.
    const bool invalidSelection =
        (sel.selected == 2 && !optical.valid) || (sel.selected == 1 && !sdi.valid);
    const bool connected = block.mHdmiConnected != 0;
    // The output counts as up with a sink connected and a signal on either input, even when the
    // selected input is the one without a signal.
    const bool outputUp = connected && (sdi.valid || optical.valid);
    const bool hdmi = block.mOutIsHdmi != 0;
    DecodeOutputLabels(view, block, s, sel, invalidSelection, outputUp);
    DecodeAudioLabels(view, block, s, sel, outputUp ? DecodeAudio(block, hdmi) : CAudio{});
    DecodeHdrLabels(view, block, s, sel.known, outputUp);
    const bool calibrated = block.mDdrCalibrated;
    view.ddr = StatusText{calibrated ? QStringLiteral("Pass") : QStringLiteral("Fail"),
                          BlueOrDarkRed(calibrated)};
    return view;
}
