/*
 * Turns the raw status registers into typed fields, and those fields or the block's settings into
 * display text. Parse runs first and needs only the register image; SdiInFormat then works from
 * the parsed struct alone. VidFormatString and AnalogOutput take their codes from the caller, so
 * they can describe settings as well as reported status. The functions share no state, and a code
 * they don't know becomes a placeholder text instead of an error.
 */
#include "models/fenwix4/fenwix4status.h"

#include <QCoreApplication>

#include "models/common/statusfield.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/fenwix4/fenwix4block.h"

namespace
{
// The FENWIX4 names interlaced pictures by their frame rate.
QString FormatText(const VideoTexts::HdSdiFormat& format, bool fractional)
{
    return format.mSize + format.mScan +
           VideoTexts::RateText(format.RateCode(fractional), VideoTexts::kHdRateCodes);
}

// The status registers' bit fields, in register order.
constexpr CStatusField<Fenwix4Status> kFenwix4Status[] = {
    StatusField(&Fenwix4Status::mSdiPresence, Bits(10, 0xC0)),
    StatusField(&Fenwix4Status::mSdiFamily, Bits(10, 0x30)),
    StatusField(&Fenwix4Status::mSdiCode, Bits(10, 0x0F)),
    StatusField(&Fenwix4Status::mSdLines, Bits(11, 0x0E)),
    StatusField(&Fenwix4Status::mSdiFractional, Bits(11, 0x01)),
    StatusField(&Fenwix4Status::mOwnFormat, Bits(12, 0x80)),
    StatusField(&Fenwix4Status::mOwnRgb, Bits(12, 0x40)),
    StatusField(&Fenwix4Status::mOwnPedestal, Bits(12, 0x20)),
    StatusField(&Fenwix4Status::mOwnFocus, Bits(12, 0x04)),
    StatusField(&Fenwix4Status::mOwnGraticule, Bits(12, 0x02)),
    StatusField(&Fenwix4Status::mUsbControl, Bits(12, 0x01)),
    StatusField(&Fenwix4Status::mDownconvert, Bits(14, 0x07)),
    StatusField(&Fenwix4Status::mAspectConvert, Bits(15, 0xE0)),
    StatusField(&Fenwix4Status::mOutputPsf, Bits(15, 0x10)),
    StatusField(&Fenwix4Status::mOutputWide, Bits(17, 0x80)),
    StatusField(&Fenwix4Status::mOutputFormat, Bits(17, 0x70)),
    StatusField(&Fenwix4Status::mOutputRate, Bits(17, 0x0F)),
    StatusField(&Fenwix4Status::mLed, Bits(19, 0xC0)),
    StatusField(&Fenwix4Status::mGraticule, Bits(22, 0x80)),
};
static_assert(IsSoundStatusTable(kFenwix4Status));
} // namespace

Fenwix4Status Fenwix4Status::Parse(const uint8* r)
{
    Fenwix4Status s = DecodedStatus<Fenwix4Status>(r, kFenwix4Status);
    // Both presence bits must be set: a register 10 of 0xC5 gives presence 3, family 0 and code 5,
    // while 0x85 gives presence 2 and counts as no input.
    s.mSdiPresent = s.mSdiPresence == 3;
    return s;
}

namespace Fenwix4Texts
{
Fenwix4Input SdiInFormat(const Fenwix4Status& s)
{
    Fenwix4Input input;
    input.mText = WindowTr("No Video");
    if (!s.mSdiPresent)
        return input;
    // Family 1 is named by its line count alone; any count code but 2 reads as 625 lines.
    if (s.mSdiFamily == 1)
    {
        input.mSd = true;
        input.mText = QLatin1String(s.mSdLines == 2 ? "525i29.97" : "625i25");
    }
    // Family 2 sets neither mHd nor mSd, so a caller can't take one flag as the opposite of the
    // other.
    input.mHd = s.mSdiFamily == 0;
    const VideoTexts::HdSdiFormat format = VideoTexts::HdSdiFormatOf(
        s.mSdiFamily, s.mSdiCode, VideoTexts::PsfSpelling::kLower, VideoTexts::HdCode14::k1080p50);
    if (format.IsKnown())
        input.mText = FormatText(format, s.mSdiFractional);
    // Presence follows the text, not the presence bits: a detected input whose format stays
    // unnamed keeps "No Video" and reports false, even with mHd set. Both WindowTr calls must use
    // the same string for this comparison to hold.
    input.mPresent = input.mText != WindowTr("No Video");
    return input;
}

QString VidFormatString(uint8 format, uint8 rate, bool psf, bool wide, bool& is525)
{
    is525 = format == 2;
    static const char* const kFormats[] = {nullptr, "720p", "525i", "625i", nullptr};
    QString text;
    // Formats 0 and 4 are settled before the table lookup because their names depend on psf or
    // wide; their table entries are null and must not reach QLatin1String. The format < 4 test
    // also keeps larger codes from indexing past the table, so 5 gives "?".
    if (format == 0)
        text = QLatin1String(psf ? "1080psf" : "1080i");
    else if (format == 4)
        text = QLatin1String(wide ? "2Kx1080p" : "1080p");
    else if (format < 4)
        text = QLatin1String(kFormats[format]);
    else
        text = QStringLiteral("?");
    const QString rateText = VideoTexts::RateText(rate, VideoTexts::kHdRateCodes);
    return text + (rateText.isEmpty() ? QStringLiteral("?") : rateText);
}

Fenwix4AnalogOutput AnalogOutput(const CFenwix4& block)
{
    Fenwix4AnalogOutput out;
    const char* names[4] = {"???", "???", "???", "???"};
    if (block.mAnalogOutFormat == 0)
    {
        out.mComposite = true;
        names[0] = "Composite";
        names[1] = "Y";
        names[2] = "C";
        names[3] = "S-Video";
    }
    else if (block.mAnalogOutFormat == 1 && block.mAnalogOutColorSpace == 1)
    {
        names[0] = "G";
        names[1] = "B";
        names[2] = "R";
        names[3] = "RGB";
    }
    else if (block.mAnalogOutFormat == 1)
    {
        names[0] = "Y";
        names[1] = "Pb";
        names[2] = "Pr";
        names[3] = block.mAnalogOutColorDiff == 0 ? "SMPTE" : "Betacam";
    }
    // The first three names label the connectors; the fourth is the signal's overall name, so
    // "S-Video" or "RGB" goes to mColorSpace.
    for (int i = 0; i < 3; ++i)
        out.mConnectors[i] = QLatin1String(names[i]);
    out.mColorSpace = QLatin1String(names[3]);
    return out;
}
} // namespace Fenwix4Texts
