#include "models/dyebin/dyebinstatus.h"

#include <QCoreApplication>

#include "models/common/sdihdmistatus.h"
#include "models/common/statusregisters.h"
#include "models/common/videotexts.h"
#include "models/dyebin/dyebinblock.h"

namespace
{
QString Tr(const char* text)
{
    return QCoreApplication::translate("DyeBinPanel", text);
}

const QString kDashes = QStringLiteral("---");
} // namespace

QString GetDyeBinSDIOutFormat(const uint8* r, uint8 formatReg, uint8 rateReg, uint8 scanReg)
{
    const int fmt = RegisterBits(r, formatReg, 0x0F, 0);
    const int rate = RegisterBits(r, rateReg, 0x0F, 0);
    const bool psf = fmt < 8 && ((0x8D >> fmt) & 1) && RegisterBits(r, scanReg, 0x03, 0) == 3;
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
    default:
        raster = psf ? Tr("1080psf") : Tr("1080i");
        break;
    }
    const QString rateText = VideoTexts::RateText(rate, VideoTexts::kHdRateCodes);
    if (rateText.isEmpty())
        return QStringLiteral("?? video");
    return raster + rateText;
}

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
        if (input == 1)
            return QStringLiteral("Select SDI%1 %2")
                .arg(1)
                .arg(GetSdiInStatusDyeBin(true, ok, false, 0));
        return QStringLiteral("Disabled");
    }
    return QString();
}

