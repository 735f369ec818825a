/*
 * Turns status codes already read from the converter into display texts, LED picture paths and
 * audio-source list indices. Input formats go from SdiInputFormatCodes through Format to
 * VideoInFormatText, while both output functions share one raster table. The selection line rests
 * on comparing whole format texts, so two inputs agree only when raster, scan, rate and any suffix
 * are spelled the same. Nothing is kept between calls; the one side effect on an argument is the
 * suffix SdiInputStatusTextSdiHdmi adds to format.
 */
#include "models/common/sdihdmistatus.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

#include "models/common/modelimages.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "widgets/statuslabel.h"

namespace
{
// The scans each input raster comes in: the 1080-line and SD rasters are
// interlaced or PsF, the others progressive (2048x1556 without a letter).
QString InputRaster(int standard, bool psf, bool& fieldRate)
{
    using namespace VideoTexts;
    Scan scan = NativeScan(standard);
    // The flag only turns an interlaced raster into PsF; a progressive one ignores it. PsF leaves
    // fieldRate false, so its frame rate is shown.
    if (scan == kScanInterlaced && psf)
        scan = kScanPsf;
    fieldRate = scan == kScanInterlaced;
    return RasterText(standard, RasterNames::kFull) + ScanLetter(scan);
}

// Output raster codes; 0 and 10 up are 1920x1080i.
const char* OutputRaster(int code, bool& interlaced)
{
    static const char* const kRasters[10] = {"1920x1080i", "1280x720p", "480i",       "576i",
                                             "1920x1080p", "2048x1556", "2048x1080p", "2048x1080i",
                                             "3840x2160p", "4096x2160p"};
    // Must come before the lookup, since the code indexes the table directly.
    if (code < 0 || code >= 10)
        code = 0;
    // These are the table entries ending in "i", so the list has to follow any change to the
    // table.
    interlaced = code == 0 || code == 2 || code == 3 || code == 7;
    return kRasters[code];
}

// An output's raster and rate; an interlaced raster shows its field rate
// when fieldRates, a rate without a text reads "00".
QString OutputFormatText(int32 rasterCode, int32 rateCode, uint32 rateCodes, bool fieldRates)
{
    bool interlaced = false;
    const QString raster = WindowTr(OutputRaster(rasterCode, interlaced));
    const QString rate = VideoTexts::RateText(
        rateCode, rateCodes,
        fieldRates && interlaced ? VideoTexts::RateOf::kFields : VideoTexts::RateOf::kFrames);
    return raster + (rate.isEmpty() ? QStringLiteral("00") : rate);
}

const char* const kLinkModeSuffixes[4] = {" DL", " DS", " DS1", " DS2"};

// The selection line of one input, once the caller has decided whether it matches.
QString SelectionText(int input, int sourceMode, bool levelB3G, bool isHd1080, bool matches)
{
    const QString disabled = QStringLiteral("Disabled");
    switch (sourceMode)
    {
    case 3:
        // The blank before %1 stays when the input matches, because the argument is then empty.
        if (input == 1 || input == 2)
            return QStringLiteral("Select HD-DL %1")
                .arg(matches ? QString() : QStringLiteral("(Mismatch)"));
        return disabled;
    case 2:
        // The level-B test comes first: an input without it asks for 3Gb whatever its format or
        // match.
        if (input == 1 || input == 2)
            return levelB3G ? QStringLiteral("Select-2x4K %1")
                                  .arg(GetSdiInStatusSdiHdmi(isHd1080, matches))
                            : QStringLiteral("Select-2x4K (Require 3Gb)");
        return disabled;
    case 1:
        // Unlike the other modes, an input outside 1 to 4 gives an empty text here, not
        // "Disabled".
        if (input >= 1 && input <= 4)
            return QStringLiteral("Select-4x4K %1").arg(GetSdiInStatusSdiHdmi(isHd1080, matches));
        return QString();
    default:
        // Modes 4 to 7 select inputs 1 to 4: mode 6 gives 6 - 3 = 3, so input 3 is selected and
        // the rest read "Disabled". Mode 0 gives -3, which disables all four. The format counts as
        // valid whatever the raster, so only a mismatch can be reported.
        if (input == sourceMode - 3)
            return QStringLiteral("Select SDI%1 %2")
                .arg(QString::number(input), GetSdiInStatusSdiHdmi(true, matches));
        return disabled;
    }
}
} // namespace

