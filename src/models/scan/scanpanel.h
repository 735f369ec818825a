#pragma once

#include <QColor>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "app/modelpanel.h"
#include "widgets/screenproxy.h"

class CScanBlock;
class QCheckBox;
class QColorDialog;
class QLabel;
struct VikStatus;
class QMessageBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class ScanThrottle;
class VyrComboBox;
struct VikStatusFields;

// What sets one scan converter's panel apart from the others'.
struct ScanTraits
{
    // Preference keys of the remembered region-selection and fit choices.
    const char* mRoiIndexKey;
    const char* mFitIndexKey;
    // The region entry a user leaving Auto goes to, and what the question says.
    int mLeaveAutoEntry;
    const char* mLeaveAutoInformative;
    // The Screen Picker's warning when no monitor matches the input raster.
    const char* mPickerMismatchText;
    const char* mPickerMismatchInformative;
    // The first register of the status record every scan converter keeps
    // (VikStatusFields): its reference's.
    uint8 mStatusRecord;
    // Whether every region choice re-fits the stored region to the ratio
    // shown, not only a fixed aspect.
    bool mRefitEveryMode = false;
    // The warning when a fixed size does not fit the input (%1x%2 input, %3x%4 raster).
    const char* mFixedSizeWarning = "Your DVI input device (size: %1x%2) is not large enough to "
                                    "cotain the full size of the SDI output raster (size: %3x%4).";
    // The output picture's precision hint shows on a press only in the
    // Variable fit (else on every press).
    bool mOutInfoOnlyInVariable = false;
    // The pause before the configuration write after a press on the input
    // picture outside Auto and while the first refresh waits for the input.
    int mShortConfigDelayMs = 50;
    // The horizontal delay goes in steps of this many samples: a typed value
    // is rounded to the nearest step, the slider counts steps, and the
    // maxima are rounded down to a step.
    int mHDelayStep = 1;
    // The delays are shown only for the "Ref In" reference (else for every
    // reference but the input's and free run), and the bits of the lock
    // state (VikStatusFields::mGenlockState) that, all set, block them.
    bool mDelaysOnlyForRefIn = false;
    int32 mLockBitsBlockingDelays = 0x01;
    // A run of status registers the status pass reads as it draws, after
    // the input's registers (the KIV-DP's monitor name); none when empty.
    CStatusImage::Run mPassRun = {0, 0};
};

// Whether the stored timing fits the input and whether the input is
// connected, each from a fresh read of its register; a failed read counts
// as no.
struct ScanInputMatch
{
    bool mMatches = false;
    bool mConnected = false;
};

// What a scan panel's status pass reads of the converter as it draws rather
// than from the register load: whether the stored timing fits the input and
// whether the input is connected (ScanInputMatch), the raster it measures
// now and the delay block; the model's own run (ScanTraits::mPassRun) goes
// into the status image alone. A failed read counts as no.
struct ScanPassReads
{
    // The input's reads went through: no time-out, the link kept.
    bool mInput = false;
    bool mMatches = false;
    bool mConnected = false;
    bool mRaster = false; // the raster was read
    int mWidth = 0;
    int mHeight = 0;
    bool mDelay = false; // the delay block was read
};

// The monitors the Screen Picker may cover, and which of them shows the
// main window (-1: none). A geometry is where a window covers the monitor,
// in device-independent pixels; its scale factor turns it into the
// monitor's size in device pixels (1 for a monitor without one).
struct ScanScreens
{
    QList<QRect> mGeometries;
    QList<qreal> mScales;
    int mMainWindowScreen = -1;

    qreal ScaleOf(int screen) const { return screen < mScales.size() ? mScales[screen] : 1.0; }
};

