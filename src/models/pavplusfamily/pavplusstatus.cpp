/*
 * Turns the register image of an SDI-input extender into the texts and colours its status display
 * paints. One table names the bits behind each plain status field; Parse fills a PavPlusStatus
 * from it, and DecodePavPlusStatus joins that with the block's settings into a finished view. The
 * registers supply most texts, while a setting mostly decides only the colour, by telling whether
 * the converter or the user made the choice. Nothing is kept between calls, and some view fields
 * are copied from earlier ones, so the order of the assignments matters.
 */
#include "models/pavplusfamily/pavplusstatus.h"

#include <QCoreApplication>

#include "models/common/sdihdmistatus.h"
#include "models/common/statusfield.h"
#include "models/common/windowtr.h"
#include "models/pavplusfamily/pavplusblock.h"

namespace
{
// The index into these four tables is a two-bit register code, so four entries cover every value
// and the lookups need no range check. The position of an entry is its meaning: the "---" entry
// sits at 3 for colour space and bit depth but at 0 for scan.
const char* const kColorSpaces[4] = {"422 YCbCr", "444 RGB", "444 YCbCr", "---"};
const char* const kBitDepths[4] = {"8 Bit", "10 Bit", "12 Bit", "---"};
const char* const kScans[4] = {"---", "Progressive", "Interlaced", "PsF"};
const char* const kLinkModes[4] = {"Dual Link", "2xHD", "1xHD DS1", "1xHD DS2"};

// "Audio SDI1 Ch1-8" and the like, from the channel group chosen and the
// channel count the output carries.
QString AudioText(const CSdiExtenderBlock& settings, bool eightChannels)
{
    // Source 0 picks the lower group, which starts at channel 1; any other value picks the upper
    // one, which starts at 9. The channel count then sets the end. With SDI source 1 (counted from
    // 0), the upper group and eight channels, the text is "Audio SDI2 Ch9-16"; with two channels
    // it ends in "Ch9-10".
    const bool upper = settings._inputAudioChannelSource != 0;
    const QString first = upper ? QStringLiteral("9") : QStringLiteral("1");
    const QString last = upper ? (eightChannels ? QStringLiteral("16") : QStringLiteral("10"))
                               : (eightChannels ? QStringLiteral("8") : QStringLiteral("2"));
    return QStringLiteral("Audio SDI%1 Ch%2")
        .arg(settings._inputAudioSDISource + 1)
        .arg(QStringLiteral("%1-%2").arg(first, last));
}

// The status registers' bit fields, in register order.
constexpr CStatusField<PavPlusStatus> kPavPlusStatus[] = {
    StatusField(&PavPlusStatus::mInLevelB, Bits(16, 0x80)),
    StatusField(&PavPlusStatus::mInPresence, Bits(17, 0x0C)),
    StatusField(&PavPlusStatus::mInLinkRate, Bits(17, 0x03)),
    StatusField(&PavPlusStatus::mInBitDepth, Bits(32, 0x30)),
    StatusField(&PavPlusStatus::mInColorSpace, Bits(32, 0x0C)),
    StatusField(&PavPlusStatus::mInScan, Bits(32, 0x03)),
    StatusField(&PavPlusStatus::mInLinkMode, Bits(33, 0x30)),
    StatusField(&PavPlusStatus::mOutBitDepth, Bits(34, 0xC0)),
    StatusField(&PavPlusStatus::mOutColorSpace, Bits(34, 0x30)),
    StatusField(&PavPlusStatus::mOutRate, Bits(34, 0x0F)),
    StatusField(&PavPlusStatus::mOutFullRange, Bits(35, 0x80)),
    StatusField(&PavPlusStatus::mOutPresent, Bits(35, 0x40)),
    StatusField(&PavPlusStatus::mOutHdmi, Bits(35, 0x20)),
    StatusField(&PavPlusStatus::mOutCrop, Bits(35, 0x10)),
    StatusField(&PavPlusStatus::mOutFormat, Bits(35, 0x0F)),
    StatusField(&PavPlusStatus::mEightChannels, Bits(37, 0x80)),
    StatusField(&PavPlusStatus::mLed, Bits(46, 0x03)),
};
// Checked when compiling. The input format rows are read from kInputRecord onward and share
// register 16 with mInLevelB, so a field added to the table there must keep off the bits those
// rows use.
static_assert(IsSoundStatusTable(kPavPlusStatus) &&
              ShareNoBit(kPavPlusStatus, kSdiInputFormatRows, PavPlusStatus::kInputRecord));
} // namespace

PavPlusStatus PavPlusStatus::Parse(const uint8* r)
{
    PavPlusStatus s = DecodedStatus<PavPlusStatus>(r, kPavPlusStatus);
    // The format codes form a nested record with rows of their own, so they are read apart from
    // the table and need their own null check.
    if (r)
        ReadStatusRecord(s.mInFormat, kSdiInputFormatRows, r, kInputRecord);
    // Both bits are needed: 0x0C in register 17 gives 3, while 0x04 or 0x08 alone gives 1 or 2 and
    // counts as no input. A null image leaves 0 and so reads as absent too.
    s.mInPresent = s.mInPresence == 3;
    return s;
}

