/*
 * Drives the KIV form in two separate paths. UpdateUi copies the settings block into the controls,
 * while LoadRegisters gathers status registers and timing reads that UpdateStatusUi then shows.
 * Both paths apply region and fit modes through SelectRoiConstraints and SelectRoiFit, and both
 * fall back to Auto when the present input does not match the stored one. The status path also
 * compares each reading with the size and online state held in mInProxy, so the modes are applied
 * again only when the input has changed. InitUi has to fill the lists first, because stored codes
 * are used directly as combo rows.
 */
#include "models/kiv/kivpanel.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTimer>

#include <array>

#include "base/log/logcategories.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/kiv/kivblock.h"
#include "models/kiv/kivtooltips.h"
#include "models/scan/scangeometry.h"
#include "models/scan/scanshared.h"
#include "models/scan/scanstatus.h"
#include "platform/runmode.h"
#include "protocol/interfacedefinition.h"
#include "ui_kivui.h"
#include "widgets/scanhelpers.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

const ScanTraits VikPanel::kModel = {
    "VikSelectRoiConstraintsIndex",
    "VikSelectRoiFitIndex",
    3,
    "ROI will enter 'Fixed Aspect - SDI Out' mode on clicking Continue.",
    "The screen monitor(s) attached to your computer:\n\n%1\nDo not match the screen dimensions "
    "of the input monitor connected to your Vyr KIV device:\n\n\tKIV Monitor: size %2x%3",
    "To use the Screen Picker feature, make sure at least one of your computer monitors is "
    "connected so it passes through your KIV Vyr device. Try Again.",
    42,
};

namespace
{

// LoadRegisters asks for two runs of this length, registers 0 to 63.
constexpr uint8 kStatusRunLength = 32;

// One SDI format. The class and rate are the two halves of mSdiOutVideoCtrl: the default 0x04 has
// class 0 in bits 4-6 and rate 4 in bits 0-3, which is the 1080i29.97 row.
struct OutputFormat
{
    const char* text;
    int rasterClass;
    int rate;
    int width, height;
};

// Sizes repeat, but each pair of class and rate occurs once, so the pair is what identifies a row.
// Keep it unique when adding a format.
const OutputFormat kOutputFormats[] = {
    {"525i29.97", 2, 4, 720, 486},       {"625i25", 3, 5, 720, 576},
    {"720p50", 1, 8, 1280, 720},         {"720p59.94", 1, 2, 1280, 720},
    {"720p60", 1, 1, 1280, 720},         {"1080i25", 0, 5, 1920, 1080},
    {"1080i29.97", 0, 4, 1920, 1080},    {"1080i30", 0, 3, 1920, 1080},
    {"1080p23.98", 4, 7, 1920, 1080},    {"1080p24", 4, 6, 1920, 1080},
    {"1080p25", 4, 5, 1920, 1080},       {"1080p29.97", 4, 4, 1920, 1080},
    {"1080p30", 4, 3, 1920, 1080},       {"1080p50 3G", 4, 8, 1920, 1080},
    {"1080p59.94 3G", 4, 2, 1920, 1080}, {"1080p60 3G", 4, 1, 1920, 1080},
};

// One row of the region list. Mode 0 is automatic, 1 free, 2 keeps the aspect ratio of width to
// height, and 3 fixes the size itself.
struct RegionEntry
{
    const char* text; // null: a separator
    int mode;
    int width, height;
};

// The row number is the region code kept in the low nibble of mSwStateSelect, separators included:
// code 9 is "Fixed Size - SDI Out". Moving or inserting a row changes the meaning of stored
// settings and must be matched in CVik::IsRegionCode and in the tooltip list.
const RegionEntry kRegionEntries[] = {
    {"Auto", 0, 1920, 1080},
    {"Variable", 1, 1920, 1080},
    {nullptr, 0, 0, 0},
    {"Fixed Aspect - SDI Out", 2, 1920, 1080},
    {"Fixed Aspect - DV", 2, 720, 480},
    {"Fixed Aspect - NTSC", 2, 720, 486},
    {"Fixed Aspect - PAL", 2, 720, 576},
    {"Fixed Aspect - HD", 2, 1920, 1080},
    {nullptr, 0, 0, 0},
    {"Fixed Size - SDI Out", 3, 1920, 1080},
    {"Fixed Size - DV", 3, 720, 480},
    {"Fixed Size - NTSC", 3, 720, 486},
    {"Fixed Size - PAL", 3, 720, 576},
    {"Fixed Size - 720HD", 3, 1280, 720},
    {"Fixed Size - 1080HD", 3, 1920, 1080},
};

} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitKivImages()
{
    Q_INIT_RESOURCE(kiv);
}