// The panel base of the scan converters: a chosen region of the computer
// picture at the input scaled onto a region of the SDI raster. It holds what
// the panels share: the four region pictures, the region-selection and fit
// logic, the region fields, buttons and pictures, the remembered regions,
// the output, genlock, delay, filter and audio controls, the Screen Picker
// and the matte colour. Every change goes into the FPGA at once and is
// stored 500 ms after the last one: one transaction of the door (ChangeLive).
//
// Split by concern: set-up, live writes, region-choice hooks and enable
// state (scanpanel.cpp), the region choice and the fit (scanpanel_fit.cpp),
// the two regions' fields, pictures and buttons (scanpanel_regions.cpp), the
// output, genlock and audio controls (scanpanel_output.cpp), the Screen
// Picker (scanpanel_picker.cpp) and the matte colour (scanpanel_matte.cpp);
// the region arithmetic is ScanGeometry's (scangeometry.h).
class ScanPanel : public ModelPanel
{
    Q_OBJECT

public:
    // The form's widgets the shared code drives; the scan forms use these names.
    struct Widgets
    {
        // Input page
        QLabel* mInConstraintsLabel = nullptr;
        VyrComboBox* mInConstraintsComboBox = nullptr;
        QLabel* mSmpteRangeLabel = nullptr;
        VyrComboBox* mSmpteRangeComboBox = nullptr;
        QPushButton* mInScreenPickerButton = nullptr;
        QPushButton* mInAllButton = nullptr;
        QPushButton* mInCenterButton = nullptr;
        QLabel* mInXOffsetLabel = nullptr;
        QSpinBox* mInXOffsetSpinner = nullptr;
        QLabel* mInYOffsetLabel = nullptr;
        QSpinBox* mInYOffsetSpinner = nullptr;
        QLabel* mInWidthLabel = nullptr;
        QSpinBox* mInWidthSpinner = nullptr;
        QLabel* mInHeightLabel = nullptr;
        QSpinBox* mInHeightSpinner = nullptr;
        QWidget* mInScreeProxy = nullptr; // placeholder
        QLabel* mInScreeProxyInfo = nullptr;
        // Output page
        QLabel* mOutVideoFormatLabel = nullptr;
        VyrComboBox* mOutVideoFormatComboBox = nullptr;
        QLabel* mOutFitLabel = nullptr;
        VyrComboBox* mOutFitComboBox = nullptr;
        QPushButton* mOutColorButton = nullptr;
        QPushButton* mOutCenterButton = nullptr;
        QLabel* mOutXOffsetLabel = nullptr;
        QSpinBox* mOutXOffsetSpinner = nullptr;
        QLabel* mOutYOffsetLabel = nullptr;
        QSpinBox* mOutYOffsetSpinner = nullptr;
        QLabel* mOutWidthLabel = nullptr;
        QSpinBox* mOutWidthSpinner = nullptr;
        QLabel* mOutHeightLabel = nullptr;
        QSpinBox* mOutHeightSpinner = nullptr;
        QLabel* mSharpBlankingLabel = nullptr;
        QCheckBox* mSharpBlankingCheckBox = nullptr;
        QLabel* mFlickerFilteringLabel = nullptr;
        QCheckBox* mFlickerFilteringCheckBox = nullptr;
        QWidget* mOutScreeProxy = nullptr; // placeholder
        QLabel* mOutScreeProxyInfo = nullptr;
        // Genlock page
        QLabel* mOutGenlockComboBoxLabel = nullptr;
        VyrComboBox* mOutGenlockComboBox = nullptr;
        QLabel* mOutGenlockComboBoxStatusLabel = nullptr;
        QLabel* mOutHDelayLabel = nullptr;
        QSlider* mOutHDelaySlider = nullptr;
        QSpinBox* mOutHDelaySpinner = nullptr;
        QLabel* mOutVDelayLabel = nullptr;
        QSlider* mOutVDelaySlider = nullptr;
        QSpinBox* mOutVDelaySpinner = nullptr;
        QLabel* mOutHVDelayStatusLabel = nullptr;
        // Audio page
        QLabel* mAudioInputSelectLabel = nullptr;
        VyrComboBox* mAudioInputSelectComboBox = nullptr;
        QLabel* mAudioAnalogOutMapLabel = nullptr;
        VyrComboBox* mAudioAnalogOutMapComboBox = nullptr;
        QLabel* mAudioHDMIConvLabel = nullptr;
        QRadioButton* mAudioHDMIConvRadio1 = nullptr;
        QRadioButton* mAudioHDMIConvRadio2 = nullptr;
        // Picture
        QWidget* mImageInScreeProxy = nullptr;  // placeholder
        QWidget* mImageOutScreeProxy = nullptr; // placeholder
        QLabel* mImageDviInRoiLabel = nullptr;
        QLabel* mImageSdiOutFitLabel = nullptr;
    };

