#include "models/pav4kplus/pav4kplusstatusview.h"

#include <QCoreApplication>

#include <initializer_list>

#include "models/common/hdrtexts.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/statusregisters.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/pav4kplus/pav4kplusblock.h"

namespace
{
using View = Pav4kPlusStatusView;

// One line of the view: the field and what it shows.
struct CRow
{
    StatusText View::*field;
    StatusText status;
};

void FillRows(View& view, std::initializer_list<CRow> rows)
{
    for (const CRow& row : rows)
        view.*row.field = row.status;
}

// One SDI input, from its four status registers at 48 + 4n.
struct CSdiInput
{
    bool valid = false;
    bool levelB = false;
    bool threeG = false;
    bool twoSi = false;
    QString format;
};

// The SDI inputs and the source the converter makes of them.
struct CInputs
{
    std::array<CSdiInput, 4> sdi;
    bool anyValid = false;
    bool anyLevelB = false;
    int source = 0;    // kSdiHdmiSourceTexts
    bool quad = false; // a 4K source over four or two inputs: its mapping counts
    int linkMode = 0;  // kSdiHdmiLinkModeTexts
};

CInputs DecodeInputs(const uint8* r)
{
    CInputs in;
    for (int n = 0; n < 4; ++n)
    {
        CSdiInput& sdi = in.sdi[size_t(n)];
        const int b = 48 + 4 * n;
        sdi.valid = RegisterBits(r, b + 1, 0x0C, 2) == 3;
        sdi.levelB = RegisterBits(r, b, 0x80, 7) != 0;
        sdi.threeG = sdi.valid && RegisterBits(r, b + 1, 0x03, 0) == 2;
        sdi.twoSi = RegisterBits(r, b + 1, 0x10, 4) != 0;
        sdi.format = sdi.valid ? GetVideoInFormatSdiHdmi(r, uint8(b), sdi.threeG, sdi.levelB)
                               : WindowTr("No Video");
        in.anyValid = in.anyValid || sdi.valid;
        in.anyLevelB = in.anyLevelB || sdi.levelB;
    }
    in.source = RegisterBits(r, 65, 0x07, 0);
    in.quad = in.source == 1 || in.source == 2;
    in.linkMode = RegisterBits(r, 65, 0x30, 4);
    return in;
}

// The HDMI output as its registers report it.
struct COutput
{
    bool up = false;
    int colourSpace = 0; // kSdiHdmiOutColorSpaceTexts
    int depth = 0;       // 24, 30, 36 bits per pixel
    bool hdmi = false;   // else DVI
    QString colourSpaceText, bpp, bppLong, range, protocol, crop;
};

COutput DecodeOutput(const uint8* r)
{
    COutput out;
    out.up = RegisterBits(r, 67, 0x40, 6) != 0;
    out.colourSpace = RegisterBits(r, 66, 0x30, 4);
    out.depth = RegisterBits(r, 66, 0xC0, 6);
    out.hdmi = RegisterBits(r, 67, 0x20, 5) != 0;
    out.colourSpaceText = WindowTr(kSdiHdmiOutColorSpaceTexts[out.colourSpace]);
    // A 4:2:2 output always carries 24 bits per pixel.
    static const char* const kLong[4] = {"Bits Per Pixel: 24", "Bits Per Pixel: 30",
                                         "Bits Per Pixel: 36", ""};
    static const char* const kShort[4] = {"24 bpp", "30 bpp", "36 bpp", ""};
    const int depth = out.colourSpace != 0 ? out.depth : 0;
    out.bppLong = QLatin1String(kLong[depth]);
    out.bpp = QLatin1String(kShort[depth]);
    const bool rgb = out.colourSpace == 1;
    out.range = rgb ? (RegisterBits(r, 67, 0x80, 7) ? WindowTr("Full") : WindowTr("SMPTE"))
                    : WindowTr("---");
    out.protocol = out.hdmi ? WindowTr("HDMI") : WindowTr("DVI");
    out.crop = RegisterBits(r, 67, 0x10, 4) ? QStringLiteral("On") : QStringLiteral("Off");
    return out;
}

void DecodeInputLabels(View& view, const uint8* r, const CPav4kPlus& block,
                       const Pav4kPlusSelects& selects, const CInputs& in)
{
    const bool v = in.anyValid;
    const QString mapping = RegisterBits(r, 64, 0x40, 6) ? WindowTr("2SI") : WindowTr("Quadrant");
    FillRows(view,
             {
                 {&View::videoSource, ColouredStatus(WindowTr(kSdiHdmiSourceTexts[in.source]), v,
                                                     block.mVideoSource == 0)},
                 {&View::colorSpace,
                  ColouredStatus(WindowTr(kSdiHdmiInColorSpaceTexts[RegisterBits(r, 64, 0x0C, 2)]),
                                 v, block.mInputVideoColor == 0)},
                 {&View::bitDepth,
                  ColouredStatus(WindowTr(kSdiHdmiBitDepthTexts[RegisterBits(r, 64, 0x30, 4)]), v,
                                 block.mInputVideoBitDepth == 0)},
                 {&View::threeGbMode,
                  ColouredStatus(in.anyLevelB ? WindowTr(kSdiHdmiLinkModeTexts[in.linkMode])
                                              : WindowTr("---"),
                                 v, block.mInputLinkMode == 0)},
                 {&View::videoFormat,
                  ColouredStatus(WindowTr(kSdiHdmiScanTexts[RegisterBits(r, 64, 0x03, 0)]), v,
                                 block.mInputVideoFormat == 0)},
                 {&View::mapping,
                  ColouredStatus(in.quad ? mapping : WindowTr("---"), v, block.mInputMapping == 0)},
             });
    // The range control has no code of its own for Auto: entry 1 asks for
    // SMPTE (0), entry 2 for Full (1).
    const int fullDetected = block.mInputRGBRangeStatus == 1 ? 1 : 0;
    view.rgbRange =
        StatusText{fullDetected ? QStringLiteral("Full") : QStringLiteral("SMPTE"),
                   AgreeingStatus(AutoThenCodes(selects.inputRange), fullDetected, true)};
    for (int n = 0; n < 4; ++n)
        view.sdiHdr[size_t(n)] = ColouredStatus(
            in.sdi[size_t(n)].valid ? Pav4kPlusGetInHdrString(r, block.mSdiInColorimetry[n],
                                                              block.mSdiInEotf[n], 48 + 4 * n)
                                    : WindowTr(""),
            true, true);
}

// The link lines and the inputs' picture labels. Input 1's line comes first,
// as it may append a link suffix to its format; a single-input source
// compares the others with that input.
void DecodeLinks(View& view, const uint8* r, const CPav4kPlus& block, CInputs& in)
{
    const auto line = [&](int n, const QString& reference)
    {
        CSdiInput& sdi = in.sdi[size_t(n)];
        view.sdiEnabled[size_t(n)] = ColouredStatus(
            SdiInputStatusTextSdiHdmi(n + 1, in.source, sdi.valid, sdi.threeG && sdi.levelB,
                                      in.linkMode, reference, sdi.format),
            true, block.mVideoSource == 0);
    };
    if (in.anyValid)
    {
        line(0, QString(in.sdi[0].format));
        const bool single = in.source >= 5 && in.source <= 7;
        const QString reference = in.sdi[size_t(single ? in.source - 4 : 0)].format;
        for (int n = 1; n < 4; ++n)
            line(n, reference);
    }
    for (int n = 0; n < 4; ++n)
    {
        const CSdiInput& sdi = in.sdi[size_t(n)];
        if (!in.anyValid)
            view.sdiEnabled[size_t(n)] =
                ColouredStatus(QStringLiteral("(Input Required)"), false, true);
        view.sdiFormat[size_t(n)] = ColouredStatus(sdi.format, in.anyValid, true);
        view.sdiMapping[size_t(n)] =
            ColouredStatus(sdi.twoSi ? WindowTr("2SI") : WindowTr("Quad"), sdi.valid, true);
        view.sdiMappingShown[size_t(n)] = sdi.valid && in.quad;
        view.led[size_t(n)] = RegisterBits(r, 78, 0x03u << (2 * n), 2 * n);
    }
}

// What the output could not carry: a lower frame rate than input 1's, or
// another bit depth than the one forced.
StatusText WhatDropped(const uint8* r, const Pav4kPlusSelects& selects, int depth)
{
    QStringList dropped;
    const double inRate = VideoTexts::FramesPerSecond(RegisterBits(r, 48, 0x0F, 0));
    const double outRate = VideoTexts::FramesPerSecond(RegisterBits(r, 66, 0x0F, 0));
    if (inRate > 0 && outRate > 0 && outRate < inRate)
        dropped << QStringLiteral("Frame Rate");
    if (selects.outputBitDepth != 0 && selects.outputBitDepth != depth + 1)
        dropped << QStringLiteral("Bit Depth");
    return ColouredStatus(dropped.join(QLatin1Char('\n')), dropped.isEmpty(), true);
}

void DecodeOutputLabels(View& view, const uint8* r, const CPav4kPlus& block,
                        const Pav4kPlusSelects& selects, const COutput& out, bool anyInput)
{
    const bool h = out.up;
    const QString format =
        anyInput ? GetVideoOutFormatSdiHdmi(r, 67, 66) : QStringLiteral("No Video");
    FillRows(
        view,
        {
            {&View::hdmiMode, ColouredStatus(HdmiModeText(RegisterBits(r, 70, 0x80, 7) != 0), h,
                                             selects.hdmiMode == 0)},
            {&View::outColorSpace,
             ColouredStatus(out.colourSpaceText, h, block.mOutputVideoFormat == 0)},
            {&View::outBitDepth, ColouredStatus(out.bpp, h, true)},
            {&View::outColorRange, ColouredStatus(out.range, h, block.mOutputVideoRGBRange == 0)},
            {&View::outProtocol, ColouredStatus(out.protocol, h, block.mOutputVideoMode == 0)},
            {&View::outCrop, ColouredStatus(out.crop, h, block.mOutputVideo2K == 0)},
            {&View::lineRate, PlainStatus(HdmiLineRateCodeText(RegisterBits(r, 70, 0x3F, 0)))},
            // The picture's HDMI lines.
            {&View::connect,
             ColouredStatus(h ? QStringLiteral("Connected") : QStringLiteral("Disconnected"), h,
                            true)},
            {&View::hdmiProtocol, ColouredStatus(out.protocol, h, block.mOutputVideoMode == 0)},
            {&View::hdmiFormat, ColouredStatus(format, h, true)},
            {&View::hdmiBitDepth, ColouredStatus(out.bppLong, h, block.mOutputVideoBitDepth == 0)},
            {&View::hdmiColorSpace,
             ColouredStatus(out.colourSpaceText, h, block.mOutputVideoFormat == 0)},
            {&View::hdmiColorRange, ColouredStatus(out.range, h, block.mOutputVideoRGBRange == 0)},
            {&View::crop, PlainStatus(QStringLiteral("Crop:%1").arg(out.crop))},
        });
    view.hdmiColorRangeShown = out.colourSpace == 1;
    view.whatDropped = WhatDropped(r, selects, out.depth);
}

// The HDR lines: what the output signals, while there is a picture to signal.
void DecodeHdr(View& view, const CPav4kPlus& block, bool anyInput, bool outputUp)
{
    const QString none = QStringLiteral("-----");
    QString metadata = none, colorimetry = none, sdrHdr = none, pictureHdr;
    const int o = block.mOutputEotfStatus;
    const int c = block.mOutputColorimetryStatus;
    if (anyInput && outputUp)
    {
        sdrHdr = HdmiOutEotfText(o);
        // An SDR output carries no metadata.
        metadata = o == 0                      ? none
                   : block.mHdrMetaSource != 0 ? QStringLiteral("Custom")
                                               : QStringLiteral("Auto");
        colorimetry = HdmiOutColorimetryText(c);
        pictureHdr = sdrHdr + QStringLiteral(" / ") + colorimetry;
    }
    // The output agrees with the overrides when each forced side is what it
    // signals; the output codes number PQ 2, HLG 3, BT.709 3 and BT.2020 4.
    const bool eotfAgrees = block.mHdrMode == 0 || (block.mHdrMode == 1 && o == 0) ||
                            (block.mHdrMode == 2 && o == block.mEotf);
    const bool colorimetryAgrees = block.mColorimetry == 0 || c == block.mColorimetry;
    FillRows(view,
             {
                 {&View::metadata, ColouredStatus(metadata, true, block.mHdrMetaSource == 0)},
                 {&View::colorimetry, ColouredStatus(colorimetry, true, block.mColorimetry == 0)},
                 {&View::sdrHdr, ColouredStatus(sdrHdr, true, block.mHdrMode == 0)},
                 {&View::pictureHdr,
                  ColouredStatus(pictureHdr, outputUp, eotfAgrees && colorimetryAgrees)},
             });
}

void DecodeAudio(View& view, const uint8* r, const CPav4kPlus& block, bool anyInput,
                 const COutput& out)
{
    const bool h = out.up;
    QString pcm;
    if (anyInput && out.hdmi)
        // A codec the converter does not name shows as PCM.
        pcm = block.mAudioCompressed != 0
                  ? VideoTexts::NonPcmCodecText(block.mAudioDataType, block.mAudioDataMode,
                                                QStringLiteral("Audio: PCM"))
                  : QStringLiteral("Audio: PCM");
    const int sdi = RegisterBits(r, 79, 0x30, 4) + 1;
    const bool upper = RegisterBits(r, 79, 0x01, 0) != 0;
    const bool eight = RegisterBits(r, 69, 0x80, 7) != 0;
    const QString channels = QStringLiteral("%1-%2").arg(
        QLatin1String(upper ? "9" : "1"),
        QLatin1String(upper ? (eight ? "16" : "10") : (eight ? "8" : "2")));
    FillRows(
        view,
        {
            {&View::pcmAudio, ColouredStatus(pcm, h, false)},
            {&View::audioInput, ColouredStatus(QStringLiteral("SDI %1").arg(sdi), true, false)},
            {&View::audioChannelGroup,
             ColouredStatus(upper ? WindowTr("9-16") : WindowTr("Ch 1-8"), true, false)},
            {&View::audioChannels,
             ColouredStatus(eight ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"), h,
                            block.mOutputAudioChannels == 0)},
            {&View::audio,
             ColouredStatus(
                 out.hdmi ? QStringLiteral("Audio SDI%1 Ch%2").arg(QString::number(sdi), channels)
                          : QStringLiteral("Audio None (DVI)"),
                 h, false)},
        });
}
} // namespace

Pav4kPlusStatusView DecodePav4kPlusStatus(const uint8* registers, const CPav4kPlus& block,
                                          const Pav4kPlusSelects& selects, bool developer)
{
    Pav4kPlusStatusView view;
    CInputs in = DecodeInputs(registers);
    const COutput out = DecodeOutput(registers);
    DecodeInputLabels(view, registers, block, selects, in);
    DecodeLinks(view, registers, block, in);
    DecodeOutputLabels(view, registers, block, selects, out, in.anyValid);
    DecodeHdr(view, block, in.anyValid, out.up);
    DecodeAudio(view, registers, block, in.anyValid, out);
    view.lineRateShown = developer;
    return view;
}
