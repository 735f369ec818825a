/*
 * Turns the status codes of the 12G audio embedders into the texts and the LED picture the panel
 * shows. The functions keep no state between calls: each looks its codes up in constant tables and
 * has a fallback for codes outside them, so a register image with unexpected values still gives
 * something to display.
 */
#include "models/ox12g/ox12gstatus.h"

#include <QCoreApplication>
#include <QLabel>

#include "models/common/modelimages.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "widgets/statuslabel.h"

namespace
{
struct CFormat
{
    const char* mName;
    // Where a form is null, the lookup falls back to mName.
    const char* mPsfName; // the PsF form; null: none
    const char* mUhdName; // the 2160-line form for link modes 4 and 5; null: none
    bool mInterlaced;
};

// Indexed by the standard code, so the order of the rows is fixed by the device.
constexpr CFormat kFormats[8] = {
    {"1920x1080i", "1920x1080PsF", nullptr, true},
    {"1280x720p", nullptr, nullptr, false},
    {"525i", "525PsF", nullptr, true},
    {"625i", "625PsF", nullptr, true},
    {"1920x1080p", nullptr, "3840x2160p", false},
    {"1556", nullptr, nullptr, true},
    {"2048x1080p", nullptr, "4096x2160p", false},
    {"2048x1080i", "2048x1080PsF", nullptr, true},
};

// The field rates stop at code 8; the frame rates go on to 47.96.
constexpr uint32 kFieldRateCodes = VideoTexts::RateCodes(1, 8);
constexpr uint32 kFrameRateCodes = VideoTexts::RateCodes(1, 10);
} // namespace

QString GetSdiVideoFormat_12GOX_OXA(uint8 standard, uint8 rate, bool threeG, uint8 linkMode,
                                    bool levelB, bool frameRateFlag, bool psf)
{
    QString name = QStringLiteral("??");
    bool interlaced = true;
    if (standard < 8)
    {
        const CFormat& f = kFormats[standard];
        const bool uhd = linkMode == 4 || linkMode == 5;
        // PsF is tried before the 2160-line name. Standard 4 at link mode 5 gives "3840x2160p";
        // standard 1 has no such form and stays "1280x720p".
        const char* text = psf && f.mPsfName   ? f.mPsfName
                           : uhd && f.mUhdName ? f.mUhdName
                                               : f.mName;
        name = WindowTr(text);
        interlaced = f.mInterlaced;
    }
    // PsF and flagged formats are interlaced by name but quote frame rates, so they use the longer
    // code range.
    const bool fieldRates = interlaced && !psf && !frameRateFlag;
    const QString rateText =
        fieldRates ? VideoTexts::RateText(rate, kFieldRateCodes, VideoTexts::RateOf::kFields)
                   : VideoTexts::RateText(rate, kFrameRateCodes, VideoTexts::RateOf::kFrames);
    // Without a rate text the whole result is replaced, even when the standard was known.
    if (rateText.isEmpty())
        return QStringLiteral("?? video");
    const QString suffix = !threeG  ? QString()
                           : levelB ? QStringLiteral("  3G-B")
                                    : QStringLiteral("  3G-A");
    return QStringLiteral("%1%2%3").arg(name, rateText, suffix);
}

QString GetInputHdrStatus_12GOX_OXA(int colorimetry, int transfer)
{
    static const char* const kTransfers[] = {"SDR / ", "HLG / ", "PQ / ", "Unspecified / "};
    static const char* const kColorimetries[] = {"BT.709", "Reserved", "BT.2020", "Unknown"};
    // Codes outside 0 to 2, negative ones included, use the last entry: transfer 1 with
    // colorimetry 2 reads "HLG / BT.2020", transfer 7 "Unspecified / ".
    const int t = transfer >= 0 && transfer < 3 ? transfer : 3;
    const int c = colorimetry >= 0 && colorimetry < 3 ? colorimetry : 3;
    return QLatin1String(kTransfers[t]) + QLatin1String(kColorimetries[c]);
}

void SetLEDStatusIcon_12GOX_OXA(QLabel* label, int linkMode, bool on)
{
    if (!label)
        return;
    static const char* const kDots[] = {"ledreddot", "ledgreendot",  "ledamberdot",
                                        "ledoffdot", "ledpurpledot", "ledbluedot"};
    // The range test comes before the lookup, so state 6, the panel's value for no video, never
    // indexes the table.
    const char* dot = on && linkMode >= 0 && linkMode < 6 ? kDots[linkMode] : "ledoffdot";
    SetPixmapIfChanged(label, ModelImage(QLatin1String(dot)));
}

QString SamplingText(int sampling, int bitDepth)
{
    static const char* const kSampling[] = {"4:2:2 YCbCr ", "4:4:4 RGB ", "4:4:4 YCbCr ",
                                            "4:4:4 XYZ "};
    static const char* const kDepths[] = {"8Bit", "10Bit", "12Bit", "Unk "};
    // The masks keep both indexes within 0 to 3: sampling 2 with depth 1 gives "4:4:4 YCbCr
    // 10Bit".
    return QLatin1String(kSampling[sampling & 3]) + QLatin1String(kDepths[bitDepth & 3]);
}
