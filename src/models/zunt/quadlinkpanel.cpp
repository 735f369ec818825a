/*
 * Drives the pages of a converter with several SDI links, moving settings from the combo boxes to
 * the block and status from the block to the labels. A choice goes through StoreSetting. A status
 * poll runs through LoadRegisters, whose outcome flags tell UpdateStatusUi whether to parse the
 * image, summarize it and paint it. A separate timer reads just the timing run and fills the
 * alignment rows. Labels also serve as state, because later steps read back texts that earlier
 * steps painted, so the paint order matters.
 */
#include "models/zunt/quadlinkpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <initializer_list>

#include "models/common/modelimages.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/zunt/linktiming.h"
#include "platform/runmode.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"
#include "widgets/statuslabel.h"

namespace
{
using namespace QuadLinkTexts;

// The first register of the upper half; a short load ends one below it, at 127.
constexpr int kUpperHalf = 128;
constexpr uint16 kStorageTestBytes = 32;
// The storage test writes and reads 32 bytes but compares the first 15 of them.
constexpr int kStorageTestCompared = 15;

void Paint(QLabel* label, bool ok, bool active)
{
    if (label)
        SetStatusColor(label, ok, active);
}

bool IsOneOf(int value, const std::vector<int>& values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A status label stands out while its setting is Auto, or while a forced
// setting is not what the converter found.
bool AutoOrMismatch(int setting, int detected, const std::vector<int>& watched)
{
    // With watched {1, 4}, setting 1 against detected 2 stands out. Setting 2 does not, whatever
    // was detected, because 2 is not watched.
    return setting == 0 || (IsOneOf(setting, watched) && detected != setting);
}

int ItemOf(const std::vector<int>& items, int value)
{
    // A value outside the table becomes -1, which QComboBox takes as no selection.
    return value >= 0 && value < int(items.size()) ? items[value] : -1;
}

QString LockLight(int mode)
{
    // Callers pass -1 for a link without video, which reaches the default and shows the light as
    // off, as do the mode codes 5 to 7.
    switch (mode)
    {
    case 0:
        return QStringLiteral(":/media/images/ledreddot.png");
    case 1:
        return QStringLiteral(":/media/images/ledgreendot.png");
    case 2:
        return QStringLiteral(":/media/images/ledamberdot.png");
    case 3:
        return QStringLiteral(":/media/images/ledpurpledot.png");
    case 4:
        return QStringLiteral(":/media/images/ledbluedot.png");
    default:
        return QStringLiteral(":/media/images/ledoffdot.png");
    }
}

QString RangeText(int fullRange)
{
    return fullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE");
}

QString SourceOfLink(int k)
{
    return QStringLiteral("Single Link (SDI %1)").arg(k);
}
} // namespace

// The timer has the panel as its parent, so Qt deletes it with the panel. It stays idle until
// UpdateUi starts it.
QuadLinkPanel::QuadLinkPanel(MainWindow& window, QWidget* container)
    : FpgaDebugPanel(window, container), mConfigTimer(new QTimer(this))
{
    InitModelImages();
}

QuadLinkPanel::~QuadLinkPanel() = default;

void QuadLinkPanel::SetUp(const QuadLinkWidgets& widgets, const QuadLinkTraits& traits,
                          const CommonWidgets& common)
{
    // These copies must be in place before InitUi, which connects buttons and arranges tabs from
    // them.
    mW = widgets;
    mT = traits;
    mCommonWidgets = common;
}

QTimer* QuadLinkPanel::WidgetReadTimer() const
{
    // The mailbox exists only on forms that have both its buttons, so callers must expect null
    // here.
    return mMailbox ? mMailbox->ReadTimer() : nullptr;
}

// The HDR page is removed before the common set-up, which therefore sees the tab bar without it.
// The narrow tab rules go in front of the bar's own style sheet, so that an existing rule of equal
// weight still wins over them.
void QuadLinkPanel::InitUi()
{
    // A form's HDR page over a block without HDR settings (the ZUNTF's)
    // would take choices that reach nothing: the page is not offered.
    if (QTabWidget* tabs = mCommonWidgets.mGroupBox; tabs && mW.mHdrPage && !mW.mEotfSelect)
        tabs->removeTab(tabs->indexOf(mW.mHdrPage));
    // A page remembered from another panel is not restored here.
    InitCommonUi(mCommonWidgets, kTrackTab);
    InitDebugPage({mW.mDebugTab, mW.mFpgaVersionData, mW.mDebugTextEdit, mW.mTunePacketSize},
                  QString::fromLatin1(mT.mDumpStem));
    // The checksums are a developer's page too.
    ApplyDebugPageRule(mW.mChksmTab);
    // Up to ten pages share the bar: narrow tabs, so that no title is cut.
    if (QTabWidget* tabs = Common().mGroupBox)
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab{padding:3px 5px;border:1px solid #b8b8b8;"
                                           "border-bottom:none;border-top-left-radius:3px;"
                                           "border-top-right-radius:3px;background:#e6e6e6;}"
                                           "QTabBar::tab:selected{background:#fbfbfb;}") +
                            tabs->styleSheet());

    // This sets the interval but does not start the timer; polling begins in UpdateUi, once a
    // connected block is there to be asked.
    mConfigTimer->setInterval(kTimingIntervalMs);
    connect(mConfigTimer, &QTimer::timeout, this, &QuadLinkPanel::UpdateConfig);

    // Each button is optional, because forms differ in what their debug page carries.
    if (mW.mDebugUpdate)
        connect(mW.mDebugUpdate, &QPushButton::clicked, this, [this] { UpdateDebugTab(true); });
    if (mW.mDebugDumpHtml)
        connect(mW.mDebugDumpHtml, &QPushButton::clicked, this, &QuadLinkPanel::DumpDebugHtml);
    if (mW.mDebugDumpTxt)
        connect(mW.mDebugDumpTxt, &QPushButton::clicked, this, &QuadLinkPanel::DumpDebugTxt);
    if (mW.mDebugFpgaUpdate)
        connect(mW.mDebugFpgaUpdate, &QPushButton::clicked, this,
                &QuadLinkPanel::StartDebugFpgaUpdate);
    if (mW.mReadCheckSeeprom)
        connect(mW.mReadCheckSeeprom, &QPushButton::clicked, this,
                &QuadLinkPanel::RunSeepromValidate);
    if (mW.mMailbox.mRead && mW.mMailbox.mWrite)
        mMailbox = new CWidgetMailboxControls(
            mW.mMailbox,
            [this]() -> std::optional<CWidgetMailbox>
            {
                // The block and the engine are looked up when the mailbox asks, so no pointer
                // outlives a change of connection. An empty result tells the mailbox that the link
                // cannot be used now.
                CQuadLinkBlock* block = ModelBlock();
                if (!block || !MayTalk())
                    return std::nullopt;
                return CWidgetMailbox(*Engine(), block->mFPGAID);
            },
            [this](const QString& text) { PostAppStatusMessage(text); }, this);
}

bool QuadLinkPanel::MayTalk() const
{
    // The engine is part of the test, so a caller that got true may dereference Engine() without a
    // check of its own.
    return IsConnected() && Engine() && !IsJobRunning() && !IsUpdateInProgress();
}