VikPanel::VikPanel(MainWindow& window, QWidget* container)
    : ScanPanel(window, container, kModel), mUi(std::make_unique<Ui_VikUi>())
{
    // Registered before setupUi, so that pictures the form takes from this resource can be found
    // while its widgets are built.
    InitKivImages();
    mUi->setupUi(container);
}

// Defined here because the header only forward-declares Ui_VikUi, and unique_ptr needs the
// complete type to delete it.
VikPanel::~VikPanel() = default;

CScanBlock* VikPanel::ScanBlock() const
{
    return Block<CVik>();
}

void VikPanel::FillLists()
{
    VyrComboBox* formats = mUi->mOutVideoFormatComboBox;
    formats->clear();
    // The QRect serves as a carrier for four integers, not as a rectangle: 720p50 is stored as x 1
    // (class), y 8 (rate), width 1280 and height 720.
    for (const OutputFormat& f : kOutputFormats)
        formats->addItem(tr(f.text), QRect(f.rasterClass, f.rate, f.width, f.height));

    VyrComboBox* regions = mUi->mInConstraintsComboBox;
    regions->clear();
    int separators = 0;
    for (const RegionEntry& e : kRegionEntries)
    {
        // Same packing as for the formats, with the mode in x and y unused.
        if (e.text)
            regions->addItem(tr(e.text), QRect(e.mode, 0, e.width, e.height));
        else
            regions->insertSeparator(100 * ++separators);
    }
    // The blank entries stand for the separators at rows 2 and 8 and keep the list in step with
    // the combo rows; without them ttIn2 would move from row 3 to row 2.
    mInToolTips = QStringList{ttIn0,  ttIn1,  QStringLiteral(" "),
                              ttIn2,  ttIn3,  ttIn4,
                              ttIn5,  ttIn6,  QStringLiteral(" "),
                              ttIn7,  ttIn8,  ttIn9,
                              ttIn10, ttIn11, ttIn12};
    for (int i = 0; i < regions->count(); ++i)
        regions->setItemData(i, mInToolTips.value(i), Qt::ToolTipRole);

    VyrComboBox* fits = mUi->mOutFitComboBox;
    fits->clear();
    const char* const fitNames[] = {"Auto", "Fixed Aspect - Matte", "Full Screen",
                                    "None - Crop/Matte", "Variable"};
    // The row is also the fit code in the high nibble of mSwStateSelect, so 0x20 means "Full
    // Screen". The bound must equal the number of names.
    for (int i = 0; i < 5; ++i)
        fits->addItem(tr(fitNames[i]), i);
    mOutToolTips = QStringList{ttOut0, ttOut1, ttOut2, ttOut3, ttOut4};
    for (int i = 0; i < fits->count(); ++i)
        fits->setItemData(i, mOutToolTips.value(i), Qt::ToolTipRole);

    VyrComboBox* genlock = mUi->mOutGenlockComboBox;
    genlock->clear();
    // Unlike the lists above, row and code differ here: rows 0 to 3 carry 0, 3, 2 and 1. Look a
    // genlock reference up by item data, not by row.
    genlock->addItem(tr("Auto"), 0);
    genlock->addItem(tr("Free Run"), 3);
    genlock->addItem(tr("Ref In"), 2);
    genlock->addItem(tr("HDMI"), 1);
}

void VikPanel::InitUi()
{
    // Each connection starts with a fresh first pass and two timing retries.
    mVikFirstUpdateDone = 0;
    mVikTimingRetries = 2;
    FillLists();
    InitScanUi(WidgetsOf(*mUi));
    InitCommonUi(CommonWidgetsOf(*mUi));
    mVikDebugTabIndex = ApplyDebugPageRule(mUi->mVikDebugTab);
}

void VikPanel::TerminateUi()
{
    ScanPanel::TerminateUi();
    mVikFirstUpdateDone = 0;
    mVikTimingRetries = 2;
}

