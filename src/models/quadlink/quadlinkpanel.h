#pragma once

#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "models/common/fpgadebugpanel.h"
#include "models/common/probedfpgapanel.h"
#include "models/common/statusleds.h"
#include "models/common/widgetmailboxcontrols.h"
#include "models/quadlink/linktiming.h"
#include "models/quadlink/quadlinkblock.h"
#include "models/quadlink/quadlinkstatus.h"
#include "models/quadlink/quadlinktexts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;

// The widgets of a quad-link form that the family's code drives, under the
// forms' names; null where a model's form has no such widget.
struct QuadLinkWidgets
{
    struct InputLink
    {
        QLabel* mLockLight = nullptr;
        QLabel* mSelected = nullptr;      // over the picture
        QLabel* mEnabledStatus = nullptr; // Input Detail tab
        QLabel* mFormat = nullptr;
        QLabel* mSecond = nullptr; // ZUNT: range; others: scan
        QLabel* mThird = nullptr;  // ZUNT: HDR; others: frame rate
        QLabel* mDepth = nullptr;
        QLabel* mRate = nullptr;
        QLabel* mSampling = nullptr;
        QLabel* mMapping = nullptr;
        QLabel* mLevel = nullptr;
    };
    struct OutputLink
    {
        QLabel* mSelected = nullptr;
        QLabel* mEnabledStatus = nullptr;
        QLabel* mFormat = nullptr;
        QLabel* mSecond = nullptr;
        QLabel* mThird = nullptr;
        QLabel* mDepth = nullptr;
        QLabel* mRate = nullptr;
        QLabel* mSampling = nullptr;
        QLabel* mMapping = nullptr;
        QLabel* mLevel = nullptr;
    };
    struct AlignmentRow
    {
        QLabel* mStatus = nullptr;
        QLabel* mPixels = nullptr;
        QLabel* mPixelTime = nullptr;
        QLabel* mLines = nullptr;
        QLabel* mTotal = nullptr;
    };

    // Input and Output tabs
    QComboBox* mInputVideoSource = nullptr;
    QComboBox* mInput2SI = nullptr;
    QComboBox* mInputScan = nullptr;
    QComboBox* mInputBitDepth = nullptr;
    QComboBox* mInputColorSpace = nullptr;
    QComboBox* mAudioNonPcmPass = nullptr;
    QComboBox* mAudioPcmUnsupported = nullptr;
    QComboBox* mOutputPhysLink = nullptr;
    QComboBox* mOutputMapping = nullptr;
    QComboBox* mOutput3GSDIMode = nullptr;
    QComboBox* mOutputBitDepth = nullptr;
    QComboBox* mOutputColorSpace = nullptr;
    QComboBox* mOutputDaFunction = nullptr;
    QComboBox* mOutputPtoPsF = nullptr;
    QComboBox* mOutputFRC = nullptr;
    QComboBox* mEotfSelect = nullptr; // null: the model has no output HDR settings
    QComboBox* mWcgSelect = nullptr;
    // The HDR Metadata page, where the form has one.
    QWidget* mHdrPage = nullptr;
    QLabel* mInputVideoSourceStatus = nullptr;
    QLabel* mInput2SIStatus = nullptr;
    QLabel* mInputScanStatus = nullptr;
    QLabel* mInputBitDepthStatus = nullptr;
    QLabel* mInputColorSpaceStatus = nullptr;
    QLabel* mAudioNonPcmProcessingStatus = nullptr;
    QLabel* mAudioPcmUnsupportedStatus = nullptr;
    QLabel* mOutputPhysLinkStatus = nullptr;
    QLabel* mOutputMappingStatus = nullptr;
    QLabel* mOutput3GSDIModeStatus = nullptr;
    QLabel* mOutputBitDepthStatus = nullptr;
    QLabel* mOutputColorSpaceStatus = nullptr;
    QLabel* mOutputDaFunctionStatus = nullptr;
    QLabel* mOutputPtoPsFStatus = nullptr;
    QLabel* mEotfStatTag = nullptr;
    QLabel* mExtColorStatTag = nullptr;

    std::array<InputLink, CQuadLinkBlock::kLinks> mIn;
    std::array<OutputLink, CQuadLinkBlock::kLinks> mOut;
    std::array<AlignmentRow, CQuadLinkBlock::kLinks> mAlign;

