#pragma once

#include <QStringList>

#include "models/common/narrowtabs.h" // the members' ten pages
#include "models/scan/scanpanel.h"

class CRotatingScanBlock;
class MatrixScreenProxy;
class QComboBox;
class QLineEdit;

// What a rotating scan panel adds to its ScanTraits.
struct RotatingScanTraits
{
    // Preference keys of the remembered fixed aspect and fixed size.
    const char* mAspectKey;
    const char* mSizeKey;
    // The SDI output formats' texts in the table's order (interlaced
    // formats named by frame or by field rate).
    const char* const* mOutputFormatTexts;
    // The genlock combo: texts and the source code each stands for.
    const char* const* mGenlockTexts;
    const int* mGenlockCodes;
    int mGenlockCount;
    // The pause before the configuration write after a change of the
    // save-region box.
    int mSaveRoiDelayMs = ScanPanel::kConfigPauseMs;
    // Whether the fixed aspect and size choices and the processing-limit
    // warning come and go with the input.
    bool mChoicesFollowInput = false;
    // Whether choosing another fixed aspect re-fits the region at once (else
    // the new ratio applies from the next drag or typed size).
    bool mAspectChoiceRefits = false;
};

// The panel base of the scan converters whose block is a CRotatingScanBlock
// (KIV-DP, KIV-DVI, KIV-HDMI): the scan family's region and fit controls with
// the region choice split over a type, a fixed aspect and a fixed size; the
// save-region box; rotation, flips, frame delay and region edge filtering;
// mute on black and its delay; the EDID choices; the monitor-matrix
// calculator. Every change goes into the FPGA at once and is stored 500 ms
// after the last (ChangeLive).
class RotatingScanPanel : public ScanPanel
{
    Q_OBJECT

public:
    // The form's widgets this base drives on top of ScanPanel's.
    struct RotatingWidgets
    {
        QLabel* mInFixedAspectsLabel = nullptr;
        VyrComboBox* mInFixedAspectsComboBox = nullptr;
        QLabel* mInFixedSizesLabel = nullptr;
        VyrComboBox* mInFixedSizesComboBox = nullptr;
        QCheckBox* mSaveRoiCheckBox = nullptr;
        QLabel* mSaveRoiTag = nullptr;
        QLabel* mRotationComboBoxLabel = nullptr;
        VyrComboBox* mRotationComboBox = nullptr;
        QLabel* mRotationComboBoxStatusLabel = nullptr;
        QLabel* mHorizontalFlipLabel = nullptr;
        QCheckBox* mHorizontalFlipCheckBox = nullptr;
        QLabel* mVerticalFlipLabel = nullptr;
        QCheckBox* mVerticalFlipCheckBox = nullptr;
        QLabel* mFrameDelayLabel = nullptr;
        QCheckBox* mFrameDelayCheckBox = nullptr;
        QLabel* mRoiEdgeLabel = nullptr;
        QCheckBox* mRoiEdgeCheckBox = nullptr;
        VyrComboBox* mMuteBlackComboBox = nullptr;
        QLabel* mMuteDelayLabel = nullptr;
        QSlider* mAudioMuteDelaySlider = nullptr;
        QSpinBox* mAudioMuteDelaySpinBox = nullptr;
        QLabel* mEDIDColorSpaceLabel = nullptr;
        VyrComboBox* mEDIDColorSpaceComboBox = nullptr;
        QLabel* mEDIDAudioChLabel = nullptr;
        VyrComboBox* mEDIDAudioChComboBox = nullptr;
        QLabel* mEDIDFormatLabel = nullptr;
        VyrComboBox* mEDIDFormatComboBox = nullptr;
        // Monitor Matrix page
        QWidget* mMonitorMatrixScreenProxy = nullptr; // placeholder
        QLabel* mMonitorMatrixPromptLabel = nullptr;
        QLabel* mRowsComboBoxLabel = nullptr;
        VyrComboBox* mRowsComboBox = nullptr;
        QLabel* mColumnsComboBoxLabel = nullptr;
        VyrComboBox* mColumnsComboBox = nullptr;
        QLabel* mBezelComboBoxLabel = nullptr;
        VyrComboBox* mBezelComboBox = nullptr;
        QPushButton* mMonitorMatrixApplyPushButton = nullptr;
        QLineEdit* mMonitorMatrixXLineEdit = nullptr;
        QLineEdit* mMonitorMatrixYLineEdit = nullptr;
        QLineEdit* mMonitorMatrixWLineEdit = nullptr;
        QLineEdit* mMonitorMatrixHLineEdit = nullptr;
        // Picture
        QLabel* mImageDviInEnabledLabel = nullptr;
        QLabel* mImageDviInSizeLabel = nullptr;
        QLabel* mImageDviInAudioLabel = nullptr;
        QLabel* mImageDviOutEnabledLabel = nullptr;
        QLabel* mImageSdiOutFormat = nullptr;
        QLabel* mImageSdiOutAudioLabel = nullptr;
        QLabel* mImageGenlockFormatLabel = nullptr;
        QLabel* mImageSdiOutGenLock = nullptr;
        QLabel* mImageFrameDelayLabel = nullptr;
        QLabel* mImageProcessingLimitLabel = nullptr;
        QLabel* mImageProcessingLimitLabel_2 = nullptr;
    };