// ---------------------------------------------------------------- refresh

void VikPanel::UpdateUi()
{
    CVik* vik = Block<CVik>();
    const bool updating = IsUpdateInProgress();
    // The Update and Info pages and the summary need no measurement.
    UpdateCommonPanes();

    // No input timing yet: try again shortly, twice per connection.
    if (vik && vik->mLiveInputTiming[3] == 0 && vik->mLiveInputTiming[4] == 0 &&
        mVikTimingRetries > 0 && !updating)
    {
        // With both retries left, two refreshes stop here and the third carries on even without
        // timing. Returning early leaves the first-pass flag and the enable states untouched, so
        // the first full pass is still to come.
        --mVikTimingRetries;
        if (!ConfigWritePending())
            StoreAfterShortPause();
        return;
    }
    bool first = false;
    if (mVikFirstUpdateDone == 0 && !updating)
    {
        mVikFirstUpdateDone = 1;
        // Makes the selections below run even when the combo already shows the right row. A newly
        // filled combo stands at row 0, so a stored Auto would otherwise never be applied.
        first = true;
    }

    if (vik && IsConnected() && ConfigEnabled() && !updating)
    {
        const Pass pass(*this);
        if (first)
        {
            mUserChanged = false;
            // Sets bits 2 and 4 and keeps the others. The default 0x57 already has both, so only a
            // block stored without them changes.
            vik->mRoiCtrl |= 0x14;
        }

        SelectOutputFormatOf(vik->mSdiOutVideoCtrl);
        mUi->mImageSdiOutFormat->setText(mUi->mOutVideoFormatComboBox->currentText());
        // Only the class decides the raster, not the rate: 0x18 gives class 1, the 720p formats.
        // Both output proxies take the same size so that the two drawings agree.
        const QSize raster = ScanGeometry::RasterOfClass((vik->mSdiOutVideoCtrl >> 4) & 0x07);
        mOutProxy->SetScreenSize(raster.width(), raster.height());
        mImageOutProxy->SetScreenSize(raster.width(), raster.height());

        const ScanInputMatch input = PeekInputMatch();
        // The link is tested again before later steps too, since it may drop in the middle of a
        // refresh.
        if (!LinkLost())
        {
            // Has to be a named local: it must stay alive over the selections below, and a
            // temporary would end at its own semicolon.
            const StoredModes storedModes(*this);
            // Stored modes count only for the input they were made for. With mSwStateSelect at
            // 0x13 a matching, connected input gives region 3 and fit 1; any other input gives
            // Auto for both, whatever is stored.
            const bool kept = input.mMatches && input.mConnected;
            const int selection = kept ? RegionCodeOrAuto(vik->mSwStateSelect & 0x0F) : 0;
            const int fit = kept ? FitOrAuto(vik->mSwStateSelect >> 4) : 0;

            if (selection != mUi->mInConstraintsComboBox->currentIndex() || first)
            {
                mUi->mInConstraintsComboBox->setCurrentIndex(selection);
                SelectRoiConstraints(selection, false);
            }
            const int smpte = vik->mIsSmpte ? 1 : 0;
            if (smpte != mUi->mSmpteRangeComboBox->currentIndex() || first)
                mUi->mSmpteRangeComboBox->setCurrentIndex(smpte);
            if (!LinkLost() && (fit != mUi->mOutFitComboBox->currentIndex() || first))
            {
                mUi->mOutFitComboBox->setCurrentIndex(fit);
                SelectRoiFit(fit, false);
            }
            if (!LinkLost())
            {
                UpdateAudioTab();
                UpdateGenlockTab();
            }
            uint8 r = 0, g = 0, b = 0;
            // The same YCbCr triple gives different RGB under the BT.601 and BT.709 matrices, so
            // the button colour depends on the output's choice. A neutral matte with Cb and Cr at
            // 128, such as the default, looks the same under both.
            ConvertYCbCrToRGB(vik->mBackColorY, vik->mBackColorCb, vik->mBackColorCr, r, g, b,
                              IsHwOut709());
            SetButtonIconColor(QColor(r, g, b));
            if (vik->mPresetLoaded && !LinkLost())
            {
                // Cleared before the redraw, so that one preset load causes one redraw.
                vik->mPresetLoaded = false;
                UpdateInProxy();
                UpdateOutProxy();
            }
            // Only the first pass writes the block back, and only when neither mode is Auto; the
            // write includes the mRoiCtrl bits set above.
            if (first && selection != 0 && fit != 0 && !LinkLost() && IsConnected())
            {
                Write(*vik, kStored | kOwnWrite);
                qCDebug(lcPanel) << "UpdateVikUi for the first time";
            }
        }
    }

    // Reached without a block or a connection as well, so the controls still follow ConfigEnabled
    // then.
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void VikPanel::SetEnableState(bool enable, bool show)
{
    // The fit combo stands for the whole group: a second disable is skipped, while an enable is
    // always carried out.
    if (enable || mUi->mOutFitComboBox->isEnabled())
    {
        SetInputControlsEnable(enable);
        SetOutputControlsEnable(enable);
        // The list type is spelled out because the pointers are of different widget classes, from
        // which no common type can be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 mUi->mSmpteRangeComboBox, mUi->mInScreenPickerButton, mUi->mOutColorButton,
                 mUi->mSharpBlankingCheckBox, mUi->mFlickerFilteringCheckBox,
                 mUi->mOutGenlockComboBox, mUi->mOutHDelaySlider, mUi->mOutHDelaySpinner,
                 mUi->mOutVDelaySlider, mUi->mOutVDelaySpinner, mUi->mAudioInputSelectComboBox,
                 mUi->mAudioAnalogOutMapComboBox, mUi->mAudioHDMIConvRadio1,
                 mUi->mAudioHDMIConvRadio2})
            w->setEnabled(enable);
        for (QLabel* label :
             {mUi->mSmpteRangeLabel, mUi->mSharpBlankingLabel, mUi->mFlickerFilteringLabel,
              mUi->mOutGenlockComboBoxLabel, mUi->mOutHDelayLabel, mUi->mOutVDelayLabel,
              mUi->mAudioInputSelectLabel, mUi->mAudioAnalogOutMapLabel, mUi->mAudioHDMIConvLabel})
            SetEnableColor(label, enable);
    }
    // Acts only when the label's state differs from the wanted one. isHidden reports an explicit
    // hide, whereas isVisible would also be false merely because the label's page is not in front.
    if (mUi->mImageDviInEnabledLabel->isHidden() == show)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 mImageInProxy, mImageOutProxy, mUi->mImageDviInEnabledLabel,
                 mUi->mImageDviInSizeLabel, mUi->mImageDviInRoiLabel, mUi->mImageDviInAudioLabel,
                 mUi->mImageDviOutEnabledLabel, mUi->mImageSdiOutFormat,
                 mUi->mImageSdiOutAudioLabel, mUi->mImageSdiOutFitLabel,
                 mUi->mImageGenlockFormatLabel, mUi->mImageSdiOutGenLock,
                 mUi->mOutGenlockComboBoxStatusLabel})
            w->setVisible(show);
    }
    HideWarningsUnless({mUi->mOutHVDelayStatusLabel}, show);
}

