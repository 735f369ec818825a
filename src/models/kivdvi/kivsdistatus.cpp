/*
 * Turns codes reported by the converter, or held in its settings block, into the words the panel
 * shows. Parse pulls three fields out of the raw registers by a table, and those values are the
 * arguments KivSdiInputText takes. The HDMI/DVI and audio texts come from the settings block and
 * from plain arguments instead. No function here keeps state between calls.
 */
#include "models/kivdvi/kivsdistatus.h"

#include <QCoreApplication>

#include "models/common/videotexts.h"
#include "models/kivdvi/kivsdiblock.h"

namespace
{

QString Tr(const char* text)
{
    // The context is fixed to the panel's class name, so these strings are looked up among the
    // panel's own translations.
    return QCoreApplication::translate("KivSdiPanel", text);
}

} // namespace

KivSdiInputStatus KivSdiInputStatus::Parse(const uint8* registers)
{
    return DecodedStatus<KivSdiInputStatus>(registers, kKivSdiInputRows);
}

QString KivSdiInputText(int32 format, int32 rate, bool progressive2k)
{
    using namespace VideoTexts;
    // The 1556-line raster is interlaced unless the converter says progressive.
    Scan scan = NativeScan(format);
    if (format == 5)
        scan = progressive2k ? kScanProgressive : kScanInterlaced;
    QString rateText;
    // Rate 0 must be caught before the table lookup; an empty answer from the lookup then marks a
    // code it has no text for.
    if (rate == 0)
        rateText = QStringLiteral("??");
    else
        rateText = RateText(rate, kHdRateCodes,
                            scan == kScanInterlaced ? RateOf::kFieldsOf30And25 : RateOf::kFrames);
    if (rateText.isEmpty())
        rateText = Tr("Invalid FPS");
    // An interlaced raster at film rates is segmented frames.
    QString scanText = ScanLetter(scan);
    if (scan == kScanInterlaced && (rate == 6 || rate == 7))
        scanText = QStringLiteral("PsF");
    return QStringLiteral("%1%2\n%3")
        .arg(RasterText(format, RasterNames::kFull), scanText, rateText);
}

KivSdiHdmiOutTexts DecodeKivSdiHdmiOut(const CKivSdi& block)
{
    KivSdiHdmiOutTexts t;
    t.mProtocol = block.mHdmiOutIsHdmi != 0 ? Tr("HDMI") : Tr("DVI");
    t.mFormat = block.mHdmiOutColorSpace == 0   ? Tr("422 YCbCr")
                : block.mHdmiOutColorSpace == 1 ? Tr("444 RGB")
                                                : Tr("444 YCbCr");
    // Only an RGB output has a range of its own.
    t.mRangeKnown = block.mHdmiOutColorSpace == 1;
    // The range flag counts only while the colour space is 1 (RGB); otherwise it is ignored.
    t.mRange = !t.mRangeKnown                  ? QStringLiteral("------")
               : block.mHdmiOutSmpteRange == 1 ? Tr("SMPTE")
                                               : Tr("Full");
    t.mBitDepth = block.mHdmiOutTenBit == 1 ? Tr("10-Bit") : Tr("8-Bit");
    return t;
}

KivSdiAudioTexts KivSdiAudioMapTexts(bool muted, bool allEight, int pair)
{
    // Mute wins over all eight, which wins over the pair. Pair 2 gives 2*2+1 = 5 and 2*2+2 = 6, so
    // "Ch5-6".
    QString map;
    if (muted)
        map = Tr("Mute");
    else if (allEight)
        map = QStringLiteral("Ch1-8");
    else if (pair >= 0 && pair <= 3)
        map = QStringLiteral("Ch%1-%2").arg(2 * pair + 1).arg(2 * pair + 2);
    else
        map = QStringLiteral("???");
    return {QStringLiteral("Audio:\n") + map, map};
}