    // The widgets every rotating scan form has (absent ones stay null), and a
    // computer-input form's: those plus the EDID choices and the input's and
    // outputs' labels on the picture.
    template <class Form> static RotatingWidgets RotatingSharedWidgetsOf(Form& ui);
    template <class Form> static RotatingWidgets RotatingWidgetsOf(Form& ui);

    RotatingScanPanel(MainWindow& window, QWidget* container, const ScanTraits& model,
                      const RotatingScanTraits& rotating);
    ~RotatingScanPanel() override;

    // The refresh from the block: the shared panes, the controls, and on
    // the first pass after connecting the block stored once.
    void UpdateUi() override;
    void TerminateUi() override;
    void SetEnableState(bool enable, bool show) override;
    void SetInputControlsEnable(bool online) override;

    // The region-selection code of a type, aspect and size, and back.
    struct RegionChoice
    {
        int mType = 0;
        int mAspect = 0;
        int mSize = 0;
    };
    static int EncodeRegion(int type, int aspect, int size);
    // mAspect or mSize are -1 where the code does not say them.
    static RegionChoice DecodeRegion(int code);
    void SelectRegionChoice(int type, int aspect, int size, bool user);

    // The cell the matrix calculator shows, into its four fields.
    void UpdateMonitorMatrixValues();
    // A new input raster: the matrix follows it, its cell back at the corner.
    void FollowInputRaster(int width, int height);

    MatrixScreenProxy* mMatrixProxy = nullptr;
    int mFirstUpdateDone = 0;
    int mDeferredUpdates = 2;
    QStringList mAspectToolTips;
    QStringList mSizeToolTips;

public slots:
    void SelectRoiConstraintTypeSlot(int index);
    void SelectRoiFixedAspectSlot(int index);
    void SelectRoiFixedSizeSlot(int index);
    void SetSaveRoi(int state);
    void SelectRotation(int index);
    void CheckHorizontalFlip(int state);
    void CheckVerticalFlip(int state);
    void CheckFrameDelay(int state);
    void RoiEdgeFiltering(int state);
    void MuteDelay(int value);
    void MuteOnBlack(int index);
    void EDIDColorSpace(int index);
    void EDIDAudCh(int index);
    void EDIDFormat(int index);
    void SelectMatrixRows(int index);
    void SelectMatrixCols(int index);
    void SelectMatrixBezel(int index);
    void MatixCellSelect();
    void ApplyMonitorMatrixButtonChanged();

protected:
    CRotatingScanBlock* RotatingBlock() const;

    // A refresh shows the converter's choice without running the combo's
    // slot, which would write it back.
    static void SetIndexQuietly(QComboBox* combo, int index);

    int RegionCode(int code) const override;
    int CurrentRegionCode() const override;
    QRect RegionOfCode(int code) const override;
    bool IsOutputRasterCode(int code) const override;
    void ShowRegionCode(int code) override;
    void ShowRegionToolTips(int code) override;
    int RegionRefitKey() const override;
    int AspectRefitKey(int code) const override;
    void RememberRegionChoice(int code) override;
    int PreferredRegionCode() override;
    int LeaveAutoCode() const override;
    // Whether a reference arrives, from the status record.
    int ReferencePresence() const override;

