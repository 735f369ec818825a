/*
 * Runs the KIV-DP's page on top of the rotating scan panel, which takes this model's texts,
 * register addresses and genlock list from two constant tables. User choices go from the slots to
 * the block and on to the converter. Status comes the other way: LoadRegisters fills the status
 * image, then UpdateStatusUi decodes it and paints the labels. The EDID choice has its own path,
 * since it is written only as a stored setting and may owe a second write when the first fails
 * half way. Methods that read the block's settings look it up again and give up or use a default
 * when it is null.
 */
#include "models/kivdp/kivdppanel.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "base/log/logcategories.h"
#include "models/common/controltable.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/kivdp/kivdpblock.h"
#include "models/kivdp/kivdpstatus.h"
#include "models/scan/scanshared.h"
#include "models/scan/scanstatus.h"
#include "protocol/interfacedefinition.h"
#include "ui_kivdpui.h"
#include "widgets/matrixscreenproxy.h"
#include "widgets/scanhelpers.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

// Values are matched to the members of ScanTraits by position, so a member added or moved there
// must be followed here. The closing pair is the run GetEdidName reads as mPassRun: thirteen bytes
// from register 89 end at register 101.
const ScanTraits KivDpPanel::kModel = {
    "KivDpSelectRoiConstraintTypeIndex",
    "KivDpSelectRoiFitIndex",
    2,
    "ROI will enter 'Fixed Aspect' mode on clicking Continue.",
    "The screen monitor(s) attached to your computer:\n\n%1\nDo not match the screen dimensions "
    "of the input monitor connected to your Vyr KIV-DP device:\n\n\tKIV-DP Monitor: size %2x%3",
    "To use the Screen Picker feature, make sure at least one of your computer monitors is "
    "connected so it passes through your KIV-DP Vyr device. Try Again.",
    KivDpStatus::kRecord,
    true,
    "Your DP input device (size: %1x%2) is not large enough to contain the full size of the SDI "
    "output raster (size: %3x%4).",
    false,
    50,
    // The horizontal delay in tens of samples, shown for "Ref In" only and
    // blocked while the output runs free.
    CKivDp::kHDelayStep,
    true,
    0x03,
    // The monitor's name: thirteen bytes, ended by a zero.
    {89, 13},
};

namespace
{

constexpr uint8 kStatusRunLength = 32;

// Interlaced formats by their field rate.
const char* const kOutputFormatTexts[] = {
    "525i59.94",  "625i50",     "720p50",        "720p59.94",  "720p60",  "1080i50",
    "1080i59.94", "1080i60",    "1080p23.98",    "1080p24",    "1080p25", "1080p29.97",
    "1080p30",    "1080p50 3G", "1080p59.94 3G", "1080p60 3G",
};
const char* const kGenlockTexts[] = {"Free Run", "Ref In"};
// Runs in step with kGenlockTexts: entry 0, "Free Run", is code 3 and entry 1, "Ref In", is code
// 2. Reordering one list without the other would send the wrong source.
const int* const kGenlockCodes = CKivDp::kGenlockSources;

} // namespace

// The genlock codes come in as a bare pointer with no length of their own. The closing 2 matches
// the entries of both genlock lists, so texts, codes and count change together.
const RotatingScanTraits KivDpPanel::kRotatingModel = {
    "KivDpSelectRoiFixedAspectIndex",
    "KivDpSelectRoiFixedSizeIndex",
    kOutputFormatTexts,
    kGenlockTexts,
    kGenlockCodes,
    2,
};

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function that has to be
// found in the global one; used inside a namespace the macro would not link.
static void InitKivDpImages()
{
    Q_INIT_RESOURCE(kivdp);
}

KivDpPanel::KivDpPanel(MainWindow& window, QWidget* container)
    : RotatingScanPanel(window, container, kModel, kRotatingModel),
      mUi(std::make_unique<Ui_KivDpUi>())
{
    // Registered before setupUi builds the form, so that a picture the form takes from these
    // resources can be found when it is loaded.
    InitKivDpImages();
    mUi->setupUi(container);
}

// Defined here, where ui_kivdpui.h is included: the header only declares Ui_KivDpUi, and
// unique_ptr needs the complete type to delete it.
KivDpPanel::~KivDpPanel() = default;

