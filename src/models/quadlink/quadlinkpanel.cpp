#include "models/quadlink/quadlinkpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/common/windowtr.h"
#include "models/quadlink/linktiming.h"
#include "platform/runmode.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"
#include "widgets/statuslabel.h"

namespace
{
constexpr int kUpperHalf = 128;
constexpr uint16 kStorageTestBytes = 32;
constexpr int kStorageTestCompared = 15;

int ItemOf(const std::vector<int>& items, int value)
{
    return value >= 0 && value < int(items.size()) ? items[value] : -1;
}

} // namespace

QuadLinkPanel::QuadLinkPanel(MainWindow& window, QWidget* container)
    : ProbedFpgaPanel(window, container), mTimingTimer(new QTimer(this))
{
    InitModelImages();
}

QuadLinkPanel::~QuadLinkPanel() = default;

void QuadLinkPanel::SetUp(const QuadLinkWidgets& widgets, const QuadLinkTraits& traits,
                          const CommonWidgets& common)
{
    mW = widgets;
    mT = traits;
    mCommonWidgets = common;
    // The links' lines, the picture's and the Timing page's say what the
    // status says: hidden, the lock lights unlit, while it is not current.
    std::vector<QWidget*> status;
    for (const QuadLinkWidgets::InputLink& in : mW.mIn)
    {
        mLeds.Add({in.mLockLight});
        status.insert(status.end(),
                      {in.mSelected, in.mEnabledStatus, in.mFormat, in.mSecond, in.mThird,
                       in.mDepth, in.mRate, in.mSampling, in.mMapping, in.mLevel});
    }
    for (const QuadLinkWidgets::OutputLink& out : mW.mOut)
        status.insert(status.end(),
                      {out.mSelected, out.mEnabledStatus, out.mFormat, out.mSecond, out.mThird,
                       out.mDepth, out.mRate, out.mSampling, out.mMapping, out.mLevel});
    status.insert(status.end(), {mW.mInputCondition,  mW.mInputImgSource,   mW.mInFormatImg,
                                 mW.mInRateLevelImg,  mW.mInSampStructImg,  mW.mInLevelImg,
                                 mW.mInHDRImg,        mW.mInMappingImg,     mW.mInMappingInterpImg,
                                 mW.mImagePcmAudio,   mW.mImagePcmAudioOut, mW.mImagePcmAudioOut2,
                                 mW.mOutputCondition, mW.mOutputImgOutput,  mW.mOutFormatImg,
                                 mW.mOutRateImg,      mW.mOutSampStructImg, mW.mOutLevelImg,
                                 mW.mOutHDRImg,       mW.mOutMappingImg});
    for (const QuadLinkWidgets::AlignmentRow& row : mW.mAlign)
        status.insert(status.end(),
                      {row.mStatus, row.mPixels, row.mPixelTime, row.mLines, row.mTotal});
    for (QWidget* widget : status)
        if (widget)
            mW.mStatusShownWhenEnabled.push_back(widget);
    // The Debug page's tools send to the converter as the controls do.
    for (QWidget* tool :
         {static_cast<QWidget*>(mW.mMailbox.mRead), static_cast<QWidget*>(mW.mMailbox.mWrite),
          static_cast<QWidget*>(mW.mReadCheckSeeprom)})
        if (tool)
            mW.mEnabledControls.push_back(tool);
}

QTimer* QuadLinkPanel::WidgetReadTimer() const
{
    return mMailbox ? mMailbox->ReadTimer() : nullptr;
}