    // Fills the lists, creates the region pictures and the matrix picture
    // and connects the controls; once, from the model's InitUi.
    void InitRotatingUi(const Widgets& widgets, const RotatingWidgets& rotating);
    void ShowSelectionCombos(int type);
    // The model's own tooltips of the region types, aspects, sizes and fits,
    // in the combos' item order, in place of the shared ones.
    void UseRegionToolTips(const QStringList& types, const QStringList& aspects,
                           const QStringList& sizes, const QStringList& fits);

    // The refresh from the block. A pass made while the converter has not
    // measured its input yet is put off twice by a 50 ms store and re-read;
    // returns false when this pass is put off.
    bool DeferWhileUnmeasured();
    // The first pass after connecting forces the combos onto the block.
    bool TakeFirstPass();
    // The refresh's body from the output format to the preset's regions;
    // first: this is the first pass. Returns whether the converter keeps a
    // mode and a fit for the input (the first pass then stores the block).
    bool RefreshFromBlock(CRotatingScanBlock& block, bool first);
    // The picture controls shown from the block, signals quiet.
    void ShowPictureControls(const CRotatingScanBlock& block);
    // A new input raster: the pictures and the matrix follow it, and the mode
    // and fit the converter keeps for the input come back (kept), else Auto.
    // False when the converter went or its block with it.
    bool FollowNewInput(int width, int height, bool kept);
    // The status pass's look at the input, from its reads: the raster
    // measured now, whether it is new to the pictures (another text or
    // raster, or back after an absence) and whether the converter keeps a
    // mode and fit for it (the stored timing fits the connected input). The
    // block keeps the text.
    struct InputLook
    {
        bool mWasOnline = false;
        int mWidth = 0;
        int mHeight = 0;
        bool mNew = false;
        bool mKept = false;
    };
    // False when the converter went or did not answer.
    bool LookAtInput(CScanBlock& block, const QString& inputText, const ScanPassReads& reads,
                     InputLook& look);
    // The processing-limit warning and, past the limit, the rotation, flips
    // and frame delay the converter does not carry out.
    void ShowProcessingStatus(const CRotatingScanBlock& block);

    // The output format's text on the picture, or "Disabled" in the warning
    // colour while the converter keeps the SDI output off.
    void ShowSdiOutFormatText(bool disabled);

    // The model's own parts of the refresh and of the enable state.
    virtual void ShowSdiOutFormat(const CRotatingScanBlock& block) = 0;
    // What a model writes back of the block a refresh has just read, before
    // the refresh changes or shows any of it: nothing by default.
    virtual void BlockRead(CRotatingScanBlock& block);
    // What a model does after the refresh from its block.
    virtual void RefreshedFromBlock(CRotatingScanBlock& block, bool first);
    virtual void ShowSaveRoi(const CRotatingScanBlock& block);
    virtual void UpdateModelControls(const CRotatingScanBlock& block);
    virtual void SetModelControlsEnable(bool enable);

    // A control's change: the block into the FPGA now, stored after the
    // pause (kConfigPauseMs unless given); false when the converter did not
    // take it (ChangeLive).
    template <class F> bool ApplyChange(F change, int pauseMs = kConfigPauseMs);

    RotatingWidgets mR;
    const RotatingScanTraits& mRotating;
};

template <class F> bool RotatingScanPanel::ApplyChange(F change, int pauseMs)
{
    CRotatingScanBlock* block = RotatingBlock();
    if (!block || !IsConnected())
        return false;
    const Pass pass(*this);
    // The step's block is this one.
    return ChangeLive([&change, block](CScanBlock&) { change(*block); }, pauseMs);
}