    // The widgets every scan form has; the others stay null, and the shared
    // code neither connects nor paints a control its form lacks.
    template <class Form> static Widgets SharedWidgetsOf(Form& ui);
    // A computer-input form's: the shared ones plus the RGB range, the Screen
    // Picker, the audio input, the analog map in the audio control byte, the
    // HDMI audio conversion and the input's selection label on the picture.
    template <class Form> static Widgets WidgetsOf(Form& ui);

    ScanPanel(MainWindow& window, QWidget* container, const ScanTraits& model);
    ~ScanPanel() override;

    void TerminateUi() override;
    void UpdateStarting() override;
    void InfoFieldWritten() override;

    // --- the region selection and the fit (the converter keeps both) ---
    // False when the converter did not take a change of theirs: the caller
    // does nothing more of its own change.
    bool SelectRoiConstraints(int index, bool user);
    bool SelectRoiFit(int fit, bool user);
    // The output region for a source rectangle under a fit, with the pixel
    // aspect correction from the input raster read now and the block's
    // output class (the arithmetic is ScanGeometry's).
    void CalcOutputMapping(int fit, int x, int y, int w, int h, int rasterW, int rasterH,
                           QRect& out);
    // The SDI raster of the block's output class.
    void GetOutputVideo(int& width, int& height) const;
    // The output format combo onto the format of sdiOutVideoCtrl (left as it
    // is when no item matches); an unchanged choice redraws the output picture.
    void SelectOutputFormatOf(uint8 sdiOutVideoCtrl);
    // The reference and the genlock state on the Genlock page and on the
    // picture's two labels, then the delays' availability as the status
    // pass read it; false when the converter went meanwhile.
    bool ShowGenlockStatus(QLabel* refLabel, QLabel* lockLabel, const VikStatus& status,
                           const ScanPassReads& reads);
    bool IsHwOut709() const;

    // --- pushing a region everywhere ---
    void UpdateInProxy(int x, int y, int w, int h);
    void UpdateInProxy();
    void UpdateOutProxy(int x, int y, int w, int h);
    void UpdateOutProxy();
    // The remembered region for a region choice of this mode.
    virtual void UpdateFromPreferences(int mode, int& x, int& y, int& w, int& h);
    // The remembered output region for the Variable fit (ScanGeometry's rule).
    void UpdateFitFromPreferences(int& x, int& y, int& w, int& h, int rasterW, int rasterH);

    // --- controls refreshed from the block ---
    void UpdateGenlockTab();
    void UpdateAudioTab();
    void UpdateHDelay(int value);
    void UpdateVDelay(int value);
    void TryHVDelayEnable();
    int GetAudioSelectIndex() const;
    void SetButtonIconColor(const QColor& color);
    virtual void SetInputControlsEnable(bool online);
    void SetOutputControlsEnable(bool online);
    // The controls follow an input that came or went.
    void FollowInputPresence(bool wasOnline, bool present);

