/*
 * Turns the standard and rate codes of register 3, and the colour-space and pedestal settings,
 * into display text. VideoFormatText joins the helpers: the standard decides whether the rate is
 * read as progressive, and that flag settles the scan letter and whether the rate counts fields or
 * frames. Nothing is kept between calls.
 */
#include "models/q9/q9common.h"

#include <QCoreApplication>

#include "models/common/videotexts.h"

namespace Q9
{
QString StandardText(int standard)
{
    return VideoTexts::RasterText(standard);
}

bool IsProgressive(int standard)
{
    // The range test comes first, so NativeScan is not asked about a code outside 0 to 7; such a
    // code counts as not progressive.
    return standard >= 0 && standard < 8 &&
           VideoTexts::NativeScan(standard) != VideoTexts::kScanInterlaced;
}

QString RateText(int frameRate, bool progressive)
{
    using namespace VideoTexts;
    if (frameRate < 1 || frameRate > 8)
        return QString();
    // After an interlaced standard the 30, 25 and 29.97 codes are fields
    // and the 24 and 23.98 codes are PsF; the others read progressive.
    Scan scan = kScanProgressive;
    if (!progressive && frameRate >= 3 && frameRate <= 5)
        scan = kScanInterlaced;
    else if (!progressive && (frameRate == 6 || frameRate == 7))
        scan = kScanPsf;
    // PsF rates count frames like progressive ones: after an interlaced standard, code 4 is read
    // as fields but code 6 as frames.
    const RateOf rateOf = scan == kScanInterlaced ? RateOf::kFields : RateOf::kFrames;
    return ScanLetter(scan) + VideoTexts::RateText(frameRate, kHdRateCodes, rateOf);
}

QString VideoFormatText(int standard, int frameRate)
{
    return StandardText(standard) + RateText(frameRate, IsProgressive(standard));
}

QString ColorSpaceText(int colorSpace)
{
    switch (colorSpace)
    {
    case kInputColorSpace_RGB:
        return QCoreApplication::translate("MainWindow", "RGB");
    case kInputColorSpace_SMPTE:
        return QCoreApplication::translate("MainWindow", "YPbPr (SMPTE)");
    case kInputColorSpace_Beta:
        return QCoreApplication::translate("MainWindow", "YPbPr (Betacam)");
    default:
        return QStringLiteral("???");
    }
}

QString PedestalText(int pedestal)
{
    return pedestal != 0 ? QCoreApplication::translate("MainWindow", "On")
                         : QCoreApplication::translate("MainWindow", "Off");
}
} // namespace Q9
