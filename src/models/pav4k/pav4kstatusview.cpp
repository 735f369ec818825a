#include "models/pav4k/pav4kstatusview.h"

#include <QCoreApplication>

#include "models/common/sdihdmistatus.h"
#include "models/common/statusregisters.h"
#include "models/common/windowtr.h"
#include "models/pav4k/pav4kblock.h"

Pav4kStatusView DecodePav4kStatus(const uint8* registers, const CPav4k& settings,
                                  const QString& rgbRangeItem, const QString& audioSourceItem)
{
    Pav4kStatusView view;
    bool video[4];
    bool threeG[4];
    bool levelB[4];
    QString text[4];
    for (int k = 0; k < 4; ++k)
    {
        const int base = 48 + 4 * k;
        video[k] = RegisterBits(registers, base + 1, 0x0C, 2) == 3;
        threeG[k] = video[k] && RegisterBits(registers, base + 1, 0x03, 0) == 2;
        levelB[k] = RegisterBits(registers, base, 0x80, 7) != 0;
        text[k] = video[k] ? GetVideoInFormatSdiHdmi(registers, uint8(base), threeG[k], levelB[k])
                           : WindowTr("No Video");
    }
    const bool sink = RegisterBits(registers, 67, 0x40, 6) != 0;
    const int source = RegisterBits(registers, 65, 0x07, 0);
    const bool source4K = source == 1 || source == 2;
    const int linkMode = RegisterBits(registers, 65, 0x30, 4);
    const bool v1 = video[0];

    view.videoSource =
        ColouredStatus(WindowTr(kSdiHdmiSourceTexts[source]), v1, settings.mVideoSource == 0);
    view.colorSpace =
        ColouredStatus(WindowTr(kSdiHdmiInColorSpaceTexts[RegisterBits(registers, 64, 0x0C, 2)]),
                       v1, settings.mInputVideoColor == 0);
    view.bitDepth =
        ColouredStatus(WindowTr(kSdiHdmiBitDepthTexts[RegisterBits(registers, 64, 0x30, 4)]), v1,
                       settings.mInputVideoBitDepth == 0);
    view.rgbRange = Black(rgbRangeItem);
    view.threeGbMode =
        ColouredStatus(levelB[0] ? WindowTr(kSdiHdmiLinkModeTexts[linkMode]) : WindowTr("---"), v1,
                       settings.mInputLinkMode == 0);
    view.videoFormat =
        ColouredStatus(WindowTr(kSdiHdmiScanTexts[RegisterBits(registers, 64, 0x03, 0)]), v1,
                       settings.mInputVideoFormat == 0);
    const QString mapping =
        RegisterBits(registers, 64, 0x40, 6) ? WindowTr("2SI") : WindowTr("Quadrant");
    view.mapping =
        ColouredStatus(source4K ? mapping : WindowTr("---"), v1, settings.mInputMapping == 0);

    const int outSpace = RegisterBits(registers, 66, 0x30, 4);
    view.outColorSpace = ColouredStatus(WindowTr(kSdiHdmiOutColorSpaceTexts[outSpace]), sink,
                                        settings.mOutputVideoFormat == 0);
    view.uhdFrameSpec = Black(outSpace == 3 ? WindowTr("4:2:0") : WindowTr("Frame Drop"));
    // 4:2:2 always travels at 24 bits per pixel.
    QString bpp = QStringLiteral("24 bpp");
    QString bppLong = QStringLiteral("Bits Per Pixel: 24");
    if (outSpace != 0)
    {
        switch (RegisterBits(registers, 66, 0xC0, 6))
        {
        case 1:
            bpp = QStringLiteral("30 bpp");
            bppLong = QStringLiteral("Bits Per Pixel: 30");
            break;
        case 2:
            bpp = QStringLiteral("36 bpp");
            bppLong = QStringLiteral("Bits Per Pixel: 36");
            break;
        case 3:
            bpp.clear();
            bppLong.clear();
            break;
        default:
            break;
        }
    }
    view.outBitDepth = ColouredStatus(bpp, sink, settings.mOutputVideoBitDepth == 0);
    const QString range =
        RegisterBits(registers, 67, 0x80, 7) ? WindowTr("Full") : WindowTr("SMPTE");
    view.outColorRange = ColouredStatus(range, sink, settings.mOutputVideoRGBRange == 0);
    const bool hdmi = RegisterBits(registers, 67, 0x20, 5) != 0;
    const QString protocol = hdmi ? WindowTr("HDMI") : WindowTr("DVI");
    view.outProtocol = ColouredStatus(protocol, sink, settings.mOutputVideoMode == 0);
    const QString crop =
        RegisterBits(registers, 67, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off");
    view.outCrop = ColouredStatus(crop, sink, settings.mOutputVideo2K == 0);
    const QString dither =
        settings.mOutputVideoDitherMode ? QStringLiteral("On") : QStringLiteral("Off");
    view.outDither = PlainStatus(dither);
    view.audioSource = Black(audioSourceItem);
    const bool eightChannels = RegisterBits(registers, 69, 0x80, 7) != 0;
    view.audioChannels =
        ColouredStatus(eightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                       sink, settings.mOutputAudioChannels == 0);

    // Inputs: selection lines first, as they may append a link suffix to the format texts.
    if (v1)
    {
        for (int k = 0; k < 4; ++k)
        {
            const QString reference = text[0];
            view.sdiEnabled[k] = ColouredStatus(
                SdiInputStatusTextSdiHdmi(k + 1, source, k == 0 ? true : video[k],
                                          threeG[k] && levelB[k], linkMode, reference, text[k]),
                true, settings.mVideoSource == 0);
        }
    }
    else
    {
        view.sdiEnabled[0] = ColouredStatus(QStringLiteral("Invalid Signal"), false, true);
        for (int k = 1; k < 4; ++k)
            view.sdiEnabled[k] = ColouredStatus(QStringLiteral("(SDI1 Required)"), false, true);
    }
    for (int k = 0; k < 4; ++k)
    {
        const int base = 48 + 4 * k;
        view.sdiFormat[k] = ColouredStatus(text[k], video[k], true);
        view.sdiMapping[k] = ColouredStatus(
            RegisterBits(registers, base + 1, 0x10, 4) ? WindowTr("2SI") : WindowTr("Quad"),
            video[k], true);
        view.sdiMappingShown[k] = video[k] && source4K;
        view.led[k] = RegisterBits(registers, 78, uint8(0x03 << (2 * k)), 2 * k);
    }

    view.connect = ColouredStatus(
        sink ? QStringLiteral("Connected") : QStringLiteral("Disconnected"), sink, true);
    view.hdmiProtocol = ColouredStatus(protocol, sink, settings.mOutputVideoMode == 0);
    // The output follows input 1, whatever the sink.
    view.hdmiFormat = ColouredStatus(
        v1 ? GetVideoOutFormatSdiHdmi(registers, 67, 66) : QStringLiteral("No Video"), sink, true);
    view.hdmiBitDepth = ColouredStatus(bppLong, sink, settings.mOutputVideoBitDepth == 0);
    view.hdmiColorSpace = ColouredStatus(WindowTr(kSdiHdmiOutColorSpaceTexts[outSpace]), sink,
                                         settings.mOutputVideoFormat == 0);
    view.hdmiColorRange = ColouredStatus(range, sink, settings.mOutputVideoRGBRange == 0);
    view.hdmiColorRangeShown = outSpace == 1;
    view.dither = PlainStatus(QStringLiteral("Dither:%1").arg(dither));
    view.crop = PlainStatus(QStringLiteral("Crop:%1").arg(crop));
    if (hdmi)
    {
        const bool upper = settings.mInputAudioChannelSource != 0;
        const QString channels = QStringLiteral("%1-%2").arg(
            QLatin1String(upper ? "9" : "1"),
            QLatin1String(upper ? (eightChannels ? "16" : "10") : (eightChannels ? "8" : "2")));
        view.audio = Black(QStringLiteral("Audio SDI%1 Ch%2")
                               .arg(QString::number(settings.mInputAudioSDISource + 1), channels));
    }
    else
    {
        view.audio = Black(QStringLiteral("Audio None (DVI)"));
    }
    view.hdrEnableIndex = settings.mHdrEnabled ? 1 : 0;
    view.eotfIndex = settings.mEotf;
    return view;
}