    // The pause after a change before the block is stored.
    static constexpr int kConfigPauseMs = 500;
    // For ChangeLive: the store's pause restarts as long as it was set.
    static constexpr int kPauseAsSet = -1;
    // The store's pause while the colour dialog runs: its end restarts it.
    static constexpr int kUntilTheDialogEndsMs = std::numeric_limits<int>::max();
    const QTimer* ConfigTimer() const { return mConfigChange->Timer(); }
    // The changes' transaction (tests start and cancel the store's pause).
    LiveChange& ConfigWrite() const { return *mConfigChange; }
    bool ConfigWritePending() const { return mConfigChange->IsPending(); }

    // --- seams for the tests: dialogs, monitors, the input picture ---
    // Who runs a message box or the colour dialog (by default exec()).
    void SetMessageBoxRunner(std::function<int(QMessageBox&)> run)
    {
        mRunMessageBox = std::move(run);
    }
    void SetColorDialogRunner(std::function<int(QColorDialog&)> run)
    {
        mRunColorDialog = std::move(run);
    }
    // The monitors the Screen Picker sees (by default the screens Qt knows).
    void SetScreens(std::function<ScanScreens()> screens) { mScreens = std::move(screens); }
    // The Screen Picker's window while it is shown; null otherwise.
    QWidget* ScreenPickerWindow() const { return mScreenPickerWindow; }
    // The input picture on the Input page.
    ScreenProxy* InPicture() const { return mInProxy; }

public slots:
    // The store now (its pause cut short): the block stored, the window
    // refreshed.
    void UpdateConfig();

    void SelectRoiConstraintSlot(int index);
    void SelectRoiFitSlot(int index);
    void SelectInXOffset(int value);
    void SelectInYOffset(int value);
    void SelectInWidth(int value);
    void SelectInHeight(int value);
    void SelectOutXOffset(int value);
    void SelectOutYOffset(int value);
    void SelectOutWidth(int value);
    void SelectOutHeight(int value);
    void SelectAllRoiButtonChanged();
    void CenterRoiButtonChanged();
    void CenterOutputButtonChanged();
    void InScreenProxyMouseDown();
    void InScreenProxyMouseUp();
    void InScreenProxyRoiChanged(const QRect& rect);
    void OutScreenProxyMouseDown();
    void OutScreenProxyMouseUp();
    void OutScreenProxyRoiChanged(const QRect& rect);

    void SelectSdiOutFormat(int index);
    void SelectGenlock(int index);
    // The horizontal delay typed (samples) or slid (steps).
    void SelectOutHDelay(int value);
    void SelectOutHDelayPosition(int position);
    void SelectOutVDelay(int value);
    void SelectSmpteRange(int index);
    void CheckSharpBlanking(int state);
    void CheckFlickerFiltering(int state);
    void SelectAudio(int index);
    void SelectAnalogMap(int index);
    void HdmiAudioConversion(bool checked);

    void PickScreenButtonChanged();
    void ScreenInputDone();
    void OpenColorPicker();
    void ColorPickerChanged(const QColor& color);

protected:
    // The connected converter's block when it is this panel's model; null otherwise.
    virtual CScanBlock* ScanBlock() const = 0;
    // The input raster the converter measures now; false when unread.
    virtual bool GetCurrentInputVideo(int& width, int& height) = 0;
    // Whether a reference arrives, for the delays' status line: 1 present,
    // 0 absent, -1 when the model does not say.
    virtual int ReferencePresence() const { return -1; }

    // Creates the region pictures, connects the shared controls; once, from InitUi.
    void InitScanUi(const Widgets& widgets);

    // The registers of the stored timing's match and of the input's
    // connection read now, into the status image, and what they say.
    ScanInputMatch PeekInputMatch();
    // The model's status record's fields as the status image holds them.
    VikStatusFields StatusFields() const;
    // The record's signal byte, which holds the lock state that blocks the delays.
    uint8 SignalRegister() const;
    // The raster of the 13-byte timing image from register timing on (the
    // measured or the stored one), read now; false when a read failed.
    bool PeekTimingRaster(uint8 timing, int& width, int& height);
    // The link state of the running pass (the status image's).
    bool LinkLost() const { return StatusImage().LinkLost(); }
    bool TimedOut() const { return StatusImage().TimedOut(); }

