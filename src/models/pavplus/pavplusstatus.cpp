/*
 * Turns the raw status registers of an SDI converter, the block's settings and the item texts
 * handed in by the caller into the texts and flags of one status view. DecodePavPlusStatus first
 * reads the presence, protocol and channel-count bits, because later fields depend on them. It
 * then fills the input fields, the output fields and last the picture labels. Some labels are
 * copied or built from fields set earlier, so the order of the steps counts. Nothing is kept
 * between calls.
 */
#include "models/pavplus/pavplusstatus.h"

#include <QCoreApplication>

#include "models/common/pav4kstatus.h"
#include "models/pavplus/pavplusblock.h"

namespace
{
// Qt looks a translation up by context and source text, so the context has to match the one in the
// translation files. A text without a translation comes back unchanged.
QString Tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The mask is given in register position and applied before the shift: 0xB0 with mask 0x30 and
// shift 4 gives 0x30, then 3. A two-bit mask shifted down to bit 0 therefore yields 0 to 3, which
// keeps the lookups in the four-entry tables in range.
int Bits(const uint8* registers, int reg, unsigned mask, int shift)
{
    return int((registers[reg] & mask) >> shift);
}

// ok tells whether the signal behind the text is present, or is simply true where nothing is
// measured. For a field that mirrors a setting, active is true while that setting is 0.
PavPlusStatusText Coloured(const QString& text, bool ok, bool active)
{
    PavPlusStatusText field;
    field.text = text;
    field.ok = ok;
    field.active = active;
    return field;
}

PavPlusStatusText Plain(const QString& text)
{
    PavPlusStatusText field;
    field.text = text;
    field.coloured = false;
    return field;
}

// Indexed by the two-bit code from the register, so the order is fixed by the device and the
// fourth entry must stay even though it names nothing.
const char* const kColorSpaces[4] = {"422 YCbCr", "444 RGB", "444 YCbCr", "---"};
const char* const kBitDepths[4] = {"8 Bit", "10 Bit", "12 Bit", "---"};
const char* const kScans[4] = {"---", "Progressive", "Interlaced", "PsF"};
// Indexed by the status code, not by _inputLinkMode: that setting can be 4 or 5, which would run
// past the end.
const char* const kLinkModes[4] = {"Dual Link", "2xHD", "1xHD DS1", "1xHD DS2"};

// "Audio SDI1 Ch1-8" and the like, from the channel group chosen and the
// channel count the output carries.
QString AudioText(const CSdiExtenderBlock& settings, bool eightChannels)
{
    // The group comes from the setting, the width from the status register. With
    // _inputAudioSDISource 0, the upper group and eight channels the result is "Audio SDI1
    // Ch9-16"; with two channels it is "Audio SDI1 Ch9-10".
    const bool upper = settings._inputAudioChannelSource != 0;
    const QString first = upper ? QStringLiteral("9") : QStringLiteral("1");
    const QString last = upper ? (eightChannels ? QStringLiteral("16") : QStringLiteral("10"))
                               : (eightChannels ? QStringLiteral("8") : QStringLiteral("2"));
    return QStringLiteral("Audio SDI%1 Ch%2")
        .arg(settings._inputAudioSDISource + 1)
        .arg(QStringLiteral("%1-%2").arg(first, last));
}
} // namespace

