/*
 * Turns the converter's raw status registers and its setting block into the texts and colours of a
 * panel's labels. Constant tables tie each field to a register and a bit mask; the Parse functions
 * run them over the register image, first for the converter as a whole, then for each of the two
 * SDI inputs. DecodeDyeBinStatus then builds the labels from those fields. From the block it takes
 * the settings that have no status field, and the choices that decide a label's colour or wording.
 * The text helpers keep no state between calls.
 */
#include "models/dyebin/dyebinstatus.h"

#include <QCoreApplication>

#include "models/common/sdihdmistatus.h"
#include "models/common/statusfield.h"
#include "models/common/videotexts.h"
#include "models/dyebin/dyebinblock.h"

namespace
{
// Looks the text up in the panel's translation context, so that context name has to stay as it is
// for existing translations to be found. Without a translation Qt returns the source text.
QString Tr(const char* text)
{
    return QCoreApplication::translate("DyeBinPanel", text);
}

// For codes without a text: a two-bit field can read 3 where its list has only three entries.
const QString kDashes = QStringLiteral("---");

// An SDI input's own rows beside kSdiInputFormatRows, its registers counted
// from the first.
constexpr CStatusField<DyeBinSdiInputStatus> kDyeBinSdiInputStatus[] = {
    StatusField(&DyeBinSdiInputStatus::mLevelB, Bits(0, 0x80)),
    StatusField(&DyeBinSdiInputStatus::mState, Bits(1, 0x0C)),
    StatusField(&DyeBinSdiInputStatus::mLinkMode, Bits(1, 0x03)),
    StatusField(&DyeBinSdiInputStatus::mPayloadTransport, Bits(3, 0xC0)),
    StatusField(&DyeBinSdiInputStatus::mPayloadProgressive, Bits(3, 0x10)),
    StatusField(&DyeBinSdiInputStatus::mPayloadDepth, Bits(3, 0x0C)),
    StatusField(&DyeBinSdiInputStatus::mPayloadSampling, Bits(3, 0x03)),
};
// Both tables fill one record from the same registers, so they are also checked against each other
// and not only each for itself.
static_assert(IsSoundStatusTable(kDyeBinSdiInputStatus) &&
              ShareNoBit(kDyeBinSdiInputStatus, kSdiInputFormatRows));

// Register numbers are absolute here, unlike in the table above, and the SDI input registers are
// left to DyeBinSdiInputStatus. Example: register 25 reading 0x19 gives bit depth 1 (10 bit),
// colour space 2 (444 YCbCr) and scan 1 (progressive).
constexpr CStatusField<DyeBinStatusFields> kDyeBinStatus[] = {
    StatusField(&DyeBinStatusFields::mFpgaVersionMajor, Bits(1, 0xFF)),
    StatusField(&DyeBinStatusFields::mFpgaVersionMinor, Bits(2, 0xFF)),
    StatusField(&DyeBinStatusFields::mRemoteControl, Bits(24, 0x01)),
    StatusField(&DyeBinStatusFields::mInBitDepth, Bits(25, 0x30)),
    StatusField(&DyeBinStatusFields::mInColorSpace, Bits(25, 0x0C)),
    StatusField(&DyeBinStatusFields::mInScan, Bits(25, 0x03)),
    StatusField(&DyeBinStatusFields::mHdmiBitDepth, Bits(26, 0xC0)),
    StatusField(&DyeBinStatusFields::mOutRate, Bits(26, 0x0F)),
    StatusField(&DyeBinStatusFields::mHdmiConnected, Bits(27, 0x40)),
    StatusField(&DyeBinStatusFields::mHdmiProtocol, Bits(27, 0x20)),
    StatusField(&DyeBinStatusFields::mHdmiCrop, Bits(27, 0x10)),
    StatusField(&DyeBinStatusFields::mHdmiOutFormat, Bits(27, 0x0F)),
    StatusField(&DyeBinStatusFields::mSdiLevel, Bits(28, 0x10)),
    StatusField(&DyeBinStatusFields::mSdiOutFormat, Bits(28, 0x0F)),
    StatusField(&DyeBinStatusFields::mEightChannels, Bits(29, 0x80)),
    StatusField(&DyeBinStatusFields::mLed, Bits(36, 0x03)),
};
static_assert(IsSoundStatusTable(kDyeBinStatus));
} // namespace

// Input 1 starts at 16 + 4 * 1 = 20. The shared format rows fill the base part and the model's own
// rows the rest. If the register after the first reads 0x0E, the state is 3 (valid) and the link
// mode 2 (3 Gb/s).
DyeBinSdiInputStatus DyeBinSdiInputStatus::Parse(const uint8* registers, int input)
{
    DyeBinSdiInputStatus status;
    const uint8 first = uint8(kFirstRegister + kStride * input);
    ReadStatusRecord(status, kSdiInputFormatRows, registers, first);
    ReadStatusRecord(status, kDyeBinSdiInputStatus, registers, first);
    return status;
}

