/*
 * Turns the numeric status codes of an SDI-output block into the texts, colours and LED state of
 * its display. Each model's decoder works in the same order: DecodeInput fills the input fields,
 * the LED and output fields follow, and ThreeGModeText last compares the 3G level with the input
 * format already in the view. Format names are joined from raster, scan letter and rate, and later
 * steps match or edit them as text, so their spelling is part of the logic. The functions only
 * read the block and keep no state between calls.
 */
#include "models/rukplusfamily/rukplusstatus.h"

#include <QCoreApplication>

#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/rukplusfamily/rukplusblock.h"

namespace
{
bool IsRate(int rate)
{
    return rate >= 1 && rate <= 8;
}

// Standard 7 is the 1080-line interlaced picture on these converters.
QString Raster(int standard)
{
    // Only the raster lookup folds 7 into 0. NativeScan and IsPsfForm still see 7, so standard 0
    // at rate 6 counts as PsF and standard 7 at the same rate does not.
    return VideoTexts::RasterText(standard == 7 ? 0 : standard);
}

bool IsInterlaced(int standard)
{
    return VideoTexts::NativeScan(standard) == VideoTexts::kScanInterlaced;
}

// 1080, 525 and 625 lines at 24 or 23.98 frames.
bool IsPsfForm(int standard, int rate)
{
    return (standard == 0 || standard == 2 || standard == 3) && (rate == 6 || rate == 7);
}

QString FormatText(int standard, bool psf, const QString& rate)
{
    // A true psf overrides the standard's own scan, so the same raster can carry either letter.
    const VideoTexts::Scan scan = psf ? VideoTexts::kScanPsf : VideoTexts::NativeScan(standard);
    return Raster(standard) + VideoTexts::ScanLetter(scan) + rate;
}

QString UnknownVideo()
{
    return QStringLiteral("?? video");
}

QString ColorSpaceText(int32 code)
{
    switch (code)
    {
    case 0:
        return WindowTr("RGB");
    case 1:
        return WindowTr("YCbCr 4:2:2");
    case 2:
        return WindowTr("YCbCr 4:4:4");
    default:
        // An unlisted code leaves the field blank but does not change its colour or the other
        // input fields.
        return QString();
    }
}

// The input as all three show it: "HDCP" for a protected input, "No Input"
// without a picture, else the protocol, format and colour space.
void DecodeInput(SdiOutStatusView& view, bool hdcp, const CSdiOutExtenderBlock& block,
                 const QString& format, const QString& protocol)
{
    // Protection is tested before presence, so a protected input reads "HDCP" whatever the picture
    // flag says, with format and colour space left empty. The caller has built the format text
    // beforehand; it is used only when a picture is shown.
    QString protocolText = WindowTr("HDCP");
    QString formatText;
    QString colour;
    if (!hdcp)
    {
        if (!block.mInVideoPresent)
            protocolText = WindowTr("No Input");
        else
        {
            formatText = format;
            // The converter reports 480p and 576p as the 525 and 625 interlaced codes.
            const int s = block.mInVideoStandard;
            const int r = block.mInFrameRate;
            // Only the letter changes; the rate stays as the model's format function wrote it.
            // Rates 2 and 8 lie outside IsPsfForm, so the text has a plain scan letter here and
            // not "psf".
            if ((s == 2 && r == 2) || (s == 3 && r == 8))
                formatText.replace(QLatin1Char('i'), QLatin1Char('p'));
            protocolText = protocol;
            colour = ColorSpaceText(block.mInColorSpace);
        }
    }
    // One colour serves all three input fields: blue needs a picture that is present and
    // unprotected.
    const StatusColour colourOfInput = BlueOrDarkRed(block.mInVideoPresent && !hdcp);
    view.inProtocol = StatusText{protocolText, colourOfInput};
    view.inFormat = StatusText{formatText, colourOfInput};
    view.inColorSpace = StatusText{colour, colourOfInput};
}

// Level B carries only the 3G pictures: 1080p and 2K1080p at 50 to 60 frames.
StatusText ThreeGModeText(int mode, const QString& inputFormat)
{
    static const char* const kLevelBFormats[] = {"1080p50",   "1080p59.94",   "1080p60",
                                                 "2K1080p50", "2K1080p59.94", "2K1080p60"};
    // A mode other than 0 or 1 leaves the remark empty and black.
    QString text;
    bool suits = true;
    if (mode == 0)
        text = WindowTr("3G-Level A");
    else if (mode == 1)
    {
        text = WindowTr("3G-Level B");
        suits = false;
        // Whole strings are compared: a "1080p59.94" input suits level B, "1080i59.94" does not,
        // and neither does the empty format of a protected or absent input. A change to the
        // spelling made by FormatText has to be made in this list too.
        for (const char* format : kLevelBFormats)
            suits = suits || inputFormat == QLatin1String(format);
    }
    // Black when the level suits the input, dark red when it does not.
    return StatusText{text, suits ? kStatusBlack : kStatusDarkRed};
}

SdiOutLed LockLed(int32 lockState)
{
    switch (lockState)
    {
    case 0:
        return SdiOutLed::kRed;
    case 1:
        return SdiOutLed::kGreen;
    case 2:
        return SdiOutLed::kAmber;
    default:
        // An unknown lock state leaves the LED showing its previous colour.
        return SdiOutLed::kKeep;
    }
}

// A 1080p input the converter carries on a 1080i output at 30 frames or less.
bool FromProgressive(const CSdiOutExtenderBlock& block)
{
    return block.mInVideoStandard == 4 && block.mOutVideoStandard == 0 &&
           block.mOutFrameRate >= 3 && block.mOutFrameRate <= 7;
}

// Such an output is named as the input: PsF when sent so, else progressive.
void NameAsInput(QString& format, bool psf)
{
    format.replace(QLatin1String("i"), psf ? QLatin1String("psf") : QLatin1String("p"));
}
} // namespace