    // over the picture
    QLabel* mInputCondition = nullptr;
    QLabel* mInputImgSource = nullptr;
    QLabel* mInFormatImg = nullptr;
    QLabel* mInRateLevelImg = nullptr;
    QLabel* mInSampStructImg = nullptr;
    QLabel* mInLevelImg = nullptr;
    QLabel* mInHDRImg = nullptr;
    QLabel* mInMappingImg = nullptr;
    QLabel* mInMappingInterpImg = nullptr;
    QLabel* mImagePcmAudio = nullptr;
    QLabel* mImagePcmAudioOut = nullptr;
    QLabel* mImagePcmAudioOut2 = nullptr;
    QLabel* mOutputCondition = nullptr;
    QLabel* mOutputImgOutput = nullptr;
    QLabel* mOutFormatImg = nullptr;
    QLabel* mOutRateImg = nullptr;
    QLabel* mOutSampStructImg = nullptr;
    QLabel* mOutLevelImg = nullptr;
    QLabel* mOutHDRImg = nullptr;
    QLabel* mOutMappingImg = nullptr;

    // Debug and Chksum pages
    QWidget* mDebugTab = nullptr;
    QWidget* mChksmTab = nullptr;
    QLabel* mFpgaVersionData = nullptr;
    QLabel* mDeciderVersionData = nullptr;
    QLabel* mDieTempVal = nullptr;
    QTextEdit* mDebugTextEdit = nullptr;
    QPushButton* mDebugUpdate = nullptr;
    QPushButton* mDebugDumpHtml = nullptr;
    QPushButton* mDebugDumpTxt = nullptr;
    QPushButton* mDebugFpgaUpdate = nullptr;
    QSpinBox* mTunePacketSize = nullptr;
    QPushButton* mReadCheckSeeprom = nullptr;
    QLabel* mCheckSeeprom = nullptr;
    CWidgetMailboxControls::Widgets mMailbox;
    // Entry 6b + i shows checksum i of block b.
    std::array<QLabel*, 18> mChecksums = {};
    QLabel* mCksmAllInLabel = nullptr;
    QLabel* mCksmAllOutLabel = nullptr;

    // What the enable state switches: the controls (and Set Name), and the
    // tabs' status labels shown only while the panel is enabled (the links'
    // lines and the picture's join them in SetUp).
    std::vector<QWidget*> mEnabledControls;
    std::vector<QWidget*> mStatusShownWhenEnabled;
};

// The widgets every quad-link form has under the same names.
#define VYR_QUAD_INPUT_LINK(ui, w, n)                                                              \
    w.mIn[n - 1].mLockLight = ui.mImageLockLight##n;                                               \
    w.mIn[n - 1].mSelected = ui.mSdiIn##n##SelectedLabel;                                          \
    w.mIn[n - 1].mEnabledStatus = ui.mSdiIn##n##EnabledStatusLabel;                                \
    w.mIn[n - 1].mFormat = ui.mSdiIn##n##FormatStatusLabel;                                        \
    w.mIn[n - 1].mDepth = ui.mSdiIn##n##DepthStatusLabel;                                          \
    w.mIn[n - 1].mRate = ui.mSdiIn##n##DatRateStatusLabel;                                         \
    w.mIn[n - 1].mSampling = ui.mSdiIn##n##SampStructStatusLabel;                                  \
    w.mIn[n - 1].mMapping = ui.mSdiIn##n##MappingStatusLabel;                                      \
    w.mIn[n - 1].mLevel = ui.mSdiIn##n##LevelStatusLabel;                                          \
    w.mOut[n - 1].mSelected = ui.mSdiOut##n##SelectedLabel;                                        \
    w.mOut[n - 1].mEnabledStatus = ui.mSdiOut##n##EnabledStatusLabel;                              \
    w.mOut[n - 1].mFormat = ui.mSdiOut##n##FormatStatusLabel;                                      \
    w.mOut[n - 1].mDepth = ui.mSdiOut##n##DepthStatusLabel;                                        \
    w.mOut[n - 1].mRate = ui.mSdiOut##n##DatRateStatusLabel;                                       \
    w.mOut[n - 1].mSampling = ui.mSdiOut##n##SampStructStatusLabel;                                \
    w.mOut[n - 1].mMapping = ui.mSdiOut##n##MappingStatusLabel;                                    \
    w.mOut[n - 1].mLevel = ui.mSdiOut##n##LevelStatusLabel;                                        \
    w.mAlign[n - 1].mStatus = ui.mSdiIn##n##StatusAlignStatusLabel;                                \
    w.mAlign[n - 1].mPixels = ui.mSdiIn##n##PixAlignStatusLabel;                                   \
    w.mAlign[n - 1].mPixelTime = ui.mSdiIn##n##PixTimeAlignStatusLabel;                            \
    w.mAlign[n - 1].mLines = ui.mSdiIn##n##LinesAlignStatusLabel;                                  \
    w.mAlign[n - 1].mTotal = ui.mSdiIn##n##IRTAlignStatusLabel;