CScanBlock* KivDpPanel::ScanBlock() const
{
    return Block<CKivDp>();
}

void KivDpPanel::InitUi()
{
    InitRotatingUi(WidgetsOf(*mUi), RotatingWidgetsOf(*mUi));

    // QComboBox::activated is sent for a user's choice and not when code sets the index, so
    // showing a setting in these lists does not write it back to the converter. QOverload picks
    // the form that carries the index.
    auto activated = QOverload<int>::of(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {mUi->mAudioDpInputSelectComboBox, &KivDpPanel::KivDpSelectAudioDp},
                     {mUi->mEdidSelectComboBox, &KivDpPanel::KivDpSelectEdid},
                 });
    WireControls(
        this, &QPushButton::clicked,
        {
            {mUi->mKivDpDebugUpdatePushButton, &KivDpPanel::KivDpDebugUpdatePushButtonChanged},
            {mUi->mKivDpDebugFpgaUpdate, &KivDpPanel::KivDpDebugFpgaUpdateChanged},
        });

    // KivDpSelectEdid uses this pointer without a null test, so it has to be set before the user
    // can reach the EDID list. RestoreEdid is the step that carries out the owed write.
    mEdidRestore = NewOwedImageWrite({tr("the EDID choice it kept is not stored again yet"),
                                      tr("The converter did not take back the EDID choice it kept"),
                                      tr("it may keep an EDID choice its FPGA does not run")},
                                     &KivDpPanel::RestoreEdid);

    UseNarrowTabs(mUi->mGroupBox);
    InitCommonUi(CommonWidgetsOf(*mUi));
    // Kept for UpdateStatusUi, which refreshes the FPGA version only while this page is shown.
    mKivDpDebugTabIndex = ApplyDebugPageRule(mUi->mKivDpDebugTab);
}

// ---------------------------------------------------------------- refresh

void KivDpPanel::ShowSdiOutFormat(const CRotatingScanBlock&)
{
    const CKivDp* dp = Block<CKivDp>();
    // Either flag alone marks the output as turned off; with no block the argument is false.
    ShowSdiOutFormatText(dp && (dp->mLiveSdiOutDisabledA || dp->mLiveSdiOutDisabledB));
}

void KivDpPanel::UpdateModelControls(const CRotatingScanBlock&)
{
    const CKivDp* dp = Block<CKivDp>();
    if (!dp)
        return;
    for (QCheckBox* box : {mUi->mHorizontalFlipCheckBox, mUi->mVerticalFlipCheckBox})
        box->setText(box->isChecked() ? tr("On") : tr("Off"));
    // Turns the audio bits back into a list index, the reverse of KivDpSelectAudioDp. The select
    // bit is tested first, then analog only, so that one wins if both others are set. Select with
    // only mAudioDpAnalogAndDP gives 3; select with neither gives 1.
    int dpAudio = 0;
    if (dp->mAudioDpSelectIndexControl)
        dpAudio = dp->mAudioDpAnalogOnly ? 2 : dp->mAudioDpAnalogAndDP ? 3 : 1;
    SetIndexQuietly(mUi->mAudioDpInputSelectComboBox, dpAudio);
    SetIndexQuietly(mUi->mEdidSelectComboBox, dp->mEdidSwitch ? 1 : 0);
}

void KivDpPanel::SetModelControlsEnable(bool enable)
{
    // The element type is spelled out because the boxes are of different classes, and a plain
    // braced list could not settle on one pointer type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{mUi->mSaveRoiCheckBox, mUi->mAudioDpInputSelectComboBox,
                                         mUi->mMuteBlackComboBox, mUi->mEdidSelectComboBox})
        w->setEnabled(enable);
    for (QLabel* label : {mUi->mSaveRoiTag, mUi->mAudioDpInputSelectLabel, mUi->mMuteBlackLabel_2,
                          mUi->mEdidSelectLabel})
        SetEnableColor(label, enable);
}

