#include "models/scan/scanstatus.h"

#include "models/common/videotexts.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

namespace
{

QString Tr(const char* text)
{
    return QCoreApplication::translate("VikPanel", text);
}

double Hz100(uint8 low, uint8 mid, uint8 high)
{
    const int count = low | mid << 8 | high << 16;
    return count == 0 ? 0.0 : 27000000.0 / count * 100.0;
}

} // namespace

int VikFrameRateHz100(uint8 low, uint8 mid, uint8 high)
{
    return int(Hz100(low, mid, high));
}

QString VikInputProtocolString(bool dvi, uint8 low, uint8 mid, uint8 high)
{
    return ScanInputProtocolString(dvi ? QStringLiteral("DVI") : QStringLiteral("HDMI"), dvi, low,
                                   mid, high);
}

QString ScanInputProtocolString(const QString& type, bool wholeHertz, uint8 low, uint8 mid,
                                uint8 high)
{
    const double hz100 = Hz100(low, mid, high);
    QString rate;
    if (hz100 == 0.0)
        rate = QStringLiteral("--");
    else if (wholeHertz || int(hz100) % 100 == 0)
        rate = QString::number(int(hz100 / 100.0 + 0.5));
    else
    {
        char text[32];
        std::snprintf(text, sizeof text, "%3.2f", hz100 / 100.0);
        rate = QString::fromLatin1(text);
        if (rate.contains(QLatin1String(".00")))
            rate.chop(3);
    }
    return QStringLiteral("%1 %2Hz").arg(type, rate);
}

QString VikRefInFormat(uint8 register42, bool refPresent)
{
    if (!refPresent)
        return Tr("No Ref");
    // The KIV names the standards 1 to 4; any other code reads as 1080i,
    // and a rate code it does not know as 60.
    const int standard = (register42 >> 4) & 0x07;
    const QString format = VideoTexts::StandardText(standard >= 1 && standard <= 4 ? standard : 0);
    QString rate = VideoTexts::RateText(register42 & 0x0F, VideoTexts::kHdRateCodes);
    if (rate.isEmpty())
        rate = QStringLiteral("60");
    return format + rate;
}

QString ScanRefInFormat(uint8 reference, bool refPresent)
{
    if (!refPresent)
        return Tr("No Ref");
    // Standards 1 to 4 as the converter names them, any other as 1080i; a
    // rate code it does not know reads as 60.
    const int standard = (reference >> 4) & 0x07;
    const int format = standard >= 1 && standard <= 4 ? standard : 0;
    const bool interlaced = VideoTexts::NativeScan(format) == VideoTexts::kScanInterlaced;
    QString rate = VideoTexts::RateText(reference & 0x0F, VideoTexts::kHdRateCodes,
                                        interlaced ? VideoTexts::RateOf::kFields
                                                   : VideoTexts::RateOf::kFrames);
    if (rate.isEmpty())
        rate = QStringLiteral("60");
    return VideoTexts::StandardText(format) + rate;
}

VikStatus DecodeVikStatus(const uint8* mirror, const VikRegisterMap& map)
{
    VikStatus s;
    const uint8 flags = mirror[map.mFlags];
    const bool dvi = (flags & 0x40) != 0;
    s.mInputPresent = (mirror[map.mInput] & 0x80) != 0;
    s.mInputText = ScanInputProtocolString(
        dvi && map.mNamesDviInput ? QStringLiteral("DVI") : QStringLiteral("HDMI"), dvi,
        mirror[map.mPeriod], mirror[map.mPeriod + 1], mirror[map.mPeriod + 2]);
    s.mInputAudioText = dvi ? Tr("No audio") : (flags & 0x80) ? Tr("Audio 2Ch") : Tr("Audio 8Ch");
    s.mDviOutConnected = (flags & 0x08) == 0;
    s.mDviOutText = s.mDviOutConnected ? Tr(map.mOutputConnected) : Tr("Disconnected");
    s.mRefPresent = (mirror[map.mReference] & 0x80) != 0;
    s.mRefText =
        (map.mRefText ? map.mRefText : VikRefInFormat)(mirror[map.mReference], s.mRefPresent);
    s.mGenlockSource = (mirror[20] >> 1) & 0x03;
    s.mGenlockState = (flags >> 4) & 0x03;
    switch (s.mGenlockState)
    {
    case 1:
        s.mGenlockText = Tr("HDMI");
        s.mGenlockImageText = Tr("Lock HDMI");
        break;
    case 2:
        s.mGenlockText = Tr("RefIn");
        s.mGenlockImageText = Tr("Lock RefIn");
        break;
    case 3:
        s.mGenlockText = Tr("Free Run");
        s.mGenlockImageText = Tr("Free Run");
        break;
    default:
        s.mGenlockText = Tr("Locking");
        s.mGenlockImageText = Tr("Locking");
        break;
    }
    s.mGenlockWarning = (s.mGenlockSource == 1 && s.mGenlockState != 1) || s.mGenlockState == 0 ||
                        (s.mGenlockSource == 2 && s.mGenlockState != 2);
    s.mFpgaVersion = QStringLiteral("%1.%2").arg(mirror[1]).arg(mirror[2]);
    return s;
}