// registers must hold at least 47 bytes, as register 46 is the highest one read directly here.
PavPlusStatusView DecodePavPlusStatus(const uint8* registers, const CSdiExtenderBlock& settings,
                                      PavPlusOutputKind kind, const QString& rgbRangeItem,
                                      const QString& audioSourceItem,
                                      const QString& analogAudioItem)
{
    const bool hdBaseT = kind == PavPlusOutputKind::kHdBaseT;
    // Both bits have to be set: 0x0C counts as present, 0x08 or 0x04 alone does not.
    const bool inputPresent = Bits(registers, 17, 0x0C, 2) == 3;
    // Register 35 packs several output flags. A value of 0xD0 reads as full range, output present,
    // DVI and crop on.
    const bool outputPresent = Bits(registers, 35, 0x40, 6) != 0;
    const bool protocolBit = Bits(registers, 35, 0x20, 5) != 0;
    const bool eightChannels = Bits(registers, 37, 0x80, 7) != 0;

    PavPlusStatusView v;
    v.colorSpace = Coloured(Tr(kColorSpaces[Bits(registers, 32, 0x0C, 2)]), inputPresent,
                            settings._inputVideoColor == 0);
    v.bitDepth = Coloured(Tr(kBitDepths[Bits(registers, 32, 0x30, 4)]), inputPresent,
                          settings._inputVideoBitDepth == 0);
    // This text is the caller's item, not a register value, so it is never marked as missing or
    // active.
    v.rgbRange = Coloured(rgbRangeItem, true, false);
    v.threeGbMode = Coloured(Tr(kLinkModes[Bits(registers, 33, 0x30, 4)]), inputPresent,
                             settings._inputLinkMode == 0);
    v.videoFormat = Coloured(Tr(kScans[Bits(registers, 32, 0x03, 0)]), inputPresent,
                             settings._inputVideoFormat == 0);

    v.outColorSpace = Coloured(Tr(kColorSpaces[Bits(registers, 34, 0x30, 4)]), outputPresent,
                               settings._outputVideoFormat == 0);
    v.outBitDepth = Coloured(Tr(kBitDepths[Bits(registers, 34, 0xC0, 6)]), outputPresent,
                             settings._outputVideoBitDepth == 0);
    v.outColorRange =
        Coloured(Bits(registers, 35, 0x80, 7) ? QStringLiteral("Full") : QStringLiteral("SMPTE"),
                 outputPresent, settings._outputVideoRGBRange == 0);
    v.outProtocol = Coloured(protocolBit ? QStringLiteral("HDMI") : QStringLiteral("DVI"),
                             outputPresent, settings._outputVideoMode == 0);
    v.outCrop =
        Coloured(Bits(registers, 35, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off"),
                 outputPresent, settings._outputVideo2K == 0);
    const QString ditherText =
        settings._outputVideoDitherMode ? QStringLiteral("On") : QStringLiteral("Off");
    // The dither field repeats the setting; the HDBaseT panel shows it black.
    v.outDither = hdBaseT ? Coloured(ditherText, outputPresent, false) : Plain(ditherText);

    v.audioSource = Coloured(audioSourceItem, true, false);
    v.analogAudio = Coloured(analogAudioItem, true, false);
    v.audioChannels =
        Coloured(eightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                 outputPresent, settings._outputAudioChannels == 0);

    // Register 17 serves twice: bits 2 and 3 gave the presence above, bits 0 and 1 are compared
    // with 2 for the format text.
    const QString inputText =
        inputPresent
            ? GetVideoInFormatPav4kDerivatives(registers, 16, Bits(registers, 17, 0x03, 0) == 2,
                                               Bits(registers, 16, 0x80, 7) != 0)
            : Tr("No Video");
    // The output follows the input: without an input there is no picture,
    // whatever the output flag says.
    const QString outputText = inputPresent ? GetVideoOutFormatPav4kDerivatives(registers, 35, 34)
                                            : QStringLiteral("No Video");
    v.sdiFormat = Coloured(inputText, inputPresent, true);
    v.led = Bits(registers, 46, 0x03, 0);
    v.connect =
        Coloured(outputPresent ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                 outputPresent, true);
    // HDBaseT has three cases: empty without an output, the name when the protocol bit is set,
    // dashes otherwise. The HDMI kind reuses the HDMI or DVI field, including its active flag.
    if (hdBaseT)
        v.protocol = Coloured(outputPresent ? (protocolBit ? Tr("HDBaseT") : Tr("---")) : QString(),
                              outputPresent, true);
    else
        v.protocol = v.outProtocol;
    v.outFormat = Coloured(outputText, outputPresent, true);
    // These picture labels are copies, so the output fields must be complete by now.
    v.outBitDepthImage = v.outBitDepth;
    v.outColorSpaceImage = v.outColorSpace;
    v.outColorRangeImage = v.outColorRange;
    v.dither = Plain(QStringLiteral("Dither:%1").arg(ditherText));
    const QString cropText = QStringLiteral("Crop:%1").arg(v.outCrop.text);
    v.crop =
        hdBaseT ? Coloured(cropText, outputPresent, settings._outputVideo2K == 0) : Plain(cropText);
    // The protocol bit alone decides whether audio is named; the output flag is not consulted, and
    // the text is marked ok either way.
    if (protocolBit)
        v.audio = Coloured(AudioText(settings, eightChannels), true, false);
    else
        v.audio =
            Coloured(hdBaseT ? QStringLiteral("Audio None") : QStringLiteral("Audio None (DVI)"),
                     true, false);
    return v;
}