void QuadLinkPanel::InitUi()
{
    // A form's HDR page over a block without HDR settings (the ZUNTF's)
    // would take choices that reach nothing: the page is not offered.
    if (QTabWidget* tabs = mCommonWidgets.mGroupBox; tabs && mW.mHdrPage && !mW.mEotfSelect)
        tabs->removeTab(tabs->indexOf(mW.mHdrPage));
    // Settings the converter is held to choose itself are not offered: their
    // controls stay off, showing what it holds.
    if (HoldsDepthAndSampling())
        for (QComboBox* held :
             {mW.mInputColorSpace, mW.mInputBitDepth, mW.mOutputColorSpace, mW.mOutputBitDepth})
        {
            mW.mEnabledControls.erase(
                std::remove(mW.mEnabledControls.begin(), mW.mEnabledControls.end(), held),
                mW.mEnabledControls.end());
            held->setEnabled(false);
        }
    mStorageRestore = NewOwedImageWrite(
        {WindowTr("the settings the storage check replaced are not back yet"),
         WindowTr("The converter did not take back the settings the storage check replaced"),
         WindowTr("it keeps the storage check's test pattern in place of its settings")},
        &QuadLinkPanel::RestoreStorage);
    // Made last, so flushed last (see KeepChangesForTheFpga).
    KeepChangesForTheFpga();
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

    mTimingTimer->setInterval(kTimingIntervalMs);
    connect(mTimingTimer, &QTimer::timeout, this, &QuadLinkPanel::UpdateTimingView);
    // Its timing read lands in the status image, and the timing view alone
    // draws those bytes; whether the links are in step is the one thing the
    // status shows from them. A converter's links drift by a sample or so
    // between reads: that alone leaves the status as drawn.
    ReadsStatusOnly(mTimingTimer, CQuadLinkBlock::kTimingRegister, CQuadLinkBlock::kTimingLength);

    // A form without a Debug page has none of its buttons: those rows are left out.
    WireControls(this, &QPushButton::clicked,
                 {
                     {mW.mDebugUpdate, [this] { UpdateDebugTab(true); }},
                     {mW.mDebugDumpHtml, &QuadLinkPanel::DumpDebugHtml},
                     {mW.mDebugDumpTxt, &QuadLinkPanel::DumpDebugTxt},
                     {mW.mDebugFpgaUpdate, &QuadLinkPanel::StartDebugFpgaUpdate},
                     {mW.mReadCheckSeeprom, &QuadLinkPanel::RunSeepromValidate},
                 });
    if (mW.mMailbox.mRead && mW.mMailbox.mWrite)
        mMailbox = NewMailboxControls(mW.mMailbox);
}

bool QuadLinkPanel::MayTalk() const
{
    // No engine while a job owns the link.
    return IsConnected() && Engine() && !IsUpdateInProgress();
}

void QuadLinkPanel::UpdateUi()
{
    UpdateCommonPanes();
    // The storage check's outcome is of the converter it ran on.
    if (mW.mCheckSeeprom && mStorageChecked.IsKnown() && IsConnected() &&
        ConnectedConverter() != mStorageChecked)
    {
        mStorageChecked = CConverterId();
        mW.mCheckSeeprom->setText(StorageNotCheckedText());
    }
    // A refresh draws the Timing page whole on its next pass.
    ForgetTimingPage();
    CQuadLinkBlock* block = ModelBlock();
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && !IsJobRunning())
        block->mProbe.StartProbing();
    if (block && IsConnected() && ConfigEnabled())
    {
        if (!mTimingTimer->isActive() && !IsJobRunning())
            mTimingTimer->start(kTimingIntervalMs);
        const auto set = [](QComboBox* combo, int index)
        {
            if (combo)
                combo->setCurrentIndex(index);
        };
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
        UpdateModelControls(*block);
    }
    if (block && mW.mOutputFRC)
        mW.mOutputFRC->setCurrentIndex(block->mFrc);
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void QuadLinkPanel::UpdateModelControls(CQuadLinkBlock&) {}

void QuadLinkPanel::UpdateModelStatus(CQuadLinkBlock&, bool) {}

void QuadLinkPanel::SetEnableState(bool enable, bool show)
{
    SetEnableStateOf(mW.mEnabledControls, mW.mStatusShownWhenEnabled, enable, enable && show);
    mLeds.PutOutUnless(enable && show);
}

