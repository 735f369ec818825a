/*
 * Decodes register bytes into video format texts and judges whether each SDI input suits the
 * selected source mode. The input decoder builds a format text; the two status functions search
 * such a text for "1080", compare it with a reference text and hand the result to SelectionText,
 * which words the line. Because the comparison is between whole strings, spacing and suffixes
 * count, and the reference must be built the same way as the format. The output decoders share one
 * raster table but differ in their rate rules, and the remaining helpers map LED states and audio
 * source indices.
 */
#include "models/common/pav4kstatus.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

#include "widgets/statuslabel.h"

namespace
{
// The format texts are translated with the main window's.
QString Tr(const char* text)
{
    // The status functions look for "1080" in the format text they are given, so a translation has
    // to keep those digits.
    return QCoreApplication::translate("MainWindow", text);
}

uint8 Field(const uint8* registers, uint8 reg, uint8 mask, uint8 shift)
{
    // The mask applies to the bits in place, before the shift: 0x60 with mask 0x20 and shift 5
    // gives 1.
    return uint8((registers[reg] & mask) >> shift);
}

// Frame rate of rate codes 1..10, and the field rate an interlaced raster
// shows instead; the other codes have no text.
const char* const kFrameRates[11] = {nullptr, "60",    "59.94", "30", "29.97", "25",
                                     "24",    "23.98", "50",    "48", "47.96"};
// Codes 3 to 7 double the frame rate (code 5 is 25 frames, 50 fields); the others keep the same
// text. Both tables must stay aligned by code.
const char* const kFieldRates[11] = {nullptr, "60",    "59.94", "60", "59.94", "50",
                                     "48",    "47.96", "50",    "48", "47.96"};

// A row has either a progressive text or the interlaced and psf pair. The decoder tests
// progressive first, so a row without it needs both of the others.
struct InputRaster
{
    const char* progressive; // null for the interlace family
    const char* interlaced;
    const char* psf;
};
// Indexed by bits 4 to 6 of the format code, so all eight rows must exist.
const InputRaster kInputRasters[8] = {{nullptr, "1920x1080i", "1920x1080psf"},
                                      {"1280x720p", nullptr, nullptr},
                                      {nullptr, "525i", "525psf"},
                                      {nullptr, "625i", "625psf"},
                                      {"1920x1080p", nullptr, nullptr},
                                      {"2048x1556", nullptr, nullptr},
                                      {"2048x1080p", nullptr, nullptr},
                                      {nullptr, "2048x1080i", "2048x1080psf"}};

// Output raster codes; 0 and 10..15 are 1920x1080i.
const char* OutputRaster(unsigned code, bool& interlaced)
{
    static const char* const kRasters[10] = {"1920x1080i", "1280x720p", "480i",       "576i",
                                             "1920x1080p", "2048x1556", "2048x1080p", "2048x1080i",
                                             "3840x2160p", "4096x2160p"};
    if (code >= 10)
        code = 0;
    // Reported beside the text so that the caller can choose between frame and field rates.
    interlaced = code == 0 || code == 2 || code == 3 || code == 7;
    return kRasters[code];
}

const char* const kLinkModeSuffixes[4] = {" DL", " DS", " DS1", " DS2"};

// The selection line of one input, once the caller has decided whether it matches.
QString SelectionText(int input, int sourceMode, bool levelB3G, bool isHd1080, bool matches)
{
    // Modes 3 and 2 use inputs 1 and 2, mode 1 uses inputs 1 to 4, and the default branch names a
    // single input.
    const QString disabled = QStringLiteral("Disabled");
    switch (sourceMode)
    {
    case 3:
        if (input == 1 || input == 2)
            return QStringLiteral("Select HD-DL %1")
                .arg(matches ? QString() : QStringLiteral("(Mismatch)"));
        return disabled;
    case 2:
        // Without level B the line asks for 3Gb and neither the format nor the match is looked at.
        if (input == 1 || input == 2)
            return levelB3G ? QStringLiteral("Select-2x4K %1")
                                  .arg(GetSdiInStatusPav4kDerivatives(isHd1080, matches))
                            : QStringLiteral("Select-2x4K (Require 3Gb)");
        return disabled;
    case 1:
        if (input >= 1 && input <= 4)
            return QStringLiteral("Select-4x4K %1")
                .arg(GetSdiInStatusPav4kDerivatives(isHd1080, matches));
        return QString();
    default:
        // Modes 4 to 7 stand for SDI 1 to 4: mode 5 selects input 2 and the other inputs read
        // "Disabled". Validity is passed as true, so a single input is never called an invalid
        // format here.
        if (input == sourceMode - 3)
            return QStringLiteral("Select SDI%1 %2")
                .arg(QString::number(input), GetSdiInStatusPav4kDerivatives(true, matches));
        return disabled;
    }
}
} // namespace

