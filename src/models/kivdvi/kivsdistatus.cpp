#include "models/kivdvi/kivsdistatus.h"

#include <QCoreApplication>

#include "models/kivdvi/kivsdiblock.h"

namespace
{

QString Tr(const char* text)
{
    return QCoreApplication::translate("KivSdiPanel", text);
}

} // namespace

QString KivSdiInputText(uint8 register47, bool progressive2k)
{
    static const char* const kRasters[] = {"1920x1080", "1280x720",  "525",       "625",
                                           "1920x1080", "2048x1556", "2048x1080", "2048x1080"};
    static const char* const kScans[] = {"i", "p", "i", "i", "p", "i", "p", "i"};
    const int format = (register47 >> 4) & 0x07;
    QString scan = QLatin1String(kScans[format]);
    if (format == 5 && progressive2k)
        scan = QStringLiteral("p");
    const bool interlaced = scan == QLatin1String("i");
    QString rate;
    switch (register47 & 0x0F)
    {
    case 0:
        rate = QStringLiteral("??");
        break;
    case 1:
        rate = QStringLiteral("60");
        break;
    case 2:
        rate = QStringLiteral("59.94");
        break;
    case 3:
        rate = interlaced ? QStringLiteral("60") : QStringLiteral("30");
        break;
    case 4:
        rate = interlaced ? QStringLiteral("59.94") : QStringLiteral("29.97");
        break;
    case 5:
        rate = interlaced ? QStringLiteral("50") : QStringLiteral("25");
        break;
    case 6:
    case 7:
        // An interlaced raster at film rates is segmented frames.
        rate = (register47 & 0x0F) == 6 ? QStringLiteral("24") : QStringLiteral("23.98");
        if (interlaced)
            scan = QStringLiteral("PsF");
        break;
    case 8:
        rate = QStringLiteral("50");
        break;
    default:
        rate = Tr("Invalid FPS");
        break;
    }
    return QStringLiteral("%1%2\n%3").arg(QLatin1String(kRasters[format]), scan, rate);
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
    t.mRange = !t.mRangeKnown                  ? QStringLiteral("------")
               : block.mHdmiOutSmpteRange == 1 ? Tr("SMPTE")
                                               : Tr("Full");
    t.mBitDepth = block.mHdmiOutTenBit == 1 ? Tr("10-Bit") : Tr("8-Bit");
    return t;
}

KivSdiAudioTexts KivSdiAudioMapTexts(bool muted, bool allEight, int pair)
{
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