// ---------------------------------------------------------------------------
// Controls

CProbedFpgaBlock* QuadLinkPanel::FpgaBlock() const
{
    return MayTalk() ? ModelBlock() : nullptr;
}

void QuadLinkPanel::SelectInVidSrc(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mInCtrlVidSrc, ItemOf(mT.mSourceOfItem, index));
}

void QuadLinkPanel::SelectIn2SI(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mInCtrl2SI, index);
}

void QuadLinkPanel::SelectInSampStr(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mInCtrlSampStr, index);
}

void QuadLinkPanel::SelectInBitDepth(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mInCtrlBitDepth, index > 0 ? index + 1 : index);
}

void QuadLinkPanel::SelectInVidScan(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mInCtrlVidScan, index);
}

void QuadLinkPanel::SelectVideoOut2SI(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrl2SI, index);
}

void QuadLinkPanel::SelectOutputDaFunction(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrlDA, index);
}

void QuadLinkPanel::SelectOutputSdiOutPhysLink(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrlPhysLink,
                  mT.mPhysLinkOfItem.empty() ? index : ItemOf(mT.mPhysLinkOfItem, index));
}

void QuadLinkPanel::SelectOutput3GSDIMode(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrl3GLvl, index);
}

void QuadLinkPanel::SelectOutputSampStr(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrlSampStr, index);
}

void QuadLinkPanel::SelectOutputBitDepth(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrlBitDepth, index > 0 ? index + 1 : index);
}

void QuadLinkPanel::SelectOutputScan(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mOutCtrlScan, index);
}

void QuadLinkPanel::SelectFRC(int index)
{
    StoreAndWrite(&CQuadLinkBlock::mFrc, index);
}

void QuadLinkPanel::UpdatePushButtonChanged()
{
    // The update chain's own writes must not wait for a probe.
    if (CQuadLinkBlock* block = ModelBlock())
        block->mProbe.Rearm();
    mTimingTimer->stop();
    if (WidgetReadTimer())
        WidgetReadTimer()->stop();
    ModelPanel::UpdatePushButtonChanged();
}

void QuadLinkPanel::UpdateStarting()
{
    mTimingTimer->stop();
    ForgetTimingPage();
}

void QuadLinkPanel::TerminateUi()
{
    // A factory reset wrote the settings, or the converter is gone: the
    // settings the storage check replaced stay owed to it all the same,
    // unless the factory settings were taken (the door forgets them then).
    ProbedFpgaPanel::TerminateUi();
    mTimingTimer->stop();
    ForgetTimingPage();
    if (WidgetReadTimer())
        WidgetReadTimer()->stop();
}

// ---------------------------------------------------------------------------
// Status

CCmdEngine::ResultCode QuadLinkPanel::LoadRegisters(const CCmdEngine& engine)
{
    mLastLoadOk = false;
    mFpgaSilent = false;
    CQuadLinkBlock* block = ModelBlock();
    if (!block)
        return CCmdEngine::kOk;
    // While probing, this tick's probe read decides; the status follows at
    // once when the FPGA answers.
    if (!FpgaStatusReadable(*block, engine.mProtocol))
    {
        mFpgaSilent = true;
        return CCmdEngine::kOk;
    }
    const bool upperHalf = IsConnected() && !IsUpdateInProgress() &&
                           (!mT.mUpperRegistersForDevelopers || RunMode() >= kDeveloperMode);
    // The runs of a tick are the same every time: made once.
    static const CStatusImage::RunList kAllRuns = RegisterRunsOf(0, 255, 32);
    static const CStatusImage::RunList kLowerRuns = RegisterRunsOf(0, kUpperHalf - 1, 32);
    const CCmdEngine::ResultCode result = LoadRegisterImage(upperHalf ? kAllRuns : kLowerRuns);
    mLastLoadOk = result == CCmdEngine::kOk;
    if (mLastLoadOk)
        mTimingReadFailed = false;
    return result;
}