SdiInputFormat SdiInputFormatCodes::Format() const
{
    // Raster, rate and PsF flag are taken together from one source, never mixed.
    if (mPayloadPresent)
        return SdiInputFormat{mPayloadRaster, mPayloadRate, mPayloadPsf};
    // Without a payload identifier the rate code tells PsF.
    return SdiInputFormat{mRaster, mRate, mRate == 6 || mRate == 7};
}

QString VideoInFormatText(const SdiInputFormat& format, bool threeG, bool levelB)
{
    if (format.mRate < 1 || format.mRate > 10)
        return QStringLiteral("?? video");

    bool fieldRate = false;
    // Has to run before the rate is formatted, as it sets fieldRate.
    const QString raster = InputRaster(format.mRaster, format.mPsf, fieldRate);
    QString link;
    if (threeG)
        link = levelB ? QStringLiteral("3G-B") : QStringLiteral("3G-A");
    return QStringLiteral("%1%2  %3")
        .arg(raster,
             VideoTexts::RateText(format.mRate, VideoTexts::k4kRateCodes,
                                  fieldRate ? VideoTexts::RateOf::kFields
                                            : VideoTexts::RateOf::kFrames),
             link);
}

QString VideoOutFormatText(int32 rasterCode, int32 rateCode)
{
    return OutputFormatText(rasterCode, rateCode, VideoTexts::k4kRateCodes, true);
}

QString VideoOutFormatTextHdRates(int32 rasterCode, int32 rateCode)
{
    return OutputFormatText(rasterCode, rateCode, VideoTexts::kHdRateCodes, false);
}

QString LedPictureSdiHdmi(int state, bool right)
{
    const char* colour = "off";
    switch (state)
    {
    case 1:
        colour = "green";
        break;
    case 2:
        colour = "red";
        break;
    case 3:
        colour = "amber";
        break;
    default:
        break;
    }
    return QStringLiteral(":/media/images/led%1%2.png")
        .arg(QLatin1String(colour), right ? QStringLiteral("right") : QString());
}

void SetLEDStatusIconSdiHdmi(QLabel* label, int state, bool right)
{
    SetPixmapIfChanged(label, ResourceImage(LedPictureSdiHdmi(state, right)));
}

int GetAudioChannelSrcSdiHdmi(int index)
{
    // Even indices are channels 1-8 and odd ones 9-16: index 5 gives group 1 here and SDI field 2
    // below, which is "SDI3 Ch 9-16".
    return index >= 0 && index <= 7 ? index % 2 : 0;
}

int GetAudioSDISrcSdiHdmi(int index)
{
    return index >= 0 && index <= 7 ? index / 2 : 0;
}

int GetInputAudioSDISrcSdiHdmi(int sdi, int channelGroup)
{
    // The inverse of the two functions above: sdi 2 with group 1 gives 2 * 2 + 1 = 5. An sdi
    // outside 1 to 3 is treated as the first input, leaving just the group.
    const int group = channelGroup != 0 ? 1 : 0;
    return sdi >= 1 && sdi <= 3 ? 2 * sdi + group : group;
}

QString GetSdiInStatusSdiHdmi(bool formatValid, bool matches)
{
    // An invalid format hides a mismatch.
    if (!formatValid)
        return QStringLiteral("(Invalid Fmt)");
    if (!matches)
        return QStringLiteral("(Mismatch)");
    return QString();
}

QString SdiInputStatusTextSdiHdmi(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                  int linkMode, const QString& reference, QString& format)
{
    const bool isHd1080 = format.contains(QLatin1String("1080"));
    // The suffix goes on before the comparison below, so reference must already carry input 1's
    // suffix: " DL" against " DS" is a mismatch even when the rest agrees. Pass a freshly built
    // format each time, as a second call on the same string would append the suffix again.
    if (isHd1080 && levelB3G && linkMode >= 0 && linkMode <= 3)
        format += QLatin1String(kLinkModeSuffixes[linkMode]);
    // Input 1 is the reference itself and matches even without video.
    const bool matches = input == 1 || (reference == format && hasVideo);
    return SelectionText(input, sourceMode, levelB3G, isHd1080, matches);
}

QString SdiInputStatusTextPav4kPlus(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                    const QString& reference, const QString& format)
{
    const bool isHd1080 = format.contains(QLatin1String("1080"));
    // Here input 1 without video is a mismatch too.
    const bool matches = reference == format && hasVideo;
    return SelectionText(input, sourceMode, levelB3G, isHd1080, matches);
}
