/*
 * Turns a raw register image into a ZebStatus through one constexpr table, then turns the decoded
 * codes into the short texts the panels show. Parse runs the table and afterwards works out the
 * one field that has no bits of its own. The text functions take the decoded struct or a bare code
 * and never touch a register. The SDI, reference and output-format texts end in the helper Rate,
 * whose flag decides whether an interlaced code is read as a field rate or as a frame rate.
 */
#include "models/zebfamily/zebstatus.h"

#include <QCoreApplication>

#include "models/common/statusfield.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"

using VideoTexts::RateOf;

namespace
{
// A rate code as its text; the interlaced codes 3 to 5 as field rates when fields.
QString Rate(int code, bool fields)
{
    // Codes 3 to 5 have two readings, so the caller chooses: VidFormatString with format 0 and
    // code 3 asks for fields, but with psf set it asks for frames.
    const bool fieldRate = fields && code >= 3 && code <= 5;
    const QString text = VideoTexts::RateText(code, VideoTexts::kHdRateCodes,
                                              fieldRate ? RateOf::kFields : RateOf::kFrames);
    return text.isEmpty() ? QStringLiteral("?") : text;
}

// A PsF input is a frame carried as two fields: a field or frame-pair rate
// (60, 59.94, 50) is halved; the code of the halved rate, read as frames.
int PsfRateCode(int code)
{
    // The result must go to Rate with fields false, as SdiInFormat does. Codes 1, 2 and 8 become
    // 3, 4 and 5; another code is taken to be a frame rate already and passes unchanged.
    switch (code)
    {
    case 1:
        return 3;
    case 2:
        return 4;
    case 8:
        return 5;
    default:
        return code;
    }
}

// The status registers' bit fields, in register order.
constexpr CStatusField<ZebStatus> kZebStatus[] = {
    StatusField(&ZebStatus::mSdiPresence, Bits(10, 0xC0)),
    StatusField(&ZebStatus::mSdiFamily, Bits(10, 0x30)),
    StatusField(&ZebStatus::mSdiCode, Bits(10, 0x0F)),
    StatusField(&ZebStatus::mSdLines, Bits(11, 0x0E)),
    StatusField(&ZebStatus::mSdiFractional, Bits(11, 0x01)),
    StatusField(&ZebStatus::mRefProgressive, Bits(12, 0x80)),
    StatusField(&ZebStatus::mRefLines, Bits(12, 0x70)),
    StatusField(&ZebStatus::mRefRate, Bits(12, 0x0F)),
    StatusField(&ZebStatus::mRefPresent, Bits(13, 0x80)),
    StatusField(&ZebStatus::mUpconvert, Bits(14, 0x38)),
    StatusField(&ZebStatus::mDownconvert, Bits(14, 0x07)),
    StatusField(&ZebStatus::mAspectConvert, Bits(15, 0xE0)),
    StatusField(&ZebStatus::mOutputPsf, Bits(15, 0x10)),
    StatusField(&ZebStatus::mOutputFrozen, Bits(15, 0x08)),
    StatusField(&ZebStatus::mOutputBlack, Bits(15, 0x04)),
    StatusField(&ZebStatus::mGenlock, Bits(15, 0x03)),
    StatusField(&ZebStatus::mInputRate, Bits(16, 0x0F)),
    StatusField(&ZebStatus::mOutputWide, Bits(17, 0x80)),
    StatusField(&ZebStatus::mOutputFormat, Bits(17, 0x70)),
    StatusField(&ZebStatus::mOutputRate, Bits(17, 0x0F)),
    StatusField(&ZebStatus::mUsbControl, Bits(18, 0x80)),
    StatusField(&ZebStatus::mHdmiOk, Bits(18, 0x40)),
    StatusField(&ZebStatus::mHdmiProtocol, Bits(18, 0x30)),
    StatusField(&ZebStatus::mHdmiColorSpace, Bits(18, 0x0C)),
    StatusField(&ZebStatus::mHdmiColorRange, Bits(18, 0x03)),
    StatusField(&ZebStatus::mLed, Bits(19, 0xC0)),
    StatusField(&ZebStatus::mHdmiAudio, Bits(19, 0x30)),
    StatusField(&ZebStatus::mAnalogPair, Bits(19, 0x07)),
    StatusField(&ZebStatus::mSdiPsf, Bits(22, 0x80)),
};
// A table that the check rejects stops the build, so a changed row is tested before it can decode
// anything.
static_assert(IsSoundStatusTable(kZebStatus));
} // namespace

ZebStatus ZebStatus::Parse(const uint8* r)
{
    // mSdiPresent has no row in the table, so it has to be set after the decode. The two presence
    // bits arrive shifted down, and 3 means that both are set.
    ZebStatus s = DecodedStatus<ZebStatus>(r, kZebStatus);
    s.mSdiPresent = s.mSdiPresence == 3;
    return s;
}