    // The status pass's reads of the converter (ScanPassReads). The status
    // load makes them right after its runs, in the same pass of the link, so
    // that the status image a tick leaves holds all the pass draws from: a
    // tick whose reads bring what the last one drew from leaves the drawing
    // out, as the other panels' ticks do. Nothing is read when the status
    // pass would not draw. engine: the status tick's, or Engine() (none
    // while another thread owns the link: nothing is read).
    void ReadForStatusPass(const CCmdEngine* engine);
    // The status pass's reads: those the load made for it when nothing
    // talked to the converter since, else made now.
    ScanPassReads TakeStatusPassReads();
    // The delays' availability from the delay block as the image holds it.
    void ShowDelayAvailability();

    // An entry point (refresh, status pass, handler): the outermost one
    // starts with a fresh link state.
    class Pass : public CStatusImage::Pass
    {
    public:
        explicit Pass(ScanPanel& panel) : CStatusImage::Pass(panel.StatusImage()) {}
    };

    // Re-applying the modes the converter keeps (refresh, input change) is
    // one ordered sequence, not a burst: its fit computations pass the
    // throttle, and it writes only what the converter does not hold yet, as
    // the panel's own write.
    class StoredModes
    {
    public:
        explicit StoredModes(ScanPanel& panel) : mPanel(panel), mWas(panel.mApplyingStoredModes)
        {
            mPanel.mApplyingStoredModes = true;
        }
        ~StoredModes() { mPanel.mApplyingStoredModes = mWas; }
        StoredModes(const StoredModes&) = delete;
        StoredModes& operator=(const StoredModes&) = delete;

    private:
        ScanPanel& mPanel;
        bool mWas;
    };

    // A typed width or height of the input region: a fixed aspect keeps its
    // ratio by moving the other side with it.
    void EditInSize(bool width, int value);

    // The region choice's code and input region into the block and the FPGA,
    // the kept input timing with them: by default the code and region in one
    // frame, the timing in a second. False when the converter did not take it.
    virtual bool WriteRegionChoice(CScanBlock& block, int code, const QRect& region);
    // The output region the pictures show while the converter keeps the
    // timing of a connected input: by default the stored one.
    virtual QRect KeptOutputRegion(const CScanBlock& block, int rasterW, int rasterH) const;

    // One change of the block that the converter runs at once and stores
    // after pauseMs: the door's transaction. Each step sets members of the
    // block and is followed by a frame of the whole block into the FPGA
    // (most changes are one step; a converter that takes a change in parts
    // gets one frame per part); the first frame not taken ends it. True
    // when the converter took every frame: the store's pause (re)starts.
    // False when it did not: nothing of the change stays, the panel shows
    // what the converter runs, and the caller does nothing more of its
    // change. While the panel re-applies the modes the converter keeps
    // (StoredModes), it is the panel's own change, and nothing goes that the
    // converter runs or keeps already.
    using BlockStep = std::function<void(CScanBlock&)>;
    bool ChangeLive(const BlockStep& step, int pauseMs = kConfigPauseMs);
    bool ChangeLive(const std::vector<BlockStep>& steps, int pauseMs = kConfigPauseMs);
    // Whether a change runs: its frames go, or the panel shows the block
    // again after it was not taken (no refresh read it).
    bool InsideChange() const { return mChangeRunning; }
    // The store after the model's short pause, for the panel's own sake (a
    // refresh waiting for the input timing, a press on the input picture).
    void StoreAfterShortPause();
    // The registers put back to what the converter keeps after a store it
    // did not take: by default the block as the store's refresh read it,
    // written live unless the converter runs it already (the refresh put
    // them back). False while it could not be written.
    bool PutBackRegisters(CConfigBlockIF& connected);
    // What the converter measures becomes the timing it keeps: of the
    // misc-signal byte only bits 0-2.
    static void CopyLiveTiming(CScanBlock& block);
    // Region codes and fits that are no real entry count as Auto.
    static int RegionCodeOrAuto(int code);
    static int FitOrAuto(int fit);