bool QuadLinkPanel::HoldsDepthAndSampling() const
{
    return mT.mHoldsDepthAndSampling && RunMode() <= kManufacturingMode;
}

void QuadLinkPanel::HoldDepthAndSampling(CQuadLinkBlock& block)
{
    const std::pair<int32 CQuadLinkBlock::*, QComboBox*> held[] = {
        {&CQuadLinkBlock::mInCtrlSampStr, mW.mInputColorSpace},
        {&CQuadLinkBlock::mInCtrlBitDepth, mW.mInputBitDepth},
        {&CQuadLinkBlock::mOutCtrlSampStr, mW.mOutputColorSpace},
        {&CQuadLinkBlock::mOutCtrlBitDepth, mW.mOutputBitDepth}};
    bool changed = false;
    for (const auto& [member, combo] : held)
    {
        changed = changed || block.*member != 0;
        block.*member = 0;
        // Its control shows what the converter is left with.
        if (combo)
            combo->setCurrentIndex(0);
    }
    // One write, and only when a setting was not yet at Auto: the panel's
    // own, not a change of the user's.
    if (changed && MayTalk())
        Write(block, kStored | kOwnWrite);
}

void QuadLinkPanel::UpdateStatusUi()
{
    CQuadLinkBlock* block = ModelBlock();
    if (!block || !ConfigEnabled() || !IsConnected() || !(mLastLoadOk || mFpgaSilent))
        return;
    CQuadLinkBlock& b = *block;
    // An FPGA that does not answer shows as a converter with nothing present,
    // never as the form's sample texts or another converter's registers.
    static const uint8 kNothingPresent[256] = {};
    b.ParseHardwareStatusRegisters(mFpgaSilent ? kNothingPresent : RegisterCache());
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
    // The one write that holds them needs an FPGA that takes it.
    if (HoldsDepthAndSampling() && !mFpgaSilent)
        HoldDepthAndSampling(b);

    QuadLinkControls controls;
    controls.sourceItem = mW.mInputVideoSource ? mW.mInputVideoSource->currentIndex() : 0;
    controls.scanAuto = mW.mInputScan && mW.mInputScan->currentIndex() == 0;
    controls.outputPsf = mW.mOutputPtoPsF && mW.mOutputPtoPsF->currentIndex() == 1;
    controls.developer = RunMode() >= kDeveloperMode;
    controls.shownLinkOneLevel = mW.mIn[0].mLevel ? mW.mIn[0].mLevel->text() : QString();
    const QuadLinkStatusView view = DecodeQuadLinkStatus(b, mT, controls);
    mLinkOneLevelSettling = mW.mIn[0].mLevel && view.in[0].level.text != controls.shownLinkOneLevel;
    PaintLinks(view);
    PaintSummaries(view);

    // Developer section.
    if (RunMode() >= kDeveloperMode && !IsUpdateInProgress())
    {
        SetTextIfChanged(mW.mDieTempVal, QStringLiteral("%1 C").arg(b.mDieTemperature));
        if (!mFpgaSilent)
            UpdateChecksums(b);
    }
    UpdateModelStatus(b, b.mInLinkMode != 0);
    if (IsDebugPageShown(DebugPageIndex()))
        UpdateDebugTab(false);
}