DyeBinStatus DecodeDyeBinStatus(const uint8* r, const CDyeBin& b)
{
    DyeBinStatus s;
    const int s1 = RegisterBits(r, 17, 0x0C, 2);
    const int s2 = RegisterBits(r, 21, 0x0C, 2);
    const int m1 = RegisterBits(r, 17, 0x03, 0);
    const int m2 = RegisterBits(r, 21, 0x03, 0);
    const int b1 = RegisterBits(r, 16, 0x80, 7);
    const int b2 = RegisterBits(r, 20, 0x80, 7);
    const int f1 = RegisterBits(r, RegisterBits(r, 18, 0x80, 7) ? 18 : 16, 0x70, 4);
    const int f2 = RegisterBits(r, RegisterBits(r, 22, 0x80, 7) ? 22 : 20, 0x70, 4);
    // 525 and 625 lines are no video for this converter.
    const bool sd2 = f2 == 2 || f2 == 3;
    const bool noVideo1 = s1 != 3 || f1 == 2 || f1 == 3;
    const bool noVideo2 = s2 != 3 || sd2;
    const bool hdmi = RegisterBits(r, 27, 0x40, 6) != 0;
    s.inputValid = s1 == 3;
    s.hdmiConnected = hdmi;
    s.remoteControl = RegisterBits(r, 24, 0x01, 0) == 1;
    const QString in1 =
        noVideo1 ? Tr("No Video") : GetVideoInFormatSdiHdmi(r, 16, s1 == 3 && m1 == 2, b1 != 0);
    const QString in2 =
        noVideo2 ? Tr("No Video") : GetVideoInFormatSdiHdmi(r, 20, m2 == 2 && s2 == 3, b2 != 0);
    const QString hdmiOut =
        noVideo1 ? QStringLiteral("No Video") : GetVideoOutFormatSdiHdmi(r, 27, 26);
    const QString sdiOut =
        noVideo1 ? QStringLiteral("No Video") : GetDyeBinSDIOutFormat(r, 28, 26, 25);

    const bool valid = s1 == 3;
    s.inputColorSpace = ColouredStatus(
        TextOf({"422 YCbCr", "444 RGB", "444 YCbCr"}, RegisterBits(r, 25, 0x0C, 2), kDashes), valid,
        b.mInputVideoColor == 0);
    s.inputBitDepth =
        ColouredStatus(TextOf({"8 Bit", "10 Bit", "12 Bit"}, RegisterBits(r, 25, 0x30, 4), kDashes),
                       valid, b.mInputVideoBitDepth == 0);
    s.inputVideoFormat = ColouredStatus(
        TextOf({"---", "Progressive", "Interlaced", "PsF"}, RegisterBits(r, 25, 0x03, 0), kDashes),
        valid, b.mInputVideoFormat == 0);

    s.hdmiBitDepth =
        ColouredStatus(TextOf({"8 Bit", "10 Bit", "12 Bit"}, RegisterBits(r, 26, 0xC0, 6), kDashes),
                       hdmi, b.mOutputVideoBitDepth == 0);
    s.hdmiRange =
        ColouredStatus(TextOf({"SMPTE", "Full"}, b.mOutputVideoRGBRange, kDashes), hdmi, false);
    s.hdmiProtocol = ColouredStatus(TextOf({"DVI", "HDMI"}, RegisterBits(r, 27, 0x20, 5), kDashes),
                                    hdmi, b.mOutputVideoMode == 0);
    const QString crop =
        RegisterBits(r, 27, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off");
    s.hdmiCrop = ColouredStatus(crop, hdmi, false);
    s.sdiRange =
        ColouredStatus(TextOf({"SMPTE", "Full"}, b.mSdiOutputVideoRGBRange, kDashes), hdmi, false);
    s.sdiPsFMode =
        ColouredStatus(TextOf({"PsF", "Progressive"}, b.mSdiOutPsFMode, kDashes), hdmi, false);
    s.sdiPassThrough =
        ColouredStatus(TextOf({"Off", "On"}, b.mSdiOutPassThrough, kDashes), hdmi, false);
    s.sdiLevel =
        ColouredStatus(TextOf({"Level A", "Level B"}, RegisterBits(r, 28, 0x10, 4), kDashes), hdmi,
                       b.mSdiOut3GLevelB == 0);

    const bool eight = RegisterBits(r, 29, 0x80, 7) != 0;
    s.audioChannels =
        ColouredStatus(eight ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"), hdmi,
                       b.mOutputAudioChannels == 0);
    s.lutRange = ColouredStatus(
        TextOf({"SMPTE", "Full"}, b.mLutInputColorRange, QStringLiteral("???")), true, false);

    if (noVideo1)
    {
        s.sdiIn1Link = ColouredStatus(QStringLiteral("Invalid Signal"), false, true);
        s.sdiIn2Link = ColouredStatus(QStringLiteral("(SDI1 Required)"), false, true);
    }
    else
    {
        s.sdiIn1Link = ColouredStatus(SdiInputStatusTextDyeBin(1, b.mVideoSource, valid, in1, in1),
                                      valid, false);
        s.sdiIn2Link = ColouredStatus(
            SdiInputStatusTextDyeBin(2, b.mVideoSource, s2 == 3 && !sd2, in1, in2), valid, false);
    }
    s.sdiIn1Format = ColouredStatus(in1, !noVideo1, true);
    s.sdiIn2Format = ColouredStatus(in2, !noVideo2, true);
    s.led = RegisterBits(r, 36, 0x03, 0);

    s.connect = ColouredStatus(hdmi ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                               hdmi, true);
    s.hdmiOutFormat = ColouredStatus(hdmiOut, hdmi, true);
    s.hdmiColorSpace = ColouredStatus(QStringLiteral("444 RGB"), hdmi, true);
    s.imageCrop = PlainStatus(QStringLiteral("Crop:%1").arg(crop));
    QString audio;
    if (!RegisterBits(r, 27, 0x20, 5))
        audio = QStringLiteral("Audio None (DVI)");
    else
    {
        const bool low = b.mInputAudioChannelSource == 0;
        const QString last = low ? (eight ? QStringLiteral("8") : QStringLiteral("2"))
                                 : (eight ? QStringLiteral("16") : QStringLiteral("10"));
        audio = QStringLiteral("Audio SDI%1 Ch%2-%3")
                    .arg(b.mInputAudioSDISource + 1)
                    .arg(low ? QStringLiteral("1") : QStringLiteral("9"), last);
    }
    s.hdmiAudio = ColouredStatus(audio, hdmi, false);
    s.sdiOutFormat = ColouredStatus(sdiOut, !noVideo1, true);
    return s;
}
