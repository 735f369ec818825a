/*
 * Turns one snapshot of the status registers plus the block's settings into the texts, colours and
 * flags the panel paints. The registers supply what was detected and sent; the settings mainly
 * tell whether a choice stands at 0, which AutoStatus combines with the signal state to pick a
 * colour. Input 1's video feeds the colours of the input side, the HDMI sink those of the output
 * side. The view is built afresh on each call, so no earlier reading lingers in it.
 */
#include "models/pav4k/pav4kstatusview.h"

#include <QCoreApplication>

#include "models/common/sdihdmistatus.h"
#include "models/common/windowtr.h"
#include "models/hdmi4k/hdmi4kstatus.h"
#include "models/pav4k/pav4kblock.h"

// The page texts are worked out first, and the labels over the picture then reuse the same output
// texts and colours, so the two places agree. The input labels have to come after the selection
// lines, which can change their texts.
Pav4kStatusView DecodePav4kStatus(const uint8* registers, const CPav4k& settings,
                                  const QString& rgbRangeItem, const QString& audioSourceItem)
{
    Pav4kStatusView view;
    CHdmi4kStatus s;
    s.ParseHdmi4kStatus(registers);
    QString text[4];
    // Filled for the four inputs up front, because the selection lines and the format labels
    // further down work on these same strings.
    for (int k = 0; k < 4; ++k)
        text[k] = SdiInputFormatText(s, k, WindowTr("No Video"));
    const auto& inputs = s.mSdiInputs;
    const bool sink = s.mHdmiSinkPresent;
    const int source = s.mDetectedSource;
    const int linkMode = s.mDetectedLinkMode;
    const bool v1 = inputs[0].HasVideo();

    // Detected codes index the text tables directly, here and below, so a table needs an entry, in
    // code order, for each value its register field can yield.
    view.videoSource = StatusText{WindowTr(kSdiHdmiSourceTexts[source]),
                                  AutoStatus(settings.mVideoSource == 0, v1)};
    view.colorSpace = StatusText{WindowTr(kSdiHdmiInColorSpaceTexts[s.mDetectedColorSpace]),
                                 AutoStatus(settings.mInputVideoColor == 0, v1)};
    view.bitDepth = StatusText{WindowTr(kSdiHdmiBitDepthTexts[s.mDetectedBitDepth]),
                               AutoStatus(settings.mInputVideoBitDepth == 0, v1)};
    view.rgbRange = Black(rgbRangeItem);
    // The link mode is shown only while input 1 carries level B; otherwise the label reads dashes,
    // whatever mode code the registers hold.
    view.threeGbMode =
        StatusText{inputs[0].mLevelB ? WindowTr(kSdiHdmiLinkModeTexts[linkMode]) : WindowTr("---"),
                   AutoStatus(settings.mInputLinkMode == 0, v1)};
    view.videoFormat = StatusText{WindowTr(kSdiHdmiScanTexts[s.mDetectedScan]),
                                  AutoStatus(settings.mInputVideoFormat == 0, v1)};
    const QString mapping = s.mDetectedTwoSi ? WindowTr("2SI") : WindowTr("Quadrant");
    view.mapping = StatusText{s.IsQuadSource() ? mapping : WindowTr("---"),
                              AutoStatus(settings.mInputMapping == 0, v1)};

    const int outSpace = s.mHdmiOutColorSpace;
    const StatusColour outSpaceColour = AutoStatus(settings.mOutputVideoFormat == 0, sink);
    view.outColorSpace = StatusText{WindowTr(kSdiHdmiOutColorSpaceTexts[outSpace]), outSpaceColour};
    view.uhdFrameSpec = Black(outSpace == 3 ? WindowTr("4:2:0") : WindowTr("Frame Drop"));
    // 4:2:2 always travels at 24 bits per pixel.
    QString bpp = QStringLiteral("24 bpp");
    // These starting texts serve two cases: colour space 0, which skips the switch, and depth code
    // 0, which falls to its default.
    QString bppLong = QStringLiteral("Bits Per Pixel: 24");
    if (outSpace != 0)
    {
        // The figure counts three components: code 1 is 3 x 10 = 30 bits, code 2 is 3 x 12 = 36.
        switch (s.mHdmiOutBitDepth)
        {
        case 1:
            bpp = QStringLiteral("30 bpp");
            bppLong = QStringLiteral("Bits Per Pixel: 30");
            break;
        case 2:
            bpp = QStringLiteral("36 bpp");
            bppLong = QStringLiteral("Bits Per Pixel: 36");
            break;
        // Code 3 has no text, so both labels go blank instead of keeping the 24 set above.
        case 3:
            bpp.clear();
            bppLong.clear();
            break;
        default:
            break;
        }
    }
    const StatusColour bitDepthColour = AutoStatus(settings.mOutputVideoBitDepth == 0, sink);
    view.outBitDepth = StatusText{bpp, bitDepthColour};
    const QString range = s.mHdmiOutFullRange ? WindowTr("Full") : WindowTr("SMPTE");
    const StatusColour rangeColour = AutoStatus(settings.mOutputVideoRGBRange == 0, sink);
    view.outColorRange = StatusText{range, rangeColour};
    const bool hdmi = s.mHdmiOutIsHdmi;
    const QString protocol = hdmi ? WindowTr("HDMI") : WindowTr("DVI");
    const StatusColour protocolColour = AutoStatus(settings.mOutputVideoMode == 0, sink);
    view.outProtocol = StatusText{protocol, protocolColour};
    const QString crop = s.mHdmiOutCrop ? QStringLiteral("On") : QStringLiteral("Off");
    view.outCrop = StatusText{crop, AutoStatus(settings.mOutputVideo2K == 0, sink)};
    // Taken from the setting, not from a register, so it shows what was asked for and gets no
    // automatic colour.
    const QString dither =
        settings.mOutputVideoDitherMode ? QStringLiteral("On") : QStringLiteral("Off");
    view.outDither = PlainStatus(dither);
    view.audioSource = Black(audioSourceItem);
    const bool eightChannels = s.mHdmiOutEightChannels;
    view.audioChannels =
        StatusText{eightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                   AutoStatus(settings.mOutputAudioChannels == 0, sink)};

    // Inputs: selection lines first, as they may append a link suffix to the format texts.
    if (v1)
    {
        for (int k = 0; k < 4; ++k)
        {
            const Hdmi4kSdiInput& input = inputs[size_t(k)];
            // A copy, because on the first pass text[k] is text[0] itself and the call may change
            // it. Later passes compare with text[0] as that first call left it.
            const QString reference = text[0];
            view.sdiEnabled[k] =
                StatusText{SdiInputStatusTextSdiHdmi(
                               k + 1, source, k == 0 ? true : input.HasVideo(),
                               input.IsThreeG() && input.mLevelB, linkMode, reference, text[k]),
                           AutoStatus(settings.mVideoSource == 0)};
        }
    }
    else
    {
        // Without video on input 1 the other three lines ask for it even if they have a signal;
        // their format labels below still show what they receive.
        view.sdiEnabled[0] = DarkRed(QStringLiteral("Invalid Signal"));
        for (int k = 1; k < 4; ++k)
            view.sdiEnabled[k] = DarkRed(QStringLiteral("(SDI1 Required)"));
    }
    for (int k = 0; k < 4; ++k)
    {
        const Hdmi4kSdiInput& input = inputs[size_t(k)];
        const StatusColour colour = BlueOrDarkRed(input.HasVideo());
        view.sdiFormat[k] = StatusText{text[k], colour};
        view.sdiMapping[k] = StatusText{input.mTwoSi ? WindowTr("2SI") : WindowTr("Quad"), colour};
        // The mapping label needs both a signal on this input and a quad source; its text is set
        // regardless, so hiding rests on this flag.
        view.sdiMappingShown[k] = input.HasVideo() && s.IsQuadSource();
        view.led[k] = s.mSdiInLed[k];
    }

    view.connect = StatusText{sink ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                              BlueOrDarkRed(sink)};
    view.hdmiProtocol = StatusText{protocol, protocolColour};
    // The output follows input 1, whatever the sink.
    view.hdmiFormat = StatusText{v1 ? VideoOutFormatText(s.mHdmiOutFormat, s.mHdmiOutRate)
                                    : QStringLiteral("No Video"),
                                 BlueOrDarkRed(sink)};
    view.hdmiBitDepth = StatusText{bppLong, bitDepthColour};
    view.hdmiColorSpace =
        StatusText{WindowTr(kSdiHdmiOutColorSpaceTexts[outSpace]), outSpaceColour};
    view.hdmiColorRange = StatusText{range, rangeColour};
    // The range label over the picture appears for output colour space 1 only, while the output
    // page shows the range for each colour space.
    view.hdmiColorRangeShown = outSpace == 1;
    view.dither = PlainStatus(QStringLiteral("Dither:%1").arg(dither));
    view.crop = PlainStatus(QStringLiteral("Crop:%1").arg(crop));
    if (hdmi)
    {
        // The group and SDI number come from the settings, the channel count from the registers.
        // Upper group with two channels on SDI source 2 gives "Audio SDI3 Ch9-10"; with eight
        // channels it ends in "Ch9-16".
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