    // The region-selection code (the low nibble of mSwStateSelect) and what
    // the form shows of it. By default one combo whose index is the code.
    virtual int RegionCode(int code) const;          // a code, or Auto
    virtual int CurrentRegionCode() const;           // what the form shows
    virtual QRect RegionOfCode(int code) const;      // x: mode, size: size or ratio
    virtual bool IsOutputRasterCode(int code) const; // the size is the SDI raster's
    virtual void ShowRegionCode(int code);           // signals blocked
    virtual void ShowRegionToolTips(int code);
    virtual int RegionRefitKey() const; // the choice a re-fit is made for
    // The fixed aspect of a code whose change re-fits the region even while
    // the re-fit key stays (-1: none; by default a code names no aspect).
    virtual int AspectRefitKey(int code) const;
    virtual void RememberRegionChoice(int code); // a user's non-Auto choice
    virtual int PreferredRegionCode();           // leaving Auto for a fit
    virtual int LeaveAutoCode() const;           // leaving Auto by a drag

    int PreferredIndex(const char* key, bool fit);
    int RunMessageBox(QMessageBox& box);
    // A request through one of the shared throttles: true when it may go
    // now; else replay runs when the throttle opens, or when the window
    // writes what waits (before a close, a refresh or another converter).
    bool UseThrottle(ScanThrottle* throttle, std::function<void()> replay);

    // The input and output pictures on their pages and on the signal-flow picture.
    ScreenProxy* mInProxy = nullptr;
    ScreenProxy* mOutProxy = nullptr;
    ScreenProxy* mImageInProxy = nullptr;
    ScreenProxy* mImageOutProxy = nullptr;
    // A user's change to a region since the last drag's end or refresh.
    bool mUserChanged = false;
    // The tool tips of the region choices and of the fits, by entry.
    QStringList mInToolTips;
    QStringList mOutToolTips;
    Widgets mW;
    const ScanTraits& mModel;
    LiveChange* mConfigChange = nullptr;
    // A request a throttle holds back, as a change waiting for its pause.
    PendingWrite* mThrottledWrite = nullptr;
    QMutex mRoiComboLock;
    QMutex mFitComboLock;

private:
    // Drops the throttled request and the block's pending store.
    void CancelWaitingWrites();
    // The transaction's steps: the block stored once the pause is over, and
    // the live frames of a change; partTaken: a frame was taken before one
    // that was not, on a converter that answers.
    bool StoreSettings(unsigned own);
    bool WriteFrames(CScanBlock& block, const std::vector<BlockStep>& steps, unsigned own,
                     bool& partTaken);
    // Re-applying what the converter keeps: true when the steps leave the
    // block as the converter runs or keeps it already (applied), else false
    // with the block as it was.
    bool HeldAlready(CScanBlock& block, const std::vector<BlockStep>& steps);
    // After a change not taken: the block as the converter runs it, on the
    // panel.
    void ShowWhatRuns(CScanBlock& block);
    // The input region the converter runs (the whole input in Auto) in its
    // fields and pictures, remembered as no user's.
    void ShowRunningInputRegion();
    bool AskToLeaveAuto();
    // The steps of a region choice: the stored region re-fitted to the
    // choice's ratio (once per choice), sized for its mode (false when the
    // converter went meanwhile), and the fit that follows it (false when the
    // converter did not take the fit).
    void RefitRegionForChoice(int code, RoiConstrain mode, int refitKey, bool user, bool mayRefit,
                              int& lastRefit, int x, int y, int& w, int& h);
    bool SizeRegionForMode(RoiConstrain mode, const QSize& size, int& code, int& x, int& y, int& w,
                           int& h);
    bool FitFollowsRegion(const CScanBlock& block, RoiConstrain appliedMode, bool previousAuto,
                          bool resized, bool user);
    // The input raster measured now (empty when unread), the block's output class.
    QSize CurrentInputRaster();
    int OutputRasterClass() const;
    void WriteHDelay(int value);
    // A change runs (its frames, or the panel shown after it was not taken):
    // a change inside it applies nothing.
    bool mChangeRunning = false;
    // The pictures show what the converter runs after a change not taken:
    // no region shown is the user's to remember.
    bool mShowingWhatRuns = false;
    // --- the input and the output region, one logic for both sides ---
    struct RegionSide;
    static const RegionSide kInSide;
    static const RegionSide kOutSide;
    static QRect StoredRegion(const RegionSide& side, const CScanBlock& block);
    static void StoreRegion(const RegionSide& side, CScanBlock& block, const QRect& region);
    // The region in the side's fields and pictures, and remembered when it
    // is the user's.
    void ShowRegion(const RegionSide& side, const QRect& region);
    void ShowFitName();
    bool IsRememberedRegion(const RegionSide& side, const QRect& region) const;
    void RememberRegion(const RegionSide& side, const QRect& region);
    // One typed field of a region (offset or size).
    void EditRegion(const RegionSide& side, int32 CScanBlock::*member,
                    int (ScreenProxy::*validate)(int) const, int value);
    // The stored region centred in the raster, as far as it fits.
    void CenterRegion(const RegionSide& side, CScanBlock& block, const QSize& raster);
    // A region from a drag into the block and the FPGA, through its side's
    // 25 ms throttle; a region held back is written when the throttle opens.
    void WriteRegion(const RegionSide& side, const QRect& region);
    void RegionDragged(const RegionSide& side, const QRect& rect);
    void CloseDialogs();
    // Closes a running colour dialog without the restoring write of a cancel.
    void AbandonColorDialog();
    ScanScreens CurrentScreens() const;