template <class Form> QuadLinkWidgets QuadLinkWidgetsOf(Form& ui)
{
    QuadLinkWidgets w;
    w.mInputVideoSource = ui.mInputVideoSourceComboBox;
    w.mInput2SI = ui.mInput2SIComboBox;
    w.mInputBitDepth = ui.mInputBitDepthComboBox;
    w.mInputColorSpace = ui.mInputColorSpaceComboBox;
    w.mOutputPhysLink = ui.mOutputPhysLinkComboBox;
    w.mOutputMapping = ui.mOutputMappingComboBox;
    w.mOutput3GSDIMode = ui.mOutput3GSDIModeComboBox;
    w.mOutputBitDepth = ui.mOutputBitDepthComboBox;
    w.mOutputColorSpace = ui.mOutputColorSpaceComboBox;
    w.mOutputDaFunction = ui.mOutputDaFunctionComboBox;
    w.mInputVideoSourceStatus = ui.mInputVideoSourceStatusLabel;
    w.mInput2SIStatus = ui.mInput2SIStatusLabel;
    w.mInputBitDepthStatus = ui.mInputBitDepthStatusLabel;
    w.mInputColorSpaceStatus = ui.mInputColorSpaceStatusLabel;
    w.mOutputPhysLinkStatus = ui.mOutputPhysLinkStatusLabel;
    w.mOutputMappingStatus = ui.mOutputMappingStatusLabel;
    w.mOutput3GSDIModeStatus = ui.mOutput3GSDIModeStatusLabel;
    w.mOutputBitDepthStatus = ui.mOutputBitDepthStatusLabel;
    w.mOutputColorSpaceStatus = ui.mOutputColorSpaceStatusLabel;
    w.mOutputDaFunctionStatus = ui.mOutputDaFunctionStatusLabel;
    VYR_QUAD_INPUT_LINK(ui, w, 1)
    VYR_QUAD_INPUT_LINK(ui, w, 2)
    VYR_QUAD_INPUT_LINK(ui, w, 3)
    VYR_QUAD_INPUT_LINK(ui, w, 4)
    w.mInputCondition = ui.mInputConditionStatusLabel;
    w.mInputImgSource = ui.mInputImgSourceStatusLabel;
    w.mInFormatImg = ui.mInFormatImgStatusLabel;
    w.mInRateLevelImg = ui.mInRateLevelImgStatusLabel;
    w.mInSampStructImg = ui.mInSampStructImgStatusLabel;
    w.mInLevelImg = ui.mInLevelImgStatusLabel;
    w.mInMappingImg = ui.mInMappingImgStatusLabel;
    w.mInMappingInterpImg = ui.mInMappingInterpImgStatusLabel;
    w.mOutputCondition = ui.mOutputConditionStatusLabel;
    w.mOutputImgOutput = ui.mOutputImgOutputStatusLabel;
    w.mOutFormatImg = ui.mOutFormatImgStatusLabel;
    w.mOutRateImg = ui.mOutRateImgStatusLabel;
    w.mOutSampStructImg = ui.mOutSampStructImgStatusLabel;
    w.mOutLevelImg = ui.mOutLevelImgStatusLabel;
    w.mOutMappingImg = ui.mOutMappingImgStatusLabel;
    w.mFpgaVersionData = ui.mFpgaVersionData;
    w.mDeciderVersionData = ui.mDeciderVersionData;
    w.mDieTempVal = ui.mDieTempVal;
    w.mTunePacketSize = ui.mTunePacketSize;
    w.mMailbox.mWidgetNumber = ui.mWidNumLineEdit;
    w.mMailbox.mWidgetRegister = ui.mWidRegLineEdit;
    w.mMailbox.mWriteData = ui.mWriteWidDataLineEdit;
    w.mMailbox.mRead = ui.mReadWidDataButton;
    w.mMailbox.mWrite = ui.mWriteWidDataButton;
    w.mMailbox.mReadData = ui.mReadWidDataLabel;
    w.mChecksums = {ui.mCksmSdi1InVal,      ui.mCksmSdi2InVal,      ui.mCksmSdi3InVal,
                    ui.mCksmSdi4InVal,      ui.mCksmSdi1OutVal,     ui.mCksmSdi2OutVal,
                    ui.mCksmSdi3OutVal,     ui.mCksmSdi4OutVal,     ui.mCksmAllInVal,
                    ui.mCksmAllOutVal,      ui.mCksmSdi1InSub1Val,  ui.mCksmSdi1InSub2Val,
                    ui.mCksmSdi1InSub3Val,  ui.mCksmSdi1InSub4Val,  ui.mCksmSdi1OutSub1Val,
                    ui.mCksmSdi1OutSub2Val, ui.mCksmSdi1OutSub3Val, ui.mCksmSdi1OutSub4Val};
    w.mCksmAllInLabel = ui.mCksmAllInLabel;
    w.mCksmAllOutLabel = ui.mCksmAllOutLabel;
    return w;
}

