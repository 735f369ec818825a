#include "models/pav4kplus/pav4kplusstatusview.h"

#include <QCoreApplication>

#include "models/common/hdrtexts.h"
#include "models/common/pav4kstatus.h"
#include "models/common/statusregisters.h"
#include "models/common/videotexts.h"
#include "models/pav4kplus/pav4kplusblock.h"

namespace
{
QString Tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

Pav4kPlusStatusView DecodePav4kPlusStatus(const uint8* registers, const CPav4kPlus& block,
                                          const Pav4kPlusSelects& selects, bool developer)
{
    Pav4kPlusStatusView view;
    bool valid[4];
    bool levelB[4];
    bool threeG[4];
    bool twoSi[4];
    QString format[4];
    bool anyValid = false;
    bool anyLevelB = false;
    for (int n = 0; n < 4; ++n)
    {
        const int b = 48 + 4 * n;
        valid[n] = RegisterBits(registers, b + 1, 0x0C, 2) == 3;
        levelB[n] = RegisterBits(registers, b, 0x80, 7) != 0;
        threeG[n] = valid[n] && RegisterBits(registers, b + 1, 0x03, 0) == 2;
        twoSi[n] = RegisterBits(registers, b + 1, 0x10, 4) != 0;
        format[n] =
            valid[n] ? GetVideoInFormatPav4kDerivatives(registers, uint8(b), threeG[n], levelB[n])
                     : Tr("No Video");
        anyValid = anyValid || valid[n];
        anyLevelB = anyLevelB || levelB[n];
    }
    const bool v = anyValid;
    const bool h = RegisterBits(registers, 67, 0x40, 6) != 0;
    const int source = RegisterBits(registers, 65, 0x07, 0);
    const bool q = source == 1 || source == 2;
    const int linkMode = RegisterBits(registers, 65, 0x30, 4);
    const QString outFormat =
        v ? GetVideoOutFormatPav4kDerivatives(registers, 67, 66) : QStringLiteral("No Video");

    view.videoSource = ColouredStatus(Tr(kPav4kSourceTexts[source]), v, block.mVideoSource == 0);
    view.colorSpace =
        ColouredStatus(Tr(kPav4kInColorSpaceTexts[RegisterBits(registers, 64, 0x0C, 2)]), v,
                       block.mInputVideoColor == 0);
    view.bitDepth = ColouredStatus(Tr(kPav4kBitDepthTexts[RegisterBits(registers, 64, 0x30, 4)]), v,
                                   block.mInputVideoBitDepth == 0);

    // The range: blue while Auto, black while the forced range is the one
    // detected, dark red while it is not.
    const bool fullDetected = block.mInputRGBRangeStatus == 1;
    view.rgbRange.text = fullDetected ? QStringLiteral("Full") : QStringLiteral("SMPTE");
    if (selects.inputRange == 0)
        view.rgbRange.rgb = 2;
    else if ((selects.inputRange == 1 && !fullDetected) ||
             (selects.inputRange == 2 && fullDetected))
        view.rgbRange.rgb = 3;
    else
        view.rgbRange.rgb = 0;

    view.threeGbMode = ColouredStatus(anyLevelB ? Tr(kPav4kLinkModeTexts[linkMode]) : Tr("---"), v,
                                      block.mInputLinkMode == 0);
    view.videoFormat = ColouredStatus(Tr(kPav4kScanTexts[RegisterBits(registers, 64, 0x03, 0)]), v,
                                      block.mInputVideoFormat == 0);
    const QString mapping = RegisterBits(registers, 64, 0x40, 6) ? Tr("2SI") : Tr("Quadrant");
    view.mapping = ColouredStatus(q ? mapping : Tr("---"), v, block.mInputMapping == 0);

    for (int n = 0; n < 4; ++n)
        view.sdiHdr[size_t(n)] =
            ColouredStatus(valid[n] ? Pav4kPlusGetInHdrString(registers, block.mSdiInColorimetry[n],
                                                              block.mSdiInEotf[n], 48 + 4 * n)
                                    : Tr(""),
                           true, true);

    const int cs = RegisterBits(registers, 66, 0x30, 4);
    const bool rgb = cs == 1;
    const QString csText = Tr(kPav4kOutColorSpaceTexts[cs]);
    view.hdmiMode = ColouredStatus(HdmiModeText(RegisterBits(registers, 70, 0x80, 7) != 0), h,
                                   selects.hdmiMode == 0);
    view.outColorSpace = ColouredStatus(csText, h, block.mOutputVideoFormat == 0);

    const int dc = RegisterBits(registers, 66, 0xC0, 6);
    QString bppLong = QStringLiteral("Bits Per Pixel: 24");
    QString bpp = QStringLiteral("24 bpp");
    if (cs != 0)
    {
        static const char* const kLong[4] = {"Bits Per Pixel: 24", "Bits Per Pixel: 30",
                                             "Bits Per Pixel: 36", ""};
        static const char* const kShort[4] = {"24 bpp", "30 bpp", "36 bpp", ""};
        bppLong = QLatin1String(kLong[dc]);
        bpp = QLatin1String(kShort[dc]);
    }
    view.outBitDepth = ColouredStatus(bpp, h, true);

    // What the output could not carry: a lower frame rate than input 1's, or
    // another bit depth than the one forced.
    QString dropped;
    bool nothingDropped = true;
    const double inRate = VideoTexts::FramesPerSecond(RegisterBits(registers, 48, 0x0F, 0));
    const double outRate = VideoTexts::FramesPerSecond(RegisterBits(registers, 66, 0x0F, 0));
    if (inRate > 0 && outRate > 0 && outRate < inRate)
    {
        dropped = QStringLiteral("Frame Rate");
        nothingDropped = false;
    }
    if (selects.outputBitDepth != 0 && selects.outputBitDepth != dc + 1)
    {
        dropped = dropped.isEmpty() ? QStringLiteral("Bit Depth") : dropped + "\nBit Depth";
        nothingDropped = false;
    }
    view.whatDropped = ColouredStatus(dropped, nothingDropped, true);

    QString metadata = QStringLiteral("-----");
    QString colorimetry = QStringLiteral("-----");
    QString sdrHdr = QStringLiteral("-----");
    QString pictureHdr;
    const int o = block.mOutputEotfStatus;
    const int c = block.mOutputColorimetryStatus;
    if (v && h)
    {
        sdrHdr = HdmiOutEotfText(o);
        // An SDR output carries no metadata.
        metadata = o == 0                      ? QStringLiteral("-----")
                   : block.mHdrMetaSource != 0 ? QStringLiteral("Custom")
                                               : QStringLiteral("Auto");
        colorimetry = HdmiOutColorimetryText(c);
        pictureHdr = sdrHdr + QStringLiteral(" / ") + colorimetry;
    }
    view.metadata = ColouredStatus(metadata, true, block.mHdrMetaSource == 0);
    view.colorimetry = ColouredStatus(colorimetry, true, block.mColorimetry == 0);
    view.sdrHdr = ColouredStatus(sdrHdr, true, block.mHdrMode == 0);
    // The output agrees with the overrides when each forced side is what it
    // signals; the output codes number PQ 2, HLG 3, BT.709 3 and BT.2020 4.
    const bool eotfAgrees = block.mHdrMode == 0 || (block.mHdrMode == 1 && o == 0) ||
                            (block.mHdrMode == 2 && o == block.mEotf);
    const bool colorimetryAgrees = block.mColorimetry == 0 || c == block.mColorimetry;
    view.pictureHdr = ColouredStatus(pictureHdr, h, eotfAgrees && colorimetryAgrees);

    view.lineRateShown = developer;
    view.lineRate = PlainStatus(HdmiLineRateCodeText(RegisterBits(registers, 70, 0x3F, 0)));

    const QString range =
        rgb ? (RegisterBits(registers, 67, 0x80, 7) ? Tr("Full") : Tr("SMPTE")) : Tr("---");
    view.outColorRange = ColouredStatus(range, h, block.mOutputVideoRGBRange == 0);
    const bool hdmi = RegisterBits(registers, 67, 0x20, 5) != 0;
    const QString protocol = hdmi ? Tr("HDMI") : Tr("DVI");
    view.outProtocol = ColouredStatus(protocol, h, block.mOutputVideoMode == 0);

    QString pcm;
    if (v)
    {
        // A codec the converter does not name shows as PCM.
        pcm = QStringLiteral("Audio: PCM");
        if (block.mAudioCompressed != 0)
            pcm = VideoTexts::NonPcmCodecText(block.mAudioDataType, block.mAudioDataMode, pcm);
        if (!hdmi)
            pcm.clear();
    }
    view.pcmAudio = ColouredStatus(pcm, h, false);

    const QString crop =
        RegisterBits(registers, 67, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off");
    view.outCrop = ColouredStatus(crop, h, block.mOutputVideo2K == 0);
    const int sdi = RegisterBits(registers, 79, 0x30, 4) + 1;
    const bool upper = RegisterBits(registers, 79, 0x01, 0) != 0;
    view.audioInput = ColouredStatus(QStringLiteral("SDI %1").arg(sdi), true, false);
    view.audioChannelGroup = ColouredStatus(upper ? Tr("9-16") : Tr("Ch 1-8"), true, false);
    const bool eight = RegisterBits(registers, 69, 0x80, 7) != 0;
    view.audioChannels =
        ColouredStatus(eight ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"), h,
                       block.mOutputAudioChannels == 0);

    // Link lines: input 1 first, as it may append a link suffix to its text;
    // a single-input source compares the others with that input.
    if (v)
    {
        const QString copy1 = format[0];
        view.sdiEnabled[0] = ColouredStatus(
            SdiInputStatusTextPav4kDerivatives(1, source, valid[0], threeG[0] && levelB[0],
                                               linkMode, copy1, format[0]),
            true, block.mVideoSource == 0);
        QString reference = format[0];
        if (source >= 5 && source <= 7)
            reference = format[source - 4];
        for (int n = 1; n < 4; ++n)
            view.sdiEnabled[size_t(n)] = ColouredStatus(
                SdiInputStatusTextPav4kDerivatives(n + 1, source, valid[n], threeG[n] && levelB[n],
                                                   linkMode, reference, format[n]),
                true, block.mVideoSource == 0);
    }
    else
    {
        for (int n = 0; n < 4; ++n)
            view.sdiEnabled[size_t(n)] =
                ColouredStatus(QStringLiteral("(Input Required)"), false, true);
    }
    for (int n = 0; n < 4; ++n)
    {
        view.sdiFormat[size_t(n)] = ColouredStatus(format[n], v, true);
        view.sdiMapping[size_t(n)] =
            ColouredStatus(twoSi[n] ? Tr("2SI") : Tr("Quad"), valid[n], true);
        view.sdiMappingShown[size_t(n)] = valid[n] && q;
        view.led[size_t(n)] = RegisterBits(registers, 78, 0x03u << (2 * n), 2 * n);
    }

    view.connect =
        ColouredStatus(h ? QStringLiteral("Connected") : QStringLiteral("Disconnected"), h, true);
    view.hdmiProtocol = ColouredStatus(protocol, h, block.mOutputVideoMode == 0);
    view.hdmiFormat = ColouredStatus(outFormat, h, true);
    view.hdmiBitDepth = ColouredStatus(bppLong, h, block.mOutputVideoBitDepth == 0);
    view.hdmiColorSpace = ColouredStatus(csText, h, block.mOutputVideoFormat == 0);
    view.hdmiColorRange = ColouredStatus(range, h, block.mOutputVideoRGBRange == 0);
    view.hdmiColorRangeShown = rgb;
    view.crop = PlainStatus(QStringLiteral("Crop:%1").arg(crop));
    if (hdmi)
    {
        const QString channels = QStringLiteral("%1-%2").arg(
            QLatin1String(upper ? "9" : "1"),
            QLatin1String(upper ? (eight ? "16" : "10") : (eight ? "8" : "2")));
        view.audio = ColouredStatus(
            QStringLiteral("Audio SDI%1 Ch%2").arg(QString::number(sdi), channels), h, false);
    }
    else
    {
        view.audio = ColouredStatus(QStringLiteral("Audio None (DVI)"), h, false);
    }
    return view;
}