void QuadLinkPanel::UpdateUi()
{
    UpdateCommonPanes();
    CQuadLinkBlock* block = ModelBlock();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    if (block && IsConnected() && ConfigEnabled())
    {
        // UpdateConfig stops this timer when the page is hidden, and the update and terminate
        // paths stop it too; this is where the polling resumes. An active timer is left alone,
        // since start would begin its interval again.
        if (!mConfigTimer->isActive() && !IsJobRunning())
            mConfigTimer->start(kTimingIntervalMs);
        const auto set = [](QComboBox* combo, int index)
        {
            if (combo)
                combo->setCurrentIndex(index);
        };
        // Stored depths skip the value 1: 0 stays item 0, 2 becomes item 1 and 3 becomes item 2.
        // SelectInBitDepth and SelectOutputBitDepth do the reverse, so the three must change
        // together.
        const auto depthItem = [](int depth) { return depth > 0 ? depth - 1 : depth; };
        set(mW.mInputVideoSource, ItemOf(mT.mItemOfSource, block->mInCtrlVidSrc));
        set(mW.mInput2SI, block->mInCtrl2SI);
        set(mW.mInputScan, block->mInCtrlVidScan);
        set(mW.mInputBitDepth, depthItem(block->mInCtrlBitDepth));
        set(mW.mInputColorSpace, block->mInCtrlSampStr);
        set(mW.mOutputMapping, block->mOutCtrl2SI);
        set(mW.mOutputDaFunction, block->mOutCtrlDA);
        set(mW.mOutput3GSDIMode, block->mOutCtrl3GLvl);
        set(mW.mOutputColorSpace, block->mOutCtrlSampStr);
        set(mW.mOutputPtoPsF, block->mOutCtrlScan);
        set(mW.mOutputBitDepth, depthItem(block->mOutCtrlBitDepth));
        set(mW.mOutputPhysLink, mT.mItemOfPhysLink.empty()
                                    ? block->mOutCtrlPhysLink
                                    : ItemOf(mT.mItemOfPhysLink, block->mOutCtrlPhysLink));
        // This comes after the shared combos, so a model's own handling sees them already set.
        UpdateModelControls(*block);
    }
    // This setting stands outside the connected branch, so its combo follows the block while
    // offline too.
    if (block && mW.mOutputFRC)
        mW.mOutputFRC->setCurrentIndex(block->mFrc);
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

// A hook that does nothing at this level. UpdateUi calls it for a connected block whose
// configuration is enabled.
void QuadLinkPanel::UpdateModelControls(CQuadLinkBlock&) {}

// A hook that does nothing at this level. UpdateStatusUi calls it after the shared labels are
// painted, with true when the input has a link mode.
void QuadLinkPanel::UpdateModelStatus(CQuadLinkBlock&, bool) {}

void QuadLinkPanel::SetEnableState(bool enable, bool show)
{
    // The labels are shown only together with enabled controls, so asking to show them while
    // disabling has no effect.
    SetEnableStateOf(mW.mEnabledControls, mW.mStatusShownWhenEnabled, enable, enable && show);
}

// ---------------------------------------------------------------------------
// Controls

void QuadLinkPanel::StoreSetting(int32 CQuadLinkBlock::*member, int value)
{
    CQuadLinkBlock* block = ModelBlock();
    // A choice made while a job or an update holds the link is dropped and the block keeps its old
    // value. The next UpdateUi with a connected block puts the combo back to match.
    if (!block || !MayTalk())
        return;
    // The member is set first because the next call is given the block itself, not the single
    // value.
    block->*member = value;
    SetBlockAndUpdate(*block);
}

void QuadLinkPanel::SelectInVidSrc(int index)
{
    // The combo's order is not the code's order. This table and mItemOfSource must be inverses, or
    // UpdateUi would show a different source from the one chosen.
    StoreSetting(&CQuadLinkBlock::mInCtrlVidSrc, ItemOf(mT.mSourceOfItem, index));
}

void QuadLinkPanel::SelectIn2SI(int index)
{
    StoreSetting(&CQuadLinkBlock::mInCtrl2SI, index);
}

void QuadLinkPanel::SelectInSampStr(int index)
{
    StoreSetting(&CQuadLinkBlock::mInCtrlSampStr, index);
}

void QuadLinkPanel::SelectInBitDepth(int index)
{
    // Item 0 stays 0 and later items move up by one, so item 1 is stored as 2. The value 1 is
    // never stored from here.
    StoreSetting(&CQuadLinkBlock::mInCtrlBitDepth, index > 0 ? index + 1 : index);
}

void QuadLinkPanel::SelectInVidScan(int index)
{
    StoreSetting(&CQuadLinkBlock::mInCtrlVidScan, index);
}

void QuadLinkPanel::SelectVideoOut2SI(int index)
{
    StoreSetting(&CQuadLinkBlock::mOutCtrl2SI, index);
}

void QuadLinkPanel::SelectOutputDaFunction(int index)
{
    StoreSetting(&CQuadLinkBlock::mOutCtrlDA, index);
}

void QuadLinkPanel::SelectOutputSdiOutPhysLink(int index)
{
    // An empty table means that item and code are equal. UpdateUi tests its own table in the same
    // way, so a model must fill both or neither.
    StoreSetting(&CQuadLinkBlock::mOutCtrlPhysLink,
                 mT.mPhysLinkOfItem.empty() ? index : ItemOf(mT.mPhysLinkOfItem, index));
}

void QuadLinkPanel::SelectOutput3GSDIMode(int index)
{
    StoreSetting(&CQuadLinkBlock::mOutCtrl3GLvl, index);
}

void QuadLinkPanel::SelectOutputSampStr(int index)
{
    StoreSetting(&CQuadLinkBlock::mOutCtrlSampStr, index);
}

void QuadLinkPanel::SelectOutputBitDepth(int index)
{
    // The same gap as for the input depth: item 2 is stored as 3, and UpdateUi turns it back into
    // item 2.
    StoreSetting(&CQuadLinkBlock::mOutCtrlBitDepth, index > 0 ? index + 1 : index);
}

void QuadLinkPanel::SelectOutputScan(int index)
{
    StoreSetting(&CQuadLinkBlock::mOutCtrlScan, index);
}

void QuadLinkPanel::SelectFRC(int index)
{
    StoreSetting(&CQuadLinkBlock::mFrc, index);
}

void QuadLinkPanel::UpdatePushButtonChanged()
{
    // The update chain's own writes must not wait for a probe.
    if (CQuadLinkBlock* block = ModelBlock())
        block->mProbe.Rearm();
    // Both timers are stopped before the base class takes over, so that neither adds reads between
    // the writes of the update.
    mConfigTimer->stop();
    if (WidgetReadTimer())
        WidgetReadTimer()->stop();
    ModelPanel::UpdatePushButtonChanged();
}

void QuadLinkPanel::UpdateStarting()
{
    mConfigTimer->stop();
}

void QuadLinkPanel::TerminateUi()
{
    // The timers are stopped, not deleted, so a later UpdateUi can start the timing poll again.
    mConfigTimer->stop();
    if (WidgetReadTimer())
        WidgetReadTimer()->stop();
}

// ---------------------------------------------------------------------------
// Status

CCmdEngine::ResultCode QuadLinkPanel::LoadRegisters()
{
    // Both flags are cleared before the early returns, so a load that did nothing cannot pass for
    // the last good one. With neither flag set, UpdateStatusUi paints nothing.
    mLastLoadOk = false;
    mFpgaSilent = false;
    CQuadLinkBlock* block = ModelBlock();
    CCmdEngine* engine = Engine();
    if (!block || !engine)
        return CCmdEngine::kOk;
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers.
    if (!block->IsStatusReadable(engine->mProtocol))
    {
        // The result stays kOk, so the caller sees no error; this flag alone tells UpdateStatusUi
        // to paint an empty converter instead of the cached registers.
        mFpgaSilent = true;
        return CCmdEngine::kOk;
    }
    // The shorter load still covers the link status: output link 3 starts at 96 + 4 * 3 = 108 and
    // ends at 111, below 128. The upper half is read for every user only when the model does not
    // reserve it for developers.
    const bool upperHalf = IsConnected() && !IsUpdateInProgress() &&
                           (!mT.mUpperRegistersForDevelopers || RunMode() >= kDeveloperMode);
    const CCmdEngine::ResultCode result =
        LoadRegisterImage(RegisterRunsOf(0, upperHalf ? 255 : kUpperHalf - 1, 32));
    mLastLoadOk = result == CCmdEngine::kOk;
    // A good load shows that the converter answers again, which lifts the pause that a failed
    // timing read put on the timing poll.
    if (mLastLoadOk)
        mTimingReadFailed = false;
    return result;
}

void QuadLinkPanel::HoldUnshownSettings(CQuadLinkBlock& block)
{
    int32 CQuadLinkBlock::*const held[] = {
        &CQuadLinkBlock::mInCtrlSampStr, &CQuadLinkBlock::mInCtrlBitDepth,
        &CQuadLinkBlock::mOutCtrlSampStr, &CQuadLinkBlock::mOutCtrlBitDepth};
    bool changed = false;
    for (auto member : held)
    {
        // The old value must be looked at before the next line clears it, or no change would ever
        // be seen and nothing written.
        changed = changed || block.*member != 0;
        block.*member = 0;
    }
    // One write, and only when a setting was not yet at Auto.
    if (changed && MayTalk())
        Engine()->Set(block.mFPGAID, block.mBlockID);
}

QuadLinkText QuadLinkPanel::DepthText(int depth, bool full) const
{
    QuadLinkText text = BitDepth(depth);
    // The range goes on a second line, and PictureDepth relies on that line break to cut it off
    // for labels with room for one line.
    if (mT.mSummaryDepthWithRange)
        text.mText += full ? QStringLiteral("\n(Full)") : QStringLiteral("\n(SMPTE)");
    return text;
}

QString QuadLinkPanel::PictureDepth(const QString& depth) const
{
    // A one-line picture label leaves the range to the tabs.
    return mT.mPictureDepthWithRange ? depth : depth.section(QLatin1Char('\n'), 0, 0);
}

QuadLinkText QuadLinkPanel::InputMappingOf(const CQuadLinkBlock& block, int mapping2SI,
                                           int rate) const
{
    const int detected = block.mInMappingDetected;
    // The dashes count as good, so a link too slow to have a mapping, or an input with no detected
    // mapping, raises no error in ShowInputLink.
    if (rate < 2 || (detected != 1 && detected != 2))
        return {QStringLiteral("------"), true};
    // The two values are coded differently: the link's flag is 1 for 2SI and 0 for SQD, while the
    // detected code is 1 for 2SI and 2 for SQD. So flag 0 agrees with detected 2.
    const bool agrees = (mapping2SI == 1 && detected == 1) || (mapping2SI == 0 && detected == 2);
    // A disagreement is let pass when the source setting is 4 or link 1 has a rate code above 3.
    // Otherwise flag 1 with detected 2 reads "2SI" and is marked as bad.
    return {mapping2SI ? QStringLiteral("2SI") : QStringLiteral("SQD"),
            agrees || block.mInCtrlVidSrc == 4 || block.mSdiIn[0].rate > 3};
}

QuadLinkText QuadLinkPanel::SummaryMapping(const CQuadLinkBlock& block, int mapping,
                                           bool dashes) const
{
    // Scan code 0 always counts; code 2 counts only for models whose summary includes PsF.
    const bool scanCounts = block.mInScan == 0 || (mT.mMappingWithPsf && block.mInScan == 2);
    // Besides the scan, the format code must be at least 5, and either link 1 is fast enough for
    // this model or the input is a quad link (mode 1).
    const bool applies = scanCounts && block.mInFormat >= 5 &&
                         (block.mSdiIn[0].rate >= mT.mMappingMinRate || block.mInLinkMode == 1);
    // An empty text means more than a blank label: UpdateTimingStatusUi skips its comparison of
    // the links while the picture's mapping label is empty. That label is painted with dashes
    // false.
    if (!applies)
        return {dashes ? QStringLiteral("------") : QString(), true};
    if (mapping == 1)
        return {QStringLiteral("2SI"), true};
    if (mapping == 2)
        return {QStringLiteral("SQD"), true};
    // Codes 0 and 3 end here, and they count as errors because a mapping does apply to this input.
    return {QStringLiteral("Invalid Map"), false};
}

QString QuadLinkPanel::MappingInterpretation(const CQuadLinkBlock& block) const
{
    // With the setting at Auto there is no forced reading to point out. Otherwise detected 1 with
    // applied 2 means that a 2SI signal is being handled as SQD.
    if (block.mInCtrl2SI == 0)
        return QString();
    if (block.mInMappingDetected == 1 && block.mInMappingApplied == 2)
        return QStringLiteral("(Interpreted as SQD)");
    if (block.mInMappingDetected == 2 && block.mInMappingApplied == 1)
        return QStringLiteral("(Interpreted as 2SI)");
    return QString();
}

QString QuadLinkPanel::LinkStateText(const CQuadLinkBlock& block, bool present, bool selected,
                                     bool linkOne) const
{
    if (present)
        return selected ? QStringLiteral("Selected") : QStringLiteral("Disabled");
    // Link 1 without a signal always reads "No Video". The other links do so while link 1 has a
    // rate code below 4; from 4 up, an absent link reads "Disabled".
    if (linkOne || block.mSdiIn[0].rate < 4)
        return QStringLiteral("No Video");
    return QStringLiteral("Disabled");
}

// The result tells whether the link deserves a closer look, which PaintInputSummary uses for its
// hint. Links have to be shown in ascending order, because a later link's level is compared with
// the text just painted for link 1.
bool QuadLinkPanel::ShowInputLink(const CQuadLinkBlock& block, int n, bool singleLink)
{
    const QuadLinkWidgets::InputLink& w = mW.mIn[n];
    const SdiInLinkStatus& link = block.mSdiIn[n];
    const SdiInLinkStatus& one = block.mSdiIn[0];
    QLabel* const texts[] = {w.mFormat, w.mSecond,   w.mThird,   w.mDepth,
                             w.mRate,   w.mSampling, w.mMapping, w.mLevel};
    // An absent link is blanked and reports no error; whether its absence matters is left to the
    // summary.
    if (!link.videoPresent)
    {
        if (w.mLockLight)
            SetPixmapIfChanged(w.mLockLight, ResourceImage(LockLight(-1)));
        for (QLabel* label : texts)
            PaintColouredStatus(label, QString(), false, true);
        return false;
    }

    // Links are compared with link 1 only when they should carry parts of one picture. With a
    // single link, source setting 4 or a link 1 rate code above 3, each comparison made through
    // matches comes out true.
    const bool compared = !(one.rate > 3 || block.mInCtrlVidSrc == 4 || singleLink);
    const auto matches = [compared](int a, int b) { return !compared || a == b; };
    const bool rasterMatch = matches(link.format, one.format);
    const bool scanMatch = matches(link.scan, one.scan);
    const bool rateMatch = matches(link.rate, one.rate);
    const bool fpsMatch = matches(link.frameRate, one.frameRate);
    const bool samplingMatch = matches(link.sampling, one.sampling);
    // The range joins the comparison only for models that ask for it, and as yes or no, not as a
    // raw code.
    const bool rangeMatch = !mT.mCompareRange || matches(link.fullRange != 0, one.fullRange != 0);
    const bool depthMatch = matches(link.bitDepth, one.bitDepth);
    const bool mappingMatch = matches(link.mapping2SI, one.mapping2SI);
    const bool hdrMatch = matches(block.mSdiInColorimetry[n], block.mSdiInColorimetry[0]) &&
                          matches(block.mSdiInEotf[n], block.mSdiInEotf[0]);

    const bool developer = RunMode() >= kDeveloperMode;
    const QuadLinkText raster = Raster(link.format, link.frameRate, RasterStyle::kInputLink);
    const QuadLinkText scan = Scan(link.scan, !mT.mCombinedFormatLabel, true);
    const QuadLinkText fps = FrameRate(link.frameRate, link.scan == 1, mT.mFieldRates);
    const QuadLinkText mode = Mode(link.mode);
    const QuadLinkText rate = InputRate(link.rate, developer);
    const QuadLinkText sampling = Sampling(link.sampling);
    const QuadLinkText depth = mT.mLinkDepthWithRange
                                   ? BitDepthWithRange(link.bitDepth, link.fullRange != 0)
                                   : BitDepth(link.bitDepth);
    const QuadLinkText mapping = InputMappingOf(block, link.mapping2SI, link.rate);
    const QuadLinkText hdr = Hdr(block.mSdiInColorimetry[n], block.mSdiInEotf[n], link.rate);
    if (w.mLockLight)
        SetPixmapIfChanged(w.mLockLight, ResourceImage(LockLight(link.mode)));

    // Level has a meaning at rate code 3 only. Dashes that count as good keep the other rates from
    // being reported.
    const QuadLinkText level =
        link.rate == 3 ? Level(link.level) : QuadLinkText{QStringLiteral("------"), true};
    // Link 1's level label still holds what the last poll wrote for it.
    const bool levelMatch = !compared || (link.level == one.level && mW.mIn[0].mLevel &&
                                          level.mText == mW.mIn[0].mLevel->text());

    // The scan and HDR comparisons colour their labels but are not part of this result, so they
    // alone do not bring up the hint to review the input.
    const bool mismatch = compared && (!rangeMatch || !samplingMatch || !fpsMatch || !rasterMatch ||
                                       !rateMatch || !levelMatch || !depthMatch || !mappingMatch);
    const bool invalid = !raster.mOk || !fps.mOk || !mode.mOk || !rate.mOk || !sampling.mOk ||
                         !depth.mOk || !mapping.mOk;

    // There are two layouts for the same three labels. The combined one puts raster, scan and rate
    // into the first label, which frees the second for the range and the third for HDR. In the
    // other layout the third label holds the frame rate, so a change here also affects the
    // picture's HDR line, which copies that label.
    if (mT.mCombinedFormatLabel)
    {
        PaintColouredStatus(
            w.mFormat, raster.mText + scan.mText + fps.mText,
            rasterMatch && raster.mOk && scanMatch && scan.mOk && fpsMatch && fps.mOk, true);
        PaintColouredStatus(w.mSecond, RangeText(link.fullRange), scan.mOk && rangeMatch, true);
        PaintColouredStatus(w.mThird, hdr.mText, hdrMatch && hdr.mOk, true);
    }
    else
    {
        PaintColouredStatus(w.mFormat, raster.mText, rasterMatch && raster.mOk, true);
        PaintColouredStatus(w.mSecond, scan.mText, scanMatch && scan.mOk, true);
        PaintColouredStatus(w.mThird, fps.mText, fpsMatch && fps.mOk, true);
    }
    PaintColouredStatus(w.mRate, rate.mText, rateMatch && rate.mOk, true);
    PaintColouredStatus(w.mLevel, level.mText, levelMatch && level.mOk, true);
    PaintColouredStatus(w.mSampling, sampling.mText, samplingMatch && sampling.mOk, true);
    PaintColouredStatus(w.mDepth, depth.mText, depthMatch && depth.mOk, true);
    PaintColouredStatus(w.mMapping, mapping.mText, mappingMatch && mapping.mOk, true);
    return mismatch || invalid;
}

void QuadLinkPanel::ShowOutputLink(const CQuadLinkBlock& block, int n)
{
    const QuadLinkWidgets::OutputLink& w = mW.mOut[n];
    const SdiOutLinkStatus& link = block.mSdiOut[n];
    const bool enabled = block.mOutLinkEnabled[n];
    // Models whose output depends on the input treat link mode 0 as nothing to send, even on an
    // enabled link.
    const bool noInput = mT.mOutputNeedsInput && block.mInLinkMode == 0;

    QString state = enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
    // This replaces the enabled state: without an input the link reads "No Video" whether it is
    // switched on or not.
    if (noInput)
        state = QStringLiteral("No Video");
    SetTextIfChanged(w.mEnabledStatus, state);
    if (mT.mOutputNeedsInput)
        Paint(w.mEnabledStatus, block.mInLinkMode != 0 && enabled, enabled);
    else
        Paint(w.mEnabledStatus, enabled, enabled);

    QLabel* const texts[] = {w.mFormat, w.mSecond,   w.mThird,   w.mDepth,
                             w.mRate,   w.mSampling, w.mMapping, w.mLevel};
    // The details are cleared so that texts from an earlier poll do not stay beside a link that
    // sends nothing.
    if (!enabled || noInput)
    {
        for (QLabel* label : texts)
            PaintColouredStatus(label, QString(), false, true);
        return;
    }

    const QuadLinkText raster = Raster(link.format, link.frameRate, RasterStyle::kOutputLink);
    const QuadLinkText scan = Scan(link.scan, !mT.mCombinedFormatLabel, false);
    const QuadLinkText fps = FrameRate(link.frameRate, link.scan == 1, mT.mFieldRates);
    const QuadLinkText rate = OutputRate(link.rate, RunMode() >= kDeveloperMode);
    const QuadLinkText sampling = Sampling(link.sampling);
    const QuadLinkText depth = mT.mLinkDepthWithRange
                                   ? BitDepthWithRange(link.bitDepth, link.fullRange != 0)
                                   : BitDepth(link.bitDepth);
    // The mapping is held once for the whole output, so each enabled link shows the same text.
    const QuadLinkText mapping = OutputMapping(block.mOutMapping, true);
    QString level = QStringLiteral("------");
    // Output rates use other codes than input rates: here 4 and 5 carry a level, where an input
    // link has one at 3. The link's own flag separates A from B, and the block's code then tells
    // B-DS (3) from B-DL (2).
    if (link.rate == 4 || link.rate == 5)
        level = link.levelB == 0        ? QStringLiteral("Level A")
                : block.mOutLevelB == 3 ? QStringLiteral("Level B-DS")
                : block.mOutLevelB == 2 ? QStringLiteral("Level B-DL")
                                        : QStringLiteral("??");

    if (mT.mCombinedFormatLabel)
    {
        PaintColouredStatus(w.mFormat, raster.mText + scan.mText + fps.mText, raster.mOk, true);
        PaintColouredStatus(w.mSecond, RangeText(link.fullRange), raster.mOk, true);
        PaintColouredStatus(w.mThird,
                            Hdr(block.mSdiOutColorimetry, block.mSdiOutEotf, link.rate).mText,
                            fps.mOk, true);
    }
    else
    {
        PaintColouredStatus(w.mFormat, raster.mText, raster.mOk, true);
        PaintColouredStatus(w.mSecond, scan.mText, raster.mOk, true);
        PaintColouredStatus(w.mThird, fps.mText, fps.mOk, true);
    }
    PaintColouredStatus(w.mRate, rate.mText, rate.mOk, true);
    PaintColouredStatus(w.mLevel, level, rate.mOk, true);
    PaintColouredStatus(w.mSampling, sampling.mText, sampling.mOk, true);
    PaintColouredStatus(w.mDepth, depth.mText, sampling.mOk, true);
    PaintColouredStatus(w.mMapping, mapping.mText, mapping.mOk, true);
}

// The input summary's texts, the links the input takes in and the link
// whose HDR text it shows; all empty while there is no input.
int QuadLinkPanel::SummarizeDualStream(const CQuadLinkBlock& b, InputSummary& in) const
{
    // Link numbers start at 1 here, so the array index is k - 1. The text comes from the label
    // that ShowInputLink painted, so the links must be shown before they are summarized.
    const auto rateLabel = [this](int k)
    { return mW.mIn[k - 1].mRate ? mW.mIn[k - 1].mRate->text() : QString(); };
    QString& tabText = in.mTabSource;
    QString& rateText = in.mRate;
    int& hdrLink = in.mHdrLink;
    bool(&selected)[CQuadLinkBlock::kLinks] = in.mSelected;
    const int mode = b.mInLinkMode;
    int levelRate = b.mSdiIn[0].rate;
    QString linkNumber = QStringLiteral("1");
    QString sourceName;
    int k = 0;
    // Modes 4 to 7 are the single links 1 to 4. Mode 6 gives k = 3, the name "SDI 3" and
    // selected[2]. In any other mode k stays 0, which stands for no single link.
    if (mode >= 4 && mode <= 7)
    {
        k = mode - 3;
        linkNumber = QString::number(k);
        sourceName = QStringLiteral("SDI %1").arg(k);
        hdrLink = k;
        selected[k - 1] = true;
        levelRate = b.mSdiIn[k - 1].rate;
    }
    switch (b.mInStream)
    {
    // Streams 0 and 1 differ only in the letter. In mode 5, stream 1 reads "Data Stream B (SDI
    // 2)".
    case 0:
    case 1:
        tabText = QStringLiteral("Data Stream %1 (SDI %2)")
                      .arg(b.mInStream == 0 ? QLatin1Char('A') : QLatin1Char('B'))
                      .arg(linkNumber);
        rateText = rateLabel(1);
        hdrLink = 1;
        selected[0] = true;
        break;
    case 2:
        if (mode == 2)
        {
            // Both streams arrive over two cables here, so the rate is shown doubled and links 1
            // and 2 are marked, whatever was selected before.
            tabText = QStringLiteral("Dual Link (SDI 1-2)");
            rateText = QStringLiteral("2x ") + rateLabel(1);
            hdrLink = 1;
            std::fill(std::begin(selected), std::end(selected), false);
            selected[0] = selected[1] = true;
        }
        else
        {
            // Both streams share one cable here. If the mode names no single link, the brackets
            // stay empty, no rate is shown, and hdrLink 0 leaves the picture's HDR line blank.
            tabText = QStringLiteral("Stream A+B (%1)").arg(sourceName);
            rateText = k ? rateLabel(k) : QString();
            hdrLink = k;
            std::fill(std::begin(selected), std::end(selected), false);
            if (k)
                selected[k - 1] = true;
        }
        break;
    // The stream field has two bits, so this is code 3.
    default:
        tabText = QStringLiteral("Dual Stream (SDI 1-2)");
        rateText = QStringLiteral("2x ") + rateLabel(1);
        hdrLink = 1;
        std::fill(std::begin(selected), std::end(selected), false);
        selected[0] = selected[1] = true;
    }
    in.mPictureSource = tabText;
    // SummarizeInput uses this rate to decide whether a level applies, so it is that of the single
    // link in use, or else of link 1.
    return levelRate;
}

QuadLinkPanel::InputSummary QuadLinkPanel::SummarizeInput(const CQuadLinkBlock& b) const
{
    const int r1 = b.mSdiIn[0].rate;
    const auto rateLabel = [this](int k)
    { return mW.mIn[k - 1].mRate ? mW.mIn[k - 1].mRate->text() : QString(); };
    InputSummary in;
    QString& depthText = in.mDepth;
    QString& samplingText = in.mSampling;
    QString& scanLetter = in.mScanLetter;
    QString& scanWord = in.mScanWord;
    QString& tabText = in.mTabSource;
    QString& pictureText = in.mPictureSource;
    QString& rateText = in.mRate;
    QString& levelText = in.mLevel;
    QString& fpsText = in.mFrameRate;
    QString& rasterText = in.mRaster;
    int& hdrLink = in.mHdrLink;
    bool(&selected)[CQuadLinkBlock::kLinks] = in.mSelected;
    bool& levelOk = in.mLevelOk;
    // With link mode 0 the summary goes back with the struct's initial values, and the painting
    // code shows the condition hint instead.
    if (b.mInLinkMode != 0)
    {
        depthText = DepthText(b.mInBitDepth, b.mInFullRange != 0).mText;
        samplingText = Sampling(b.mInSampling).mText;
        scanLetter = Scan(b.mInScan, false, true).mText;
        scanWord = Scan(b.mInScan, true, true).mText;
        int levelRate = r1;
        const int mode = b.mInLinkMode;
        // Level code 3 takes precedence over the link mode on models with dual streams; the helper
        // then looks at the mode itself.
        if (mT.mDualStreams && b.mInLevel == 3)
            levelRate = SummarizeDualStream(b, in);
        else if (mode == 1)
        {
            tabText = pictureText = QStringLiteral("Quad Link (SDI 1-4)");
            rateText = QStringLiteral("4x ") + rateLabel(1);
            hdrLink = 1;
            std::fill(std::begin(selected), std::end(selected), true);
        }
        else if (mode == 2 || mode == 3)
        {
            // The two dual-link modes have their own texts for each model: mode 2 uses entry 0 and
            // mode 3 entry 1.
            tabText = QString::fromLatin1(mT.mDualLinkTab[mode - 2]);
            pictureText = QString::fromLatin1(mT.mDualLinkPicture[mode - 2]);
            rateText = QStringLiteral("2x ") + rateLabel(1);
            hdrLink = 1;
            selected[0] = selected[1] = true;
        }
        else
        {
            // What remains is 4 to 7, because the mode field has three bits. Mode 5 gives link 2
            // at index 1, so the index stays within four links.
            const int k = mode - 3;
            tabText = pictureText = SourceOfLink(k);
            rateText = rateLabel(k);
            hdrLink = k;
            selected[k - 1] = true;
            levelRate = b.mSdiIn[k - 1].rate;
        }
        // Models without dual streams judge the level by link 1, even when a single link other
        // than 1 is in use.
        if (!mT.mDualStreams)
            levelRate = r1;
        // Level is judged at rate code 3 only. At other rates the text stays empty and counts as
        // good, or the hint would ask for a review without cause.
        if (levelRate != 3)
            levelOk = true;
        else
        {
            const QuadLinkText level = Level(b.mInLevel);
            levelText = level.mText;
            levelOk = level.mOk;
        }
        fpsText = FrameRate(b.mInFrameRate, b.mInScan == 1, mT.mFieldRates).mText;
        rasterText = Raster(b.mInFormat, b.mInFrameRate, RasterStyle::kSummary).mText;
    }
    return in;
}

// The output summary's texts and whether each has a text of its own.
QuadLinkPanel::OutputSummary QuadLinkPanel::SummarizeOutput(const CQuadLinkBlock& b,
                                                            bool summaryValid) const
{
    bool anyEnabled = false;
    for (bool enabled : b.mOutLinkEnabled)
        anyEnabled = anyEnabled || enabled;
    // At least one link must be enabled. Models that depend on the input also need a valid input
    // summary.
    const bool outputValid = (!mT.mOutputNeedsInput || summaryValid) && anyEnabled;
    OutputSummary out;
    out.mValid = outputValid;
    // These names are references into the result, so an assignment below fills the struct that is
    // returned.
    QString &condition = out.mCondition, &outFps = out.mFrameRate, &linkMode = out.mLinkMode;
    QString &da = out.mDa, &outRaster = out.mRaster, &outScan = out.mScan, &outRate = out.mRate;
    QString &modeText = out.mMode3G, &outLevel = out.mLevel, &outDepth = out.mDepth;
    QString &outSampling = out.mSampling, &mappingStatus = out.mMappingStatus;
    QString& mappingPicture = out.mMappingPicture;
    QString(&linkTexts)[CQuadLinkBlock::kLinks] = out.mLinkTexts;
    bool &fpsOk = out.mFrameRateOk, &rasterOk = out.mRasterOk, &scanOk = out.mScanOk;
    bool &rateOk = out.mRateOk, &outLevelOk = out.mLevelOk, &depthOk = out.mDepthOk;
    bool &samplingOk = out.mSamplingOk, &outMappingOk = out.mMappingOk;
    if (!outputValid)
    {
        // The condition text is set in this branch alone; with a valid output the field is not
        // touched.
        condition = QStringLiteral("No Output");
        for (QString& text : linkTexts)
            text = QStringLiteral("Disabled");
    }
    else
    {
        for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
            linkTexts[n] =
                b.mOutLinkEnabled[n] ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
        // Some models take the output's frame rate from the input register, and the raster text
        // below must use the same code.
        const int rateCode = mT.mOutputRateFromInput ? b.mInFrameRate : b.mOutFrameRate;
        const QuadLinkText fps = FrameRate(rateCode, b.mOutScan == 1, mT.mFieldRates);
        outFps = fps.mText;
        fpsOk = fps.mOk;
        static const char* const kLinkModes[] = {"Dual Stream (SDI 1-2)", "Single Link (SDI 1)",
                                                 "Dual Link (SDI 1-2)", "Quad Link (SDI 1-4)"};
        linkMode = b.mOutLinkMode == 0 && !mT.mOutputDualStream
                       ? QStringLiteral("??")
                       : QString::fromLatin1(kLinkModes[b.mOutLinkMode & 3]);
        da = b.mOutDaFunction == 1 ? QStringLiteral("On") : QStringLiteral("Off");
        const QuadLinkText raster = Raster(b.mOutFormat, rateCode, RasterStyle::kSummary);
        outRaster = raster.mText;
        rasterOk = raster.mOk;
        const QuadLinkText scan = Scan(b.mOutScan, false, true);
        outScan = scan.mText;
        scanOk = scan.mOk;
        static const char* const kRates[] = {"1.5Gb/s", "270Mb/s", "3Gb/s", "6Gb/s", "12Gb/s"};
        // The field can hold up to 7 but five rates have texts, so the test also guards the array.
        // Link mode 3 with rate 2 reads "4x 3Gb/s".
        if (b.mOutRate <= 4)
            outRate = (b.mOutLinkMode == 2   ? QStringLiteral("2x ")
                       : b.mOutLinkMode == 3 ? QStringLiteral("4x ")
                                             : QString()) +
                      QString::fromLatin1(kRates[b.mOutRate]);
        else
        {
            outRate = QStringLiteral("??");
            rateOk = false;
        }
        // Rate code 2 is 3Gb/s, the one output rate here that is shown with a level; for the
        // others the mode reads as dashes.
        if (b.mOutRate == 2)
        {
            const QuadLinkText level = Level(b.mOutLevelB);
            modeText = outLevel = level.mText;
            // Level code 3 has a text but is marked as bad unless the model allows it on its
            // output.
            outLevelOk = level.mOk && (mT.mOutputLevelBdsOk || b.mOutLevelB != 3);
        }
        else
            modeText = QStringLiteral("------");
        const QuadLinkText depth = DepthText(b.mOutBitDepth, b.mOutFullRange != 0);
        outDepth = depth.mText;
        depthOk = depth.mOk;
        const QuadLinkText sampling = Sampling(b.mOutSampling);
        outSampling = sampling.mText;
        samplingOk = sampling.mOk;
        // The tab and the picture word the mapping differently, so it is built twice. The check
        // from the picture's form colours both labels.
        mappingStatus = OutputMapping(b.mOutMapping, true).mText;
        const QuadLinkText picture = OutputMapping(b.mOutMapping, false);
        mappingPicture = picture.mText;
        outMappingOk = picture.mOk;
    }

    return out;
}

void QuadLinkPanel::UpdateStatusUi()
{
    CQuadLinkBlock* block = ModelBlock();
    // Painting needs either a good load or a known silent FPGA. After a failed load the labels
    // keep their last state.
    if (!block || !ConfigEnabled() || !IsConnected() || !(mLastLoadOk || mFpgaSilent))
        return;
    CQuadLinkBlock& b = *block;
    // An FPGA that does not answer shows as a converter with nothing present,
    // never as the form's sample texts or another converter's registers.
    static const uint8 kNothingPresent[256] = {};
    // The empty image gives link mode 0 and no link with video, so the summaries below end in "No
    // Input" without a special case for silence.
    b.ParseHardwareStatusRegisters(mFpgaSilent ? kNothingPresent : RegisterCache());
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
    // The one write that holds them needs an FPGA that takes it.
    if (mT.mHoldsUnshownSettings && RunMode() <= kManufacturingMode && !mFpgaSilent)
        HoldUnshownSettings(b);

    // Input links.
    bool present[CQuadLinkBlock::kLinks];
    int presentCount = 0;
    for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
    {
        present[n] = b.mSdiIn[n].videoPresent != 0;
        presentCount += present[n];
    }
    // The combo's item is used here, not the stored code. Items 1 to 4 count as single links, and
    // so does an input with fewer than two signals, since there is nothing to compare.
    const int sourceItem = mW.mInputVideoSource ? mW.mInputVideoSource->currentIndex() : 0;
    const bool singleLink = (sourceItem >= 1 && sourceItem <= 4) || presentCount < 2;
    const bool summaryValid = b.mInLinkMode != 0;
    bool error[CQuadLinkBlock::kLinks] = {};
    // This must run before SummarizeInput and PaintInputSummary, which read the rate and HDR texts
    // back from the labels painted here.
    for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
        error[n] = ShowInputLink(b, n, singleLink);

    const InputSummary in = SummarizeInput(b);
    PaintInputSummary(b, in, presentCount > 0, singleLink, error);
    PaintInputLinkStates(b, in, present);
    for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
        ShowOutputLink(b, n);

    const OutputSummary out = SummarizeOutput(b, summaryValid);
    // Developer section.
    if (RunMode() >= kDeveloperMode && !IsUpdateInProgress())
    {
        // The temperature is shown even for a silent FPGA, as 0 from the empty image, but the
        // checksums need an FPGA that answers, so they are skipped then.
        SetTextIfChanged(mW.mDieTempVal, QStringLiteral("%1 C").arg(b.mDieTemperature));
        if (!mFpgaSilent)
            UpdateChecksums(b);
    }
    PaintOutputSummary(b, out, summaryValid);

    UpdateModelStatus(b, summaryValid);
    if (IsDebugPageShown(DebugPageIndex()))
        UpdateDebugTab(false);
}

void QuadLinkPanel::PaintInputSummary(const CQuadLinkBlock& b, const InputSummary& in,
                                      bool anyPresent, bool singleLink,
                                      const bool (&linkError)[CQuadLinkBlock::kLinks])
{
    const bool summaryValid = b.mInLinkMode != 0;
    // Mapping and the condition hint.
    const QuadLinkText applied = SummaryMapping(b, b.mInMappingApplied, true);
    // The detected mapping goes to the picture and may be empty; the applied one goes to the tab
    // and shows dashes instead.
    const QuadLinkText detected = SummaryMapping(b, b.mInMappingDetected, false);
    const bool mappingOk = applied.mOk;
    // The first match wins. Video without a link mode is an input error, then comes a missing
    // signal, then a doubtful level or link, and last the timing. Link 1 is the reference, so its
    // own error flag is not asked for. mTimingAligned comes from the separate timing poll.
    QString hint;
    bool hintRed = true;
    if (!summaryValid)
        hint = anyPresent ? QStringLiteral("\nInput Error!") : QStringLiteral("No Input");
    else if (!anyPresent)
        hint = QStringLiteral("No Input");
    else if (!singleLink && (!in.mLevelOk || linkError[1] || linkError[2] || linkError[3]))
        hint = QStringLiteral("Review Input Details");
    else if (!singleLink && !b.mTimingAligned)
        hint = QStringLiteral("Review Timing");
    else
        hintRed = false;
    PaintStatus(mW.mInputCondition, hint, hintRed ? kStatusDarkRed : kStatusKeepColour);

    // Models that count field rates have two more valid codes. A frame-rate code of 9 is then
    // good, while elsewhere it marks the format as bad.
    const int maxRateCode = mT.mFieldRates ? 10 : 8;
    const bool formatOk =
        b.mInScan != 3 && b.mInFrameRate >= 1 && b.mInFrameRate <= maxRateCode && b.mInFormat != 0;
    // The scan label stands out while its combo is at item 0; without that combo it never does.
    const bool scanAuto = mW.mInputScan && mW.mInputScan->currentIndex() == 0;
    PaintStatusRows({
        {mW.mInputImgSource, in.mPictureSource, StatusColourOf(summaryValid, true)},
        {mW.mInputVideoSourceStatus, in.mTabSource,
         StatusColourOf(summaryValid, AutoOrMismatch(b.mInCtrlVidSrc, b.mInLinkMode, {1, 4}))},
        {mW.mInFormatImg, in.mRaster + in.mScanLetter + in.mFrameRate,
         StatusColourOf(formatOk, true)},
        {mW.mInputScanStatus, in.mScanWord, StatusColourOf(b.mInScan != 3, scanAuto)},
        {mW.mInRateLevelImg, in.mRate, kStatusBlue},
        {mW.mInLevelImg, in.mLevel, StatusColourOf(in.mLevelOk, true)},
        {mW.mInSampStructImg, in.mSampling + QLatin1Char(' ') + PictureDepth(in.mDepth),
         StatusColourOf(b.mInBitDepth != 3 && b.mInSampling != 3, true)},
        {mW.mInputColorSpaceStatus, in.mSampling,
         StatusColourOf(b.mInSampling != 3, b.mInCtrlSampStr == 0)},
        {mW.mInputBitDepthStatus, in.mDepth,
         StatusColourOf(b.mInBitDepth != 3, b.mInCtrlBitDepth == 0)},
        {mW.mInMappingImg, detected.mText, StatusColourOf(mappingOk, true)},
        {mW.mInMappingInterpImg, MappingInterpretation(b), StatusColourOf(mappingOk, true)},
        {mW.mInput2SIStatus, summaryValid ? applied.mText : QStringLiteral("------"),
         StatusColourOf(mappingOk, AutoOrMismatch(b.mInCtrl2SI, b.mInMappingApplied, {1, 2}))},
    });
    // The picture's HDR line shows the tab's line of the link it comes from.
    if (mW.mInHDRImg)
    {
        // mHdrLink starts at 1, and 0 means that no link supplies the text. The line is then
        // emptied, so a text from an earlier input does not stay.
        QLabel* hdrLabel = in.mHdrLink ? mW.mIn[in.mHdrLink - 1].mThird : nullptr;
        SetTextIfChanged(mW.mInHDRImg, hdrLabel ? hdrLabel->text() : QString());
        if (mW.mIn[0].mThird)
            SetStyleSheetIfChanged(mW.mInHDRImg, mW.mIn[0].mThird->styleSheet());
    }
}

void QuadLinkPanel::PaintInputLinkStates(const CQuadLinkBlock& b, const InputSummary& in,
                                         const bool (&present)[CQuadLinkBlock::kLinks])
{
    for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
    {
        // An absent link counts as active too, so StatusColourOf receives false and true for it,
        // and false and false once the next test applies.
        bool active = !present[n] || in.mSelected[n];
        // On these models links 2 to 4 count as active only while link 1 has a rate code below 4.
        if (mT.mSlowLinkColours && n > 0)
            active = active && b.mSdiIn[0].rate < 4;
        const StatusColour colour = StatusColourOf(present[n], active);
        const QString text = LinkStateText(b, present[n], in.mSelected[n], n == 0);
        // The same state appears on the picture and on the link's tab, so both labels are painted
        // from one row pair and cannot differ.
        PaintStatusRows(
            {{mW.mIn[n].mSelected, text, colour}, {mW.mIn[n].mEnabledStatus, text, colour}});
    }
}

void QuadLinkPanel::PaintOutputSummary(const CQuadLinkBlock& b, const OutputSummary& out,
                                       bool summaryValid)
{
    const bool valid = out.mValid;
    PaintStatusRows({
        {mW.mOutputCondition, out.mCondition, StatusColourOf(valid, true)},
        {mW.mOutFormatImg, out.mRaster + out.mScan + out.mFrameRate,
         StatusColourOf(out.mRasterOk && out.mFrameRateOk && valid, true)},
        {mW.mOutRateImg, out.mRate, StatusColourOf(out.mRateOk && valid, true)},
        {mW.mOutput3GSDIModeStatus, out.mMode3G, StatusColourOf(valid, true)},
        {mW.mOutLevelImg, out.mLevel, StatusColourOf(out.mLevelOk && valid, true)},
        {mW.mOutSampStructImg, out.mSampling + QLatin1Char(' ') + PictureDepth(out.mDepth),
         StatusColourOf(out.mSamplingOk && valid && out.mDepthOk, true)},
        {mW.mOutputPhysLinkStatus, out.mLinkMode,
         StatusColourOf(valid,
                        AutoOrMismatch(b.mOutCtrlPhysLink, b.mOutLinkMode, mT.mPhysLinkWatched))},
        {mW.mOutputImgOutput, out.mLinkMode, StatusColourOf(valid, true)},
        {mW.mOutputColorSpaceStatus, out.mSampling,
         StatusColourOf(out.mSamplingOk && valid, b.mOutCtrlSampStr == 0)},
        {mW.mOutputBitDepthStatus, out.mDepth,
         StatusColourOf(out.mDepthOk && valid, b.mOutCtrlBitDepth == 0)},
        {mW.mOutMappingImg, out.mMappingPicture, StatusColourOf(out.mMappingOk && valid, true)},
        {mW.mOutputMappingStatus, out.mMappingStatus,
         StatusColourOf(out.mMappingOk && valid,
                        AutoOrMismatch(b.mOutCtrl2SI, b.mOutMapping, {1, 2}))},
        {mW.mOutputDaFunctionStatus, out.mDa,
         StatusColourOf(valid, b.mOutCtrlDA != b.mOutDaFunction)},
    });
    for (int n = 0; n < CQuadLinkBlock::kLinks; ++n)
    {
        // The colour uses the link's own enable bit, while the text comes from the summary, which
        // reads "Disabled" on each link when there is no valid output.
        const bool enabled = b.mOutLinkEnabled[n];
        PaintStatus(mW.mOut[n].mSelected, out.mLinkTexts[n],
                    StatusColourOf((!mT.mOutputNeedsInput || summaryValid) && enabled, enabled));
    }
    if (mW.mOutputPtoPsFStatus)
    {
        // "On" needs both a PsF output (scan code 2) and the choice of item 1. A PsF output that
        // was not asked for here reads "Off".
        const bool psf =
            b.mOutScan == 2 && mW.mOutputPtoPsF && mW.mOutputPtoPsF->currentIndex() == 1;
        PaintStatus(mW.mOutputPtoPsFStatus, psf ? QStringLiteral("On") : QStringLiteral("Off"),
                    StatusColourOf(out.mScanOk, true));
    }
}

void QuadLinkPanel::UpdateChecksums(CQuadLinkBlock& block)
{
    CCmdEngine* engine = Engine();
    if (engine && IsConnected() && !IsUpdateInProgress())
    {
        // This is the block the FPGA held when the status was last parsed. Blocks 0 to 2 with six
        // entries each fill 18 labels, so block 1, entry 2 goes to label 8.
        const int held = block.mCksmBlock;
        // A number past the last block has no labels, so nothing is read and the cycle is
        // restarted at block 0.
        if (held > 2)
            block.ReadyCksmBlock(engine, 0);
        else
        {
            for (int i = 0; i < 6; ++i)
            {
                // Readiness is asked before each entry, and an entry that is not ready is skipped
                // with its label unchanged. The connection is tested again too, as it may go away
                // during the loop.
                if (!block.IsCksmBlockReady(engine) || IsUpdateInProgress() || !IsConnected())
                    continue;
                uint8 bytes[4];
                // A failed read keeps the entry's last text.
                if (!block.LoadCksmBlock(engine, bytes,
                                         uint8(CQuadLinkBlock::kChecksumData + 4 * i), 4))
                    continue;
                QString hex;
                // The lowest byte comes first, so the loop runs backwards: 78 56 34 12 in hex
                // reads "0x 12345678".
                for (int k = 3; k >= 0; --k)
                    hex += QStringLiteral("%1").arg(int(bytes[k]), 2, 16, QLatin1Char('0'));
                SetTextIfChanged(mW.mChecksums[size_t(held * 6 + i)],
                                 QStringLiteral("0x %1").arg(hex.toUpper()));
            }
            // The next block is asked for even if some entries were skipped. After block 2 comes
            // 0, so the full set takes several polls, and a skipped entry gets its turn in a later
            // round.
            block.ReadyCksmBlock(engine, uint8(held == 2 ? 0 : held + 1));
        }
    }
    // Labels 8 and 9 are entries 2 and 3 of block 1. They are compared as shown, so the colour is
    // also refreshed on polls that read nothing: blue when equal, dark red when not.
    QLabel* allIn = mW.mChecksums[8];
    QLabel* allOut = mW.mChecksums[9];
    if (!allIn || !allOut)
        return;
    const QString style = allIn->text() == allOut->text() ? QStringLiteral("color: rgb(0,0,220)")
                                                          : QStringLiteral("color: rgb(153,0,0)");
    for (QLabel* label : {mW.mCksmAllOutLabel, mW.mCksmAllInLabel, allIn, allOut})
        if (label)
            SetStyleSheetIfChanged(label, style);
}

// ---------------------------------------------------------------------------
// Timing

void QuadLinkPanel::UpdateConfig()
{
    // A hidden page needs no timing, so the timer stops itself; UpdateUi starts it again.
    if (!Container()->isVisible())
    {
        mConfigTimer->stop();
        return;
    }
    // During a job the timer keeps running and just skips this turn, so the polling goes on by
    // itself afterwards.
    if (!IsJobRunning())
        UpdateTimingStatusUi();
}

CCmdEngine::ResultCode QuadLinkPanel::ReadTiming(uint8* bytes)
{
    // The run is read into the shared register cache, and the bytes are copied out only on
    // success. A failure leaves the caller's buffer unset, so the result must be checked first.
    const CCmdEngine::ResultCode result =
        StatusImage().PeekRun(CQuadLinkBlock::kTimingRegister, CQuadLinkBlock::kTimingLength);
    if (result == CCmdEngine::kOk)
        std::copy_n(RegisterCache() + CQuadLinkBlock::kTimingRegister,
                    CQuadLinkBlock::kTimingLength, bytes);
    return result;
}

void QuadLinkPanel::PaintAlignment(int n, const CQuadLinkBlock& block)
{
    const QuadLinkWidgets::AlignmentRow& row = mW.mAlign[n];
    // Every link is measured against link 1, so row 0 compares link 1 with itself.
    const LinkAlignment shown = LinkTiming::AlignmentOf(block.mSdiIn[n], block.mSdiIn[0]);
    SetTextIfChanged(row.mPixels, shown.mPixels);
    SetTextIfChanged(row.mPixelTime, shown.mPixelTime);
    SetTextIfChanged(row.mLines, shown.mLines);
    SetTextIfChanged(row.mTotal, shown.mTotal);
    // The status is optional, and without one the row keeps the text it already has.
    if (shown.mStatus)
        SetTextIfChanged(row.mStatus, *shown.mStatus);
    if (shown.mPaintGood)
        for (QLabel* label : {row.mStatus, row.mPixels, row.mPixelTime, row.mLines, row.mTotal})
            Paint(label, true, true);
}

void QuadLinkPanel::UpdateTimingStatusUi()
{
    CQuadLinkBlock* block = ModelBlock();
    if (!block || !ConfigEnabled() || !IsConnected() || IsUpdateInProgress() || mTimingReadFailed)
        return;
    uint8 bytes[CQuadLinkBlock::kTimingLength];
    // A converter that did not answer is asked again after the next status load.
    if (ReadTiming(bytes) != CCmdEngine::kOk)
    {
        mTimingReadFailed = true;
        return;
    }
    block->ParseTimingStatusRegisters(bytes);
    // The rows must be filled before the comparison below, which works on the texts they show.
    for (int n = CQuadLinkBlock::kLinks - 1; n >= 0; --n)
        PaintAlignment(n, *block);
    // The links are taken as aligned until a pair proves otherwise, so the early return below also
    // leaves no "Review Timing" hint behind.
    block->mTimingAligned = true;
    // Links are compared only while the picture shows a mapping, which UpdateStatusUi paints, and
    // while link 1 has a rate code of at most 3.
    if (!mW.mInMappingImg || mW.mInMappingImg->text().isEmpty() || block->mSdiIn[0].rate > 3)
        return;
    // Each pair is looked at once: with four links i = 0 meets 3, 2 and 1, then i = 1 meets 3 and
    // 2, and i = 2 meets 3, six pairs in all.
    for (int i = 0; i < CQuadLinkBlock::kLinks - 1; ++i)
        for (int j = CQuadLinkBlock::kLinks - 1; j > i; --j)
        {
            const QuadLinkWidgets::AlignmentRow& a = mW.mAlign[i];
            const QuadLinkWidgets::AlignmentRow& b = mW.mAlign[j];
            if (!a.mTotal || !b.mTotal ||
                !LinkTiming::TotalsApart(a.mTotal->text(), b.mTotal->text()))
                continue;
            // One pair apart is enough to clear the flag. Painting both rows here, after
            // PaintAlignment, replaces any good colour they were given, and a later pair that
            // agrees does not bring it back.
            block->mTimingAligned = false;
            const QuadLinkWidgets::AlignmentRow* rows[] = {&a, &b};
            for (auto column :
                 {&QuadLinkWidgets::AlignmentRow::mTotal, &QuadLinkWidgets::AlignmentRow::mPixels,
                  &QuadLinkWidgets::AlignmentRow::mLines, &QuadLinkWidgets::AlignmentRow::mStatus,
                  &QuadLinkWidgets::AlignmentRow::mPixelTime})
                for (const QuadLinkWidgets::AlignmentRow* row : rows)
                    Paint(row->*column, false, true);
        }
}

// ---------------------------------------------------------------------------
// Debug page

void QuadLinkPanel::UpdateDebugTab(bool withText)
{
    // The update button passes true; the status poll passes false and so takes the other refresh
    // on every pass while the page is shown.
    if (withText)
        UpdateDebugPage();
    else
        RefreshDebugPage();
    SetTextIfChanged(mW.mDeciderVersionData, QStringLiteral("%1").arg(ReadRegister(3, 0xFF, 0)));
}

void QuadLinkPanel::RunSeepromValidate()
{
    CQuadLinkBlock* block = ModelBlock();
    // The test writes to the converter's storage, so it does not start while a job or an update
    // uses the link.
    if (!block || !MayTalk())
        return;
    CCommProtocol& protocol = Engine()->mProtocol;
    const uint8 fpga = block->mFPGAID;
    const uint8 id = block->mBlockID;
    // The stored settings go back once the pattern has been checked.
    uint8 saved[kStorageTestBytes] = {};
    bool passed = false;
    // If the stored settings cannot be read, nothing is written, because there would be nothing to
    // put back; the result then stays a failure.
    if (protocol.ReadConfigData(fpga, id, saved, kStorageTestBytes) == 0)
    {
        uint8 pattern[kStorageTestBytes];
        std::fill(std::begin(pattern), std::end(pattern), 0xFF);
        uint8 readBack[kStorageTestBytes] = {};
        const bool written = protocol.WriteConfigData(fpga, id, pattern, kStorageTestBytes) == 0;
        const bool read = protocol.ReadConfigData(fpga, id, readBack, kStorageTestBytes) == 0;
        // The write, the read and the comparison must all succeed. The buffer starts as zeros, so
        // bytes that a read leaves unset do not match the pattern of 0xFF.
        passed = written && read && std::equal(readBack, readBack + kStorageTestCompared, pattern);
        // The settings are written back whatever the test found. A failed restore turns a pass
        // into a failure, since the storage then may not hold the saved settings.
        const bool restored = protocol.WriteConfigData(fpga, id, saved, kStorageTestBytes) == 0;
        passed = passed && restored;
    }
    SetTextIfChanged(mW.mCheckSeeprom, passed ? QStringLiteral("Pass") : QStringLiteral("Fail!!"));
    RequestRefresh();
}