// The scan-type and frame-rate rows of the ZUNTF and PELK Detail tabs.
template <class Form> void AddScanAndRateRows(Form& ui, QuadLinkWidgets& w)
{
    w.mIn[0].mSecond = ui.mSdiIn1ScanStatusLabel;
    w.mIn[1].mSecond = ui.mSdiIn2ScanStatusLabel;
    w.mIn[2].mSecond = ui.mSdiIn3ScanStatusLabel;
    w.mIn[3].mSecond = ui.mSdiIn4ScanStatusLabel;
    w.mIn[0].mThird = ui.mSdiIn1FpsStatusLabel;
    w.mIn[1].mThird = ui.mSdiIn2FpsStatusLabel;
    w.mIn[2].mThird = ui.mSdiIn3FpsStatusLabel;
    w.mIn[3].mThird = ui.mSdiIn4FpsStatusLabel;
    w.mOut[0].mSecond = ui.mSdiOut1ScanStatusLabel;
    w.mOut[1].mSecond = ui.mSdiOut2ScanStatusLabel;
    w.mOut[2].mSecond = ui.mSdiOut3ScanStatusLabel;
    w.mOut[3].mSecond = ui.mSdiOut4ScanStatusLabel;
    w.mOut[0].mThird = ui.mSdiOut1RateStatusLabel;
    w.mOut[1].mThird = ui.mSdiOut2RateStatusLabel;
    w.mOut[2].mThird = ui.mSdiOut3RateStatusLabel;
    w.mOut[3].mThird = ui.mSdiOut4RateStatusLabel;
}

// The panel of the quad-link 12G converters: ZUNT, ZUNTF and PELK. The
// model's panel builds its form, hands over its widgets and traits, and
// keeps the slots under the names the model gives them. A change made
// before the FPGA answers its probe waits for it.
class QuadLinkPanel : public ProbedFpgaPanel<FpgaDebugPanel>
{
    Q_OBJECT

public:
    static constexpr int kTimingIntervalMs = 100;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    // The status pass draws from the image, the block, the widgets and the
    // window's state, so an idle tick leaves it out, but for two passes
    // whose next one may draw anew on the same inputs: while the FPGA is
    // silent the status shows nothing present whatever the image holds (and
    // the first pass after it answers must draw, whatever the image), and
    // after link 1's level text changed its colour settles on the next pass.
    bool DrawsStatusEveryTick() const override { return mFpgaSilent || mLinkOneLevelSettling; }
    void UpdateStarting() override;
    void TerminateUi() override;

    // The timer of the link timing view's reads.
    QTimer* TimingTimer() const { return mTimingTimer; }
    QTimer* WidgetReadTimer() const;
    CWidgetMailboxControls* MailboxControls() const { return mMailbox; }

public slots:
    void UpdatePushButtonChanged() override;
    // The timing timer's tick: the link timing view read and drawn while
    // the panel is shown.
    void UpdateTimingView();
    // The Debug page's versions, and with withText its text view.
    void UpdateDebugTab(bool withText);
    // The storage check of the ZUNT's Debug page: a pattern over the stored
    // settings, read back, and the settings written back; settings not
    // written back are a write owed to the converter. The page says what
    // the check found, or why it did not run.
    void RunSeepromValidate();

protected:
    QuadLinkPanel(MainWindow& window, QWidget* container);
    ~QuadLinkPanel() override;

    // Once, from the model's constructor after its form was built.
    void SetUp(const QuadLinkWidgets& widgets, const QuadLinkTraits& traits,
               const CommonWidgets& common);
    // The model's block when the connected one is of the model's class.
    virtual CQuadLinkBlock* ModelBlock() const = 0;

