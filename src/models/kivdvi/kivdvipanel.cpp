/*
 * Drives one form for two converters. A constant record for each twin holds its texts, format
 * names and block test; the family panel does the work from that record, and the two derived
 * panels only choose which one. FamilyBlock is the gate to the settings and gives null for the
 * other twin's block. On a status tick LoadRegisters has to run first: it fills the register image
 * and notes a timeout, then UpdateStatusUi heeds that note, decodes the image and paints the
 * labels.
 */
#include "models/kivdvi/kivdvipanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <type_traits>
#include <typeinfo>

#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/kivdvi/kivdviblock.h"
#include "models/scan/scanshared.h"
#include "models/scan/scanstatus.h"
#include "ui_kivdviui.h"
#include "widgets/matrixscreenproxy.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

namespace
{

constexpr uint8 kStatusRunLength = 32;
// The first register of the scan converter status record (VikStatusFields).
constexpr uint8 kStatusRecord = 57;

// Keeps the same sixteen formats in the same order as kHdmiFormatTexts, so an index means the same
// format for both twins. Only the interlaced names differ, given here by frame rate: the sixth is
// 1080i25 here and 1080i50 there, two fields to a frame.
const char* const kDviFormatTexts[] = {
    "525i29.97",  "625i25",     "720p50",        "720p59.94",  "720p60",  "1080i25",
    "1080i29.97", "1080i30",    "1080p23.98",    "1080p24",    "1080p25", "1080p29.97",
    "1080p30",    "1080p50 3G", "1080p59.94 3G", "1080p60 3G",
};
// The KIV-HDMI names its interlaced formats by their field rate.
const char* const kHdmiFormatTexts[] = {
    "525i59.94",  "625i50",     "720p50",        "720p59.94",  "720p60",  "1080i50",
    "1080i59.94", "1080i60",    "1080p23.98",    "1080p24",    "1080p25", "1080p29.97",
    "1080p30",    "1080p50 3G", "1080p59.94 3G", "1080p60 3G",
};
const char* const kGenlockTexts[] = {"Auto", "Free Run", "Ref In", "HDMI"};
// Runs in step with kGenlockTexts, and the position is not the code: entry 1, "Free Run", is code
// 3 and entry 3, "HDMI", is code 1.
const int kGenlockCodes[] = {0, 3, 2, 1};

const char* const kLeaveAuto = "ROI will enter 'Fixed Aspect' mode on clicking Continue.";
const char* const kPickerMismatch =
    "The screen monitor(s) attached to your computer:\n\n%1\nDo not match the screen dimensions "
    "of the input monitor connected to your Vyr KIV device:\n\n\tKIV Monitor: size %2x%3";
const char* const kPickerInformative =
    "To use the Screen Picker feature, make sure at least one of your computer monitors is "
    "connected so it passes through your KIV Vyr device. Try Again.";

// The twins are final: the block's own class says it, with no walk of the
// class tree on every status tick.
template <class Twin> bool Owns(const CKivDviFamily* block)
{
    // Comparing typeid finds only the exact class, which equals a full cast only while nothing can
    // derive from Twin; the assert holds that condition. The null test has to come first, because
    // typeid on a dereferenced null pointer throws.
    static_assert(std::is_final_v<Twin>);
    return block && typeid(*block) == typeid(Twin);
}

} // namespace

const KivDviTraits KivDviPanel::kModel = {
    {"KivDviSelectRoiConstraintTypeIndex", "KivDviSelectRoiFitIndex", 2, kLeaveAuto,
     kPickerMismatch, kPickerInformative, kStatusRecord, true,
     "Your DVI input device (size: %1x%2) is not large enough to contain the full size of the "
     "SDI output raster (size: %3x%4).",
     false},
    {"KivDviSelectRoiFixedAspectIndex", "KivDviSelectRoiFixedSizeIndex", kDviFormatTexts,
     kGenlockTexts, kGenlockCodes, 4, 500, true, true},
    "DVI",
    "DVI Connected",
    false,
    &Owns<CKivDvi>,
};

// The null in place of an input name makes UpdateStatusUi clear mNamesDviInput for the decoder,
// and the true after the output text makes the constructor call WearHdmiNames. The last entry ties
// the panel to CKivHdmi blocks.
const KivDviTraits KivHdmiPanel::kModel = {
    {"KivHdmiSelectRoiConstraintTypeIndex", "KivHdmiSelectRoiFitIndex", 2, kLeaveAuto,
     kPickerMismatch, kPickerInformative, kStatusRecord, true,
     "Your HDMI input device (size: %1x%2) is not large enough to contain the full size of the "
     "SDI output raster (size: %3x%4).",
     true},
    {"KivHdmiSelectRoiFixedAspectIndex", "KivHdmiSelectRoiFixedSizeIndex", kHdmiFormatTexts,
     kGenlockTexts, kGenlockCodes, 4, 500, true, true},
    nullptr,
    "HDMI Connected",
    true,
    &Owns<CKivHdmi>,
};