    std::function<int(QMessageBox&)> mRunMessageBox;
    std::function<int(QColorDialog&)> mRunColorDialog;
    std::function<ScanScreens()> mScreens;
    QWidget* mScreenPickerWindow = nullptr;
    bool mApplyingStoredModes = false;
    // The fit that follows a user's region choice is part of that change:
    // it goes at once, not after the throttle.
    bool mFitFollowsRegion = false;
    // The fixed aspect the region was last re-fitted to (AspectRefitKey).
    int mLastRefitAspect = 0;
    // The fit the fit's handler applied last (the form starts on Auto).
    int mAppliedFit = 0;
    QRect mPendingInRegion;
    QRect mPendingOutRegion;
    QPointer<QColorDialog> mColorDialog;
    bool mColorDialogAbandoned = false;
    ScanPassReads mPassReads;
    // Where the link stood when the status load made mPassReads; empty when
    // it made none since the last pass took them.
    std::optional<CExchangeMark> mPassReadsAt;
};

template <class Form> ScanPanel::Widgets ScanPanel::SharedWidgetsOf(Form& ui)
{
    Widgets w;
    w.mInConstraintsLabel = ui.mInConstraintsLabel;
    w.mInConstraintsComboBox = ui.mInConstraintsComboBox;
    w.mInAllButton = ui.mInAllButton;
    w.mInCenterButton = ui.mInCenterButton;
    w.mInXOffsetLabel = ui.mInXOffsetLabel;
    w.mInXOffsetSpinner = ui.mInXOffsetSpinner;
    w.mInYOffsetLabel = ui.mInYOffsetLabel;
    w.mInYOffsetSpinner = ui.mInYOffsetSpinner;
    w.mInWidthLabel = ui.mInWidthLabel;
    w.mInWidthSpinner = ui.mInWidthSpinner;
    w.mInHeightLabel = ui.mInHeightLabel;
    w.mInHeightSpinner = ui.mInHeightSpinner;
    w.mInScreeProxy = ui.mInScreeProxy;
    w.mInScreeProxyInfo = ui.mInScreeProxyInfo;
    w.mOutVideoFormatLabel = ui.mOutVideoFormatLabel;
    w.mOutVideoFormatComboBox = ui.mOutVideoFormatComboBox;
    w.mOutFitLabel = ui.mOutFitLabel;
    w.mOutFitComboBox = ui.mOutFitComboBox;
    w.mOutColorButton = ui.mOutColorButton;
    w.mOutCenterButton = ui.mOutCenterButton;
    w.mOutXOffsetLabel = ui.mOutXOffsetLabel;
    w.mOutXOffsetSpinner = ui.mOutXOffsetSpinner;
    w.mOutYOffsetLabel = ui.mOutYOffsetLabel;
    w.mOutYOffsetSpinner = ui.mOutYOffsetSpinner;
    w.mOutWidthLabel = ui.mOutWidthLabel;
    w.mOutWidthSpinner = ui.mOutWidthSpinner;
    w.mOutHeightLabel = ui.mOutHeightLabel;
    w.mOutHeightSpinner = ui.mOutHeightSpinner;
    w.mSharpBlankingLabel = ui.mSharpBlankingLabel;
    w.mSharpBlankingCheckBox = ui.mSharpBlankingCheckBox;
    w.mFlickerFilteringLabel = ui.mFlickerFilteringLabel;
    w.mFlickerFilteringCheckBox = ui.mFlickerFilteringCheckBox;
    w.mOutScreeProxy = ui.mOutScreeProxy;
    w.mOutScreeProxyInfo = ui.mOutScreeProxyInfo;
    w.mOutGenlockComboBoxLabel = ui.mOutGenlockComboBoxLabel;
    w.mOutGenlockComboBox = ui.mOutGenlockComboBox;
    w.mOutGenlockComboBoxStatusLabel = ui.mOutGenlockComboBoxStatusLabel;
    w.mOutHDelayLabel = ui.mOutHDelayLabel;
    w.mOutHDelaySlider = ui.mOutHDelaySlider;
    w.mOutHDelaySpinner = ui.mOutHDelaySpinner;
    w.mOutVDelayLabel = ui.mOutVDelayLabel;
    w.mOutVDelaySlider = ui.mOutVDelaySlider;
    w.mOutVDelaySpinner = ui.mOutVDelaySpinner;
    w.mOutHVDelayStatusLabel = ui.mOutHVDelayStatusLabel;
    w.mImageInScreeProxy = ui.mImageInScreeProxy;
    w.mImageOutScreeProxy = ui.mImageOutScreeProxy;
    w.mImageSdiOutFitLabel = ui.mImageSdiOutFitLabel;
    return w;
}

template <class Form> ScanPanel::Widgets ScanPanel::WidgetsOf(Form& ui)
{
    Widgets w = SharedWidgetsOf(ui);
    w.mSmpteRangeLabel = ui.mSmpteRangeLabel;
    w.mSmpteRangeComboBox = ui.mSmpteRangeComboBox;
    w.mInScreenPickerButton = ui.mInScreenPickerButton;
    w.mAudioInputSelectLabel = ui.mAudioInputSelectLabel;
    w.mAudioInputSelectComboBox = ui.mAudioInputSelectComboBox;
    w.mAudioAnalogOutMapLabel = ui.mAudioAnalogOutMapLabel;
    w.mAudioAnalogOutMapComboBox = ui.mAudioAnalogOutMapComboBox;
    w.mAudioHDMIConvLabel = ui.mAudioHDMIConvLabel;
    w.mAudioHDMIConvRadio1 = ui.mAudioHDMIConvRadio1;
    w.mAudioHDMIConvRadio2 = ui.mAudioHDMIConvRadio2;
    w.mImageDviInRoiLabel = ui.mImageDviInRoiLabel;
    return w;
}