namespace ZebTexts
{
QString SdiInFormat(const ZebStatus& s)
{
    const QString noVideo = WindowTr("No Video");
    // Presence is tested first because a family of 0 is also a real value, HD, and would otherwise
    // be looked up as a format.
    if (!s.mSdiPresent)
        return noVideo;
    // SD needs no format lookup: line standard 2 gives 525, and any other value reads as 625.
    if (s.mSdiFamily == 1)
        return QLatin1String(s.mSdLines == 2 ? "525i59.94" : "625i50");
    const VideoTexts::HdSdiFormat format =
        VideoTexts::HdSdiFormatOf(s.mSdiFamily, s.mSdiCode, VideoTexts::PsfSpelling::kCapital,
                                  VideoTexts::HdCode14::k1080i50);
    // A code the lookup does not know is shown in the same way as a missing signal.
    if (!format.IsKnown())
        return noVideo;
    const bool interlaced = format.mScan == QLatin1String("i");
    const int rate = format.RateCode(s.mSdiFractional);
    // PsF replaces the scan letter from the lookup. Rate code 1 (60) becomes 3 and is read as
    // frames, so the size is followed by "PsF" and 30.
    if (s.mSdiPsf)
        return format.mSize + QStringLiteral("PsF") + Rate(PsfRateCode(rate), false);
    return format.mSize + format.mScan + Rate(rate, interlaced);
}

QString RefInFormat(const ZebStatus& s)
{
    if (!s.mRefPresent)
        return WindowTr("No Ref");
    static const char* const kLines[] = {"?", "525", "625", "720", "1080"};
    const QString lines = TextOf(kLines, s.mRefLines, QStringLiteral("?"));
    const int code = s.mRefRate;
    // Without a rate code from 1 to 8 no scan can be named, so lines code 4 with rate code 0 gives
    // "1080?".
    if (code < 1 || code > 8)
        return lines + QStringLiteral("?");
    // Progressive codes, or progressive by register 12 bit 7; else 3 to 5
    // interlaced (field rates) and 6, 7 PsF.
    QString scan = QStringLiteral("p");
    bool fields = false;
    // With the progressive bit clear, code 3 gives "i" and a field rate. With the bit set, the
    // same code keeps "p" and is read as a frame rate.
    if (!s.mRefProgressive && code >= 3 && code <= 5)
    {
        scan = QStringLiteral("i");
        fields = true;
    }
    else if (!s.mRefProgressive && (code == 6 || code == 7))
        scan = QStringLiteral("psf");
    return lines + scan + Rate(code, fields);
}

QString VidFormatString(uint8 format, uint8 rate, bool psf, bool wide)
{
    QString text;
    switch (format)
    {
    case 0:
        text = QLatin1String(psf ? "1080psf" : "1080i");
        break;
    case 1:
        text = QStringLiteral("720p");
        break;
    case 2:
        text = QStringLiteral("525i");
        break;
    case 3:
        text = QStringLiteral("625i");
        break;
    case 4:
        text = QLatin1String(wide ? "2Kx1080p" : "1080p");
        break;
    default:
        text = QStringLiteral("?");
        break;
    }
    // The name changes with psf for format 0 only, but the rate is read as frames for formats 0, 2
    // and 3 whenever psf is set.
    const bool fields = (format == 0 || format == 2 || format == 3) && !psf;
    return text + Rate(rate, fields);
}

QString OutputFormatStatus(const ZebStatus& s)
{
    switch (s.mOutputFormat)
    {
    case 0:
        return QLatin1String(s.mOutputPsf ? "1080psf" : "1080i");
    case 1:
        return QStringLiteral("720p");
    case 2:
    case 3:
        return QStringLiteral("SD");
    case 4:
        // Codes 1, 2 and 8 are the 60, 59.94 and 50 rates; every other code, known or not, counts
        // as low.
        return QLatin1String(s.mOutputRate == 1 || s.mOutputRate == 2 || s.mOutputRate == 8
                                 ? "1080p (high)"
                                 : "1080p (low)");
    default:
        return QStringLiteral("??");
    }
}

QString GenlockStatus(int genlock)
{
    static const char* const kTexts[] = {"Reference", "Input", "Free Run", "?Auto?"};
    // Code 3 and the fallback share one text, so an out-of-range code cannot be told from it on
    // screen.
    return TextOf(kTexts, genlock, QStringLiteral("?Auto?"));
}

QString UpconvertStatus(int upconvert)
{
    static const char* const kTexts[] = {"Full Screen", "4x3 Pillar", "14x9 Pillar", "LB To Full",
                                         "Wide Zoom"};
    // The register field is three bits wide but the table has five texts, so codes 5 to 7 end in
    // the fallback.
    return TextOf(kTexts, upconvert, QStringLiteral("???"));
}

QString DownconvertStatus(int downconvert)
{
    static const char* const kTexts[] = {"Letterbox", "Crop", "Anamorphic", "14x9", "Auto AFD"};
    return TextOf(kTexts, downconvert, QStringLiteral("???"));
}

QString AspectConvertStatus(int aspect)
{
    static const char* const kTexts[] = {"Letterbox", "H Crop", "Pillarbox",
                                         "V Crop",    "14x9",   "Off"};
    return TextOf(kTexts, aspect, QStringLiteral("???"));
}

QString LossOfInputStatus(int lossOfInputMode)
{
    if (lossOfInputMode == 1)
        return QStringLiteral("Freeze");
    if (lossOfInputMode == 2)
        return QStringLiteral("Mute");
    // Mode 0 and any unknown mode both read as Black.
    return QStringLiteral("Black");
}
} // namespace ZebTexts
