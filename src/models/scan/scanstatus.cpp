/*
 * Turns the status registers of the KIV kind of converter into plain fields and the texts shown
 * for them. DecodeVikStatus has VikStatusFields::Parse fill the fields from the two row tables,
 * then derives the texts from those fields and the three period bytes. The register map sets where
 * the record starts, some of the wording and which function names the reference. The rate
 * functions share Hz100, and nothing is kept between calls.
 */
#include "models/scan/scanstatus.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

#include "models/common/videotexts.h"

namespace
{

// Wherever a record starts past the genlock register, it reads no bit the
// other rows read.
constexpr bool RecordsShareNoBit()
{
    // The bound keeps the record's last register inside 256: the last start tried is 238, as 238 +
    // 17 = 255.
    for (int first = kVikGenlockRegister + 1; first + kVikOverRateRegister < 256; ++first)
        if (!ShareNoBit(kVikStatusRows, kVikRecordRows, uint8(first)))
            return false;
    return true;
}
static_assert(RecordsShareNoBit());

QString Tr(const char* text)
{
    return QCoreApplication::translate("VikPanel", text);
}

double Hz100(uint8 low, uint8 mid, uint8 high)
{
    // A count of 450000 gives 27000000 / 450000 * 100 = 6000, which is 60 Hz. Zero is answered
    // apart to avoid the division.
    const int count = low | mid << 8 | high << 16;
    return count == 0 ? 0.0 : 27000000.0 / count * 100.0;
}

} // namespace

int VikFrameRateHz100(uint8 low, uint8 mid, uint8 high)
{
    // The cast cuts off and does not round: a count of 450450 gives about 5994.006, returned as
    // 5994.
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
    // The comparison with 0.0 is exact because Hz100 returns that very value for a zero count. In
    // whole hertz 5994 becomes int(59.94 + 0.5) = 60; without it, 5994 % 100 = 94 leads to the
    // two-decimal form.
    if (hz100 == 0.0)
        rate = QStringLiteral("--");
    else if (wholeHertz || int(hz100) % 100 == 0)
        rate = QString::number(int(hz100 / 100.0 + 0.5));
    else
    {
        char text[32];
        std::snprintf(text, sizeof text, "%3.2f", hz100 / 100.0);
        rate = QString::fromLatin1(text);
        // A rate just under a whole number gets here and is rounded up by the formatting: a count
        // of 450001 gives 5999.99, printed as "60.00" and cut to "60".
        if (rate.contains(QLatin1String(".00")))
            rate.chop(3);
    }
    return QStringLiteral("%1 %2Hz").arg(type, rate);
}

QString VikRefInFormat(bool present, int32 standard, int32 rate)
{
    if (!present)
        return Tr("No Ref");
    // The KIV names the standards 1 to 4; any other code reads as 1080i,
    // and a rate code it does not know as 60.
    const QString format = VideoTexts::StandardText(standard >= 1 && standard <= 4 ? standard : 0);
    QString rateText = VideoTexts::RateText(rate, VideoTexts::kHdRateCodes);
    if (rateText.isEmpty())
        rateText = QStringLiteral("60");
    return format + rateText;
}

QString ScanRefInFormat(bool present, int32 standard, int32 rate)
{
    if (!present)
        return Tr("No Ref");
    // Standards 1 to 4 as the converter names them, any other as 1080i; a
    // rate code it does not know reads as 60.
    const int format = standard >= 1 && standard <= 4 ? standard : 0;
    // The format after the fallback decides this, so an unknown standard also gets the rate
    // wording of 1080i.
    const bool interlaced = VideoTexts::NativeScan(format) == VideoTexts::kScanInterlaced;
    QString rateText = VideoTexts::RateText(rate, VideoTexts::kHdRateCodes,
                                            interlaced ? VideoTexts::RateOf::kFields
                                                       : VideoTexts::RateOf::kFrames);
    if (rateText.isEmpty())
        rateText = QStringLiteral("60");
    return VideoTexts::StandardText(format) + rateText;
}

VikStatusFields VikStatusFields::Parse(const uint8* registers, uint8 record)
{
    // One table holds absolute register numbers and the other offsets from record, hence the two
    // readers.
    VikStatusFields fields;
    ReadStatusFields(fields, kVikStatusRows, registers);
    ReadStatusRecord(fields, kVikRecordRows, registers, record);
    return fields;
}

VikStatus DecodeVikStatus(const uint8* registers, const VikRegisterMap& map)
{
    VikStatus s;
    // Only the base part is assigned; the texts are filled in below from these fields.
    static_cast<VikStatusFields&>(s) = VikStatusFields::Parse(registers, map.mRecord);
    const bool dvi = s.mInputDvi;
    // With the KIV's record at 42 this is register 42 + 12 = 54, so the period is read from 54 to
    // 56.
    const uint8* period = registers + uint8(map.mRecord + kVikPeriodRegister);
    // The whole-hertz rule follows the DVI bit even where the map keeps the name "HDMI".
    s.mInputText = ScanInputProtocolString(dvi && map.mNamesDviInput ? QStringLiteral("DVI")
                                                                     : QStringLiteral("HDMI"),
                                           dvi, period[0], period[1], period[2]);
    s.mInputAudioText = dvi                   ? Tr("No audio")
                        : s.mInputTwoChannels ? Tr("Audio 2Ch")
                                              : Tr("Audio 8Ch");
    s.mDviOutConnected = !s.mOutputDisconnected;
    s.mDviOutText = s.mDviOutConnected ? Tr(map.mOutputConnected) : Tr("Disconnected");
    s.mRefText =
        (map.mRefText ? map.mRefText : VikRefInFormat)(s.mRefPresent, s.mRefStandard, s.mRefRate);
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
    // The state comes from a two-bit field, so only 0 is left for this branch.
    default:
        s.mGenlockText = Tr("Locking");
        s.mGenlockImageText = Tr("Locking");
        break;
    }
    // Warns while still locking, and when the lock is not on the source asked for: source 2 with
    // state 1 warns. With source 0 or 3 only state 0 does.
    s.mGenlockWarning = (s.mGenlockSource == 1 && s.mGenlockState != 1) || s.mGenlockState == 0 ||
                        (s.mGenlockSource == 2 && s.mGenlockState != 2);
    s.mFpgaVersion = QStringLiteral("%1.%2").arg(s.mFpgaMajor).arg(s.mFpgaMinor);
    return s;
}
