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
uint8 Field(const uint8* registers, uint8 reg, uint8 mask, uint8 shift)
{
    return uint8((registers[reg] & mask) >> shift);
}

// The scans each input raster comes in: the 1080-line and SD rasters are
// interlaced or PsF, the others progressive (2048x1556 without a letter).
QString InputRaster(unsigned standard, bool psf, bool& fieldRate)
{
    using namespace VideoTexts;
    Scan scan = NativeScan(int(standard));
    if (scan == kScanInterlaced && psf)
        scan = kScanPsf;
    fieldRate = scan == kScanInterlaced;
    return RasterText(int(standard), RasterNames::kFull) + ScanLetter(scan);
}

// Output raster codes; 0 and 10..15 are 1920x1080i.
const char* OutputRaster(unsigned code, bool& interlaced)
{
    static const char* const kRasters[10] = {"1920x1080i", "1280x720p", "480i",       "576i",
                                             "1920x1080p", "2048x1556", "2048x1080p", "2048x1080i",
                                             "3840x2160p", "4096x2160p"};
    if (code >= 10)
        code = 0;
    interlaced = code == 0 || code == 2 || code == 3 || code == 7;
    return kRasters[code];
}

const char* const kLinkModeSuffixes[4] = {" DL", " DS", " DS1", " DS2"};

// The selection line of one input, once the caller has decided whether it matches.
QString SelectionText(int input, int sourceMode, bool levelB3G, bool isHd1080, bool matches)
{
    const QString disabled = QStringLiteral("Disabled");
    switch (sourceMode)
    {
    case 3:
        if (input == 1 || input == 2)
            return QStringLiteral("Select HD-DL %1")
                .arg(matches ? QString() : QStringLiteral("(Mismatch)"));
        return disabled;
    case 2:
        if (input == 1 || input == 2)
            return levelB3G ? QStringLiteral("Select-2x4K %1")
                                  .arg(GetSdiInStatusSdiHdmi(isHd1080, matches))
                            : QStringLiteral("Select-2x4K (Require 3Gb)");
        return disabled;
    case 1:
        if (input >= 1 && input <= 4)
            return QStringLiteral("Select-4x4K %1").arg(GetSdiInStatusSdiHdmi(isHd1080, matches));
        return QString();
    default:
        if (input == sourceMode - 3)
            return QStringLiteral("Select SDI%1 %2")
                .arg(QString::number(input), GetSdiInStatusSdiHdmi(true, matches));
        return disabled;
    }
}
} // namespace

QString GetVideoInFormatSdiHdmi(const uint8* registers, uint8 reg, bool threeG, bool levelB)
{
    const uint8 payload = uint8(reg + 2);
    uint8 code = 0;
    bool psf = false;
    if (registers[payload] & 0x80)
    {
        code = registers[payload];
        psf = Field(registers, uint8(reg + 3), 0x20, 5) != 0;
    }
    else
    {
        code = registers[reg];
        psf = ((code >> 1) & 0x07) == 3; // direct rate codes 6 and 7
    }
    const unsigned rate = code & 0x0F;
    if (rate == 0 || rate > 10)
        return QStringLiteral("?? video");

    bool fieldRate = false;
    const QString format = InputRaster((code >> 4) & 0x07, psf, fieldRate);
    QString link;
    if (threeG)
        link = levelB ? QStringLiteral("3G-B") : QStringLiteral("3G-A");
    return QStringLiteral("%1%2  %3")
        .arg(format,
             VideoTexts::RateText(int(rate), VideoTexts::k4kRateCodes,
                                  fieldRate ? VideoTexts::RateOf::kFields
                                            : VideoTexts::RateOf::kFrames),
             link);
}

QString GetVideoOutFormatSdiHdmi(const uint8* registers, uint8 formatReg, uint8 rateReg)
{
    bool interlaced = false;
    const QString raster = WindowTr(OutputRaster(registers[formatReg] & 0x0F, interlaced));
    const unsigned rate = registers[rateReg] & 0x0F;
    const QString rateText = VideoTexts::RateText(int(rate), VideoTexts::k4kRateCodes,
                                                  interlaced ? VideoTexts::RateOf::kFields
                                                             : VideoTexts::RateOf::kFrames);
    return raster + (rateText.isEmpty() ? QStringLiteral("00") : rateText);
}

QString GetVideoOutFormatSdiHdmiShift(const uint8* registers, uint8 formatReg, uint8 formatMask,
                                      uint8 formatShift, uint8 rateReg, uint8 rateMask,
                                      uint8 rateShift)
{
    bool interlaced = false;
    const QString raster =
        WindowTr(OutputRaster(Field(registers, formatReg, formatMask, formatShift), interlaced));
    const unsigned rate = Field(registers, rateReg, rateMask, rateShift);
    // These converters report codes 1 to 8 only, and never a field rate.
    const QString rateText = VideoTexts::RateText(int(rate), VideoTexts::kHdRateCodes);
    return raster + (rateText.isEmpty() ? QStringLiteral("00") : rateText);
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
    return index >= 0 && index <= 7 ? index % 2 : 0;
}

int GetAudioSDISrcSdiHdmi(int index)
{
    return index >= 0 && index <= 7 ? index / 2 : 0;
}

int GetInputAudioSDISrcSdiHdmi(int sdi, int channelGroup)
{
    const int group = channelGroup != 0 ? 1 : 0;
    return sdi >= 1 && sdi <= 3 ? 2 * sdi + group : group;
}

QString GetSdiInStatusSdiHdmi(bool formatValid, bool matches)
{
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
    if (isHd1080 && levelB3G && linkMode >= 0 && linkMode <= 3)
        format += QLatin1String(kLinkModeSuffixes[linkMode]);
    const bool matches = input == 1 || (reference == format && hasVideo);
    return SelectionText(input, sourceMode, levelB3G, isHd1080, matches);
}

QString SdiInputStatusTextPav4kPlus(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                    const QString& reference, const QString& format)
{
    const bool isHd1080 = format.contains(QLatin1String("1080"));
    const bool matches = reference == format && hasVideo;
    return SelectionText(input, sourceMode, levelB3G, isHd1080, matches);
}

void SetSdiInputStatusSdiHdmi(int input, QLabel* label, int sourceMode, bool hasVideo,
                              bool levelB3G, int linkMode, const QString& reference,
                              QString& format)
{
    label->setText(SdiInputStatusTextSdiHdmi(input, sourceMode, hasVideo, levelB3G, linkMode,
                                             reference, format));
    SetStatusColor(label, true, false);
}
