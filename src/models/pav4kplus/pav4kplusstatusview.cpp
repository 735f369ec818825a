/*
 * Turns the block's settings and parsed status registers into the texts and colours of the status
 * display, touching neither widgets nor the device. DecodePav4kPlusStatus decodes the four inputs
 * first and then lets one function per group of lines fill its share of a single view. Whether any
 * input has video is worked out once and passed along, as it decides between real values and
 * placeholders. The texts come from what the hardware reports, while the colours mostly depend on
 * whether the matching setting is on Auto. The block must have parsed its registers before the
 * call.
 */
#include "models/pav4kplus/pav4kplusstatusview.h"

#include <QCoreApplication>

#include <initializer_list>

#include "models/common/hdrtexts.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "models/hdmi4k/hdmi4kstatus.h"
#include "models/pav4kplus/pav4kplusblock.h"

namespace
{
using View = Pav4kPlusStatusView;

// One line of the view: the field and what it shows.
struct CRow
{
    // A pointer to a member lets a table name the line to fill as data, so each function can list
    // its lines as rows instead of writing assignments.
    StatusText View::*field;
    StatusText status;
};

// Only the fields named in the rows are written; the others keep what they had. If a field is
// named twice, the later row wins.
void FillRows(View& view, std::initializer_list<CRow> rows)
{
    for (const CRow& row : rows)
        view.*row.field = row.status;
}

// The SDI inputs' format texts and what they carry together.
struct CInputs
{
    // Indexed from 0, so SDI 1 is entry 0. DecodeLinks may still append to these texts, so they
    // are final only after it has run.
    std::array<QString, 4> format;
    bool anyValid = false;
    // The link mode is shown only when this is set, since it describes how level B signals are
    // carried.
    bool anyLevelB = false;
};

CInputs DecodeInputs(const CPav4kPlus& block)
{
    CInputs in;
    for (int n = 0; n < 4; ++n)
    {
        const Hdmi4kSdiInput& sdi = block.mSdiInputs[size_t(n)];
        in.format[size_t(n)] = SdiInputFormatText(block, n, WindowTr("No Video"));
        // One input with video is enough, whichever it is, and a later input without video cannot
        // reset the result.
        in.anyValid = in.anyValid || sdi.HasVideo();
        in.anyLevelB = in.anyLevelB || sdi.mLevelB;
    }
    return in;
}

// The HDMI output's texts.
struct COutput
{
    // The bit depth is kept in two lengths: bpp for the settings page and bppLong for the picture.
    // The other texts serve both places.
    QString colourSpaceText, bpp, bppLong, range, protocol, crop;
};

COutput DecodeOutput(const CPav4kPlus& block)
{
    COutput out;
    // The code indexes the text table directly, so it has to stay within the table's range.
    out.colourSpaceText = WindowTr(kSdiHdmiOutColorSpaceTexts[block.mHdmiOutColorSpace]);
    // A 4:2:2 output always carries 24 bits per pixel.
    static const char* const kLong[4] = {"Bits Per Pixel: 24", "Bits Per Pixel: 30",
                                         "Bits Per Pixel: 36", ""};
    static const char* const kShort[4] = {"24 bpp", "30 bpp", "36 bpp", ""};
    // Colour space 0 is 4:2:2, which forces entry 0 whatever depth is reported. With depth code 2,
    // colour space 1 gives "36 bpp" but colour space 0 gives "24 bpp". The code must lie between 0
    // and 3, and 3 shows an empty text.
    const int depth = block.mHdmiOutColorSpace != 0 ? block.mHdmiOutBitDepth : 0;
    out.bppLong = QLatin1String(kLong[depth]);
    out.bpp = QLatin1String(kShort[depth]);
    const bool rgb = block.mHdmiOutColorSpace == 1;
    // Only an RGB output has a range to choose, so other colour spaces show dashes and the
    // reported full-range bit is ignored for them.
    out.range =
        rgb ? (block.mHdmiOutFullRange ? WindowTr("Full") : WindowTr("SMPTE")) : WindowTr("---");
    out.protocol = block.mHdmiOutIsHdmi ? WindowTr("HDMI") : WindowTr("DVI");
    out.crop = block.mHdmiOutCrop ? QStringLiteral("On") : QStringLiteral("Off");
    return out;
}

void DecodeInputLabels(View& view, const CPav4kPlus& block, const Pav4kPlusSelects& selects,
                       const CInputs& in)
{
    const bool v = in.anyValid;
    // Worked out here but used only for a quad source: a single-input source has no picture split
    // over several links, so its mapping shows as dashes.
    const QString mapping = block.mDetectedTwoSi ? WindowTr("2SI") : WindowTr("Quadrant");
    // Each row pairs a detected value with a colour chosen from two facts: whether its setting is
    // on Auto and whether any input has video. The detected codes index their text tables directly
    // and must stay within them.
    FillRows(
        view,
        {
            {&View::videoSource, StatusText{WindowTr(kSdiHdmiSourceTexts[block.mDetectedSource]),
                                            AutoStatus(block.mVideoSource == 0, v)}},
            {&View::colorSpace,
             StatusText{WindowTr(kSdiHdmiInColorSpaceTexts[block.mDetectedColorSpace]),
                        AutoStatus(block.mInputVideoColor == 0, v)}},
            {&View::bitDepth, StatusText{WindowTr(kSdiHdmiBitDepthTexts[block.mDetectedBitDepth]),
                                         AutoStatus(block.mInputVideoBitDepth == 0, v)}},
            {&View::threeGbMode,
             StatusText{in.anyLevelB ? WindowTr(kSdiHdmiLinkModeTexts[block.mDetectedLinkMode])
                                     : WindowTr("---"),
                        AutoStatus(block.mInputLinkMode == 0, v)}},
            {&View::videoFormat, StatusText{WindowTr(kSdiHdmiScanTexts[block.mDetectedScan]),
                                            AutoStatus(block.mInputVideoFormat == 0, v)}},
            {&View::mapping, StatusText{block.IsQuadSource() ? mapping : WindowTr("---"),
                                        AutoStatus(block.mInputMapping == 0, v)}},
        });
    // The range control has no code of its own for Auto: entry 1 asks for
    // SMPTE (0), entry 2 for Full (1).
    const int fullDetected = block.mInputRGBRangeStatus == 1 ? 1 : 0;
    // The colour compares the code the list asks for with the detected one. Item 2 asks for 1, so
    // a detected 0 disagrees with it. A status other than 1 counts as SMPTE.
    view.rgbRange =
        StatusText{fullDetected ? QStringLiteral("Full") : QStringLiteral("SMPTE"),
                   AgreeingStatus(AutoThenCodes(selects.inputRange), fullDetected, true)};
    for (int n = 0; n < 4; ++n)
    {
        const Hdmi4kSdiInput& sdi = block.mSdiInputs[size_t(n)];
        // An input without video gets an empty text, so that colorimetry and EOTF codes without a
        // signal behind them are not shown.
        view.sdiHdr[size_t(n)] = StatusText{
            sdi.HasVideo() ? SdiInHdrText(block.mSdiInColorimetry[n], block.mSdiInEotf[n],
                                          sdi.Format().IsStandardDefinition())
                           : WindowTr(""),
            kStatusBlue};
    }
}

// The link lines and the inputs' picture labels. Input 1's line comes first,
// as it may append a link suffix to its format; a single-input source
// compares the others with that input.
void DecodeLinks(View& view, const CPav4kPlus& block, CInputs& in)
{
    const int source = block.mDetectedSource;
    // Builds the link line of one input. It captures by reference because the helper receives the
    // input's own format text and may extend it, and the picture label below has to show the
    // result.
    const auto line = [&](int n, const QString& reference)
    {
        const Hdmi4kSdiInput& sdi = block.mSdiInputs[size_t(n)];
        view.sdiEnabled[size_t(n)] = StatusText{
            SdiInputStatusTextSdiHdmi(n + 1, source, sdi.HasVideo(), sdi.IsThreeG() && sdi.mLevelB,
                                      block.mDetectedLinkMode, reference, in.format[size_t(n)]),
            AutoStatus(block.mVideoSource == 0)};
    };
    if (in.anyValid)
    {
        // The reference is a copy, because the call may append to format[0] and would otherwise
        // compare the text with its own changed version.
        line(0, QString(in.format[0]));
        // Sources 5 to 7 are SDI 2 to 4 alone, so source - 4 is the index of the input: source 6
        // gives 2, SDI 3. Every other source, including 4 for SDI 1, compares with entry 0.
        const bool single = source >= 5 && source <= 7;
        // Read only after input 1's line, so it includes a suffix added there. It is a copy too
        // and stays the same while the other lines may change their own texts.
        const QString reference = in.format[size_t(single ? source - 4 : 0)];
        for (int n = 1; n < 4; ++n)
            line(n, reference);
    }
    for (int n = 0; n < 4; ++n)
    {
        const Hdmi4kSdiInput& sdi = block.mSdiInputs[size_t(n)];
        // Without video on any input the link lines were skipped above, so all four get the same
        // request for a signal.
        if (!in.anyValid)
            view.sdiEnabled[size_t(n)] = DarkRed(QStringLiteral("(Input Required)"));
        // Filled after the link lines, so that a suffix they appended is part of the format shown.
        view.sdiFormat[size_t(n)] = StatusText{in.format[size_t(n)], BlueOrDarkRed(in.anyValid)};
        view.sdiMapping[size_t(n)] = StatusText{sdi.mTwoSi ? WindowTr("2SI") : WindowTr("Quad"),
                                                BlueOrDarkRed(sdi.HasVideo())};
        // The mapping of one input matters only when four links form the picture, so it needs both
        // video on this input and a quad source.
        view.sdiMappingShown[size_t(n)] = sdi.HasVideo() && block.IsQuadSource();
        view.led[size_t(n)] = block.mSdiInLed[n];
    }
}

// What the output could not carry: a lower frame rate than input 1's, or
// another bit depth than the one forced.
StatusText WhatDropped(const CPav4kPlus& block, const Pav4kPlusSelects& selects)
{
    QStringList dropped;
    const double inRate = VideoTexts::FramesPerSecond(block.mSdiInputs[0].mRate);
    const double outRate = VideoTexts::FramesPerSecond(block.mHdmiOutRate);
    // A rate must be above 0 on both sides to be compared, so a missing input or output is not
    // reported as a loss. An input at 60 and an output at 30 frames per second adds the line.
    if (inRate > 0 && outRate > 0 && outRate < inRate)
        dropped << QStringLiteral("Frame Rate");
    // The list has Auto at 0, so its items are one above the reported codes. Item 3 (36 bpp)
    // expects code 2; a reported 1 (30 bpp) adds the line. On Auto no depth was asked for and none
    // can be lost.
    if (selects.outputBitDepth != 0 && selects.outputBitDepth != block.mHdmiOutBitDepth + 1)
        dropped << QStringLiteral("Bit Depth");
    // With nothing dropped the text is empty; two losses stand on separate lines.
    return StatusText{dropped.join(QLatin1Char('\n')), BlueOrDarkRed(dropped.isEmpty())};
}

void DecodeOutputLabels(View& view, const CPav4kPlus& block, const Pav4kPlusSelects& selects,
                        const COutput& out, bool anyInput)
{
    // A connected sink, not a valid input, decides most colours here: without a display nothing is
    // really being put out.
    const bool h = block.mHdmiSinkPresent;
    // The output's format registers are used only while some input has video; otherwise they would
    // describe a picture that is not there.
    const QString format = anyInput ? VideoOutFormatText(block.mHdmiOutFormat, block.mHdmiOutRate)
                                    : QStringLiteral("No Video");
    // These three colours are computed once because the settings page and the picture show the
    // same value, and the two must not differ.
    const StatusColour colorSpaceColour = AutoStatus(block.mOutputVideoFormat == 0, h);
    const StatusColour rangeColour = AutoStatus(block.mOutputVideoRGBRange == 0, h);
    const StatusColour protocolColour = AutoStatus(block.mOutputVideoMode == 0, h);
    FillRows(view,
             {
                 {&View::hdmiMode, StatusText{HdmiModeText(block.mHdmi20Status),
                                              AutoStatus(selects.hdmiMode == 0, h)}},
                 {&View::outColorSpace, StatusText{out.colourSpaceText, colorSpaceColour}},
                 {&View::outBitDepth, StatusText{out.bpp, BlueOrDarkRed(h)}},
                 {&View::outColorRange, StatusText{out.range, rangeColour}},
                 {&View::outProtocol, StatusText{out.protocol, protocolColour}},
                 {&View::outCrop, StatusText{out.crop, AutoStatus(block.mOutputVideo2K == 0, h)}},
                 {&View::lineRate, PlainStatus(HdmiLineRateCodeText(block.mHdmiLineRateStatus))},
                 // The picture's HDMI lines.
                 {&View::connect,
                  StatusText{h ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
                             BlueOrDarkRed(h)}},
                 {&View::hdmiProtocol, StatusText{out.protocol, protocolColour}},
                 {&View::hdmiFormat, StatusText{format, BlueOrDarkRed(h)}},
                 {&View::hdmiBitDepth,
                  StatusText{out.bppLong, AutoStatus(block.mOutputVideoBitDepth == 0, h)}},
                 {&View::hdmiColorSpace, StatusText{out.colourSpaceText, colorSpaceColour}},
                 {&View::hdmiColorRange, StatusText{out.range, rangeColour}},
                 {&View::crop, PlainStatus(QStringLiteral("Crop:%1").arg(out.crop))},
             });
    // Matches the rule in DecodeOutput: for a colour space other than RGB the range text is only
    // dashes, so the picture leaves the line out.
    view.hdmiColorRangeShown = block.mHdmiOutColorSpace == 1;
    view.whatDropped = WhatDropped(block, selects);
}

// The HDR lines: what the output signals, while there is a picture to signal.
void DecodeHdr(View& view, const CPav4kPlus& block, bool anyInput)
{
    const bool outputUp = block.mHdmiSinkPresent;
    const QString none = QStringLiteral("-----");
    // The dashes remain when there is no input or no sink. The picture's line starts empty
    // instead, so nothing is drawn over the picture then.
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
    // Setting and status share the same numbers, so they compare directly: 4 forced with 3
    // signalled is a mismatch.
    const bool colorimetryAgrees = block.mColorimetry == 0 || c == block.mColorimetry;
    const bool followsOverrides = eotfAgrees && colorimetryAgrees;
    // The three page lines are each coloured by their own setting. The picture's line combines
    // EOTF and colorimetry, so it turns black as soon as one of them disagrees.
    FillRows(
        view,
        {
            {&View::metadata, StatusText{metadata, AutoStatus(block.mHdrMetaSource == 0)}},
            {&View::colorimetry, StatusText{colorimetry, AutoStatus(block.mColorimetry == 0)}},
            {&View::sdrHdr, StatusText{sdrHdr, AutoStatus(block.mHdrMode == 0)}},
            {&View::pictureHdr,
             StatusText{pictureHdr, followsOverrides ? BlueOrDarkRed(outputUp) : kStatusBlack}},
        });
}

void DecodeAudio(View& view, const CPav4kPlus& block, bool anyInput)
{
    const bool h = block.mHdmiSinkPresent;
    const bool hdmi = block.mHdmiOutIsHdmi;
    QString pcm;
    // Without an input, or with a DVI output, which carries no audio, the line stays empty.
    if (anyInput && hdmi)
        // A codec the converter does not name shows as PCM.
        pcm = block.mAudioCompressed != 0
                  ? VideoTexts::NonPcmCodecText(block.mAudioDataType, block.mAudioDataMode,
                                                QStringLiteral("Audio: PCM"))
                  : QStringLiteral("Audio: PCM");
    // The status counts the inputs from 0, so 2 becomes SDI 3.
    const int sdi = block.mAudioSdiStatus + 1;
    const bool upper = block.mAudioUpperChannelsStatus;
    const bool eight = block.mHdmiOutEightChannels;
    // The group gives the first channel and the output's channel count the last: the upper group
    // gives 9-16 with eight channels and 9-10 with two, the lower one 1-8 and 1-2.
    const QString channels = QStringLiteral("%1-%2").arg(
        QLatin1String(upper ? "9" : "1"),
        QLatin1String(upper ? (eight ? "16" : "10") : (eight ? "8" : "2")));
    // Only the channel count has an Auto setting compared here; the other lines are plain black.
    // On a DVI output the picture's line says so instead of naming an input and channels.
    FillRows(
        view,
        {
            {&View::pcmAudio, Black(pcm)},
            {&View::audioInput, Black(QStringLiteral("SDI %1").arg(sdi))},
            {&View::audioChannelGroup, Black(upper ? WindowTr("9-16") : WindowTr("Ch 1-8"))},
            {&View::audioChannels,
             StatusText{eight ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                        AutoStatus(block.mOutputAudioChannels == 0, h)}},
            {&View::audio,
             Black(hdmi ? QStringLiteral("Audio SDI%1 Ch%2").arg(QString::number(sdi), channels)
                        : QStringLiteral("Audio None (DVI)"))},
        });
}
} // namespace

Pav4kPlusStatusView DecodePav4kPlusStatus(const CPav4kPlus& block, const Pav4kPlusSelects& selects,
                                          bool developer)
{
    Pav4kPlusStatusView view;
    // Not const, because DecodeLinks may extend the format texts in it. The functions after it use
    // only anyValid, which it leaves unchanged.
    CInputs in = DecodeInputs(block);
    DecodeInputLabels(view, block, selects, in);
    DecodeLinks(view, block, in);
    DecodeOutputLabels(view, block, selects, DecodeOutput(block), in.anyValid);
    DecodeHdr(view, block, in.anyValid);
    DecodeAudio(view, block, in.anyValid);
    // The line rate text is decoded in every mode; this flag alone tells the panel whether to
    // paint it.
    view.lineRateShown = developer;
    return view;
}