void QuadLinkPanel::PaintLinks(const QuadLinkStatusView& view)
{
    const auto paint = [](const auto& w, const QuadLinkLinkView& v)
    {
        PaintStatusText(w.mFormat, v.format);
        PaintStatusText(w.mSecond, v.second);
        PaintStatusText(w.mThird, v.third);
        PaintStatusText(w.mDepth, v.depth);
        PaintStatusText(w.mRate, v.rate);
        PaintStatusText(w.mSampling, v.sampling);
        PaintStatusText(w.mMapping, v.mapping);
        PaintStatusText(w.mLevel, v.level);
    };
    for (size_t n = 0; n < size_t(CQuadLinkBlock::kLinks); ++n)
    {
        const QuadLinkWidgets::InputLink& in = mW.mIn[n];
        if (in.mLockLight)
            SetPixmapIfChanged(in.mLockLight, ResourceImage(view.lockLight[n]));
        paint(in, view.in[n]);
        PaintStatusText(in.mSelected, view.inState[n]);
        PaintStatusText(in.mEnabledStatus, view.inState[n]);
        const QuadLinkWidgets::OutputLink& out = mW.mOut[n];
        PaintStatusText(out.mEnabledStatus, view.outEnabled[n]);
        paint(out, view.out[n]);
        PaintStatusText(out.mSelected, view.outSelected[n]);
    }
}

void QuadLinkPanel::PaintSummaries(const QuadLinkStatusView& v)
{
    const std::pair<QLabel*, const StatusText&> lines[] = {
        {mW.mInputCondition, v.inCondition},
        {mW.mInputImgSource, v.inPictureSource},
        {mW.mInputVideoSourceStatus, v.inSource},
        {mW.mInFormatImg, v.inFormat},
        {mW.mInputScanStatus, v.inScan},
        {mW.mInRateLevelImg, v.inRate},
        {mW.mInLevelImg, v.inLevel},
        {mW.mInSampStructImg, v.inSampling},
        {mW.mInputColorSpaceStatus, v.inColorSpace},
        {mW.mInputBitDepthStatus, v.inBitDepth},
        {mW.mInMappingImg, v.inMapping},
        {mW.mInMappingInterpImg, v.inMappingInterpretation},
        {mW.mInput2SIStatus, v.in2SI},
        {mW.mInHDRImg, v.inHdr},
        {mW.mOutputCondition, v.outCondition},
        {mW.mOutFormatImg, v.outFormat},
        {mW.mOutRateImg, v.outRate},
        {mW.mOutput3GSDIModeStatus, v.out3GMode},
        {mW.mOutLevelImg, v.outLevel},
        {mW.mOutSampStructImg, v.outSampling},
        {mW.mOutputPhysLinkStatus, v.outPhysLink},
        {mW.mOutputImgOutput, v.outPicture},
        {mW.mOutputColorSpaceStatus, v.outColorSpace},
        {mW.mOutputBitDepthStatus, v.outBitDepth},
        {mW.mOutMappingImg, v.outMappingPicture},
        {mW.mOutputMappingStatus, v.outMapping},
        {mW.mOutputDaFunctionStatus, v.outDa},
        {mW.mOutputPtoPsFStatus, v.outPsf},
    };
    for (const auto& [label, line] : lines)
        PaintStatusText(label, line);
}