// The image must reach at least register 36, the last one the table names.
DyeBinStatusFields DyeBinStatusFields::Parse(const uint8* registers)
{
    DyeBinStatusFields fields;
    ReadStatusFields(fields, kDyeBinStatus, registers);
    for (size_t input = 0; input < fields.mSdiIn.size(); ++input)
        fields.mSdiIn[input] = DyeBinSdiInputStatus::Parse(registers, int(input));
    return fields;
}

QString GetDyeBinSDIOutFormat(int fmt, int rate, int scan)
{
    // Rasters 0, 2, 3 and 7 are interlaced, and so may be PsF.
    const bool psf = fmt >= 0 && fmt < 8 && ((0x8D >> fmt) & 1) && scan == 3;
    // The range test has to come before the shift, which is undefined for a negative or too large
    // count. Format 2 with scan 3: 0x8D >> 2 is 0x23, its low bit is set, so the text is 525psf.
    // Format 4 gives 0x08, low bit clear, and stays 1080p.
    QString raster;
    switch (fmt)
    {
    case 1:
        raster = Tr("720p");
        break;
    case 2:
        raster = psf ? Tr("525psf") : Tr("525i");
        break;
    case 3:
        raster = psf ? Tr("625psf") : Tr("625i");
        break;
    case 4:
        raster = Tr("1080p");
        break;
    case 5:
        raster = Tr("1556");
        break;
    case 6:
        raster = Tr("2K1080p");
        break;
    case 7:
        raster = psf ? Tr("2K1080psf") : Tr("2K1080i");
        break;
    // Takes raster 0 and also the codes 8 to 15 that the four-bit field can hold; those never read
    // as PsF, because psf needs a code below 8.
    default:
        raster = psf ? Tr("1080psf") : Tr("1080i");
        break;
    }
    const QString rateText = VideoTexts::RateText(rate, VideoTexts::kHdRateCodes);
    // A rate without a text drops the raster too, so no half-known format is shown.
    if (rateText.isEmpty())
        return QStringLiteral("?? video");
    return raster + rateText;
}

// The first failing test wins: an invalid signal is never reported as a mismatch, and the link is
// named only for a valid, matching one. An empty result means there is nothing to add.
QString GetSdiInStatusDyeBin(bool valid, bool match, bool showLink, int linkMode)
{
    if (!valid)
        return QStringLiteral("(Invalid Fmt)");
    if (!match)
        return QStringLiteral("(Mismatch)");
    static const char* const kLinks[] = {"DL", "DS", "DS1", "DS2"};
    if (showLink && linkMode >= 0 && linkMode < 4)
        return QLatin1String(kLinks[linkMode]);
    return QString();
}

QString SdiInputStatusTextDyeBin(int input, int videoSource, bool valid, const QString& reference,
                                 const QString& format)
{
    // The formats are compared as finished texts, so any difference in wording between the two
    // inputs counts as a mismatch.
    const bool ok = valid && reference == format;
    if (videoSource == 1)
    {
        if (input == 1 || input == 2)
            return QStringLiteral("Select HD-DL %1")
                .arg(ok ? QString() : QStringLiteral("(Mismatch)"));
        return QStringLiteral("Disabled");
    }
    if (videoSource == 0)
    {
        // Validity is passed as true because ok already includes it; an invalid input therefore
        // reads "(Mismatch)" here, and showLink false keeps the link name out.
        if (input == 1)
            return QStringLiteral("Select SDI%1 %2")
                .arg(1)
                .arg(GetSdiInStatusDyeBin(true, ok, false, 0));
        return QStringLiteral("Disabled");
    }
    return QString();
}

