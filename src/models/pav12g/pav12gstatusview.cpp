#include "models/pav12g/pav12gstatusview.h"

#include "models/common/hdrtexts.h"
#include "models/common/pav4kstatus.h"
#include "models/common/statusregisters.h"
#include "models/common/videotexts.h"
#include "models/pav12g/pav12gblock.h"

namespace
{
StatusText DarkRed(const QString& text)
{
    return RgbStatus(text, 0);
}

StatusText Black(const QString& text)
{
    return ColouredStatus(text, true, false);
}

// A status beside its control: blue (dark red when not ok) while the control
// is at Auto, black while the converter does what the control says, dark
// red when it does something else.
StatusText Match(const QString& text, int code, int selected, bool isAuto, bool ok)
{
    if (code == selected || isAuto)
        return ColouredStatus(text, ok, isAuto);
    return DarkRed(text);
}

// The control's index as the register's code: index - 1 with Auto at 0.
struct Choice
{
    int selected = 0;
    bool isAuto = false;
};
Choice AutoThenCodes(int index, bool consulted)
{
    if (!consulted)
        return {};
    return {index > 0 ? index - 1 : 0, index == 0};
}

const char* const kRates[11] = {nullptr, "60",    "59.94", "30", "29.97", "25",
                                "24",    "23.98", "50",    "48", "47.95"};

// The rate text of a code; an interlaced picture shows the field rate of
// codes 3 to 5.
QString RateText(int code, bool interlaced)
{
    if (interlaced)
    {
        if (code == 3)
            return QStringLiteral("60");
        if (code == 4)
            return QStringLiteral("59.94");
        if (code == 5)
            return QStringLiteral("50");
    }
    return code >= 1 && code <= 10 ? QLatin1String(kRates[code]) : QString();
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

double Pav12GFrameRate(int code)
{
    static const double kFrames[11] = {0, 60, 59.94, 30, 29.97, 25, 24, 23.98, 50, 48, 47.95};
    return code >= 1 && code <= 10 ? kFrames[code] : 0;
}

QString Pav12GGetInHdrString(int color, int eotf, int linkRate)
{
    // A 270 Mb/s link carries standard definition.
    return SdiInHdrText(color, eotf, linkRate == 1);
}

Pav12GStatusView DecodePav12GStatus(const uint8* r, const CPav12G& block, const Pav12GSelects& s,
                                    bool developer)
{
    Pav12GStatusView view;
    const QString none5 = QStringLiteral("-----");
    const QString none6 = QStringLiteral("------");

    // Step 1: the inputs.
    const Input sdi = DecodeInput(r, 48, 49, 50, 122);
    const Input optical = DecodeInput(r, 55, 56, 57, 125);
    const bool anyValid = sdi.valid || optical.valid;
    view.sdiLed = sdi.led;
    view.opticalLed = optical.led;

    // Step 2: what the converter selected and sees on it.
    const int selected = RegisterBits(r, 65, 0x03, 0);
    QString selectedText = QStringLiteral("No Input");
    bool known = false;
    QString threeGbText = none5, scanText = none5, colorText = none5, rangeText = none5,
            depthText = none5, analogText = none6, switchOverText = none5;
    const bool inputRgb = RegisterBits(r, 64, 0x0C, 2) == 1;
    if (anyValid)
    {
        selectedText = selected == 1   ? QStringLiteral("SDI Input")
                       : selected == 2 ? QStringLiteral("Optical Input")
                                       : QStringLiteral("No Input on Selection");
        known = selected == 1 || selected == 2;
        const Input* in = selected == 1 ? &sdi : selected == 2 ? &optical : nullptr;
        if (in && in->levelB && in->linkRate == 2)
            threeGbText = QLatin1String(kPav4kLinkModeTexts[RegisterBits(r, 65, 0x30, 4)]);
        static const char* const kScanTexts[4] = {"------", "Progressive", "Interlace", "PsF"};
        scanText = QLatin1String(kScanTexts[RegisterBits(r, 64, 0x03, 0)]);
        static const char* const kColorTexts[4] = {"422 YCbCr", "444 RGB", "444 YCbCr", "------ "};
        colorText = QLatin1String(kColorTexts[RegisterBits(r, 64, 0x0C, 2)]);
        if (inputRgb)
            rangeText =
                RegisterBits(r, 64, 0x80, 7) ? QStringLiteral("Full") : QStringLiteral("SMPTE");
        static const char* const kDepthTexts[4] = {"8 Bit", "10 Bit", "12 Bit", "------"};
        depthText = QLatin1String(kDepthTexts[RegisterBits(r, 64, 0x30, 4)]);
        if (block.mOutputAnalogAudioChnls >= 0 && block.mOutputAnalogAudioChnls <= 7)
            analogText = QStringLiteral("SDI Ch %1+%2")
                             .arg(2 * block.mOutputAnalogAudioChnls + 1)
                             .arg(2 * block.mOutputAnalogAudioChnls + 2);
        static const char* const kSwitchOverTexts[3] = {"Last Valid Input", "SDI Input",
                                                        "Optical Input"};
        const int switchOver = RegisterBits(r, 65, 0x0C, 2);
        if (s.videoSource == 0 && switchOver <= 2)
            switchOverText = QLatin1String(kSwitchOverTexts[switchOver]);
    }

    // Step 3: the input labels. Without an input the controls are not consulted.
    view.sdiHdr = ColouredStatus(sdi.hdr, true, true);
    view.opticalHdr = ColouredStatus(optical.hdr, true, true);
    view.sdiFormat = ColouredStatus(sdi.format, sdi.valid, true);
    view.opticalFormat = ColouredStatus(optical.format, optical.valid, true);
    view.opticalRate = ColouredStatus(optical.rate, optical.valid, true);
    const QString selectedLine = QStringLiteral("Selected Input: %1").arg(selectedText);
    view.selectedInputImage =
        selectedText == QLatin1String("No Input")
            ? DarkRed(selectedLine)
            : ColouredStatus(selectedLine, known, anyValid && s.videoSource == 0);

    const Choice source = anyValid ? Choice{s.videoSource, s.videoSource == 0} : Choice{};
    view.videoSource = Match(selectedText, selected, source.selected, source.isAuto, known);
    const bool invalidSelection =
        (selected == 2 && !optical.valid) || (selected == 1 && !sdi.valid);
    if (invalidSelection)
    {
        view.videoSource = DarkRed(selectedText);
        view.selectedInputImage = DarkRed(selectedLine);
    }

    const Choice color = AutoThenCodes(s.inputColorSpace, anyValid);
    view.colorSpace =
        Match(colorText, RegisterBits(r, 64, 0x0C, 2), color.selected, color.isAuto, known);
    const Choice range = AutoThenCodes(s.inputRgbRange, anyValid);
    view.rgbRange = RegisterBits(r, 64, 0x80, 7) == range.selected || range.isAuto
                        ? ColouredStatus(rangeText, known, range.isAuto || !inputRgb)
                        : DarkRed(rangeText);
    const Choice switchOver = anyValid ? Choice{s.switchOver, s.switchOver == 0} : Choice{};
    view.switchOver = Match(switchOverText, RegisterBits(r, 65, 0x0C, 2), switchOver.selected,
                            switchOver.isAuto, known);
    // 3G-B items: Auto, B-DL (0), B-DS Link 1 (2), B-DS Link 2 (3).
    Choice threeGb;
    if (anyValid)
        threeGb = {s.threeGbMode == 1 ? 0 : s.threeGbMode, s.threeGbMode == 0};
    const bool threeGbMatch = RegisterBits(r, 65, 0x30, 4) == threeGb.selected || threeGb.isAuto;
    view.threeGbMode =
        Match(threeGbText, RegisterBits(r, 65, 0x30, 4), threeGb.selected, threeGb.isAuto, known);
    view.sdiRate =
        threeGbMatch ? ColouredStatus(sdi.rate, sdi.valid, threeGb.isAuto) : DarkRed(sdi.rate);
    if (s.threeGbMode != 0 && sdi.linkRate == 2)
        view.sdiRate = DarkRed(sdi.rate);
    const Choice depth = AutoThenCodes(s.inputBitDepth, anyValid);
    view.bitDepth =
        Match(depthText, RegisterBits(r, 64, 0x30, 4), depth.selected, depth.isAuto, known);
    const Choice format = anyValid ? Choice{s.inputVideoFormat, s.inputVideoFormat == 0} : Choice{};
    view.videoFormat =
        Match(scanText, RegisterBits(r, 64, 0x03, 0), format.selected, format.isAuto, known);

    // Step 4: the output.
    const bool connected = RegisterBits(r, 67, 0x40, 6) != 0;
    const bool outputUp = connected && anyValid;
    const bool hdmi = RegisterBits(r, 67, 0x20, 5) != 0;
    const int outColor = RegisterBits(r, 66, 0x30, 4);
    const int outDepth = RegisterBits(r, 66, 0xC0, 6);
    QString connectText = connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected");
    QString audioSourceText = none6, channelText = none6, channelRange = none6;
    QString inType, outType, nonPcmText, unsupportedText, outType2;
    QString colorSpaceText = none6, bitsPerPixText = none6, bppText = none6, formatText = none6,
            outRangeText = none6, protocolText = none6, cropText = none6, lineRateText;
    if (outputUp)
    {
        const bool upper = RegisterBits(r, 70, 0x20, 5) != 0;
        audioSourceText = upper ? QStringLiteral("SDI Ch 9-16") : QStringLiteral("SDI Ch 1-8");
        switch (RegisterBits(r, 70, 0xC0, 6))
        {
        case 0:
            channelText = QStringLiteral("No Audio");
            channelRange = QStringLiteral("No Audio");
            break;
        case 1:
            channelText = QStringLiteral("2 Channels");
            channelRange = upper ? QStringLiteral("SDI Ch 9-10") : QStringLiteral("SDI Ch 1-2");
            break;
        default:
            channelText = QStringLiteral("8 Channels");
            channelRange = audioSourceText;
            break;
        }

        const bool inNonPcm = RegisterBits(r, 121, 0x40, 6) != 0;
        const bool inTypeValid = RegisterBits(r, 121, 0x80, 7) != 0;
        const bool passOn = RegisterBits(r, 120, 0x80, 7) != 0;
        bool outputRule = false;
        bool onOffRule = false;
        if (!inNonPcm)
        {
            inType = QStringLiteral("Audio: PCM");
            nonPcmText = none6;
            unsupportedText = none6;
            outputRule = true;
        }
        else if (inTypeValid)
        {
            inType = AudioType(RegisterBits(r, 120, 0x1F, 0), RegisterBits(r, 120, 0x60, 5));
            outType = inType;
            outputRule = true;
            onOffRule = true;
        }
        else
        {
            inType = QStringLiteral("Audio: Unsupported Non-PCM");
            outType = QStringLiteral("Audio: Unsupported Non-PCM:");
            if (passOn)
            {
                nonPcmText = QStringLiteral("On");
                unsupportedText = RegisterBits(r, 121, 0x20, 5) ? QStringLiteral("Muted")
                                                                : QStringLiteral("Pass");
                outType2 = unsupportedText;
            }
            else
            {
                nonPcmText = QStringLiteral("Off");
                unsupportedText = none6;
                outType2 = QStringLiteral("Pass");
            }
        }
        if (outputRule)
        {
            const bool outNonPcm = RegisterBits(r, 131, 0x40, 6) != 0;
            const bool outTypeValid = RegisterBits(r, 131, 0x80, 7) != 0;
            if (!outNonPcm)
                outType = QStringLiteral("Audio: PCM");
            else if (outTypeValid)
            {
                outType = AudioType(RegisterBits(r, 130, 0x1F, 0), RegisterBits(r, 130, 0x60, 5));
                onOffRule = true;
            }
        }
        if (onOffRule)
        {
            const bool second = RegisterBits(r, 121, 0x10, 4) != 0;
            if (passOn && second)
            {
                nonPcmText = QStringLiteral("On");
                unsupportedText = none6;
            }
            else if (!passOn && !second)
            {
                nonPcmText = QStringLiteral("Off");
                unsupportedText = none6;
            }
        }
        if (!hdmi)
        {
            outType.clear();
            outType2.clear();
            channelRange = QStringLiteral("Audio None (DVI)");
        }

        static const char* const kBitsPerPix[3] = {"24", "30", "36"};
        if (outColor == 0)
        {
            colorSpaceText = QStringLiteral("422 YCbCr ");
            bitsPerPixText = QStringLiteral("Bits Per Pixel: 24");
            bppText = QStringLiteral("24 bpp");
        }
        else
        {
            static const char* const kColors[4] = {"", "444 RGB ", "444 YCbCr ", "420 YCbCr "};
            colorSpaceText = QLatin1String(kColors[outColor]);
            if (outDepth < 3)
            {
                bitsPerPixText = QStringLiteral("Bits Per Pixel: %1").arg(kBitsPerPix[outDepth]);
                bppText = QStringLiteral("%1 bpp").arg(kBitsPerPix[outDepth]);
            }
        }

        static const char* const kOutRasters[10] = {
            "1920x1080i", "1280x720p",  "480i",       "576i",       "1920x1080p",
            "1556",       "2048x1080p", "2048x1080i", "3840x2160p", "4096x2160p"};
        const int outRaster = RegisterBits(r, 67, 0x0F, 0);
        if (outRaster <= 9)
        {
            const bool interlaced =
                outRaster == 0 || outRaster == 2 || outRaster == 3 || outRaster == 7;
            formatText = QLatin1String(kOutRasters[outRaster]) +
                         RateText(RegisterBits(r, 66, 0x0F, 0), interlaced);
        }
        if (outColor == 1)
            outRangeText =
                RegisterBits(r, 67, 0x80, 7) ? QStringLiteral("Full") : QStringLiteral("SMPTE");
        protocolText = hdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI");
        cropText = RegisterBits(r, 67, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off");
        if (developer)
            lineRateText = HdmiLineRateCodeText(RegisterBits(r, 128, 0x1F, 0));
    }

    // Step 5: the output controls, consulted only with a sink on the output.
    const Choice outColorChoice = AutoThenCodes(s.outputColorSpace, connected);
    const Choice outDepthChoice = AutoThenCodes(s.outputBitDepth, connected);
    const Choice outRangeChoice = AutoThenCodes(s.outputRgbRange, connected);
    const Choice cropChoice = AutoThenCodes(s.outputCrop, connected);
    const Choice uhdChoice = AutoThenCodes(s.outputUhd, connected);
    const Choice nonPcmChoice = AutoThenCodes(s.nonPcm, connected);
    Choice protocolChoice;
    Choice channelsChoice;
    int audioSourceSelected = 0;
    int analogSelected = 0;
    int unsupportedSelected = 0;
    if (connected)
    {
        protocolChoice = {s.outputProtocol == 1 ? 1 : 0, s.outputProtocol == 0};
        channelsChoice = {s.audioChannels, s.audioChannels == 0};
        audioSourceSelected = s.audioSource;
        analogSelected = s.analogAudio;
        unsupportedSelected = s.unsupported == 0 ? 1 : 0;
    }

    // Step 6: the HDMI mode and what the output drops. Rates are compared as
    // the rates the codes stand for: the codes do not run in rate order.
    const int inRate = selected == 2 ? RegisterBits(r, 55, 0x0F, 0) : RegisterBits(r, 48, 0x0F, 0);
    const int outRate = RegisterBits(r, 66, 0x0F, 0);
    QString uhdText = none6;
    QString uhdShort = none6;
    QString dropped;
    bool frameRateDropped = false;
    const bool explicitDepthNot24 = s.outputBitDepth > 1;
    const bool depthConflict = explicitDepthNot24 && outColor == 0;
    if (outputUp)
    {
        const bool hdmi20 = RegisterBits(r, 128, 0x80, 7) != 0;
        uhdText = HdmiModeText(hdmi20);
        uhdShort = hdmi20 ? QStringLiteral("2.0") : QStringLiteral("1.4");
        const double in = Pav12GFrameRate(inRate);
        const double out = Pav12GFrameRate(outRate);
        frameRateDropped = in > 0 && out > 0 && in > out;
        if (frameRateDropped)
            dropped = QStringLiteral("Frame Rate");
        const bool depthDropped = depthConflict || (s.outputBitDepth > 0 && outColor != 0 &&
                                                    s.outputBitDepth - 1 != outDepth);
        if (depthDropped)
            dropped +=
                frameRateDropped ? QStringLiteral("\nBit Depth") : QStringLiteral("Bit Depth");
    }

    // Step 7: the output labels.
    view.outputShown = outputUp;
    view.lineRate.text = lineRateText;
    view.lineRate.coloured = false;
    view.connect =
        invalidSelection ? DarkRed(connectText) : ColouredStatus(connectText, connected, true);
    view.outColorSpace =
        Match(colorSpaceText, outColor, outColorChoice.selected, outColorChoice.isAuto, connected);
    view.hdmiColorSpace = view.outColorSpace;
    view.hdmiBitsPerPix =
        Match(bitsPerPixText, outDepth, outDepthChoice.selected, outDepthChoice.isAuto, connected);
    view.outBitDepth =
        Match(bppText, outDepth, outDepthChoice.selected, outDepthChoice.isAuto, connected);
    if (depthConflict)
    {
        view.hdmiBitsPerPix = DarkRed(bitsPerPixText);
        view.outBitDepth = DarkRed(bppText);
    }
    view.hdmiFormat =
        frameRateDropped ? DarkRed(formatText) : ColouredStatus(formatText, connected, true);
    view.whatDropped = DarkRed(dropped);
    view.outColorRange = Match(outRangeText, RegisterBits(r, 67, 0x80, 7), outRangeChoice.selected,
                               outRangeChoice.isAuto, connected);
    view.hdmiColorRange = view.outColorRange;
    view.outCrop = Match(cropText, RegisterBits(r, 67, 0x10, 4), cropChoice.selected,
                         cropChoice.isAuto, connected);
    view.hdmiCrop = view.outCrop;
    view.hdmiCrop.text = outputUp ? QStringLiteral("Crop: ") + cropText : QString();
    view.outProtocol = Match(protocolText, hdmi ? 1 : 0, protocolChoice.selected,
                             protocolChoice.isAuto, connected);
    view.hdmiProtocol = view.outProtocol;
    if (!hdmi)
    {
        view.hdmi1420Shown = false;
        uhdText = none6;
    }
    const int hdmi20Code = RegisterBits(r, 128, 0x80, 7);
    view.outUhd = !uhdChoice.isAuto && s.outputUhd > 0 && uhdChoice.selected != hdmi20Code
                      ? DarkRed(uhdText)
                      : ColouredStatus(uhdText, connected, uhdChoice.isAuto);
    view.hdmi1420 = view.outUhd;
    view.hdmi1420.text = uhdShort;

    view.audioSource = audioSourceSelected == RegisterBits(r, 70, 0x20, 5)
                           ? Black(audioSourceText)
                           : DarkRed(audioSourceText);
    view.audioChannels = Match(channelText, RegisterBits(r, 70, 0xC0, 6), channelsChoice.selected,
                               channelsChoice.isAuto, connected);
    view.hdmiAudioCh = view.audioChannels;
    view.hdmiAudioCh.text = channelRange;
    view.analogAudio =
        analogSelected == block.mOutputAnalogAudioChnls ? Black(analogText) : DarkRed(analogText);
    view.nonPcm = Match(nonPcmText, RegisterBits(r, 120, 0x80, 7), nonPcmChoice.selected,
                        nonPcmChoice.isAuto, connected);
    view.unsupported = unsupportedSelected == RegisterBits(r, 121, 0x20, 5)
                           ? Black(unsupportedText)
                           : DarkRed(unsupportedText);
    view.pcmAudioIn = ColouredStatus(inType, known, true);
    view.pcmAudioOut = ColouredStatus(outType, connected, true);
    view.pcmAudioOut2 = ColouredStatus(outType2, connected, true);

    // Step 8: HDR on the output.
    QString metadataText = none5, eotfText = none5, colorimetryText = none5, pictureText;
    const int outEotf = RegisterBits(r, 81, 0x07, 0);
    const int outColorimetry = RegisterBits(r, 80, 0x0E, 1);
    Choice eotfChoice;
    Choice wcgChoice;
    if (outputUp)
    {
        metadataText =
            block.mHdrMetaSource == 0 ? QStringLiteral("Auto") : QStringLiteral("Custom");
        eotfText = HdmiOutEotfText(outEotf);
        if (outEotf == 0)
            metadataText = none5;
        pictureText = eotfText + QStringLiteral(" / ");
        colorimetryText = HdmiOutColorimetryText(outColorimetry);
        pictureText += colorimetryText;
        eotfChoice = {s.eotf == 1 ? 0 : s.eotf, s.eotf == 0};
        wcgChoice = {s.wcg == 1 ? 3 : s.wcg == 2 ? 4 : 0, s.wcg == 0};
    }
    view.metadata =
        ColouredStatus(metadataText, block.mHdrMetaSource == 0, block.mHdrMetaSource == 0);
    bool mismatch = false;
    const bool eotfMatches = outEotf == eotfChoice.selected && !eotfChoice.isAuto;
    view.sdrHdr = Match(eotfText, outEotf, eotfChoice.selected, eotfChoice.isAuto, known);
    mismatch = mismatch || view.sdrHdr.rgb >= 0;
    view.pictureHdr = view.sdrHdr;
    view.pictureHdr.text = pictureText;
    const bool wcgMatches = outColorimetry == wcgChoice.selected && !wcgChoice.isAuto;
    if (!wcgChoice.isAuto && outColorimetry != wcgChoice.selected)
    {
        view.colorimetry = DarkRed(colorimetryText);
        mismatch = true;
    }
    else
    {
        view.colorimetry = ColouredStatus(colorimetryText, known, block.mColorimetry == 0);
    }
    if (eotfMatches || wcgMatches)
        view.pictureHdr = Black(pictureText);
    if (eotfChoice.isAuto && wcgChoice.isAuto)
        view.pictureHdr = ColouredStatus(pictureText, true, true);
    if (mismatch)
        view.pictureHdr = DarkRed(pictureText);

    // Step 9: developer.
    view.developer = developer;
    view.ddr = RegisterBits(r, 65, 0x40, 6) ? ColouredStatus(QStringLiteral("Pass"), true, true)
                                            : ColouredStatus(QStringLiteral("Fail"), false, true);
    return view;
}
