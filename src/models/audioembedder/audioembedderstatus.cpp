/*
 * Turns status fields of the audio embedders into label texts and LED pixmaps. The functions keep
 * no state between calls. The format text is put together from the VideoTexts lookups, the group
 * and AES texts go bit by bit through FourWords, and the LED setters choose an icon name and pass
 * its image to SetPixmapIfChanged.
 */
#include "models/audioembedder/audioembedderstatus.h"

#include <QCoreApplication>
#include <QLabel>

#include "models/common/modelimages.h"
#include "models/common/videotexts.h"
#include "widgets/statuslabel.h"

namespace
{
const QString kAbsent = QStringLiteral("-------");

// "%1 %2 %3 %4" of four words.
QString FourWords(const QString (&words)[4])
{
    return QStringLiteral("%1 %2 %3 %4").arg(words[0], words[1], words[2], words[3]);
}
} // namespace

QString GetSdiVideoFormat_3GOX_OXA(unsigned char standard, unsigned char rate, bool threeG,
                                   bool levelB, bool psf)
{
    // Codes above 7 cannot come from the 3-bit field; they read as 1080i.
    const int code = standard > 7 ? 0 : standard;
    // psf counts only for an interlaced standard; a progressive one keeps its native scan and
    // frame rate whatever psf says.
    const bool interlacedStandard = VideoTexts::NativeScan(code) == VideoTexts::kScanInterlaced;
    const bool interlaced = interlacedStandard && !psf;
    const VideoTexts::Scan scan =
        interlacedStandard && psf ? VideoTexts::kScanPsf : VideoTexts::NativeScan(code);

    const QString rateText = VideoTexts::RateText(rate, VideoTexts::kHdRateCodes,
                                                  interlaced ? VideoTexts::RateOf::kFields
                                                             : VideoTexts::RateOf::kFrames);
    if (rateText.isEmpty())
        return QStringLiteral("?? video");

    const QString name = VideoTexts::RasterText(code) + VideoTexts::ScanLetter(scan);
    const QString level = !threeG  ? QString()
                          : levelB ? QStringLiteral("3G-B")
                                   : QStringLiteral("3G-A");
    // Outside 3G the level is empty, so the text ends in the two spaces.
    return QStringLiteral("%1%2  %3").arg(name, rateText, level);
}

void SetLEDStatusIcon_3GOX_OXA(QLabel* label, int state, bool right)
{
    if (!label)
        return;
    // Indexed by state, so the order must stay red, green, amber; the range test below keeps other
    // states off the array.
    static const char* const kColours[] = {"ledred", "ledgreen", "ledamber"};
    QString name =
        state >= 0 && state <= 2 ? QLatin1String(kColours[state]) : QStringLiteral("ledoff");
    // The dark icon takes the suffix too, giving "ledoffright".
    if (right)
        name += QStringLiteral("right");
    SetPixmapIfChanged(label, ModelImage(name));
}

void SetLEDStatusIcon_OG(QLabel* first, QLabel* second, int state)
{
    // State 2 is in both tests; a state outside 0 to 2 is in neither and darkens both LEDs.
    const bool firstLit = state == 1 || state == 2;
    const bool secondLit = state == 0 || state == 2;
    const QString on = QStringLiteral("ledgreendot");
    const QString off = QStringLiteral("ledoffdot");
    if (first)
        SetPixmapIfChanged(first, ModelImage(firstLit ? on : off));
    if (second)
        SetPixmapIfChanged(second, ModelImage(secondLit ? on : off));
}

// Bits above 3 are ignored.
QString GroupsPresentText(unsigned bits)
{
    QString words[4];
    for (int group = 0; group < 4; ++group)
        words[group] = (bits >> group) & 1 ? QStringLiteral("Grp%1").arg(group + 1) : kAbsent;
    return FourWords(words);
}

QString AesPairWord(unsigned bits, int pair)
{
    // The range is tested first, so the shift never gets a negative count.
    if (pair < 0 || pair > 3 || !((bits >> pair) & 1))
        return kAbsent;
    // Pair 2 gives "Ch5/6".
    return QStringLiteral("Ch%1/%2").arg(2 * pair + 1).arg(2 * pair + 2);
}

QString AesPairsText(unsigned bits)
{
    QString words[4];
    for (int pair = 0; pair < 4; ++pair)
        words[pair] = AesPairWord(bits, pair);
    return FourWords(words);
}