void KivDpPanel::SetEnableState(bool enable, bool show)
{
    // True when the label's visibility is about to change: hidden with show true, or visible with
    // show false. It has to be read before the base call, which may change that very state. The
    // EDID name then follows only on a real switch and is otherwise left alone.
    const bool toggle = mR.mImageDviInEnabledLabel->isHidden() == show;
    RotatingScanPanel::SetEnableState(enable, show);
    if (toggle)
        mUi->mEdidNameLabel->setVisible(show);
    HideWarningsUnless({mUi->mOutAudioDPComboBoxStatusLabel, mUi->mOutAudioSDIComboBoxStatusLabel,
                        mUi->mOutAudioDPStatusLabelBottom},
                       show);
}

// ---------------------------------------------------------------- controls

void KivDpPanel::KivDpSelectAudioDp(int index)
{
    if (!Block<CKivDp>() || !IsConnected())
        return;
    const Pass pass(*this);
    if (ChangeLive(
            [index](CScanBlock& b)
            {
                // The unchecked cast holds only while ChangeLive passes the panel's own block,
                // which ScanBlock takes from Block<CKivDp>.
                auto& dp = static_cast<CKivDp&>(b);
                // All three bits are set on every choice, so none is left over from the last one.
                // Index 0 clears them, 1 sets only this one, 2 adds analog only and 3 adds analog
                // with DP.
                dp.mAudioDpSelectIndexControl = index != 0;
                dp.mAudioDpAnalogOnly = index == 2;
                dp.mAudioDpAnalogAndDP = index == 3;
            }))
        ShowDpAudioWarnings();
}

// Never true while the input carries audio. For the SDI side the mask 0xC4 leaves bits 7, 6 and 2,
// of which only bit 2 may be set: 0x04 and 0x07 match, while 0x44 and 0x84 do not. The DP side has
// a flag of its own.
bool KivDpPanel::ExpectsMissingDpAudio(bool sdiSide) const
{
    const CKivDp* dp = Block<CKivDp>();
    if (!dp || KivDpStatus::Parse(RegisterCache()).mAudioPresent)
        return false;
    // "Analog + DP" chosen for the side.
    return sdiSide ? (dp->mAudioControl & 0xC4) == 0x04 : dp->mAudioDpAnalogAndDP;
}

// Works out both sides once, paints the texts and colours, then sets the visibility separately.
// The bottom label is shared, so it appears when either side misses its audio and its text is
// emptied when neither does.
void KivDpPanel::ShowDpAudioWarnings()
{
    const bool dpSide = ExpectsMissingDpAudio(false);
    const bool sdiSide = ExpectsMissingDpAudio(true);
    auto warning = [](bool shown) { return shown ? kStatusDarkRed : kStatusBlack; };
    PaintStatusRows({
        {mUi->mOutAudioDPComboBoxStatusLabel, tr("Analog"), warning(dpSide)},
        {mUi->mOutAudioSDIComboBoxStatusLabel, tr("Analog"), warning(sdiSide)},
        {mUi->mOutAudioDPStatusLabelBottom,
         dpSide || sdiSide ? tr("DisplayPort Audio Not Detected") : QString(),
         warning(dpSide || sdiSide)},
    });
    const std::pair<QLabel*, bool> shown[] = {
        {mUi->mOutAudioDPComboBoxStatusLabel, dpSide},
        {mUi->mOutAudioSDIComboBoxStatusLabel, sdiSide},
        {mUi->mOutAudioDPStatusLabelBottom, dpSide || sdiSide}};
    for (const auto& [label, on] : shown)
    {
        // A label about to appear is enabled first, as it may have been disabled earlier; one
        // being hidden keeps the enabled state it has.
        if (on)
            label->setEnabled(true);
        label->setVisible(on);
    }
}