QString GetVideoFormatRukPlus(int standard, int rate, bool psfOutput, bool fromProgressive)
{
    if (!IsRate(rate))
        return UnknownVideo();
    // With PsF on, output standard 0 is named by frames when the input is standard 4, but by
    // fields when the input is interlaced itself.
    const bool fieldRate = IsInterlaced(standard) && !(psfOutput && fromProgressive);
    // 23.98 frames as fields is written 47.95 on this converter.
    const QString rateText =
        VideoTexts::RateText(rate, VideoTexts::kHdRateCodes,
                             fieldRate ? VideoTexts::RateOf::kFields : VideoTexts::RateOf::kFrames,
                             VideoTexts::Rate4796::k4795);
    return FormatText(standard, IsPsfForm(standard, rate), rateText);
}

QString GetVideoFormatRukFiber(int standard, int rate)
{
    if (!IsRate(rate))
        return UnknownVideo();
    return FormatText(standard, false,
                      VideoTexts::RateText(rate, VideoTexts::kHdRateCodes,
                                           IsInterlaced(standard) ? VideoTexts::RateOf::kFields
                                                                  : VideoTexts::RateOf::kFrames));
}

QString GetVideoFormatJxRSdi(int standard, int rate)
{
    if (!IsRate(rate))
        return UnknownVideo();
    return FormatText(standard, IsPsfForm(standard, rate),
                      VideoTexts::RateText(rate, VideoTexts::kHdRateCodes));
}

SdiOutStatusView DecodeRukPlusStatus(const CHdmiSdiExtenderBlock& block)
{
    SdiOutStatusView view;
    const bool hdcp = block.mInHdcp;
    // Both flags are false because the PsF setting concerns the output only; an interlaced input
    // keeps its field rate.
    DecodeInput(view, hdcp, block,
                GetVideoFormatRukPlus(block.mInVideoStandard, block.mInFrameRate, false, false),
                block.mInHdmi ? WindowTr("HDMI") : WindowTr("DVI"));

    // The output is decoded behind a protected input too.
    const bool anyInput = hdcp || block.mInVideoPresent;
    QString format;
    QString colour;
    if (!anyInput)
        view.led = SdiOutLed::kOff;
    else
    {
        // Set before the output is checked, so a missing output still shows the lock colour.
        view.led = LockLed(block.mLockState);
        if (!block.mOutVideoPresent)
            format = WindowTr("No Output");
        else
        {
            const bool psf = block.mEnablePtoPsF != 0;
            // Needed before the name is built, because it selects the rate. For input standard 4,
            // output standard 0, rate 5 and PsF on, the name gets the frame rate and an i, which
            // NameAsInput then turns into "psf".
            const bool fromProgressive =
                block.mInVideoStandard == 4 && block.mOutVideoStandard == 0;
            format = GetVideoFormatRukPlus(block.mOutVideoStandard, block.mOutFrameRate, psf,
                                           fromProgressive);
            colour = WindowTr("YCbCr");
            if (FromProgressive(block))
                NameAsInput(format, psf);
        }
    }
    // The colour depends on the input alone, so "No Output" is blue here, while the other two
    // decoders show it in dark red.
    view.outFormat = StatusText{format, BlueOrDarkRed(anyInput)};
    view.outColorSpace = StatusText{colour, BlueOrDarkRed(anyInput)};
    // Has to follow DecodeInput, which fills the format text read here.
    view.threeGMode = ThreeGModeText(block.m3GMode, view.inFormat.text);
    return view;
}