// ---------------------------------------------------------------- status

CCmdEngine::ResultCode VikPanel::LoadRegisters(const CCmdEngine& engine)
{
    const Pass pass(*this);
    const CCmdEngine::ResultCode result = StatusImage().Load(
        RegisterRunsOf(0, 2 * kStatusRunLength - 1, kStatusRunLength), CStatusImage::kWholeRuns);
    // Runs even if the register load failed; the returned result speaks for the registers alone.
    ReadForStatusPass(&engine);
    return result;
}

bool VikPanel::GetCurrentInputVideo(int& width, int& height)
{
    // The same address as CVik::kLiveTimingAddress; the two must change together.
    return PeekTimingRaster(44, width, height);
}

void VikPanel::UpdateDebugTabVik()
{
    mUi->mFpgaVersionData->setText(DecodeVikStatus(RegisterCache()).mFpgaVersion);
}

void VikPanel::UpdateStatusUi()
{
    CVik* vik = Block<CVik>();
    if (!vik || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    const Pass pass(*this);
    const ScanPassReads reads = TakeStatusPassReads();
    const VikStatus status = DecodeVikStatus(RegisterCache());
    const bool inputPresent = status.mInputPresent;
    // A release that cannot be validated reads 255.255, which passes.
    uint8 major = 255;
    uint8 minor = 255;
    if (!ReleaseVersion(major, minor))
        major = minor = 255;

    // A silent converter costs one time-out per tick; a gone one none.
    if (!reads.mInput)
        return;
    const bool formatMatches = reads.mMatches;
    const bool inputConnected = reads.mConnected;
    // Taken now, because FollowInputPresence needs the state from before this pass.
    const bool wasOnline = mInProxy->mOnline;

    // True from release 1.2 on: 1.1 fails, while 2.0 passes on its major number alone.
    if ((major > 1 || (major == 1 && minor >= 2)) && inputPresent)
        mUserChanged = false;

    // Without a raster reading the proxy's own size is used, so a failed read cannot look like a
    // change of size.
    const int w = reads.mRaster ? reads.mWidth : mInProxy->mScreenWidth;
    const int h = reads.mRaster ? reads.mHeight : mInProxy->mScreenHeight;
    const QString text = status.mInputText;
    const bool textChanged = text != vik->mInputFormatText;
    vik->mInputFormatText = text;

    if (inputPresent)
    {
        // An input that comes back counts as new even with the same text and size, because it was
        // offline before.
        if (textChanged || w != mInProxy->mScreenWidth || h != mInProxy->mScreenHeight ||
            !wasOnline)
        {
            mUi->mImageDviInSizeLabel->setText(QStringLiteral("%1x%2").arg(w).arg(h));
            mInProxy->SetScreenSize(w, h);
            mImageInProxy->SetScreenSize(w, h);
            const StoredModes storedModes(*this);
            if (formatMatches && inputConnected)
            {
                ReadBlocksAgain();
                // The pointer is fetched again after the re-read, as the earlier one may no longer
                // be the current block.
                vik = Block<CVik>();
                if (!vik)
                    return;
                SelectRoiConstraints(vik->mSwStateSelect & 0x0F, false);
                SelectRoiFit(vik->mSwStateSelect >> 4, false);
            }
            else
            {
                qCDebug(lcPanel) << "Revert to auto mode";
                // Region and fit go back together, since Auto on one side forces Auto on the
                // other.
                mUi->mInConstraintsComboBox->setCurrentIndex(0);
                SelectRoiConstraints(0, false);
                mUi->mOutFitComboBox->setCurrentIndex(0);
                SelectRoiFit(0, false);
            }
            if (LinkLost())
                return;
            mUi->mImageDviInEnabledLabel->setText(text);
        }
    }
    else
    {
        mUi->mImageDviInEnabledLabel->setText(tr("Disconnected"));
        mUi->mImageDviInSizeLabel->setText(QStringLiteral("0x0"));
        mUi->mImageDviInRoiLabel->setText(QStringLiteral("Sel: 0x0"));
    }
    static const char* const kAudioTexts[] = {"Aud: HDMI", "Aud: Analog", "Analog+HDMI",
                                              "Aud: None"};
    // Rows 1 to 3 select their own text; row 0 and the -1 of an empty selection both give "Aud:
    // HDMI".
    const int audio = mUi->mAudioInputSelectComboBox->currentIndex();
    const StatusColour inputColour = BlueOrDarkRed(inputPresent);
    PaintStatusRows({
        {mUi->mImageDviInAudioLabel, status.mInputAudioText, inputColour},
        {mUi->mImageSdiOutAudioLabel, tr(kAudioTexts[audio >= 1 && audio <= 3 ? audio : 0])},
        {mUi->mImageDviOutEnabledLabel, status.mDviOutText, BlueOrDarkRed(status.mDviOutConnected)},
    });
    // Their texts follow the input, its raster and the region.
    for (QLabel* label :
         {mUi->mImageDviInEnabledLabel, mUi->mImageDviInSizeLabel, mUi->mImageDviInRoiLabel})
        SetStatusColor(label, inputColour);

    FollowInputPresence(wasOnline, inputPresent);

    if (!ShowGenlockStatus(mUi->mImageGenlockFormatLabel, mUi->mImageSdiOutGenLock, status, reads))
        return;

    // The version is decoded only while its page is in front.
    if (IsDebugPageShown(mVikDebugTabIndex))
        UpdateDebugTabVik();
}