// The block is changed before the write because Write is given the block itself and sends what it
// holds. The former choice is therefore kept aside, and a refused write puts it back in both the
// block and the list, so that neither shows a setting the converter did not accept.
void KivDpPanel::KivDpSelectEdid(int index)
{
    CKivDp* dp = Block<CKivDp>();
    if (!dp || !IsConnected())
        return;
    // The converter takes the EDID choice as a stored setting only: no live
    // write, no pause and no refresh after it. One it did not take leaves
    // the choice it keeps.
    const bool kept = dp->mEdidSwitch;
    // Entry 1 is flow through on, the same pairing UpdateModelControls uses to show the setting.
    dp->mEdidSwitch = index == 1;
    if (Write(*dp, kStored))
        return;
    dp->mEdidSwitch = kept;
    SetIndexQuietly(mUi->mEdidSelectComboBox, kept ? 1 : 0);
    // Its image may have been stored though its commit was not taken: the
    // converter would keep a choice its FPGA does not run.
    if (!dp->ConverterKeeps())
    {
        // The kept choice travels as one byte, 1 for the second entry and 0 for the first, which
        // RestoreEdid reads back the same way. Owe comes first because TryNow takes no argument
        // and can only act on what has been recorded.
        mEdidRestore->Owe({uint8(kept ? 1 : 0)});
        mEdidRestore->TryNow();
    }
}

// Returns true without writing when the block is of another kind, the link is down or no byte was
// kept; otherwise the result is that of the write.
bool KivDpPanel::RestoreEdid(CConfigBlockIF& connected, const std::vector<uint8>& kept)
{
    auto* dp = dynamic_cast<CKivDp*>(&connected);
    if (!dp || !IsConnected() || kept.empty())
        return true;
    // Set again although KivDpSelectEdid has already put it back: by the time the owed write runs,
    // the block may be another one or hold a later value.
    dp->mEdidSwitch = kept.front() != 0;
    return Write(*dp, kStored | kOwnWrite | kThenRefresh);
}

// ---------------------------------------------------------------- status

CCmdEngine::ResultCode KivDpPanel::LoadRegisters(const CCmdEngine& engine)
{
    const Pass pass(*this);
    const CCmdEngine::ResultCode result = StatusImage().Load({{0, kStatusRunLength},
                                                              {32, kStatusRunLength},
                                                              {64, kStatusRunLength},
                                                              {42, kStatusRunLength}},
                                                             CStatusImage::kWholeRuns);
    // Runs whatever the register load returned, and only the load's own result goes back to the
    // caller. UpdateStatusUi collects the outcome of these further reads through
    // TakeStatusPassReads.
    ReadForStatusPass(&engine);
    return result;
}

bool KivDpPanel::GetKivDpCurrentInputVideo(int& width, int& height)
{
    return PeekTimingRaster(59, width, height);
}

bool KivDpPanel::GetCurrentInputVideo(int& width, int& height)
{
    return GetKivDpCurrentInputVideo(width, height);
}

QString KivDpPanel::GetInputProtocolStringKivDp() const
{
    // The period's offset counts from the start of the scan record, so the record's first register
    // is added to it. Three bytes in a row are used from there.
    const uint8* period = RegisterCache() + kModel.mStatusRecord + kVikPeriodRegister;
    return ScanInputProtocolString(QStringLiteral("DP"), StatusFields().mInputDvi, period[0],
                                   period[1], period[2]);
}

// Reading stops at the first zero or after the run's full count, so a name that fills the run
// needs no terminator. Bytes outside space to tilde are removed, then outer spaces are trimmed and
// inner ones folded. For example, "M", two spaces, "1" and a line feed become "M 1".
QString KivDpPanel::GetEdidName() const
{
    const CStatusImage& r = StatusImage();
    const CStatusImage::Run name = kModel.mPassRun;
    if (!r.IsValid(name.address))
        return QString();
    QByteArray bytes;
    for (int i = 0; i < name.count && r[uint8(name.address + i)] != 0; ++i)
        bytes += char(r[uint8(name.address + i)]);
    QString text = QString::fromLatin1(bytes);
    static const QRegularExpression unprintable(QStringLiteral("[^ -~]"));
    return text.remove(unprintable).simplified();
}