static void InitKivDviImages()
{
    Q_INIT_RESOURCE(kivdvi);
}

KivDviFamilyPanel::KivDviFamilyPanel(MainWindow& window, QWidget* container,
                                     const KivDviTraits& model)
    : RotatingScanPanel(window, container, model.mScan, model.mRotating), mKivModel(model),
      mUi(std::make_unique<Ui_KivDviUi>())
{
    InitKivDviImages();
    mUi->setupUi(container);
    // Has to follow setupUi, which creates the widgets that are renamed here and would otherwise
    // put the form's own names and texts back.
    if (mKivModel.mHdmiForm)
        WearHdmiNames();
}

KivDviFamilyPanel::~KivDviFamilyPanel() = default;

KivDviPanel::KivDviPanel(MainWindow& window, QWidget* container)
    : KivDviFamilyPanel(window, container, kModel)
{
}

KivHdmiPanel::KivHdmiPanel(MainWindow& window, QWidget* container)
    : KivDviFamilyPanel(window, container, kModel)
{
}

void KivDviFamilyPanel::WearHdmiNames()
{
    // One form serves both twins; the KIV-HDMI's pages, labels and texts
    // carry its own names.
    const std::pair<QObject*, const char*> names[] = {
        {mUi->mKivDviInputTab, "mKivHdmiInputTab"},
        {mUi->EDID, "tab_2"},
        {mUi->mKivDviOutputTab, "mKivHdmiOutputTab"},
        {mUi->mKivDviMonitorMatrixTab, "mKivHdmiMonitorMatrixTab"},
        {mUi->mKivDviGenlockTab, "mKivHdmiGenlockTab"},
        {mUi->mKivDviAudioTab, "mKivHdmiAudioTab"},
        {mUi->mKivDviUpdateTab, "mKivHdmiUpdateTab"},
        {mUi->mKivDviInfoTab, "mKivHdmiInfoTab"},
        {mUi->mKivDviDebugTab, "mKivHdmiDebugTab"},
        {mUi->mKivDviDebugTextEdit, "mKivHdmiDebugTextEdit"},
        {mUi->mMuteBlackLabel_2, "mMuteBlackLabel"},
        {mUi->mImageDviInEnabledLabel, "mImageHdmiInEnabledLabel"},
        {mUi->mImageDviInSizeLabel, "mImageHdmiInSizeLabel"},
        {mUi->mImageDviInRoiLabel, "mImageHdmiInRoiLabel"},
        {mUi->mImageDviInAudioLabel, "mImageHdmiInAudioLabel"},
        {mUi->mImageDviOutEnabledLabel, "mImageHdmiOutEnabledLabel"},
        {mUi->mImageLogoDviOut, "mImageLogoHdmiOut"},
        {mUi->mImageLogoDviOut_2, "mImageLogoHdmiOut_2"},
    };
    // Only the Qt object name changes, the one that findChild and style sheets go by. The C++
    // members keep their DVI names, so the shared code reaches the same widgets for both twins.
    for (const auto& name : names)
        name.first->setObjectName(QLatin1String(name.second));
    const std::pair<QLabel*, const char*> texts[] = {
        {mUi->mImageSdiIn1aLabel, "HDMI In"},
        {mUi->mImageDviInEnabledLabel, "HDMI 60Hz"},
        {mUi->mImageLogoDviOut, "HDMI Out"},
        {mUi->mImageDviOutEnabledLabel, "Connected HDMI"},
    };
    for (const auto& text : texts)
        text.first->setText(tr(text.second));
    mUi->mInfoNameLineEdit->setText(QStringLiteral("KIV-HDMI"));
    mUi->mInfoTypeLineEdit->setText(QStringLiteral("KIV-HDMI"));
    mUi->mImageMainLabel->setPixmap(QPixmap(QStringLiteral(":/media/images/KIV-HDMI.png")));
    // Numbers on the input page read the same whatever the system's locale.
    mUi->mKivDviInputTab->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

CKivDviFamily* KivDviFamilyPanel::FamilyBlock() const
{
    CKivDviFamily* block = Block<CKivDviFamily>();
    // Block<CKivDviFamily> accepts either twin, so the model's own test narrows it: a KIV-HDMI
    // block seen by the KIV-DVI panel comes back as null, and the callers treat it as no block.
    return block && mKivModel.mOwnsBlock(block) ? block : nullptr;
}

CScanBlock* KivDviFamilyPanel::ScanBlock() const
{
    return FamilyBlock();
}

// ---------------------------------------------------------------- set-up

void KivDviFamilyPanel::InitUi()
{
    InitRotatingUi(WidgetsOf(*mUi), RotatingWidgetsOf(*mUi));
    UseNarrowTabs(mUi->mGroupBox);
    InitCommonUi(CommonWidgetsOf(*mUi));
    mDebugTabIndex = ApplyDebugPageRule(mUi->mKivDviDebugTab);
}

// ---------------------------------------------------------------- refresh

void KivDviFamilyPanel::ShowSdiOutFormat(const CRotatingScanBlock&)
{
    const CKivDviFamily* block = FamilyBlock();
    ShowSdiOutFormatText(block && block->mSdiOutDisabled);
}

// ---------------------------------------------------------------- status

CCmdEngine::ResultCode KivDviFamilyPanel::LoadRegisters(const CCmdEngine& engine)
{
    mLoadTimedOut = false;
    const Pass pass(*this);
    const CCmdEngine::ResultCode result =
        StatusImage().Load(RegisterRunsOf(0, 95, kStatusRunLength), CStatusImage::kWholeRuns);
    // Only a timeout sets the flag. After any other failure it stays false, and UpdateStatusUi
    // goes on with the image as it stands. The reads that follow do not alter the flag.
    mLoadTimedOut = result == CCmdEngine::kTimedOut;
    ReadForStatusPass(&engine);
    return result;
}

bool KivDviFamilyPanel::GetCurrentInputVideo(int& width, int& height)
{
    return PeekTimingRaster(59, width, height);
}

void KivDviFamilyPanel::UpdateStatusUi()
{
    CKivDviFamily* block = FamilyBlock();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    // A converter that did not answer the load is not asked again this tick;
    // the labels keep their last state.
    if (mLoadTimedOut)
        return;
    const Pass pass(*this);
    const ScanPassReads reads = TakeStatusPassReads();
    // Fits the shared decoder to this twin: where the record starts, whether the input is named as
    // DVI, the text for a connected output and the function that words the reference format.
    VikRegisterMap map;
    map.mRecord = kStatusRecord;
    map.mNamesDviInput = mKivModel.mDviInputName != nullptr;
    map.mOutputConnected = mKivModel.mOutputConnectedText;
    map.mRefText = &ScanRefInFormat;
    const VikStatus status = DecodeVikStatus(RegisterCache(), map);
    const bool exceeds = status.mInputOverRate;

    InputLook input;
    if (!LookAtInput(*block, status.mInputText, reads, input))
        return;

    if (status.mInputPresent)
    {
        if (input.mNew)
        {
            mUi->mImageDviInSizeLabel->setText(
                QStringLiteral("%1x%2").arg(input.mWidth).arg(input.mHeight));
            if (!FollowNewInput(input.mWidth, input.mHeight, input.mKept))
                return;
            // Looked up again because the block found at the start of the tick may not be the
            // current one after FollowNewInput; without one the tick ends.
            block = FamilyBlock();
            if (!block)
                return;
            // Set only for a new input. While the same input stays, this method leaves the text
            // alone and refreshes just its colour further down.
            mUi->mImageDviInEnabledLabel->setText(exceeds ? tr("Exceeds max rate")
                                                          : status.mInputText);
        }
    }
    else
    {
        // With no input the three texts are reset on each tick, so no size or region of the last
        // input stays in view.
        mUi->mImageDviInEnabledLabel->setText(tr("Disconnected"));
        mUi->mImageDviInSizeLabel->setText(QStringLiteral("0x0"));
        mUi->mImageDviInRoiLabel->setText(QStringLiteral("Sel: 0x0"));
    }
    ShowProcessingStatus(*block);

    static const char* const kAudioTexts[] = {"Aud: HDMI", "Aud: Analog", "Analog+HDMI",
                                              "Aud: None"};
    // The list's index is -1 while nothing is chosen. The range test below sends that, like 0
    // itself, to the first text, so the array is not read out of bounds.
    const int audio = mUi->mAudioInputSelectComboBox->currentIndex();
    const bool present = status.mInputPresent;
    const StatusColour inputColour = BlueOrDarkRed(present);
    PaintStatusRows({
        {mUi->mImageDviInAudioLabel, status.mInputAudioText, inputColour},
        {mUi->mImageSdiOutAudioLabel, tr(kAudioTexts[audio >= 1 && audio <= 3 ? audio : 0])},
        {mUi->mImageDviOutEnabledLabel, status.mDviOutText, BlueOrDarkRed(status.mDviOutConnected)},
    });
    // Their texts follow the input, its raster and the region.
    SetStatusColor(mUi->mImageDviInEnabledLabel, BlueOrDarkRed(present && !exceeds));
    // Coloured apart from the rows above because their texts are set elsewhere: the size with a
    // new input, and both when the input is gone.
    for (QLabel* label : {mUi->mImageDviInSizeLabel, mUi->mImageDviInRoiLabel})
        SetStatusColor(label, inputColour);

    FollowInputPresence(input.mWasOnline, present);

    // A false result ends the tick here, and the version on the Debug page then keeps its last
    // text.
    if (!ShowGenlockStatus(mUi->mImageGenlockFormatLabel, mUi->mImageSdiOutGenLock, status, reads))
        return;

    if (IsDebugPageShown(mDebugTabIndex))
        mUi->mFpgaVersionData->setText(status.mFpgaVersion);
}