// The registers tell what the converter is doing, the block what it was set to. Ranges, PsF mode
// and pass-through have no status field, so their labels come from the block alone.
DyeBinStatus DecodeDyeBinStatus(const uint8* r, const CDyeBin& b)
{
    DyeBinStatus s;
    const DyeBinStatusFields f = DyeBinStatusFields::Parse(r);
    const DyeBinSdiInputStatus& sdi1 = f.mSdiIn[0];
    const DyeBinSdiInputStatus& sdi2 = f.mSdiIn[1];
    const SdiInputFormat format1 = sdi1.Format();
    const SdiInputFormat format2 = sdi2.Format();
    // 525 and 625 lines are no video for this converter.
    const bool sd2 = format2.IsStandardDefinition();
    // A standard-definition signal is valid and yet counts as no video. The input rows below go by
    // valid, while the format and link texts go by noVideo1.
    const bool valid = sdi1.IsValid();
    const bool noVideo1 = !valid || format1.IsStandardDefinition();
    const bool noVideo2 = !sdi2.IsValid() || sd2;
    const bool hdmi = f.mHdmiConnected;
    s.remoteControl = f.mRemoteControl;
    const QString in1 =
        noVideo1 ? Tr("No Video")
                 : VideoInFormatText(format1, valid && sdi1.mLinkMode == 2, sdi1.mLevelB);
    const QString in2 =
        noVideo2 ? Tr("No Video")
                 : VideoInFormatText(format2, sdi2.mLinkMode == 2 && sdi2.IsValid(), sdi2.mLevelB);
    const QString hdmiOut =
        noVideo1 ? QStringLiteral("No Video") : VideoOutFormatText(f.mHdmiOutFormat, f.mOutRate);
    const QString sdiOut = noVideo1 ? QStringLiteral("No Video")
                                    : GetDyeBinSDIOutFormat(f.mSdiOutFormat, f.mOutRate, f.mInScan);

    // Setting 0 is what these rows hand to AutoStatus as the automatic choice; the second argument
    // is the signal or connection the row depends on.
    s.inputColorSpace =
        StatusText{TextOf({"422 YCbCr", "444 RGB", "444 YCbCr"}, f.mInColorSpace, kDashes),
                   AutoStatus(b.mInputVideoColor == 0, valid)};
    s.inputBitDepth = StatusText{TextOf({"8 Bit", "10 Bit", "12 Bit"}, f.mInBitDepth, kDashes),
                                 AutoStatus(b.mInputVideoBitDepth == 0, valid)};
    s.inputVideoFormat =
        StatusText{TextOf({"---", "Progressive", "Interlaced", "PsF"}, f.mInScan, kDashes),
                   AutoStatus(b.mInputVideoFormat == 0, valid)};

    s.hdmiBitDepth = StatusText{TextOf({"8 Bit", "10 Bit", "12 Bit"}, f.mHdmiBitDepth, kDashes),
                                AutoStatus(b.mOutputVideoBitDepth == 0, hdmi)};
    s.hdmiRange = Black(TextOf({"SMPTE", "Full"}, b.mOutputVideoRGBRange, kDashes));
    s.hdmiProtocol = StatusText{TextOf({"DVI", "HDMI"}, f.mHdmiProtocol, kDashes),
                                AutoStatus(b.mOutputVideoMode == 0, hdmi)};
    const QString crop = f.mHdmiCrop ? QStringLiteral("On") : QStringLiteral("Off");
    s.hdmiCrop = Black(crop);
    s.sdiRange = Black(TextOf({"SMPTE", "Full"}, b.mSdiOutputVideoRGBRange, kDashes));
    s.sdiPsFMode = Black(TextOf({"PsF", "Progressive"}, b.mSdiOutPsFMode, kDashes));
    s.sdiPassThrough = Black(TextOf({"Off", "On"}, b.mSdiOutPassThrough, kDashes));
    s.sdiLevel = StatusText{TextOf({"Level A", "Level B"}, f.mSdiLevel, kDashes),
                            AutoStatus(b.mSdiOut3GLevelB == 0, hdmi)};

    const bool eight = f.mEightChannels;
    s.audioChannels =
        StatusText{eight ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                   AutoStatus(b.mOutputAudioChannels == 0, hdmi)};
    s.lutRange = Black(TextOf({"SMPTE", "Full"}, b.mLutInputColorRange, QStringLiteral("???")));

    // Input 1 is needed in either video source mode, so without it both link lines turn dark red,
    // whatever input 2 receives.
    if (noVideo1)
    {
        s.sdiIn1Link = DarkRed(QStringLiteral("Invalid Signal"));
        s.sdiIn2Link = DarkRed(QStringLiteral("(SDI1 Required)"));
    }
    else
    {
        // Input 1 is compared with itself and is valid in this branch, so it can't show a
        // mismatch; only input 2 is measured against input 1.
        s.sdiIn1Link = Black(SdiInputStatusTextDyeBin(1, b.mVideoSource, valid, in1, in1));
        s.sdiIn2Link =
            Black(SdiInputStatusTextDyeBin(2, b.mVideoSource, sdi2.IsValid() && !sd2, in1, in2));
    }
    s.sdiIn1Format = StatusText{in1, BlueOrDarkRed(!noVideo1)};
    s.sdiIn2Format = StatusText{in2, BlueOrDarkRed(!noVideo2)};
    s.led = f.mLed;

    s.connect = StatusText{hdmi ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                           BlueOrDarkRed(hdmi)};
    s.hdmiOutFormat = StatusText{hdmiOut, BlueOrDarkRed(hdmi)};
    s.hdmiColorSpace = StatusText{QStringLiteral("444 RGB"), BlueOrDarkRed(hdmi)};
    s.imageCrop = PlainStatus(QStringLiteral("Crop:%1").arg(crop));
    QString audio;
    if (!f.mHdmiProtocol)
        audio = QStringLiteral("Audio None (DVI)");
    else
    {
        // The source picks the lower or upper channel group and the channel count its end: SDI
        // source 1, upper group and 8 channels give "Audio SDI2 Ch9-16", with 2 channels "Ch9-10".
        const bool low = b.mInputAudioChannelSource == 0;
        const QString last = low ? (eight ? QStringLiteral("8") : QStringLiteral("2"))
                                 : (eight ? QStringLiteral("16") : QStringLiteral("10"));
        audio = QStringLiteral("Audio SDI%1 Ch%2-%3")
                    .arg(b.mInputAudioSDISource + 1)
                    .arg(low ? QStringLiteral("1") : QStringLiteral("9"), last);
    }
    s.hdmiAudio = Black(audio);
    s.sdiOutFormat = StatusText{sdiOut, BlueOrDarkRed(!noVideo1)};
    return s;
}