QString KivDpPanel::DebugListing() const
{
    // Pads to eight binary digits, so a register's bits line up from row to row: 5 is shown as
    // 00000101.
    auto binary = [](uint8 v) { return QStringLiteral("%1").arg(v, 8, 2, QLatin1Char('0')); };
    auto hex = [](int reg) { return QString::number(reg, 16); };
    auto row = [](const QString& label, const QString& value)
    {
        return label.leftJustified(30, QLatin1Char(' ')) +
               value.leftJustified(10, QLatin1Char(' ')) + QLatin1Char('\n');
    };
    const CStatusImage& r = StatusImage();
    QString text = QStringLiteral("- - - DP RX Debug - - -\n");
    text += row(QStringLiteral("(0x%1) MSA Misc0").arg(hex(75)), binary(r[75]));
    text += row(QStringLiteral("(0x%1) MSA Misc1").arg(hex(76)), binary(r[76]));
    // The low byte comes first: register 77 holding 0x38 and 78 holding 0x04 give 4 * 256 + 56 =
    // 1080. The "(10)" marks a decimal value beside the hexadecimal addresses.
    text += row(QStringLiteral("(0x%1,0x%2) MSA VHEIGHT").arg(hex(77), hex(78)),
                QStringLiteral("%1 (10)").arg(r[78] * 256 + r[77]));
    text += row(QStringLiteral("(0x%1,0x%2) MSA HWIDTH").arg(hex(79), hex(80)),
                QStringLiteral("%1 (10)").arg(r[80] * 256 + r[79]));
    text += row(QStringLiteral("(0x%1) MSA VBID").arg(hex(81)), binary(r[81]));
    // Five registers in a row, 82 to 86, labelled 0x52 to 0x56.
    for (int i = 0; i < 5; ++i)
        text += row(QStringLiteral("(0x%1) AUDIO %2").arg(hex(82 + i)).arg(i), binary(r[82 + i]));
    const KivDpStatus dp = KivDpStatus::Parse(r.Bytes());
    text += row(QStringLiteral("(0x%1) LANE COUNT[6:2]").arg(hex(87)),
                QStringLiteral("%1 (10)").arg(dp.mLaneCount));
    // Shares register 87 with the lane count. The rate field is two bits wide, so 2 and 3 both
    // read as 5.40 GHz.
    text += row(QStringLiteral("(0x%1) RATE[1:0]").arg(hex(87)),
                dp.mLinkRate == 0   ? QStringLiteral("1.62 GHz")
                : dp.mLinkRate == 1 ? QStringLiteral("2.70 GHz")
                                    : QStringLiteral("5.40 GHz"));
    return text;
}

void KivDpPanel::KivDpDebugUpdatePushButtonChanged()
{
    ShowFpgaVersion();
    PrepareDebugTextEdit(mUi->mKivDpDebugTextEdit);
    // The listing is built from the status image already held, so it shows the registers as they
    // were last loaded.
    mUi->mKivDpDebugTextEdit->setPlainText(DebugListing());
}

void KivDpPanel::ShowFpgaVersion()
{
    const VikStatusFields s = StatusFields();
    mUi->mFpgaVersionData->setText(FpgaVersionText(uint8(s.mFpgaMajor), uint8(s.mFpgaMinor)));
}

void KivDpPanel::KivDpDebugFpgaUpdateChanged()
{
    // The value is narrowed to 16 bits, so the spin box's range has to stay within 65535.
    StartFirmwareUpdate(uint16(mUi->mTunePacketSize->value()));
}

