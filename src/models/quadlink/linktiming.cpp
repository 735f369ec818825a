#include "models/quadlink/linktiming.h"

#include <QChar>

#include <cmath>

namespace LinkTiming
{
namespace
{
const QString kMicroSeconds = QString(QChar(0x00B5)) + QLatin1Char('s');

struct CLineRate
{
    int mDivisor;
    double mSamplePeriodNs;
};

std::optional<CLineRate> LineRateOf(int rate)
{
    switch (rate)
    {
    case 1:
        return CLineRate{11, 74.074};
    case 2:
        return CLineRate{2, 13.468};
    case 3:
    case 4:
    case 5:
    case 6:
        return CLineRate{1, 6.734};
    default:
        return std::nullopt;
    }
}

QString Fixed3(double value)
{
    return QString::number(value, 'f', 3);
}

double TotalValue(QString text)
{
    text.remove(kMicroSeconds);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}
} // namespace

int32 OffsetCount(const uint8 timing[3])
{
    const uint32 raw = uint32(timing[2]) << 16 | uint32(timing[1]) << 8 | timing[0];
    return (raw & 0x800000u) ? int32(raw | 0xFF000000u) : int32(raw);
}

int LineLength(int format, int frameRate)
{
    if (format == 1)
        return frameRate == 4 ? 858 : frameRate == 5 ? 864 : 0;
    if (format == 2)
    {
        switch (frameRate)
        {
        case 1:
        case 2:
            return 1650;
        case 3:
        case 4:
            return 3300;
        case 5:
            return 3960;
        case 6:
        case 7:
            return 4125;
        case 8:
            return 1980;
        default:
            return 0;
        }
    }
    if (format >= 3 && format <= 6)
    {
        switch (frameRate)
        {
        case 1:
        case 2:
        case 3:
        case 4:
            return 2200;
        case 5:
        case 8:
            return 2640;
        case 6:
        case 7:
            return 2750;
        default:
            return 0;
        }
    }
    return 0;
}

LinkAlignment AlignmentOf(const SdiInLinkStatus& link, const SdiInLinkStatus& linkOne)
{
    LinkAlignment shown;
    const int32 count = OffsetCount(link.timing);
    const bool advanced = count < 0;
    QString direction = advanced ? QStringLiteral("Advanced") : QStringLiteral("Delayed");
    QString sign = advanced ? QString() : QStringLiteral("+");

    // Without a picture on link 1 there is nothing to measure against.
    if (linkOne.format == 0)
    {
        shown.mStatus = QString();
        shown.mPaintGood = true;
        return shown;
    }
    if (link.format == 0)
    {
        shown.mPaintGood = true;
        return shown;
    }
    if (link.format > 6)
    {
        shown.mPixels = shown.mPixelTime = shown.mLines = shown.mTotal = QStringLiteral("0");
        return shown;
    }
    const int samplesPerLine = LineLength(link.format, link.frameRate);
    const std::optional<CLineRate> lineRate = LineRateOf(link.rate);
    if (samplesPerLine == 0 || !lineRate)
        return shown;

    const int32 samples = count / lineRate->mDivisor;
    if (samples == 0)
    {
        sign.clear();
        direction.clear();
    }
    const int32 lines = samples / samplesPerLine;
    const int32 pixels = samples - lines * samplesPerLine;
    const double period = lineRate->mSamplePeriodNs;
    const double withinLine =
        (double(samples) / samplesPerLine - lines) * samplesPerLine * period / 1000.0;

    shown.mStatus = direction;
    shown.mPixels = sign + QString::number(pixels);
    shown.mPixelTime = sign + Fixed3(withinLine) + kMicroSeconds;
    shown.mLines = lines != 0 ? sign + QString::number(lines) : QStringLiteral("0");
    shown.mTotal = sign + Fixed3(period * count / 1000.0) + kMicroSeconds;
    shown.mPaintGood = true;
    shown.mResult = 1;
    return shown;
}

bool TotalsApart(QString a, QString b)
{
    if (a.contains(QLatin1Char('-')) && b.contains(QLatin1Char('-')))
    {
        a.remove(QLatin1Char('-'));
        b.remove(QLatin1Char('-'));
    }
    // Totals carry three decimals of a microsecond: compare whole nanoseconds.
    const double apartNs = std::round((TotalValue(a) - TotalValue(b)) * 1000.0);
    return std::fabs(apartNs) >= kToleranceNs;
}
} // namespace LinkTiming