    // The controls' slots, each the body of a model's named slot.
    void SelectInVidSrc(int index);
    void SelectIn2SI(int index);
    void SelectInSampStr(int index);
    void SelectInBitDepth(int index);
    void SelectInVidScan(int index);
    void SelectVideoOut2SI(int index);
    void SelectOutputDaFunction(int index);
    void SelectOutputSdiOutPhysLink(int index);
    void SelectOutput3GSDIMode(int index);
    void SelectOutputSampStr(int index);
    void SelectOutputBitDepth(int index);
    void SelectOutputScan(int index);
    void SelectFRC(int index);
    bool MayTalk() const;
    // The model's block while the panel may talk.
    CProbedFpgaBlock* FpgaBlock() const override;

    // The model's own refresh of its controls (HDR, audio), after the shared ones.
    virtual void UpdateModelControls(CQuadLinkBlock& block);
    // The model's own status (audio, HDR tags), after the shared steps.
    virtual void UpdateModelStatus(CQuadLinkBlock& block, bool summaryValid);

    void UpdateTimingStatusUi();

    const QuadLinkWidgets& W() const { return mW; }
    const QuadLinkTraits& T() const { return mT; }

private:
    // The decoded status on the links' Detail labels, lock lights and states.
    void PaintLinks(const QuadLinkStatusView& view);
    // The decoded status on the summaries: the picture and the Input and Output tabs.
    void PaintSummaries(const QuadLinkStatusView& view);
    // Whether the bit depth and sampling settings are held at Auto.
    bool HoldsDepthAndSampling() const;
    void HoldDepthAndSampling(CQuadLinkBlock& block);
    void UpdateChecksums(CQuadLinkBlock& block);
    // One checksum block read and the next asked for.
    void ReadChecksumBlock(CQuadLinkBlock& block, const CCmdEngine& engine);
    // Link n + 1's row of the Timing page: its texts when they wait to be
    // written, and its colours.
    void PaintAlignment(int n, bool outOfStep);
    CCmdEngine::ResultCode ReadTiming(uint8* bytes);
    // What a storage check came to.
    enum class StorageCheck
    {
        kPass,
        kFail,            // the pattern read back other, or its read-back refused
        kNoAnswer,        // an earlier check's settings are not back: nothing written
        kCutShort,        // the pattern (or its read-back) not answered: it may be stored
        kSettingsNotRead, // the stored settings were not read: nothing written
        kPatternRefused,  // the converter did not take the pattern
    };
    static QString StorageCheckText(StorageCheck check);
    // The Debug page's outcome before a check has run on the converter.
    static QString StorageNotCheckedText();
    // What the status line says of a check that owes nothing.
    static QString StorageCheckLine(StorageCheck check);
    // The check's exchanges; the settings it replaced are owed when they
    // may not be back.
    StorageCheck CheckStorage(const CQuadLinkBlock& block);
    // The storage check's write back; true when the converter took it.
    bool RestoreStorage(CConfigBlockIF& connected, const std::vector<uint8>& saved);
    // The Timing page is to be drawn whole on the next pass.
    void ForgetTimingPage();

    QuadLinkWidgets mW;
    StatusLeds mLeds;
    QuadLinkTraits mT;
    CommonWidgets mCommonWidgets;
    QTimer* mTimingTimer = nullptr;
    CWidgetMailboxControls* mMailbox = nullptr;
    // The write back of the stored settings the storage check replaced,
    // owed with them.
    OwedWrite* mStorageRestore = nullptr;
    // The converter the Debug page's storage check outcome is of.
    CConverterId mStorageChecked;
    // A failed timing read waits for the next whole status load.
    bool mTimingReadFailed = false;
    CLinkTimingPage mTimingPage;
    // The Timing page's rows whose texts wait to be written.
    CLinkTimingPage::Rows mTimingUnwritten = ~CLinkTimingPage::Rows();
    // The links out of step when the page was last drawn whole; none when
    // what it shows is not to be counted on.
    std::optional<CLinkTimingPage::Rows> mTimingPageMarked;
    // Each row's colour as the view painted it: blue (true) or dark red;
    // none when not painted since the page was last forgotten.
    std::array<std::optional<bool>, CQuadLinkBlock::kLinks> mTimingRowGood;
    // The last status load read every register it asked for.
    bool mLastLoadOk = false;
    // The FPGA has not answered its probe: its status registers were not read.
    bool mFpgaSilent = false;
    // The last pass changed link 1's level text: the next one compares the
    // link's level with it.
    bool mLinkOneLevelSettling = false;
};