SdiOutStatusView DecodeRukFiberStatus(const CHdmiSdiExtenderBlock& block)
{
    SdiOutStatusView view;
    const bool hdcp = block.mInHdcp;
    DecodeInput(view, hdcp, block,
                GetVideoFormatRukFiber(block.mInVideoStandard, block.mInFrameRate),
                block.mInHdmi ? WindowTr("HDMI") : WindowTr("DVI"));

    // These defaults stand for a protected input. The LED is not assigned on that path, so it
    // stays at kKeep and the picture's LED is left alone.
    QString format = WindowTr("HDCP");
    QString colour;
    if (!hdcp)
    {
        if (!block.mInVideoPresent)
        {
            view.led = SdiOutLed::kOff;
            format = WindowTr("No Input");
        }
        else
        {
            view.led = LockLed(block.mLockState);
            if (!block.mOutVideoPresent)
                format = WindowTr("No Output");
            else
            {
                format = GetVideoFormatRukFiber(block.mOutVideoStandard, block.mOutFrameRate);
                colour = WindowTr("YCbCr");
                if (FromProgressive(block))
                {
                    // The name was built with the field rate, so the rename alone is not enough:
                    // "1080i50" becomes "1080psf50" here and "1080psf25" in the loop below. With
                    // PsF off the text holds "p", and no pair matches.
                    NameAsInput(format, block.mEnablePtoPsF != 0);
                    // A PsF picture is named by its frames, not its fields.
                    static const char* const kPsfFrameRates[][2] = {
                        {"psf47.96", "psf23.98"}, {"psf48", "psf24"}, {"psf50", "psf25"},
                        {"psf59.94", "psf29.97"}, {"psf60", "psf30"},
                    };
                    // No replacement contains the key of a later pair, so a rate is converted at
                    // most once.
                    for (const auto& pair : kPsfFrameRates)
                        format.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
                }
            }
        }
    }
    // Blue needs all three: no protection, an input picture and an output picture.
    const bool ok = !hdcp && block.mInVideoPresent && block.mOutVideoPresent;
    view.outFormat = StatusText{format, BlueOrDarkRed(ok)};
    view.outColorSpace = StatusText{colour, BlueOrDarkRed(ok)};
    view.threeGMode = ThreeGModeText(block.m3GMode, view.inFormat.text);
    return view;
}

SdiOutStatusView DecodeJxRSdiStatus(const CJxRSdi& block)
{
    SdiOutStatusView view;
    const bool hdcp = block.mInHdcp;
    DecodeInput(view, hdcp, block, GetVideoFormatJxRSdi(block.mInVideoStandard, block.mInFrameRate),
                block.mInHdBaseT ? WindowTr("HDBaseT") : WindowTr("DVI"));

    QString format = WindowTr("HDCP");
    QString colour;
    if (!hdcp)
    {
        if (!block.mInVideoPresent)
        {
            view.led = SdiOutLed::kOff;
            format = WindowTr("No Input");
        }
        else if (!block.mOutVideoPresent)
        {
            // Unlike the two HDMI decoders, this one turns the LED off when the output is missing,
            // whatever the lock state.
            view.led = SdiOutLed::kOff;
            format = WindowTr("No Output");
        }
        else
        {
            view.led = LockLed(block.mLockState);
            format = GetVideoFormatJxRSdi(block.mOutVideoStandard, block.mOutFrameRate);
            colour = WindowTr("YCbCr");
            // This model's names already carry the frame rate, so changing the letter is enough
            // and no rate has to be converted.
            if (FromProgressive(block))
                NameAsInput(format, block.mEnablePtoPsF != 0);
        }
    }
    const bool ok = !hdcp && block.mInVideoPresent && block.mOutVideoPresent;
    view.outFormat = StatusText{format, BlueOrDarkRed(ok)};
    view.outColorSpace = StatusText{colour, BlueOrDarkRed(ok)};
    view.threeGMode = ThreeGModeText(block.m3GMode, view.inFormat.text);
    return view;
}

QString SdiOutFpgaVersionText(const uint8* registers)
{
    // Reads up to index 2 without a check, so the caller must pass a valid array of at least three
    // bytes. The numbers are not padded: 0x0a and 0x05 give "a.5".
    return QStringLiteral("%1.%2").arg(uint(registers[1]), 0, 16).arg(uint(registers[2]), 0, 16);
}

QString SdiOutVicText(const uint8* registers)
{
    // The array must hold at least nine bytes.
    return QString::number(registers[8]);
}