// Input fields take their colour from the input's presence and output fields from the sink's, so
// the two halves can differ. Null registers are allowed: both flags are then false and the texts
// are those of code 0, such as "8 Bit".
PavPlusStatusView DecodePavPlusStatus(const uint8* registers, const CSdiExtenderBlock& settings,
                                      PavPlusOutputKind kind, const QString& rgbRangeItem,
                                      const QString& audioSourceItem,
                                      const QString& analogAudioItem)
{
    const bool hdBaseT = kind == PavPlusOutputKind::kHdBaseT;
    const PavPlusStatus s = PavPlusStatus::Parse(registers);
    const bool inputPresent = s.mInPresent;
    const bool outputPresent = s.mOutPresent;

    PavPlusStatusView v;
    // Beside a setting at Auto the converter's choice shows blue, dark red
    // without a signal; set by hand, black.
    v.colorSpace = StatusText{WindowTr(kColorSpaces[s.mInColorSpace]),
                              AutoStatus(settings._inputVideoColor == 0, inputPresent)};
    v.bitDepth = StatusText{WindowTr(kBitDepths[s.mInBitDepth]),
                            AutoStatus(settings._inputVideoBitDepth == 0, inputPresent)};
    v.rgbRange = Black(rgbRangeItem);
    v.threeGbMode = StatusText{WindowTr(kLinkModes[s.mInLinkMode]),
                               AutoStatus(settings._inputLinkMode == 0, inputPresent)};
    v.videoFormat = StatusText{WindowTr(kScans[s.mInScan]),
                               AutoStatus(settings._inputVideoFormat == 0, inputPresent)};

    v.outColorSpace = StatusText{WindowTr(kColorSpaces[s.mOutColorSpace]),
                                 AutoStatus(settings._outputVideoFormat == 0, outputPresent)};
    v.outBitDepth = StatusText{WindowTr(kBitDepths[s.mOutBitDepth]),
                               AutoStatus(settings._outputVideoBitDepth == 0, outputPresent)};
    v.outColorRange = StatusText{s.mOutFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE"),
                                 AutoStatus(settings._outputVideoRGBRange == 0, outputPresent)};
    v.outProtocol = StatusText{s.mOutHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI"),
                               AutoStatus(settings._outputVideoMode == 0, outputPresent)};
    // Kept in a variable because the crop text over the picture uses the same colour on HDBaseT.
    const StatusColour cropColour = AutoStatus(settings._outputVideo2K == 0, outputPresent);
    v.outCrop = StatusText{s.mOutCrop ? QStringLiteral("On") : QStringLiteral("Off"), cropColour};
    // Taken from the setting alone, since no status field reports dithering. The text over the
    // picture reuses it below.
    const QString ditherText =
        settings._outputVideoDitherMode ? QStringLiteral("On") : QStringLiteral("Off");
    // The dither field repeats the setting; the HDBaseT panel shows it black.
    v.outDither = hdBaseT ? Black(ditherText) : PlainStatus(ditherText);

    v.audioSource = Black(audioSourceItem);
    v.analogAudio = Black(analogAudioItem);
    v.audioChannels =
        StatusText{s.mEightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                   AutoStatus(settings._outputAudioChannels == 0, outputPresent)};

    // Link rate 2 is 3G, so the format text is told of it along with the level. Without an input
    // the codes are not turned into text at all.
    const QString inputText =
        inputPresent ? VideoInFormatText(s.mInFormat.Format(), s.mInLinkRate == 2, s.mInLevelB)
                     : WindowTr("No Video");
    // The output follows the input: without an input there is no picture,
    // whatever the output flag says.
    const QString outputText =
        inputPresent ? VideoOutFormatText(s.mOutFormat, s.mOutRate) : QStringLiteral("No Video");
    v.sdiFormat = StatusText{inputText, BlueOrDarkRed(inputPresent)};
    v.led = s.mLed;
    v.connect =
        StatusText{outputPresent ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                   BlueOrDarkRed(outputPresent)};
    // HDBaseT has three outcomes: empty without a sink, "HDBaseT" when the sink's HDMI flag is
    // set, and "---" when a sink is there without it. Other models repeat the Output page's
    // protocol, text and colour alike, so outProtocol must be filled before this point.
    if (hdBaseT)
        v.protocol = StatusText{outputPresent ? (s.mOutHdmi ? WindowTr("HDBaseT") : WindowTr("---"))
                                              : QString(),
                                BlueOrDarkRed(outputPresent)};
    else
        v.protocol = v.outProtocol;
    // The text follows the input but the colour follows the sink, so a connected sink without a
    // source shows "No Video" in blue.
    v.outFormat = StatusText{outputText, BlueOrDarkRed(outputPresent)};
    // These three repeat the Output page's fields over the picture. They are copies, so they have
    // to come after the originals are set.
    v.outBitDepthImage = v.outBitDepth;
    v.outColorSpaceImage = v.outColorSpace;
    v.outColorRangeImage = v.outColorRange;
    v.dither = PlainStatus(QStringLiteral("Dither:%1").arg(ditherText));
    // Reads the text back from outCrop, which must be set by now; the result is "Crop:On" or
    // "Crop:Off".
    const QString cropText = QStringLiteral("Crop:%1").arg(v.outCrop.text);
    v.crop = hdBaseT ? StatusText{cropText, cropColour} : PlainStatus(cropText);
    // DVI carries no audio here, so a channel range is named only while the HDMI flag is set. The
    // HDBaseT wording leaves DVI out because that model does not speak of it.
    if (s.mOutHdmi)
        v.audio = Black(AudioText(settings, s.mEightChannels));
    else
        v.audio =
            Black(hdBaseT ? QStringLiteral("Audio None") : QStringLiteral("Audio None (DVI)"));
    return v;
}
