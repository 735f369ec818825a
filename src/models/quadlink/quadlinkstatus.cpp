/*
 * Turns the status fields of a quad-link block, the model's traits and a few control states into a
 * view of label texts and colours, without touching a widget. The input links are decoded first,
 * because the input summary copies their finished rate texts and the picture's HDR line copies one
 * link's third line. The hint over the picture then needs both that summary and the links' error
 * flags. The outputs follow and depend on the input only through the block's fields. Nothing is
 * kept between passes: the one thing remembered, the level text link 1 last showed, comes in with
 * the controls.
 */
#include "models/quadlink/quadlinkstatus.h"

#include <algorithm>
#include <initializer_list>

#include "models/quadlink/quadlinktexts.h"

namespace
{
using namespace QuadLinkTexts;
using View = QuadLinkStatusView;
constexpr int kLinks = CQuadLinkBlock::kLinks;

// Stands for a value that does not apply to the present signal, such as the level of an input link
// whose rate code is not 3. A cleared line is empty instead.
QString Dashes()
{
    return QStringLiteral("------");
}

bool IsOneOf(int value, const std::vector<int>& values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A status label stands out (blue, or dark red when the state is not ok)
// while its setting is Auto, or while a forced setting is not what the
// converter found; otherwise it is black.
StatusColour AutoOrMismatchStatus(int setting, int detected, const std::vector<int>& watched,
                                  bool ok)
{
    // A forced setting outside the watched list is never compared. With {1, 4} watched, setting 4
    // against detected 1 stands out, while setting 5 stays black whatever was detected.
    const bool standsOut = setting == 0 || (IsOneOf(setting, watched) && detected != setting);
    return standsOut ? BlueOrDarkRed(ok) : kStatusBlack;
}

// A link without video is passed in as mode -1, which lies outside the five entries and so takes
// the fallback, the off light.
QString LockLight(int mode)
{
    static const char* const kLights[5] = {
        ":/media/images/ledreddot.png", ":/media/images/ledgreendot.png",
        ":/media/images/ledamberdot.png", ":/media/images/ledpurpledot.png",
        ":/media/images/ledbluedot.png"};
    return TextOf(kLights, mode, QStringLiteral(":/media/images/ledoffdot.png"));
}

QString RangeText(int fullRange)
{
    return fullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE");
}

QuadLinkText DepthText(const QuadLinkTraits& t, int depth, bool full)
{
    QuadLinkText text = BitDepth(depth);
    // The range goes on a line of its own so that PictureDepth can cut it off at the newline. It
    // leaves mOk alone, which speaks for the depth code only.
    if (t.mSummaryDepthWithRange)
        text.mText += full ? QStringLiteral("\n(Full)") : QStringLiteral("\n(SMPTE)");
    return text;
}

// A one-line picture label leaves the range to the tabs.
QString PictureDepth(const QuadLinkTraits& t, const QString& depth)
{
    // Taking section 0 keeps what stands before the first newline; a text without a newline comes
    // back whole, so this also holds for models that add no range.
    return t.mPictureDepthWithRange ? depth : depth.section(QLatin1Char('\n'), 0, 0);
}

// The text is what the link itself says, and the detected mapping only decides whether it is ok.
// The flag counts 1 as 2SI and 0 as SQD, while the detected code counts 1 as 2SI and 2 as SQD. So
// flag 1 with detected 2 reads "2SI" and is not ok, unless the source setting is 4 or link 1's
// rate code is above 3.
QuadLinkText InputMappingOf(const CQuadLinkBlock& block, int mapping2SI, int rate)
{
    const int detected = block.mInMappingDetected;
    // With nothing to compare the result is still ok, otherwise each slow link would be reported
    // as an error.
    if (rate < 2 || (detected != 1 && detected != 2))
        return {Dashes(), true};
    const bool agrees = (mapping2SI == 1 && detected == 1) || (mapping2SI == 0 && detected == 2);
    return {mapping2SI ? QStringLiteral("2SI") : QStringLiteral("SQD"),
            agrees || block.mInCtrlVidSrc == 4 || block.mSdiIn[0].rate > 3};
}

// Serves the applied and the detected mapping alike. The caller picks with dashes what is shown
// where no mapping applies: the placeholder on the tab, nothing over the picture.
QuadLinkText SummaryMapping(const QuadLinkTraits& t, const CQuadLinkBlock& block, int mapping,
                            bool dashes)
{
    const bool scanCounts = block.mInScan == 0 || (t.mMappingWithPsf && block.mInScan == 2);
    // Format code 5 or higher is needed in each case; link mode 1 stands in for the minimum rate,
    // since there four slower links share the picture.
    const bool applies = scanCounts && block.mInFormat >= 5 &&
                         (block.mSdiIn[0].rate >= t.mMappingMinRate || block.mInLinkMode == 1);
    if (!applies)
        return {dashes ? Dashes() : QString(), true};
    if (mapping == 1)
        return {QStringLiteral("2SI"), true};
    if (mapping == 2)
        return {QStringLiteral("SQD"), true};
    // A mapping is expected at this point, so a code other than 1 or 2 is an error and not just a
    // value that does not apply.
    return {QStringLiteral("Invalid Map"), false};
}

QString MappingInterpretation(const CQuadLinkBlock& block)
{
    // Setting 0 is Auto, which forces no reading. With a forced setting, detected 1 and applied 2
    // give "(Interpreted as SQD)".
    if (block.mInCtrl2SI == 0)
        return QString();
    if (block.mInMappingDetected == 1 && block.mInMappingApplied == 2)
        return QStringLiteral("(Interpreted as SQD)");
    if (block.mInMappingDetected == 2 && block.mInMappingApplied == 1)
        return QStringLiteral("(Interpreted as 2SI)");
    return QString();
}

QString LinkStateText(const CQuadLinkBlock& block, bool present, bool selected, bool linkOne)
{
    if (present)
        return selected ? QStringLiteral("Selected") : QStringLiteral("Disabled");
    // Once link 1 runs at rate code 4 or above, the other links are not expected to carry video.
    // With link 1 at 4 a missing link 3 reads "Disabled", with link 1 at 3 it reads "No Video".
    if (linkOne || block.mSdiIn[0].rate < 4)
        return QStringLiteral("No Video");
    return QStringLiteral("Disabled");
}

// The colour matters as well as the empty text: the picture's HDR line takes link 1's colour even
// when its text comes from another link.
void ClearLink(QuadLinkLinkView& v)
{
    for (StatusText* line :
         {&v.format, &v.second, &v.third, &v.depth, &v.rate, &v.sampling, &v.mapping, &v.level})
        *line = StatusText{QString(), kStatusDarkRed};
}

// One input link's Detail labels and lock light; true when it disagrees
// with link 1 or shows a code without a text.
bool DecodeInputLink(View& view, const CQuadLinkBlock& block, int n, bool singleLink,
                     const QuadLinkTraits& t, const QuadLinkControls& c)
{
    QuadLinkLinkView& v = view.in[size_t(n)];
    const SdiInLinkStatus& link = block.mSdiIn[n];
    const SdiInLinkStatus& one = block.mSdiIn[0];
    view.lockLight[size_t(n)] = LockLight(link.videoPresent ? link.mode : -1);
    if (!link.videoPresent)
    {
        ClearLink(v);
        // A missing link is no error here; its absence shows in its state label, which
        // DecodeInputLinkStates fills in.
        return false;
    }

    // Links are held against link 1 only when they may be parts of one picture. When this is
    // false, matches answers true for each pair, and the colours depend only on whether the codes
    // have texts.
    const bool compared = !(one.rate > 3 || block.mInCtrlVidSrc == 4 || singleLink);
    const auto matches = [compared](int a, int b) { return !compared || a == b; };
    const bool rasterMatch = matches(link.format, one.format);
    const bool scanMatch = matches(link.scan, one.scan);
    const bool rateMatch = matches(link.rate, one.rate);
    const bool fpsMatch = matches(link.frameRate, one.frameRate);
    const bool samplingMatch = matches(link.sampling, one.sampling);
    // Both sides are reduced to a yes or no first, so two different nonzero values still count as
    // the same range.
    const bool rangeMatch = !t.mCompareRange || matches(link.fullRange != 0, one.fullRange != 0);
    const bool depthMatch = matches(link.bitDepth, one.bitDepth);
    const bool mappingMatch = matches(link.mapping2SI, one.mapping2SI);
    const bool hdrMatch = matches(block.mSdiInColorimetry[n], block.mSdiInColorimetry[0]) &&
                          matches(block.mSdiInEotf[n], block.mSdiInEotf[0]);

    const QuadLinkText raster = Raster(link.format, link.frameRate, RasterStyle::kInputLink);
    // The combined label takes the short scan form that the summary calls scanLetter; a label of
    // its own takes the word.
    const QuadLinkText scan = Scan(link.scan, !t.mCombinedFormatLabel, true);
    const QuadLinkText fps = FrameRate(link.frameRate, link.scan == 1, t.mFieldRates);
    // The mode's text goes to no label. Only its mOk is used, so an unknown mode still marks the
    // link as invalid.
    const QuadLinkText mode = Mode(link.mode);
    const QuadLinkText rate = InputRate(link.rate, c.developer);
    const QuadLinkText sampling = Sampling(link.sampling);
    const QuadLinkText depth = t.mLinkDepthWithRange
                                   ? BitDepthWithRange(link.bitDepth, link.fullRange != 0)
                                   : BitDepth(link.bitDepth);
    const QuadLinkText mapping = InputMappingOf(block, link.mapping2SI, link.rate);
    const QuadLinkText hdr = Hdr(block.mSdiInColorimetry[n], block.mSdiInEotf[n], link.rate);
    // The level is only meaningful at input rate code 3; elsewhere the dashes count as ok and
    // raise no error.
    const QuadLinkText level = link.rate == 3 ? Level(link.level) : QuadLinkText{Dashes(), true};
    // Link 1 compares its level with what its label showed at the last poll.
    const QString& linkOneLevel = n == 0 ? c.shownLinkOneLevel : view.in[0].level.text;
    // Links 2 to 4 read link 1's level text from this same pass, so link 1 must be decoded before
    // them. For link 1 the level codes are trivially equal and only the shown text can differ:
    // when its level changes it is dark red for one pass, and settles once the label shows the new
    // text.
    const bool levelMatch = !compared || (link.level == one.level && level.mText == linkOneLevel);

    // Differing HDR is left out on purpose of this sum: where a label shows it, it only colours
    // that label and does not bring up the hint to review the input.
    const bool mismatch = compared && (!rangeMatch || !samplingMatch || !fpsMatch || !rasterMatch ||
                                       !rateMatch || !levelMatch || !depthMatch || !mappingMatch);
    const bool invalid = !raster.mOk || !fps.mOk || !mode.mOk || !rate.mOk || !sampling.mOk ||
                         !depth.mOk || !mapping.mOk;

    if (t.mCombinedFormatLabel)
    {
        // One colour covers all three parts, so a mismatch in the frame rate alone turns the whole
        // label dark red.
        v.format = StatusText{raster.mText + scan.mText + fps.mText,
                              BlueOrDarkRed(rasterMatch && raster.mOk && scanMatch && scan.mOk &&
                                            fpsMatch && fps.mOk)};
        v.second = StatusText{RangeText(link.fullRange), BlueOrDarkRed(scan.mOk && rangeMatch)};
        v.third = StatusText{hdr.mText, BlueOrDarkRed(hdrMatch && hdr.mOk)};
    }
    else
    {
        v.format = StatusText{raster.mText, BlueOrDarkRed(rasterMatch && raster.mOk)};
        v.second = StatusText{scan.mText, BlueOrDarkRed(scanMatch && scan.mOk)};
        v.third = StatusText{fps.mText, BlueOrDarkRed(fpsMatch && fps.mOk)};
    }
    v.rate = StatusText{rate.mText, BlueOrDarkRed(rateMatch && rate.mOk)};
    v.level = StatusText{level.mText, BlueOrDarkRed(levelMatch && level.mOk)};
    v.sampling = StatusText{sampling.mText, BlueOrDarkRed(samplingMatch && sampling.mOk)};
    v.depth = StatusText{depth.mText, BlueOrDarkRed(depthMatch && depth.mOk)};
    v.mapping = StatusText{mapping.mText, BlueOrDarkRed(mappingMatch && mapping.mOk)};
    return mismatch || invalid;
}

void DecodeOutputLink(View& view, const CQuadLinkBlock& block, int n, const QuadLinkTraits& t,
                      bool developer)
{
    QuadLinkLinkView& v = view.out[size_t(n)];
    const SdiOutLinkStatus& link = block.mSdiOut[n];
    const bool enabled = block.mOutLinkEnabled[n];
    // Only models whose output needs an input can report "No Video"; link mode 0 means that no
    // input is taken in.
    const bool noInput = t.mOutputNeedsInput && block.mInLinkMode == 0;
    const QString state = noInput   ? QStringLiteral("No Video")
                          : enabled ? QStringLiteral("Enabled")
                                    : QStringLiteral("Disabled");
    const bool ok = t.mOutputNeedsInput ? block.mInLinkMode != 0 && enabled : enabled;
    // A link that is not enabled stays black whatever its text. With the input missing, an enabled
    // link reads "No Video" in dark red and one not enabled reads the same in black.
    view.outEnabled[size_t(n)] = StatusText{state, enabled ? BlueOrDarkRed(ok) : kStatusBlack};
    if (!enabled || noInput)
    {
        ClearLink(v);
        return;
    }

    // Output links are not compared with link 1 as the inputs are; their colours rest on whether
    // the codes have texts.
    const QuadLinkText raster = Raster(link.format, link.frameRate, RasterStyle::kOutputLink);
    const QuadLinkText scan = Scan(link.scan, !t.mCombinedFormatLabel, false);
    const QuadLinkText fps = FrameRate(link.frameRate, link.scan == 1, t.mFieldRates);
    const QuadLinkText rate = OutputRate(link.rate, developer);
    const QuadLinkText sampling = Sampling(link.sampling);
    const QuadLinkText depth = t.mLinkDepthWithRange
                                   ? BitDepthWithRange(link.bitDepth, link.fullRange != 0)
                                   : BitDepth(link.bitDepth);
    // The block holds one output mapping for the whole output, so each enabled link shows the same
    // one.
    const QuadLinkText mapping = OutputMapping(block.mOutMapping, true);
    QString level = Dashes();
    // The level applies at output link rate codes 4 and 5, where an input link has it at 3 and the
    // output summary at mOutRate 2; these codes must not be mixed. The link only tells A from B,
    // and the block's code then tells the B kinds apart: levelB 1 with mOutLevelB 2 gives "Level
    // B-DL".
    if (link.rate == 4 || link.rate == 5)
        level = link.levelB == 0        ? QStringLiteral("Level A")
                : block.mOutLevelB == 3 ? QStringLiteral("Level B-DS")
                : block.mOutLevelB == 2 ? QStringLiteral("Level B-DL")
                                        : QStringLiteral("??");

    if (t.mCombinedFormatLabel)
    {
        v.format = StatusText{raster.mText + scan.mText + fps.mText, BlueOrDarkRed(raster.mOk)};
        v.second = StatusText{RangeText(link.fullRange), BlueOrDarkRed(raster.mOk)};
        v.third = StatusText{Hdr(block.mSdiOutColorimetry, block.mSdiOutEotf, link.rate).mText,
                             BlueOrDarkRed(fps.mOk)};
    }
    else
    {
        v.format = StatusText{raster.mText, BlueOrDarkRed(raster.mOk)};
        v.second = StatusText{scan.mText, BlueOrDarkRed(raster.mOk)};
        v.third = StatusText{fps.mText, BlueOrDarkRed(fps.mOk)};
    }
    v.rate = StatusText{rate.mText, BlueOrDarkRed(rate.mOk)};
    v.level = StatusText{level, BlueOrDarkRed(rate.mOk)};
    v.sampling = StatusText{sampling.mText, BlueOrDarkRed(sampling.mOk)};
    v.depth = StatusText{depth.mText, BlueOrDarkRed(sampling.mOk)};
    v.mapping = StatusText{mapping.mText, BlueOrDarkRed(mapping.mOk)};
}

// The input summary's texts, the links the input takes in and the link
// whose HDR line the picture repeats; all empty while there is no input.
struct CInputSummary
{
    QString depth, sampling, scanLetter, scanWord, tabSource, pictureSource;
    QString rate, level, frameRate, raster;
    // A link number from 1 to 4, where 0 means none and leaves the picture's HDR text empty.
    int hdrLink = 0;
    // Indexed from 0, so link k is entry k - 1.
    bool selected[kLinks] = {};
    // Stays false without an input. InputCondition tests the link mode before it looks at this, so
    // the hint is then about the input and not its level.
    bool levelOk = false;
};

// The source of a dual-stream input at level B-DS; the rate code that
// decides whether the level is shown. The rate texts are the links' own.
int SummarizeDualStream(const CQuadLinkBlock& b, const View& view, CInputSummary& in)
{
    const auto rateOf = [&view](int k) { return view.in[size_t(k - 1)].rate.text; };
    const int mode = b.mInLinkMode;
    // Link 1's rate decides unless link modes 4 to 7 name a single link below, whose own rate then
    // takes its place.
    int levelRate = b.mSdiIn[0].rate;
    QString linkNumber = QStringLiteral("1");
    QString sourceName;
    int k = 0;
    // Modes 4 to 7 stand for a single link on SDI 1 to 4: mode 5 gives k = 2 and "SDI 2". In other
    // modes k stays 0 and there is no link to name.
    if (mode >= 4 && mode <= 7)
    {
        k = mode - 3;
        linkNumber = QString::number(k);
        sourceName = QStringLiteral("SDI %1").arg(k);
        in.hdrLink = k;
        in.selected[k - 1] = true;
        levelRate = b.mSdiIn[k - 1].rate;
    }
    // Replaces the selection instead of adding to it, so a link chosen by the mode above is
    // dropped unless it is named again.
    const auto select = [&in](std::initializer_list<int> links)
    {
        std::fill(std::begin(in.selected), std::end(in.selected), false);
        for (int link : links)
            in.selected[link - 1] = true;
    };
    if (b.mInStream == 0 || b.mInStream == 1)
    {
        in.tabSource = QStringLiteral("Data Stream %1 (SDI %2)")
                           .arg(b.mInStream == 0 ? QLatin1Char('A') : QLatin1Char('B'))
                           .arg(linkNumber);
        in.rate = rateOf(1);
        in.hdrLink = 1;
        in.selected[0] = true;
    }
    else if (b.mInStream == 2 && mode != 2)
    {
        in.tabSource = QStringLiteral("Stream A+B (%1)").arg(sourceName);
        // k may still be 0 here, and rateOf(0) would index before the start of the array.
        in.rate = k ? rateOf(k) : QString();
        in.hdrLink = k;
        select({});
        if (k)
            in.selected[k - 1] = true;
    }
    else
    {
        // Stream code 2 arrives here only with link mode 2, a dual link; the remaining codes are
        // dual streams. Both take in SDI 1 and 2 and show twice link 1's rate.
        in.tabSource = b.mInStream == 2 ? QStringLiteral("Dual Link (SDI 1-2)")
                                        : QStringLiteral("Dual Stream (SDI 1-2)");
        in.rate = QStringLiteral("2x ") + rateOf(1);
        in.hdrLink = 1;
        select({1, 2});
    }
    in.pictureSource = in.tabSource;
    return levelRate;
}

CInputSummary SummarizeInput(const CQuadLinkBlock& b, const QuadLinkTraits& t, const View& view)
{
    // Reads the rate texts the link decoding left in the view, so it finds nothing if
    // DecodeInputLink has not run first.
    const auto rateOf = [&view](int k) { return view.in[size_t(k - 1)].rate.text; };
    CInputSummary in;
    const int mode = b.mInLinkMode;
    // Besides leaving the texts empty, this keeps mode 0 from the last branch below, where mode -
    // 3 would give a negative link number.
    if (mode == 0)
        return in;
    in.depth = DepthText(t, b.mInBitDepth, b.mInFullRange != 0).mText;
    in.sampling = Sampling(b.mInSampling).mText;
    in.scanLetter = Scan(b.mInScan, false, true).mText;
    in.scanWord = Scan(b.mInScan, true, true).mText;
    int levelRate = b.mSdiIn[0].rate;
    // Level code 3 takes precedence over the link mode, because the streams then decide which
    // links are shown as the source.
    if (t.mDualStreams && b.mInLevel == 3)
        levelRate = SummarizeDualStream(b, view, in);
    else if (mode == 1)
    {
        in.tabSource = in.pictureSource = QStringLiteral("Quad Link (SDI 1-4)");
        in.rate = QStringLiteral("4x ") + rateOf(1);
        in.hdrLink = 1;
        std::fill(std::begin(in.selected), std::end(in.selected), true);
    }
    else if (mode == 2 || mode == 3)
    {
        // Link mode 2 takes the first of the model's two texts and mode 3 the second.
        in.tabSource = QString::fromLatin1(t.mDualLinkTab[mode - 2]);
        in.pictureSource = QString::fromLatin1(t.mDualLinkPicture[mode - 2]);
        in.rate = QStringLiteral("2x ") + rateOf(1);
        in.hdrLink = 1;
        in.selected[0] = in.selected[1] = true;
    }
    else
    {
        // Expects modes 4 to 7, which give links 1 to 4; k indexes arrays of four entries.
        const int k = mode - 3;
        in.tabSource = in.pictureSource = QStringLiteral("Single Link (SDI %1)").arg(k);
        in.rate = rateOf(k);
        in.hdrLink = k;
        in.selected[k - 1] = true;
        levelRate = b.mSdiIn[k - 1].rate;
    }
    // Models without dual streams go by link 1's rate even when the single link is another one, so
    // the choice made above is undone.
    if (!t.mDualStreams)
        levelRate = b.mSdiIn[0].rate;
    // No level to show counts as ok; only rate code 3 has one that can fail.
    in.levelOk = true;
    if (levelRate == 3)
    {
        const QuadLinkText level = Level(b.mInLevel);
        in.level = level.mText;
        in.levelOk = level.mOk;
    }
    in.frameRate = FrameRate(b.mInFrameRate, b.mInScan == 1, t.mFieldRates).mText;
    in.raster = Raster(b.mInFormat, b.mInFrameRate, RasterStyle::kSummary).mText;
    return in;
}

// The hint over the picture while the input needs a look; empty, and in its
// colour, while it does not.
StatusText InputCondition(const CQuadLinkBlock& b, const CInputSummary& in, bool anyPresent,
                          bool singleLink, const bool (&linkError)[kLinks])
{
    // The first case that applies wins, so just one hint shows at a time. With an error on link 3
    // and the timing out of step as well, it reads "Review Input Details".
    const bool summaryValid = b.mInLinkMode != 0;
    QString hint;
    if (!summaryValid)
        hint = anyPresent ? QStringLiteral("\nInput Error!") : QStringLiteral("No Input");
    else if (!anyPresent)
        hint = QStringLiteral("No Input");
    else if (!singleLink && (!in.levelOk || linkError[1] || linkError[2] || linkError[3]))
        hint = QStringLiteral("Review Input Details");
    else if (!singleLink && !b.mTimingAligned)
        hint = QStringLiteral("Review Timing");
    else
        return PlainStatus(hint);
    return DarkRed(hint);
}

void DecodeInputSummary(View& view, const CQuadLinkBlock& b, const QuadLinkTraits& t,
                        const QuadLinkControls& c, const CInputSummary& in)
{
    const bool valid = b.mInLinkMode != 0;
    const QuadLinkText applied = SummaryMapping(t, b, b.mInMappingApplied, true);
    const QuadLinkText detected = SummaryMapping(t, b, b.mInMappingDetected, false);
    // The applied mapping also colours the detected mapping and its interpretation, so the three
    // labels agree.
    const bool mappingOk = applied.mOk;
    // The two extra codes exist only for models with field rates: code 9 is accepted there and
    // marks the format as wrong elsewhere.
    const int maxRateCode = t.mFieldRates ? 10 : 8;
    const bool formatOk =
        b.mInScan != 3 && b.mInFrameRate >= 1 && b.mInFrameRate <= maxRateCode && b.mInFormat != 0;
    view.inPictureSource = StatusText{in.pictureSource, BlueOrDarkRed(valid)};
    // Only settings 1 and 4 are held against the link mode. Setting 1 with link mode 4 stands out,
    // while setting 5 is not compared.
    view.inSource = StatusText{in.tabSource,
                               AutoOrMismatchStatus(b.mInCtrlVidSrc, b.mInLinkMode, {1, 4}, valid)};
    view.inFormat = StatusText{in.raster + in.scanLetter + in.frameRate, BlueOrDarkRed(formatOk)};
    // Whether the scan is at Auto comes from the controls; for sampling and bit depth the block's
    // own setting tells.
    view.inScan = StatusText{in.scanWord, AutoStatus(c.scanAuto, b.mInScan != 3)};
    view.inRate = StatusText{in.rate, kStatusBlue};
    view.inLevel = StatusText{in.level, BlueOrDarkRed(in.levelOk)};
    view.inSampling = StatusText{in.sampling + QLatin1Char(' ') + PictureDepth(t, in.depth),
                                 BlueOrDarkRed(b.mInBitDepth != 3 && b.mInSampling != 3)};
    view.inColorSpace =
        StatusText{in.sampling, AutoStatus(b.mInCtrlSampStr == 0, b.mInSampling != 3)};
    view.inBitDepth = StatusText{in.depth, AutoStatus(b.mInCtrlBitDepth == 0, b.mInBitDepth != 3)};
    view.inMapping = StatusText{detected.mText, BlueOrDarkRed(mappingOk)};
    view.inMappingInterpretation = StatusText{MappingInterpretation(b), BlueOrDarkRed(mappingOk)};
    view.in2SI =
        StatusText{valid ? applied.mText : Dashes(),
                   AutoOrMismatchStatus(b.mInCtrl2SI, b.mInMappingApplied, {1, 2}, mappingOk)};
    // The picture's HDR line repeats the Detail tab's line of the link it
    // comes from, in link 1's colour.
    view.inHdr = view.in[0].third;
    // Replaces the text only, after the colour was copied. The third line holds HDR for models
    // with the combined format label; for the others it is the frame rate.
    view.inHdr.text = in.hdrLink ? view.in[size_t(in.hdrLink - 1)].third.text : QString();
}

// Each input link's state, over the picture and on the Input Detail tab.
void DecodeInputLinkStates(View& view, const CQuadLinkBlock& b, const QuadLinkTraits& t,
                           const CInputSummary& in)
{
    for (int n = 0; n < kLinks; ++n)
    {
        const bool present = b.mSdiIn[n].videoPresent != 0;
        // A link missing or taken in is coloured; one present and left
        // out is black.
        bool counts = !present || in.selected[n];
        // On models with this trait, links 2 to 4 go black once link 1 reaches rate code 4. A
        // missing link 3 then reads "Disabled" in black instead of dark red.
        if (t.mSlowLinkColours && n > 0)
            counts = counts && b.mSdiIn[0].rate < 4;
        view.inState[size_t(n)] = StatusText{LinkStateText(b, present, in.selected[n], n == 0),
                                             counts ? BlueOrDarkRed(present) : kStatusBlack};
    }
}

// The output summary's texts and whether each has a text of its own.
struct COutputSummary
{
    bool valid = false;
    QString condition, frameRate, linkMode, da, raster, scan, rate, mode3G, level, depth;
    QString sampling, mappingStatus, mappingPicture;
    // Most flags start true so that a value which is not judged, such as the level at a rate
    // without one, does not colour its label; valid overrides them when there is no output.
    bool frameRateOk = false, rasterOk = true, scanOk = true, rateOk = true, levelOk = true;
    bool depthOk = true, samplingOk = true, mappingOk = true;
};

COutputSummary SummarizeOutput(const CQuadLinkBlock& b, const QuadLinkTraits& t)
{
    COutputSummary out;
    const bool anyEnabled = std::any_of(std::begin(b.mOutLinkEnabled), std::end(b.mOutLinkEnabled),
                                        [](bool on) { return on; });
    out.valid = (!t.mOutputNeedsInput || b.mInLinkMode != 0) && anyEnabled;
    // The texts stay empty apart from the condition, and valid being false turns most of the
    // labels dark red.
    if (!out.valid)
    {
        out.condition = QStringLiteral("No Output");
        return out;
    }
    // The same code goes to the frame rate and the raster text, so both describe one rate whether
    // it comes from the input or the output.
    const int rateCode = t.mOutputRateFromInput ? b.mInFrameRate : b.mOutFrameRate;
    const QuadLinkText fps = FrameRate(rateCode, b.mOutScan == 1, t.mFieldRates);
    out.frameRate = fps.mText;
    out.frameRateOk = fps.mOk;
    static const char* const kLinkModes[] = {"Dual Stream (SDI 1-2)", "Single Link (SDI 1)",
                                             "Dual Link (SDI 1-2)", "Quad Link (SDI 1-4)"};
    // Code 0 is a dual stream, which only some models can send; the others show it as unknown. The
    // mask keeps the index within the four texts.
    out.linkMode = b.mOutLinkMode == 0 && !t.mOutputDualStream
                       ? QStringLiteral("??")
                       : QString::fromLatin1(kLinkModes[b.mOutLinkMode & 3]);
    out.da = b.mOutDaFunction == 1 ? QStringLiteral("On") : QStringLiteral("Off");
    const QuadLinkText raster = Raster(b.mOutFormat, rateCode, RasterStyle::kSummary);
    out.raster = raster.mText;
    out.rasterOk = raster.mOk;
    const QuadLinkText scan = Scan(b.mOutScan, false, true);
    out.scan = scan.mText;
    out.scanOk = scan.mOk;
    static const char* const kRates[] = {"1.5Gb/s", "270Mb/s", "3Gb/s", "6Gb/s", "12Gb/s"};
    static const char* const kMultiples[4] = {"", "", "2x ", "4x "};
    // This check guards the table lookup below. The multiple comes from the link mode: link mode 3
    // with rate code 2 gives "4x 3Gb/s".
    out.rateOk = b.mOutRate <= 4;
    out.rate = out.rateOk ? QLatin1String(kMultiples[b.mOutLinkMode & 3]) +
                                QString::fromLatin1(kRates[b.mOutRate])
                          : QStringLiteral("??");
    // Without a 3G output the tab shows dashes, while the level over the picture stays empty.
    out.mode3G = Dashes();
    if (b.mOutRate == 2)
    {
        const QuadLinkText level = Level(b.mOutLevelB);
        out.mode3G = out.level = level.mText;
        // Level code 3 has a text but still counts as wrong on models that do not accept it at the
        // output.
        out.levelOk = level.mOk && (t.mOutputLevelBdsOk || b.mOutLevelB != 3);
    }
    const QuadLinkText depth = DepthText(t, b.mOutBitDepth, b.mOutFullRange != 0);
    out.depth = depth.mText;
    out.depthOk = depth.mOk;
    const QuadLinkText sampling = Sampling(b.mOutSampling);
    out.sampling = sampling.mText;
    out.samplingOk = sampling.mOk;
    out.mappingStatus = OutputMapping(b.mOutMapping, true).mText;
    const QuadLinkText picture = OutputMapping(b.mOutMapping, false);
    out.mappingPicture = picture.mText;
    out.mappingOk = picture.mOk;
    return out;
}

void DecodeOutputSummary(View& view, const CQuadLinkBlock& b, const QuadLinkTraits& t,
                         const QuadLinkControls& c, const COutputSummary& out)
{
    const bool valid = out.valid;
    view.outCondition = StatusText{out.condition, BlueOrDarkRed(valid)};
    view.outFormat = StatusText{out.raster + out.scan + out.frameRate,
                                BlueOrDarkRed(out.rasterOk && out.frameRateOk && valid)};
    view.outRate = StatusText{out.rate, BlueOrDarkRed(out.rateOk && valid)};
    view.out3GMode = StatusText{out.mode3G, BlueOrDarkRed(valid)};
    view.outLevel = StatusText{out.level, BlueOrDarkRed(out.levelOk && valid)};
    view.outSampling = StatusText{out.sampling + QLatin1Char(' ') + PictureDepth(t, out.depth),
                                  BlueOrDarkRed(out.samplingOk && valid && out.depthOk)};
    // Which link settings are compared with the mode found differs by model, so the list comes
    // from the traits.
    view.outPhysLink =
        StatusText{out.linkMode, AutoOrMismatchStatus(b.mOutCtrlPhysLink, b.mOutLinkMode,
                                                      t.mPhysLinkWatched, valid)};
    view.outPicture = StatusText{out.linkMode, BlueOrDarkRed(valid)};
    view.outColorSpace =
        StatusText{out.sampling, AutoStatus(b.mOutCtrlSampStr == 0, out.samplingOk && valid)};
    view.outBitDepth =
        StatusText{out.depth, AutoStatus(b.mOutCtrlBitDepth == 0, out.depthOk && valid)};
    view.outMappingPicture = StatusText{out.mappingPicture, BlueOrDarkRed(out.mappingOk && valid)};
    view.outMapping =
        StatusText{out.mappingStatus, AutoOrMismatchStatus(b.mOutCtrl2SI, b.mOutMapping, {1, 2},
                                                           out.mappingOk && valid)};
    // The DA function stands out while the converter does not do what its control says.
    const bool daDiffers = b.mOutCtrlDA != b.mOutDaFunction;
    view.outDa = StatusText{out.da, daDiffers ? BlueOrDarkRed(valid) : kStatusBlack};
    // Scan code 2 alone is not enough for "On"; the control state must ask for it too.
    const bool psf = b.mOutScan == 2 && c.outputPsf;
    view.outPsf =
        StatusText{psf ? QStringLiteral("On") : QStringLiteral("Off"), BlueOrDarkRed(out.scanOk)};
    // An enabled output link is as it should be while it has the input it needs.
    const bool fed = !t.mOutputNeedsInput || b.mInLinkMode != 0;
    for (int n = 0; n < kLinks; ++n)
    {
        const bool enabled = b.mOutLinkEnabled[n];
        const QString text =
            valid && enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
        // For an enabled link valid and fed are equal, since valid only adds that some link is
        // enabled. An enabled link without its needed input thus reads "Disabled" in dark red, and
        // one not enabled reads it in black.
        view.outSelected[size_t(n)] = StatusText{text, enabled ? BlueOrDarkRed(fed) : kStatusBlack};
    }
}
} // namespace

QuadLinkStatusView DecodeQuadLinkStatus(const CQuadLinkBlock& b, const QuadLinkTraits& t,
                                        const QuadLinkControls& c)
{
    View view;
    int presentCount = 0;
    for (const SdiInLinkStatus& link : b.mSdiIn)
        presentCount += link.videoPresent != 0;
    // Source items 1 to 4 pick one link; with fewer than two links carrying video there is also
    // nothing to compare. Both switch off the comparison with link 1 and the hints to review
    // details or timing.
    const bool singleLink = (c.sourceItem >= 1 && c.sourceItem <= 4) || presentCount < 2;
    bool linkError[kLinks] = {};
    // Must run upwards from link 1, whose level text the later links are compared with, and before
    // SummarizeInput, which copies the rate texts.
    for (int n = 0; n < kLinks; ++n)
        linkError[n] = DecodeInputLink(view, b, n, singleLink, t, c);
    const CInputSummary in = SummarizeInput(b, t, view);
    view.inCondition = InputCondition(b, in, presentCount > 0, singleLink, linkError);
    DecodeInputSummary(view, b, t, c, in);
    DecodeInputLinkStates(view, b, t, in);
    for (int n = 0; n < kLinks; ++n)
        DecodeOutputLink(view, b, n, t, c.developer);
    DecodeOutputSummary(view, b, t, c, SummarizeOutput(b, t));
    return view;
}
