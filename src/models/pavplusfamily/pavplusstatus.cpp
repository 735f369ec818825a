#include "models/pavplusfamily/pavplusstatus.h"

#include <QCoreApplication>

#include "models/common/sdihdmistatus.h"
#include "models/common/statusregisters.h"
#include "models/common/windowtr.h"
#include "models/pavplusfamily/pavplusblock.h"

namespace
{
const char* const kColorSpaces[4] = {"422 YCbCr", "444 RGB", "444 YCbCr", "---"};
const char* const kBitDepths[4] = {"8 Bit", "10 Bit", "12 Bit", "---"};
const char* const kScans[4] = {"---", "Progressive", "Interlaced", "PsF"};
const char* const kLinkModes[4] = {"Dual Link", "2xHD", "1xHD DS1", "1xHD DS2"};

// "Audio SDI1 Ch1-8" and the like, from the channel group chosen and the
// channel count the output carries.
QString AudioText(const CSdiExtenderBlock& settings, bool eightChannels)
{
    const bool upper = settings._inputAudioChannelSource != 0;
    const QString first = upper ? QStringLiteral("9") : QStringLiteral("1");
    const QString last = upper ? (eightChannels ? QStringLiteral("16") : QStringLiteral("10"))
                               : (eightChannels ? QStringLiteral("8") : QStringLiteral("2"));
    return QStringLiteral("Audio SDI%1 Ch%2")
        .arg(settings._inputAudioSDISource + 1)
        .arg(QStringLiteral("%1-%2").arg(first, last));
}
} // namespace

PavPlusStatusView DecodePavPlusStatus(const uint8* registers, const CSdiExtenderBlock& settings,
                                      PavPlusOutputKind kind, const QString& rgbRangeItem,
                                      const QString& audioSourceItem,
                                      const QString& analogAudioItem)
{
    const bool hdBaseT = kind == PavPlusOutputKind::kHdBaseT;
    const bool inputPresent = RegisterBits(registers, 17, 0x0C, 2) == 3;
    const bool outputPresent = RegisterBits(registers, 35, 0x40, 6) != 0;
    const bool protocolBit = RegisterBits(registers, 35, 0x20, 5) != 0;
    const bool eightChannels = RegisterBits(registers, 37, 0x80, 7) != 0;

    PavPlusStatusView v;
    v.colorSpace = ColouredStatus(WindowTr(kColorSpaces[RegisterBits(registers, 32, 0x0C, 2)]),
                                  inputPresent, settings._inputVideoColor == 0);
    v.bitDepth = ColouredStatus(WindowTr(kBitDepths[RegisterBits(registers, 32, 0x30, 4)]),
                                inputPresent, settings._inputVideoBitDepth == 0);
    v.rgbRange = ColouredStatus(rgbRangeItem, true, false);
    v.threeGbMode = ColouredStatus(WindowTr(kLinkModes[RegisterBits(registers, 33, 0x30, 4)]),
                                   inputPresent, settings._inputLinkMode == 0);
    v.videoFormat = ColouredStatus(WindowTr(kScans[RegisterBits(registers, 32, 0x03, 0)]),
                                   inputPresent, settings._inputVideoFormat == 0);

    v.outColorSpace = ColouredStatus(WindowTr(kColorSpaces[RegisterBits(registers, 34, 0x30, 4)]),
                                     outputPresent, settings._outputVideoFormat == 0);
    v.outBitDepth = ColouredStatus(WindowTr(kBitDepths[RegisterBits(registers, 34, 0xC0, 6)]),
                                   outputPresent, settings._outputVideoBitDepth == 0);
    v.outColorRange = ColouredStatus(RegisterBits(registers, 35, 0x80, 7) ? QStringLiteral("Full")
                                                                          : QStringLiteral("SMPTE"),
                                     outputPresent, settings._outputVideoRGBRange == 0);
    v.outProtocol = ColouredStatus(protocolBit ? QStringLiteral("HDMI") : QStringLiteral("DVI"),
                                   outputPresent, settings._outputVideoMode == 0);
    v.outCrop = ColouredStatus(RegisterBits(registers, 35, 0x10, 4) ? QStringLiteral("On")
                                                                    : QStringLiteral("Off"),
                               outputPresent, settings._outputVideo2K == 0);
    const QString ditherText =
        settings._outputVideoDitherMode ? QStringLiteral("On") : QStringLiteral("Off");
    // The dither field repeats the setting; the HDBaseT panel shows it black.
    v.outDither =
        hdBaseT ? ColouredStatus(ditherText, outputPresent, false) : PlainStatus(ditherText);

    v.audioSource = ColouredStatus(audioSourceItem, true, false);
    v.analogAudio = ColouredStatus(analogAudioItem, true, false);
    v.audioChannels =
        ColouredStatus(eightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                       outputPresent, settings._outputAudioChannels == 0);

    const QString inputText =
        inputPresent
            ? GetVideoInFormatSdiHdmi(registers, 16, RegisterBits(registers, 17, 0x03, 0) == 2,
                                      RegisterBits(registers, 16, 0x80, 7) != 0)
            : WindowTr("No Video");
    // The output follows the input: without an input there is no picture,
    // whatever the output flag says.
    const QString outputText =
        inputPresent ? GetVideoOutFormatSdiHdmi(registers, 35, 34) : QStringLiteral("No Video");
    v.sdiFormat = ColouredStatus(inputText, inputPresent, true);
    v.led = RegisterBits(registers, 46, 0x03, 0);
    v.connect =
        ColouredStatus(outputPresent ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                       outputPresent, true);
    if (hdBaseT)
        v.protocol = ColouredStatus(
            outputPresent ? (protocolBit ? WindowTr("HDBaseT") : WindowTr("---")) : QString(),
            outputPresent, true);
    else
        v.protocol = v.outProtocol;
    v.outFormat = ColouredStatus(outputText, outputPresent, true);
    v.outBitDepthImage = v.outBitDepth;
    v.outColorSpaceImage = v.outColorSpace;
    v.outColorRangeImage = v.outColorRange;
    v.dither = PlainStatus(QStringLiteral("Dither:%1").arg(ditherText));
    const QString cropText = QStringLiteral("Crop:%1").arg(v.outCrop.text);
    v.crop = hdBaseT ? ColouredStatus(cropText, outputPresent, settings._outputVideo2K == 0)
                     : PlainStatus(cropText);
    if (protocolBit)
        v.audio = ColouredStatus(AudioText(settings, eightChannels), true, false);
    else
        v.audio = ColouredStatus(hdBaseT ? QStringLiteral("Audio None")
                                         : QStringLiteral("Audio None (DVI)"),
                                 true, false);
    return v;
}