template <class Form>
RotatingScanPanel::RotatingWidgets RotatingScanPanel::RotatingSharedWidgetsOf(Form& ui)
{
    RotatingWidgets w;
    w.mInFixedAspectsLabel = ui.mInFixedAspectsLabel;
    w.mInFixedAspectsComboBox = ui.mInFixedAspectsComboBox;
    w.mInFixedSizesLabel = ui.mInFixedSizesLabel;
    w.mInFixedSizesComboBox = ui.mInFixedSizesComboBox;
    w.mSaveRoiCheckBox = ui.mSaveRoiCheckBox;
    w.mSaveRoiTag = ui.mSaveRoiTag;
    w.mRotationComboBoxLabel = ui.mRotationComboBoxLabel;
    w.mRotationComboBox = ui.mRotationComboBox;
    w.mRotationComboBoxStatusLabel = ui.mRotationComboBoxStatusLabel;
    w.mHorizontalFlipLabel = ui.mHorizontalFlipLabel;
    w.mHorizontalFlipCheckBox = ui.mHorizontalFlipCheckBox;
    w.mVerticalFlipLabel = ui.mVerticalFlipLabel;
    w.mVerticalFlipCheckBox = ui.mVerticalFlipCheckBox;
    w.mFrameDelayLabel = ui.mFrameDelayLabel;
    w.mFrameDelayCheckBox = ui.mFrameDelayCheckBox;
    w.mRoiEdgeLabel = ui.mRoiEdgeLabel;
    w.mRoiEdgeCheckBox = ui.mRoiEdgeCheckBox;
    w.mMuteBlackComboBox = ui.mMuteBlackComboBox;
    w.mMuteDelayLabel = ui.mMuteDelayLabel;
    w.mAudioMuteDelaySlider = ui.mAudioMuteDelaySlider;
    w.mAudioMuteDelaySpinBox = ui.mAudioMuteDelaySpinBox;
    w.mMonitorMatrixScreenProxy = ui.mMonitorMatrixScreenProxy;
    w.mMonitorMatrixPromptLabel = ui.mMonitorMatrixPromptLabel;
    w.mRowsComboBoxLabel = ui.mRowsComboBoxLabel;
    w.mRowsComboBox = ui.mRowsComboBox;
    w.mColumnsComboBoxLabel = ui.mColumnsComboBoxLabel;
    w.mColumnsComboBox = ui.mColumnsComboBox;
    w.mBezelComboBoxLabel = ui.mBezelComboBoxLabel;
    w.mBezelComboBox = ui.mBezelComboBox;
    w.mMonitorMatrixApplyPushButton = ui.mMonitorMatrixApplyPushButton;
    w.mMonitorMatrixXLineEdit = ui.mMonitorMatrixXLineEdit;
    w.mMonitorMatrixYLineEdit = ui.mMonitorMatrixYLineEdit;
    w.mMonitorMatrixWLineEdit = ui.mMonitorMatrixWLineEdit;
    w.mMonitorMatrixHLineEdit = ui.mMonitorMatrixHLineEdit;
    w.mImageSdiOutFormat = ui.mImageSdiOutFormat;
    w.mImageGenlockFormatLabel = ui.mImageGenlockFormatLabel;
    w.mImageSdiOutGenLock = ui.mImageSdiOutGenLock;
    w.mImageFrameDelayLabel = ui.mImageFrameDelayLabel;
    w.mImageProcessingLimitLabel = ui.mImageProcessingLimitLabel;
    w.mImageProcessingLimitLabel_2 = ui.mImageProcessingLimitLabel_2;
    return w;
}

template <class Form>
RotatingScanPanel::RotatingWidgets RotatingScanPanel::RotatingWidgetsOf(Form& ui)
{
    RotatingWidgets w = RotatingSharedWidgetsOf(ui);
    w.mEDIDColorSpaceLabel = ui.mEDIDColorSpaceLabel;
    w.mEDIDColorSpaceComboBox = ui.mEDIDColorSpaceComboBox;
    w.mEDIDAudioChLabel = ui.mEDIDAudioChLabel;
    w.mEDIDAudioChComboBox = ui.mEDIDAudioChComboBox;
    w.mEDIDFormatLabel = ui.mEDIDFormatLabel;
    w.mEDIDFormatComboBox = ui.mEDIDFormatComboBox;
    w.mImageDviInEnabledLabel = ui.mImageDviInEnabledLabel;
    w.mImageDviInSizeLabel = ui.mImageDviInSizeLabel;
    w.mImageDviInAudioLabel = ui.mImageDviInAudioLabel;
    w.mImageDviOutEnabledLabel = ui.mImageDviOutEnabledLabel;
    w.mImageSdiOutAudioLabel = ui.mImageSdiOutAudioLabel;
    return w;
}