void QuadLinkPanel::UpdateChecksums(CQuadLinkBlock& block)
{
    const CCmdEngine* engine = Engine();
    if (engine && IsConnected() && !IsUpdateInProgress())
        ReadChecksumBlock(block, *engine);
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

void QuadLinkPanel::ReadChecksumBlock(CQuadLinkBlock& block, const CCmdEngine& engine)
{
    // Which block the FPGA puts in place is the Debug page's own business:
    // nothing said of it.
    const int held = block.mCksmBlock;
    if (held > 2)
    {
        WriteRegisters({block.ReadyCksmBlock(0)}, kOwnWrite);
        return;
    }
    for (int i = 0; i < 6; ++i)
    {
        uint8 ready = 0;
        if (block.ReadCksmBlockHeld(engine, ready) != CCmdEngine::kOk)
            return;
        // Not in place: the entry keeps its text.
        if (ready == 0)
            continue;
        uint8 bytes[4];
        // A read that failed ends this tick's reads; the block is asked for
        // no other, and read again on the next tick.
        if (!block.LoadCksmBlock(&engine, bytes, uint8(CQuadLinkBlock::kChecksumData + 4 * i), 4))
            return;
        QString hex;
        for (int k = 3; k >= 0; --k)
            hex += QStringLiteral("%1").arg(int(bytes[k]), 2, 16, QLatin1Char('0'));
        SetTextIfChanged(mW.mChecksums[size_t(held * 6 + i)],
                         QStringLiteral("0x %1").arg(hex.toUpper()));
    }
    WriteRegisters({block.ReadyCksmBlock(uint8(held == 2 ? 0 : held + 1))}, kOwnWrite);
}

// ---------------------------------------------------------------------------
// Timing

void QuadLinkPanel::UpdateTimingView()
{
    if (!Container()->isVisible())
    {
        mTimingTimer->stop();
        return;
    }
    if (!IsJobRunning())
        UpdateTimingStatusUi();
}

CCmdEngine::ResultCode QuadLinkPanel::ReadTiming(uint8* bytes)
{
    const CCmdEngine::ResultCode result =
        StatusImage().PeekRun(CQuadLinkBlock::kTimingRegister, CQuadLinkBlock::kTimingLength);
    if (result == CCmdEngine::kOk)
        std::copy_n(RegisterCache() + CQuadLinkBlock::kTimingRegister,
                    CQuadLinkBlock::kTimingLength, bytes);
    return result;
}

void QuadLinkPanel::PaintAlignment(int n, bool outOfStep)
{
    const QuadLinkWidgets::AlignmentRow& row = mW.mAlign[size_t(n)];
    const LinkAlignment& shown = mTimingPage.Row(n);
    if (mTimingUnwritten.test(size_t(n)))
    {
        SetTextIfChanged(row.mPixels, shown.mPixels);
        SetTextIfChanged(row.mPixelTime, shown.mPixelTime);
        SetTextIfChanged(row.mLines, shown.mLines);
        SetTextIfChanged(row.mTotal, shown.mTotal);
        if (shown.mStatus)
            SetTextIfChanged(row.mStatus, *shown.mStatus);
        mTimingUnwritten.reset(size_t(n));
    }
    // Out of step: dark red. Otherwise blue when measured or nothing to
    // measure; else the colour stays.
    if (!outOfStep && !shown.mPaintGood)
        return;
    std::optional<bool>& painted = mTimingRowGood[size_t(n)];
    if (painted == !outOfStep)
        return;
    painted = !outOfStep;
    for (QLabel* label : {row.mStatus, row.mPixels, row.mPixelTime, row.mLines, row.mTotal})
        if (label)
            SetStatusColor(label, BlueOrDarkRed(!outOfStep));
}

void QuadLinkPanel::ForgetTimingPage()
{
    mTimingPage.Forget();
    mTimingUnwritten.set();
    mTimingPageMarked.reset();
    mTimingRowGood.fill(std::nullopt);
}

void QuadLinkPanel::UpdateTimingStatusUi()
{
    CQuadLinkBlock* block = ModelBlock();
    // A converter that failed a read since the window's last act (a Debug
    // page tool's) is not asked again by this timer: its silence would cost
    // a second time-out before the status poll finds it.
    if (!block || !ConfigEnabled() || !IsConnected() || IsUpdateInProgress() || mTimingReadFailed ||
        ConverterNotAnswering())
    {
        ForgetTimingPage();
        return;
    }
    uint8 bytes[CQuadLinkBlock::kTimingLength];
    // A converter that did not answer is asked again after the next status load.
    if (ReadTiming(bytes) != CCmdEngine::kOk)
    {
        mTimingReadFailed = true;
        ForgetTimingPage();
        return;
    }
    block->ParseTimingStatusRegisters(bytes);
    mTimingUnwritten |= mTimingPage.Update(block->mSdiIn);
    // The links are compared while the picture shows an input mapping, and
    // never at 6 Gb/s or 12 Gb/s.
    const bool compared =
        mW.mInMappingImg && !mW.mInMappingImg->text().isEmpty() && block->mSdiIn[0].rate <= 3;
    const CLinkTimingPage::Rows marked =
        compared ? mTimingPage.OutOfStep() : CLinkTimingPage::Rows();
    if (block->mTimingAligned != marked.none())
    {
        block->mTimingAligned = marked.none();
        StatusChangedBeyondImage();
    }
    // Only this view writes the page: with no row worked out anew and no
    // link marked or cleared since it was drawn whole, it shows this already.
    if (mTimingUnwritten.none() && mTimingPageMarked == marked)
        return;
    // A row out of sight (another tab shown) is drawn once it shows.
    bool whole = true;
    for (int n = CQuadLinkBlock::kLinks - 1; n >= 0; --n)
    {
        const QLabel* total = mW.mAlign[size_t(n)].mTotal;
        if (total && !total->isVisible())
            whole = false;
        else
            PaintAlignment(n, marked.test(size_t(n)));
    }
    mTimingPageMarked = whole ? std::optional<CLinkTimingPage::Rows>(marked) : std::nullopt;
}

// ---------------------------------------------------------------------------
// Debug page

void QuadLinkPanel::UpdateDebugTab(bool withText)
{
    if (withText)
        UpdateDebugPage();
    else
        RefreshDebugPage();
    SetTextIfChanged(mW.mDeciderVersionData, QStringLiteral("%1").arg(ReadRegister(3, 0xFF, 0)));
}

void QuadLinkPanel::RunSeepromValidate()
{
    CQuadLinkBlock* block = ModelBlock();
    if (!block || !MayTalk() || ConverterNotAnswering())
        return;
    const StorageCheck check = CheckStorage(*block);
    SetTextIfChanged(mW.mCheckSeeprom, StorageCheckText(check));
    mStorageChecked = ConnectedConverter();
    // The line speaks of the check, the converter's state after it; settings
    // owed to a converter that stopped answering are said with it. Its state
    // says why the check went no further: short, the line is read whole.
    // Page and line name the outcome with the same word.
    if (mStorageRestore->IsOwed())
    {
        const char* line = "Check not run, settings not back";
        if (check == StorageCheck::kPass)
            line = "Check passed, settings not back";
        else if (check == StorageCheck::kFail)
            line = "Check failed, settings not back";
        else if (check == StorageCheck::kCutShort)
            line = "Check cut short, settings not back";
        ReportToUser(WindowTr(line));
    }
    else if (ConverterNotAnswering() && check != StorageCheck::kPass &&
             check != StorageCheck::kFail)
        ReportToUser(check == StorageCheck::kCutShort ? WindowTr("Storage check cut short")
                                                      : WindowTr("Storage check not run"));
    else
        ReportToUser(StorageCheckLine(check));
    // A converter that stopped answering is looked for by the status poll.
    if (!ConverterNotAnswering())
        RequestRefresh();
}

QString QuadLinkPanel::StorageCheckLine(StorageCheck check)
{
    switch (check)
    {
    case StorageCheck::kPass:
        return WindowTr("Storage check passed");
    case StorageCheck::kFail:
        return WindowTr("Storage check failed: the storage did not give the pattern back");
    case StorageCheck::kNoAnswer:
        return WindowTr("Storage check not run: the converter did not answer");
    case StorageCheck::kCutShort:
        return WindowTr("Storage check cut short: the converter did not answer");
    case StorageCheck::kSettingsNotRead:
        return WindowTr("Storage check not run: the stored settings were not read");
    case StorageCheck::kPatternRefused:
        return WindowTr("Storage check not run: the converter refused its pattern");
    }
    return QString();
}

QString QuadLinkPanel::StorageNotCheckedText()
{
    return QStringLiteral("No Scan Done");
}

QString QuadLinkPanel::StorageCheckText(StorageCheck check)
{
    switch (check)
    {
    case StorageCheck::kPass:
        return QStringLiteral("Pass");
    case StorageCheck::kFail:
        return QStringLiteral("Fail!!");
    case StorageCheck::kNoAnswer:
        return WindowTr("Not run: no answer");
    case StorageCheck::kCutShort:
        return WindowTr("Cut short: no answer");
    case StorageCheck::kSettingsNotRead:
        return WindowTr("Not run: settings not read");
    case StorageCheck::kPatternRefused:
        return WindowTr("Not run: pattern refused");
    }
    return QString();
}

QuadLinkPanel::StorageCheck QuadLinkPanel::CheckStorage(const CQuadLinkBlock& block)
{
    // The check replaces the stored settings for a moment: not before those
    // an earlier check replaced are back.
    if (!mStorageRestore->TryNow())
        return StorageCheck::kNoAnswer;
    const CCmdEngine* engine = Engine();
    if (!engine)
        return StorageCheck::kNoAnswer;
    const CCommProtocol& protocol = engine->mProtocol;
    const uint8 fpga = block.mFPGAID;
    const uint8 id = block.mBlockID;
    std::vector<uint8> saved(kStorageTestBytes, 0);
    if (protocol.ReadConfigData(fpga, id, saved.data(), kStorageTestBytes) != 0)
        return StorageCheck::kSettingsNotRead;
    // The pattern, its read-back and the settings written back: one act,
    // so that a converter that stops answering costs one time-out.
    const std::vector<uint8> pattern(kStorageTestBytes, 0xFF);
    uint8 readBack[kStorageTestBytes] = {};
    bool patternTaken = false;
    bool restored = false;
    std::optional<CExchangeRecord> readBackFailed;
    const CExchangeMark start = protocol.Mark();
    WriteRegisters({CRegisterWrite::ConfigBlock(fpga, id, pattern),
                    CRegisterWrite::ConfigBlock(fpga, id, saved)},
                   kStored | kOwnWrite,
                   [&](size_t written)
                   {
                       restored = written == 1;
                       if (written != 0)
                           return;
                       patternTaken = true;
                       if (protocol.ReadConfigData(fpga, id, readBack, kStorageTestBytes) != 0)
                           readBackFailed = protocol.LastExchange();
                   });
    const CExchangeRecord came = protocol.Since(start);
    // A pattern that may be stored (taken, or left unanswered) is not left
    // there: the settings go back as a write owed to the converter.
    if (!restored && (patternTaken || came.Unanswered()))
    {
        mStorageRestore->Owe(saved);
        if (!ConverterNotAnswering())
            mStorageRestore->TryNow();
    }
    // A pattern left unanswered may be stored: the check began, and was
    // cut short.
    if (!patternTaken)
        return came.Refused() ? StorageCheck::kPatternRefused : StorageCheck::kCutShort;
    // A read-back refused is a storage that does not give back what it
    // was given; one left unanswered found nothing.
    if (readBackFailed)
        return readBackFailed->Unanswered() ? StorageCheck::kCutShort : StorageCheck::kFail;
    return std::equal(readBack, readBack + kStorageTestCompared, pattern.begin())
               ? StorageCheck::kPass
               : StorageCheck::kFail;
}

bool QuadLinkPanel::RestoreStorage(CConfigBlockIF& connected, const std::vector<uint8>& saved)
{
    auto* block = dynamic_cast<CQuadLinkBlock*>(&connected);
    if (!block || !IsConnected())
        return false;
    const bool restored =
        WriteRegisters({CRegisterWrite::ConfigBlock(block->mFPGAID, block->mBlockID, saved)},
                       kOwnWrite | kThenRefresh) == CCmdEngine::kOk;
    // Not taken, the door keeps it owed, or says that the converter refused it.
    if (restored)
        PostAppStatusMessage(WindowTr("The settings the storage check replaced were written back"));
    return restored;
}