void KivDpPanel::UpdateStatusUi()
{
    CKivDp* dp = Block<CKivDp>();
    if (!dp || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    const Pass pass(*this);
    const ScanPassReads reads = TakeStatusPassReads();
    // Presence, DP status and input text are taken from the image before LookAtInput judges
    // whether the input is new, and they describe the input as this tick found it.
    const bool present = StatusFields().mInputPresent;
    const KivDpStatus dpStatus = KivDpStatus::Parse(RegisterCache());
    const QString inputText = GetInputProtocolStringKivDp();

    InputLook input;
    if (!LookAtInput(*dp, inputText, reads, input))
        return;
    if (present)
    {
        mUserChanged = false;
        if (input.mNew)
        {
            mUi->mImageDviInSizeLabel->setText(
                QStringLiteral("%1x%2").arg(input.mWidth).arg(input.mHeight));
            // A false result ends the tick at once, leaving the remaining labels as they were.
            if (!FollowNewInput(input.mWidth, input.mHeight, input.mKept))
                return;
            // The pointer from the start of the tick is not used past FollowNewInput. The block is
            // looked up again, and the tick ends if there is none.
            dp = Block<CKivDp>();
            if (!dp)
                return;
        }
    }
    else
        PaintStatusRows({
            {mUi->mImageDviInSizeLabel, QStringLiteral("0x0")},
            {mUi->mImageDviInRoiLabel, QStringLiteral("Sel: 0x0")},
        });
    const QString edidName = GetEdidName();
    if (LinkLost())
        return;
    // The image as the new input's reads left it.
    const VikStatusFields s = StatusFields();

    static const char* const kAudioSources[] = {"Aud: None", "Aud: DP", "Aud: Analog", "Analog+DP"};
    // The index is -1 while nothing is chosen, so the text is fetched through EntryOf, with the
    // first entry given as the one to fall back on.
    const int audioSource = mUi->mAudioInputSelectComboBox->currentIndex();
    const bool syncMode = dpStatus.mSyncMode;
    const bool overRate = s.mInputOverRate;
    const StatusColour inputColour = BlueOrDarkRed(present);
    // The first condition that holds names the input: one in sync mode that is also over the rate
    // reads "Sync mode". The colour is the good one only when the input is present and neither
    // condition applies.
    PaintStatusRows({
        // The sync mode says more than the rate.
        {mUi->mImageDviInEnabledLabel,
         !present   ? tr("Disconnected")
         : syncMode ? tr("Sync mode")
         : overRate ? tr("Exceeds max rate")
                    : inputText,
         BlueOrDarkRed(present && !syncMode && !overRate)},
        {mUi->mImageDviInAudioLabel,
         !dpStatus.mAudioPresent ? tr("No audio")
         : s.mInputTwoChannels   ? tr("Audio 2Ch")
                                 : tr("Audio 8Ch"),
         inputColour},
        {mUi->mEdidNameLabel, present ? edidName : tr("No Input"),
         present ? kStatusBlack : kStatusDarkRed},
        {mUi->mImageSdiOutAudioLabel, tr(EntryOf(kAudioSources, audioSource, kAudioSources[0]))},
    });
    // Their texts follow the input raster and the region.
    for (QLabel* label : {mUi->mImageDviInSizeLabel, mUi->mImageDviInRoiLabel})
        SetStatusColor(label, inputColour);
    ShowProcessingStatus(*dp);

    FollowInputPresence(input.mWasOnline, present);

    const bool outputConnected = !s.mOutputDisconnected;
    const QString reference = ScanRefInFormat(s.mRefPresent, s.mRefStandard, s.mRefRate);
    // Locking, or a reference asked for that the output is not locked to,
    // is a warning; whatever else the converter locks to is as asked.
    static const char* const kLockStates[] = {"Locking", "Locking", "RefIn", "Free Run"};
    static const char* const kPictureLockStates[] = {"Locking", "Locking", "Lock RefIn",
                                                     "Free Run"};
    const int source = s.mGenlockSource;
    // Indexes both four-entry text lists directly, so it has to stay within 0 to 3.
    const int lock = s.mGenlockState;
    // "Ref In" is source 2 and being locked to it is state 2. Source 2 with state 3 is therefore a
    // warning, while source 3 with state 3 is not; state 0 is a warning for either source.
    const StatusColour lockColour =
        lock != 0 && !(source == 2 && lock != 2) ? kStatusBlack : kStatusDarkRed;
    PaintStatusRows({
        {mUi->mImageDviOutEnabledLabel, outputConnected ? tr("DP Connected") : tr("Disconnected"),
         BlueOrDarkRed(outputConnected)},
        {mUi->mImageGenlockFormatLabel, reference, BlueOrDarkRed(s.mRefPresent)},
        {mUi->mOutGenlockComboBoxStatusLabel, tr(kLockStates[lock]), lockColour},
        {mUi->mImageSdiOutGenLock, tr(kPictureLockStates[lock]), lockColour},
    });
    // A failed read keeps the delay controls as they were.
    if (reads.mDelay)
        ShowDelayAvailability();
    if (LinkLost())
        return;
    // Worked out again on each completed tick, because the input's audio can come or go without
    // the user touching a control.
    ShowDpAudioWarnings();

    if (IsDebugPageShown(mKivDpDebugTabIndex))
        ShowFpgaVersion();
}