QString GetVideoInFormatPav4kDerivatives(const uint8* registers, uint8 reg, bool threeG,
                                         bool levelB)
{
    const uint8 payload = uint8(reg + 2);
    uint8 code = 0;
    bool psf = false;
    // Bit 7 of the byte two registers on decides the source. When it is set, that byte is the code
    // and bit 5 of the next register tells psf; otherwise the code comes from reg itself and psf
    // follows from its rate. The caller's array must therefore reach reg + 3.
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

    // The mask drops bit 7, which only marked the payload byte as usable: 0xC5 gives row 4 and
    // rate 5, "1920x1080p" with "25".
    const InputRaster& raster = kInputRasters[(code >> 4) & 0x07];
    QString format;
    bool fieldRate = false;
    if (raster.progressive)
        format = Tr(raster.progressive);
    else if (psf)
        format = Tr(raster.psf);
    else
    {
        // Only this branch shows field rates: direct code 0x05 reads "1920x1080i50", while 0x06
        // counts as psf and reads "1920x1080psf24".
        format = Tr(raster.interlaced);
        fieldRate = true;
    }
    QString link;
    if (threeG)
        link = levelB ? QStringLiteral("3G-B") : QStringLiteral("3G-A");
    return QStringLiteral("%1%2  %3")
        .arg(format, QLatin1String(fieldRate ? kFieldRates[rate] : kFrameRates[rate]), link);
}

QString GetVideoOutFormatPav4kDerivatives(const uint8* registers, uint8 formatReg, uint8 rateReg)
{
    bool interlaced = false;
    const QString raster = Tr(OutputRaster(registers[formatReg] & 0x0F, interlaced));
    const unsigned rate = registers[rateReg] & 0x0F;
    QString rateText = QStringLiteral("00");
    // Raster 7 with rate 3 reads "2048x1080i60", raster 6 with the same rate "2048x1080p30"; a
    // rate outside 1 to 10 leaves "00".
    if (rate >= 1 && rate <= 10)
        rateText = QLatin1String(interlaced ? kFieldRates[rate] : kFrameRates[rate]);
    return raster + rateText;
}

QString GetVideoOutFormatPav4kDerivativesShift(const uint8* registers, uint8 formatReg,
                                               uint8 formatMask, uint8 formatShift, uint8 rateReg,
                                               uint8 rateMask, uint8 rateShift)
{
    bool interlaced = false;
    // OutputRaster requires the interlaced argument, but the rate below ignores it: raster 0 with
    // rate 3 reads "1920x1080i30" here and "1920x1080i60" in the function above.
    const QString raster =
        Tr(OutputRaster(Field(registers, formatReg, formatMask, formatShift), interlaced));
    const unsigned rate = Field(registers, rateReg, rateMask, rateShift);
    // This table stops at code 8 and never shows a field rate.
    const QString rateText =
        rate >= 1 && rate <= 8 ? QLatin1String(kFrameRates[rate]) : QStringLiteral("00");
    return raster + rateText;
}

QString LedPicturePav4kDerivatives(int state, bool right)
{
    // Stays in force for state 0 and any unknown state. State 3 with right set gives
    // ":/media/images/ledamberright.png".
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

void SetLEDStatusIconPav4kDerivatives(QLabel* label, int state, bool right)
{
    SetPixmapIfChanged(label, QPixmap(LedPicturePav4kDerivatives(state, right)));
}

int GetAudioChannelSrcPav4kDerivatives(int index)
{
    // The index packs a zero-based SDI input and a channel group as 2 * input + group. This takes
    // the group and the next function the input: 5 is input 2, group 1. Indices outside 0 to 7
    // read as 0 in both.
    return index >= 0 && index <= 7 ? index % 2 : 0;
}

int GetAudioSDISrcPav4kDerivatives(int index)
{
    return index >= 0 && index <= 7 ? index / 2 : 0;
}

int GetInputAudioSDISrcPav4kDerivatives(int sdi, int channelGroup)
{
    const int group = channelGroup != 0 ? 1 : 0;
    // Packs what the two functions above unpack: input 2 and group 1 give 5. An input outside 1 to
    // 3 counts as input 0, and any nonzero group as 1.
    return sdi >= 1 && sdi <= 3 ? 2 * sdi + group : group;
}

QString GetSdiInStatusPav4kDerivatives(bool formatValid, bool matches)
{
    // An invalid format outranks a mismatch, so only one remark shows; an empty string means
    // neither applies.
    if (!formatValid)
        return QStringLiteral("(Invalid Fmt)");
    if (!matches)
        return QStringLiteral("(Mismatch)");
    return QString();
}

QString SdiInputStatusTextPav4kDerivatives(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                           int linkMode, const QString& reference, QString& format)
{
    const bool isHd1080 = format.contains(QLatin1String("1080"));
    // Changes the caller's format text, and does so before the comparison below: "1920x1080p60
    // 3G-B" with link mode 0 gains " DL", and matches only a reference that carries the same
    // suffix.
    if (isHd1080 && levelB3G && linkMode >= 0 && linkMode <= 3)
        format += QLatin1String(kLinkModeSuffixes[linkMode]);
    // Input 1 counts as matching even without video; the other inputs need both video and an equal
    // text.
    const bool matches = input == 1 || (reference == format && hasVideo);
    return SelectionText(input, sourceMode, levelB3G, isHd1080, matches);
}

QString SdiInputStatusTextPav4kPlus(int input, int sourceMode, bool hasVideo, bool levelB3G,
                                    const QString& reference, const QString& format)
{
    const bool isHd1080 = format.contains(QLatin1String("1080"));
    // Unlike the function above, input 1 gets no exemption and the format is compared as given,
    // with no link suffix added.
    const bool matches = reference == format && hasVideo;
    return SelectionText(input, sourceMode, levelB3G, isHd1080, matches);
}
