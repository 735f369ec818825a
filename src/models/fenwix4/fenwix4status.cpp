#include "models/fenwix4/fenwix4status.h"

#include <QCoreApplication>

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
} // namespace

Fenwix4Status Fenwix4Status::Parse(const uint8* r)
{
    Fenwix4Status s;
    if (!r)
        return s;
    s.mSdiPresent = (r[10] & 0xC0) == 0xC0;
    s.mSdiFamily = (r[10] >> 4) & 3;
    s.mSdiCode = r[10] & 0x0F;
    s.mSdiFractional = (r[11] & 1) != 0;
    s.mSdLines = (r[11] >> 1) & 7;
    s.mUsbControl = (r[12] & 0x01) != 0;
    s.mOwnGraticule = (r[12] >> 1) & 1;
    s.mOwnFocus = (r[12] >> 2) & 1;
    s.mOwnPedestal = (r[12] >> 5) & 1;
    s.mOwnRgb = (r[12] & 0x40) != 0;
    s.mOwnFormat = (r[12] >> 7) & 1;
    s.mDownconvert = r[14] & 7;
    s.mOutputPsf = (r[15] & 0x10) != 0;
    s.mAspectConvert = (r[15] >> 5) & 7;
    s.mOutputRate = r[17] & 0x0F;
    s.mOutputFormat = (r[17] >> 4) & 7;
    s.mOutputWide = (r[17] & 0x80) != 0;
    s.mLed = (r[19] >> 6) & 3;
    s.mGraticule = (r[22] >> 7) & 1;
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
    if (s.mSdiFamily == 1)
    {
        input.mSd = true;
        input.mText = QLatin1String(s.mSdLines == 2 ? "525i29.97" : "625i25");
    }
    input.mHd = s.mSdiFamily == 0;
    const VideoTexts::HdSdiFormat format = VideoTexts::HdSdiFormatOf(
        s.mSdiFamily, s.mSdiCode, VideoTexts::PsfSpelling::kLower, VideoTexts::HdCode14::k1080p50);
    if (format.IsKnown())
        input.mText = FormatText(format, s.mSdiFractional);
    input.mPresent = input.mText != WindowTr("No Video");
    return input;
}

QString VidFormatString(uint8 format, uint8 rate, bool psf, bool wide, bool& is525)
{
    is525 = format == 2;
    static const char* const kFormats[] = {nullptr, "720p", "525i", "625i", nullptr};
    QString text;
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
    for (int i = 0; i < 3; ++i)
        out.mConnectors[i] = QLatin1String(names[i]);
    out.mColorSpace = QLatin1String(names[3]);
    return out;
}
} // namespace Fenwix4Texts
