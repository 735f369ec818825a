/*
 * Runs the TULVA's settings and status panel over one CTulva block. A choice the user makes is
 * stored in the connected block and written to the converter, while UpdateUi goes the other way
 * and fills the controls from the block. The HDR metadata edits take a slower path: typing starts
 * a delayed write, and one routine turns the edits into the block's numbers. For status,
 * LoadRegisters fills the register cache and notes whether the load was whole; UpdateStatusUi then
 * parses the cache into the same block and paints labels and LEDs from it. InitUi has to run
 * before the slots, since it creates the pending writes they start.
 */
#include "models/tulva/tulvapanel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "models/common/audiooffsetpair.h"
#include "models/common/controltable.h"
#include "models/common/gamut.h"
#include "models/common/hdroverride.h"
#include "models/common/hdrtexts.h"
#include "models/common/modelimages.h"
#include "models/common/sdihdmidebugtext.h"
#include "models/common/sdihdmistatus.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/hdmi4k/hdmi4kstatus.h"
#include "models/hdmi4k/panel4kwidgets.h"
#include "models/tulva/tulvablock.h"
#include "platform/runmode.h"
#include "ui_tulvaui.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitTulvaImages()
{
    // Registers the compiled-in images by hand, which Qt needs when a resource is linked from a
    // static library, where nothing else refers to it.
    Q_INIT_RESOURCE(tulva);
}

namespace
{
// An edit's text as the converter's number reads it: a text that is not a
// finite number counts as 0.
QString FiniteText(const QLineEdit* edit)
{
    const QString text = edit->text();
    return std::isfinite(text.toDouble()) ? text : QStringLiteral("0");
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

// Takes the decoded codes, which run one below the setting's: 444 RGB is 1 here but 2 in
// mInputVideoColor and mOutputVideoFormat, where 0 means auto. Don't pass a setting to it.
QString ColorSpaceText(int code)
{
    switch (code)
    {
    case 0:
        return QStringLiteral("422 YCbCr");
    case 1:
        return QStringLiteral("444 RGB");
    case 2:
        return QStringLiteral("444 YCbCr");
    }
    return QStringLiteral("---");
}

// Also one below the setting codes: 10 bit is 1 here and 2 in mInputVideoBitDepth. 12 bit can be
// reported although the settings have no such choice.
QString BitDepthText(int code)
{
    switch (code)
    {
    case 0:
        return QStringLiteral("8 Bit");
    case 1:
        return QStringLiteral("10 Bit");
    case 2:
        return QStringLiteral("12 Bit");
    }
    return QStringLiteral("---");
}

// Here the code is numbered like mVideoSource, so 4 picks kTexts[3], "SDI 1". Code 0, which is
// auto as a setting, names no detected source and gives dashes.
QString VideoSourceText(int code)
{
    static const char* const kTexts[] = {"SDI 1-4", "SDI 1-2 (3G)", "SDI 1-2 (1.5G)", "SDI 1",
                                         "SDI 2",   "SDI 3",        "SDI 4"};
    return code >= 1 && code <= 7 ? QLatin1String(kTexts[code - 1]) : QStringLiteral("---");
}

// Whether the HDMI output signals what the overrides ask for. Both sides use
// the CTA-861.3 EOTF codes and the same colorimetry codes.
bool HdrAgrees(const CTulva& block)
{
    // Auto (0) asks for nothing, so it agrees with whatever is signalled. Mode 1, SDR, needs EOTF
    // 0 whatever mEotf still holds; mode 2 needs the chosen one, so with mEotf 3 a reported 2
    // disagrees.
    const bool eotf =
        block.mHdrMode == 0 || block.mHdmiOutEotfStatus == (block.mHdrMode == 1 ? 0 : block.mEotf);
    // Auto colorimetry agrees with whatever is signalled too; otherwise the codes must match, 4
    // with 4 for BT.2020.
    const bool colorimetry =
        block.mColorimetry == 0 || block.mHdmiOutColorimetryStatus == block.mColorimetry;
    return eotf && colorimetry;
}
} // namespace

TulvaPanel::TulvaPanel(MainWindow& window, QWidget* container)
    : Panel4k(window, container), mUi(std::make_unique<Ui_CTulvaUi>())
{
    // Both image sets are registered before setupUi, so that a pixmap the form names by its
    // resource path can be found while the widgets are built.
    InitModelImages();
    InitTulvaImages();
    mUi->setupUi(container);
}

// Defined here because unique_ptr needs the complete Ui_CTulvaUi to delete it, and ui_tulvaui.h is
// included in this file.
TulvaPanel::~TulvaPanel() = default;

void TulvaPanel::InitUi()
{
    Ui_CTulvaUi& ui = *mUi;
    // The pending writes are made before the controls are connected, so a slot that starts one
    // finds it in place. This one runs S_TulvaSetGamut once its delay is over.
    mGamutWrite = NewPendingWrite(kConfigDelayMs, [this] { return S_TulvaSetGamut(); });
    mConfigWrite = NewKeptLiveChange(kConfigDelayMs,
                                     [this](unsigned own) { return S_TulvaUpdateConfig(own); });

    SetMetadataValidators(Edits(), this);

    ConnectSharedSettings(ui);
    // QComboBox::activated fires only when the user picks an item, not on setCurrentIndex, so
    // filling the lists in UpdateUi does not send the settings back to the converter. The overload
    // is named because Qt 5 also has one that takes a QString.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputRGBRangeComboBox, &TulvaPanel::S_TulvaSelectVideoInRGBRange},
            {ui.mOutput4kConvertComboBox, &TulvaPanel::S_TulvaSelectOutput4kConvert},
            {ui.mOutputSdiPassthroughComboBox, &TulvaPanel::S_TulvaSelectOutputSdiPassthrough},
            {ui.mOutputSdi3GModeComboBox, &TulvaPanel::S_TulvaSelectOutputSdi3gMode},
            {ui.mOutputP2IComboBox, &TulvaPanel::S_TulvaSelectOutputP2I},
            {ui.mOutputEdgeFilteringComboBox, &TulvaPanel::S_TulvaSelectOutputEdgeFiltering},
            {ui.mOutputColorDitherComboBox, &TulvaPanel::S_TulvaSelectOutputDitherMode},
            {ui.mWcgSelectComboBox, &TulvaPanel::S_TulvaSelectWcgOnOff},
            {ui.mMetadataComboBox, &TulvaPanel::S_TulvaSelectMetadataSrc},
            {ui.mEotfSelectComboBox, &TulvaPanel::S_TulvaSelectEotfMode},
            {ui.mInputAudioSourceComboBox, &TulvaPanel::S_TulvaSelectInputAudioSource},
        });

    // The page has three ways into the same calculation: a gamut button, an immediate set, and the
    // timer slot that puts the write off while the user is still typing.
    ConnectMetadataPage(ui, Edits(), this, &TulvaPanel::S_TulvaSelectGamut,
                        &TulvaPanel::S_TulvaSetGamut, &TulvaPanel::S_TulvaSetGamutTimer);

    mAudioOffset = NewAudioOffset(ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox,
                                  kAudioOffsetMinimum, kAudioOffsetMaximum);

    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mTulvaDebugUpdatePushButton, &TulvaPanel::S_TulvaDebugUpdatePushButtonChanged},
        });

    InitCommonUi(CommonWidgetsOf(ui));
    const auto leds = SdiQuadImageLabelsOf(ui).leds;
    // The LED labels are handed to mLeds so that SetEnableState can put them out together.
    mLeds.Add({leds.begin(), leds.end()});
    // The tab index is kept because UpdateStatusUi refreshes the Debug page only while that tab is
    // shown.
    mTulvaDebugTabIndex = ApplyDebugPageRule(ui.mTulvaDebugTab);
    ApplyPixelTouchUps();
}

void TulvaPanel::ApplyPixelTouchUps()
{
    const Ui_CTulvaUi& ui = *mUi;
    HdrOverridePageOf(ui, ui.mWcgEnableTag_2).ApplyTouchUps();
}

// ---- refresh and enable state ----

void TulvaPanel::UpdateUi()
{
    Ui_CTulvaUi& ui = *mUi;
    UpdateCommonPanes();
    CTulva* block = ConnectedBlock();
    // Without a connected block and enabled configuration the controls keep what they show, but
    // the code after this branch still runs, so they are disabled rather than left usable with old
    // values.
    if (block && ConfigEnabled())
    {
        ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputVideoRGBRange);
        ShowSharedSettings(ui, *block);
        ui.mOutput4kConvertComboBox->setCurrentIndex(block->mOutput4kCvtMode);
        ui.mOutputSdiPassthroughComboBox->setCurrentIndex(block->mOutputSdiPassthrough);
        ui.mOutputSdi3GModeComboBox->setCurrentIndex(block->mOutputSdi3gMode);
        ui.mOutputEdgeFilteringComboBox->setCurrentIndex(block->mEdgeFiltering);
        // A bool setting maps to a two-item list with off first; the matching slot reverses it
        // with index != 0.
        ui.mOutputP2IComboBox->setCurrentIndex(block->mP2iEnable ? 1 : 0);
        ui.mOutputColorDitherComboBox->setCurrentIndex(block->mOutputVideoDitherMode ? 1 : 0);
        // One list covers two fields, the SDI input and its channel group, so the index is worked
        // out from both. StoreSdiAudioSource takes the index back when the user picks an entry.
        ui.mInputAudioSourceComboBox->setCurrentIndex(GetInputAudioSDISrcSdiHdmi(
            block->mInputAudioSDISource, block->mInputAudioChannelSource));
        ShowAudioOffset(*mAudioOffset, block->mOutputAudioDelay);
        ShowHdrPage(*block);
    }
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void TulvaPanel::ShowHdrPage(CTulva& block)
{
    Ui_CTulvaUi& ui = *mUi;
    // These are pointers into the block in the order of mSavedGamutText, so index i means the same
    // chromaticity in both. The saved texts are rebuilt from the numbers first, because the edits
    // below are filled from the texts and would otherwise show those of an earlier state.
    const auto values = block.Chromaticities();
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        block.mSavedGamutText[size_t(i)] = ChromaticityText(*values[size_t(i)]);

    ui.mWcgSelectComboBox->setCurrentIndex(ColorimetryIndexOf(block.mColorimetry));
    ui.mEotfSelectComboBox->setCurrentIndex(EotfIndexOf(block.mHdrMode, block.mEotf));
    ui.mMetadataComboBox->setCurrentIndex(block.mHdrMetaSource);

    const auto edits = Edits().chromaticity;
    // The text is looked up by key, so kGamutKeys must list its keys in the same order as the
    // chromaticity edits. A key GetSavedGamutStringTulva does not know would show "0.0001" instead
    // of failing.
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        edits[size_t(i)]->setText(ReformatChromaticity(
            GetSavedGamutStringTulva(block, QLatin1String(kGamutKeys[size_t(i)]))));
    ui.mMaxDispMastLumLineEdit->setText(QString::number(block.mMaxDisplayMasteringLuminance));
    ui.mMaxCllLineEdit->setText(QString::number(block.mMaxContentLightLevel));
    ui.mMaxFallLineEdit->setText(QString::number(block.mMaxFrameAverageLightLevel));
    // The block counts the minimum in 0.0001 cd/m2, unlike the three whole-number values above: a
    // stored 50 is shown as 0.005000. MinLuminanceUnits makes the opposite conversion when the
    // edit is read.
    ui.mMinDispMastLumLineEdit->setText(
        QString::asprintf("%0.6f", block.mMinDisplayMasteringLuminance / 10000.0));
}

void TulvaPanel::SetEnableState(bool enable, bool showStatus)
{
    Ui_CTulvaUi& ui = *mUi;
    // Starts from the lists the 4K panels share and adds the TULVA's own widgets. A new control or
    // status label has to be added to one of these lists, or it will not follow the connection
    // state.
    std::vector<QWidget*> controls = Shared4kControlsOf(ui);
    controls.insert(controls.end(), {ui.mOutput4kConvertComboBox, ui.mOutputEdgeFilteringComboBox,
                                     ui.mOutputSdiPassthroughComboBox, ui.mOutputSdi3GModeComboBox,
                                     ui.mOutputColorDitherComboBox, ui.mOutputP2IComboBox,
                                     ui.mMetadataComboBox, ui.mGamutBT2020Button,
                                     ui.mGamutDCIP3Button, ui.mGamutB709Button, ui.mGamutReset});
    std::vector<QWidget*> labels = Shared4kStatusLabelsOf(ui);
    const std::vector<QWidget*> hdr = HdrStatusLabelsOf(ui);
    labels.insert(labels.end(), hdr.begin(), hdr.end());
    labels.insert(labels.end(),
                  {ui.mImageSdiHdrStatusLabel, ui.mImageSdiOutFormatLabel,
                   ui.mImageSdiOutColorSpaceLabel, ui.mImageSdiOutAudioChLabel,
                   ui.mOutput4kConvertStatusLabel, ui.mOutputEdgeFilteringStatusLabel,
                   ui.mOutputSdiPassthroughStatusLabel, ui.mOutputSdi3GModeStatusLabel,
                   ui.mOutputColorDitherStatusLabel, ui.mOutputP2IStatusLabel});
    // Status labels need both flags, controls only the first, so a caller can allow editing while
    // the status stays blank. The LEDs follow the same rule as the labels.
    SetEnableStateOf(controls, labels, enable, enable && showStatus);
    mLeds.PutOutUnless(enable && showStatus);
}

// ---- the setting slots ----

void TulvaPanel::S_TulvaSelectVideoInRGBRange(int index)
{
    // The list index is stored as the setting's code without conversion, here and in the similar
    // slots below, so the items in the form must stay in the order of the codes given for each
    // field in CTulva.
    StoreAndWrite(&CTulva::mInputVideoRGBRange, index);
}

void TulvaPanel::S_TulvaSelectOutput4kConvert(int index)
{
    StoreAndWrite(&CTulva::mOutput4kCvtMode, index);
}

void TulvaPanel::S_TulvaSelectOutputSdiPassthrough(int index)
{
    StoreAndWrite(&CTulva::mOutputSdiPassthrough, index);
}

void TulvaPanel::S_TulvaSelectOutputSdi3gMode(int index)
{
    StoreAndWrite(&CTulva::mOutputSdi3gMode, index);
}

void TulvaPanel::S_TulvaSelectOutputP2I(int index)
{
    StoreAndWrite(&CTulva::mP2iEnable, index != 0);
}

void TulvaPanel::S_TulvaSelectOutputEdgeFiltering(int index)
{
    StoreAndWrite(&CTulva::mEdgeFiltering, index,
                  QStringLiteral("S_TulvaSelectOutputEdgeFiltering %1").arg(index));
}

void TulvaPanel::S_TulvaSelectOutputDitherMode(int index)
{
    StoreAndWrite(&CTulva::mOutputVideoDitherMode, index != 0);
}

void TulvaPanel::S_TulvaSelectInputAudioSource(int index)
{
    StoreSdiAudioSource(index);
}

// ---- the pending writes ----

void TulvaPanel::TerminateUi()
{
    // The base class closes its own part first; the gamut write belongs to this panel, so it is
    // cancelled here, or its delay could end after the panel has closed. The pointer is tested
    // because it is empty until InitUi has run.
    Panel4k::TerminateUi();
    if (mGamutWrite)
        mGamutWrite->Cancel();
}

bool TulvaPanel::S_TulvaUpdateConfig(unsigned own)
{
    return StoreConfig(own);
}

// ---- the HDR Metadata page ----

MetadataEdits TulvaPanel::Edits() const
{
    return MetadataEditsOf(*mUi);
}

void TulvaPanel::S_TulvaSelectEotfMode(int index)
{
    // This does not use StoreAndWrite because the choice concerns two fields: ShowHdrPage reads
    // the index back from mHdrMode and mEotf together.
    CTulva* block = ConnectedBlock();
    if (!block)
        return;
    // An index outside the list is HLG, the last item.
    StoreEotfChoice(*block, index >= 0 && index <= 3 ? index : 3);
    SetBlockAndUpdate(*block);
}

void TulvaPanel::S_TulvaSelectWcgOnOff(int index)
{
    // The colorimetry codes are 0, 3 and 4, so the list index cannot be stored as it is;
    // ColorimetryIndexOf does the reverse when the page is shown.
    StoreAndWrite(&CTulva::mColorimetry, ColorimetryCodeOf(index));
}

void TulvaPanel::S_TulvaSelectMetadataSrc(int index)
{
    StoreAndWrite(&CTulva::mHdrMetaSource, index);
}

void TulvaPanel::S_TulvaSelectGamut(int id)
{
    // Checked before the edits are touched, so that a click without a connected block does not
    // leave numbers on the page that were never stored.
    if (!ConnectedBlock())
        return;
    FillGamutButtonEdits(Edits(), id);
    // A button supplies a complete set of values, so they are stored and written at once instead
    // of waiting for the typing delay.
    S_TulvaCalculateGamutValues();
}

void TulvaPanel::S_TulvaSetGamutTimer()
{
    if (IsConnected())
        mGamutWrite->Start();
}

bool TulvaPanel::S_TulvaSetGamut()
{
    // Return and the pending write alike.
    return S_TulvaCalculateGamutValues();
}

bool TulvaPanel::S_TulvaCalculateGamutValues()
{
    CTulva* block = ConnectedBlock();
    // With no block there is nothing to store or write, and the result is true, so it does not
    // prove that the converter received anything.
    if (!block)
        return true;
    const MetadataEdits edits = Edits();
    // The pointers lead into the block, so the loop sets its fields directly. The edits must be in
    // the order Chromaticities gives, and kGamutValueCount must not exceed its eight entries. At
    // 0.00002 a unit, an x of 0.3127 is 15635.
    const auto values = block->Chromaticities();
    for (int i = 0; i < kGamutValueCount; ++i)
        *values[size_t(i)] = ChromaticityUnits(FiniteText(edits.chromaticity[size_t(i)]));
    block->mMaxDisplayMasteringLuminance = int32(LuminanceUnits(FiniteText(edits.maxLuminance)));
    // The minimum has its own conversion because its unit is 0.0001 cd/m2: 0.005 becomes 50, where
    // the maximum, MaxCLL and MaxFALL count whole cd/m2.
    block->mMinDisplayMasteringLuminance = int32(MinLuminanceUnits(FiniteText(edits.minLuminance)));
    block->mMaxContentLightLevel = int32(LuminanceUnits(FiniteText(edits.maxCll)));
    block->mMaxFrameAverageLightLevel = int32(LuminanceUnits(FiniteText(edits.maxFall)));
    // The saved texts are made from the stored numbers, not copied from the edits, so they show
    // what the converter is given after conversion to its units.
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        block->mSavedGamutText[size_t(i)] = ChromaticityText(*values[size_t(i)]);
    return Write(*block);
}

// ---- status ----

CCmdEngine::ResultCode TulvaPanel::LoadRegisters(const CCmdEngine&)
{
    // An empty read first, as the converter expects, then registers 0 to 127
    // (and 128 to 255 for the developer) in runs of 32.
    CCmdEngine::ResultCode result = LoadRegisterRun(0, 0);
    // If the empty read fails, the real reads are skipped and its result is the one returned.
    if (result == CCmdEngine::kOk)
    {
        // The upper half is left out during an update even for a developer, which keeps the extra
        // reads off the link at that time.
        const bool developer =
            RunMode() >= kDeveloperMode && IsConnected() && !IsUpdateInProgress();
        // Runs of 32 make four reads for registers 0 to 127 and eight for 0 to 255.
        result = LoadRegisterImage(RegisterRunsOf(0, developer ? 255 : 127, 32));
    }
    // UpdateStatusUi tests this flag, so after a failed load the labels keep their last state
    // instead of being painted from a partly filled cache.
    mLastLoadWhole = result == CCmdEngine::kOk;
    return result;
}

namespace
{
// The four SDI inputs' format texts and whether any carries video.
struct CTulvaInputs
{
    std::array<QString, 4> format;
    bool anyValid = false;
};

CTulvaInputs DecodeTulvaInputs(const CTulva& b)
{
    // The format texts are worked out once and handed to the painters, so the input lines and the
    // passed-through SDI output line start from the same words.
    CTulvaInputs in;
    for (size_t n = 0; n < 4; ++n)
    {
        in.format[n] = SdiInputFormatText(b, int(n), QStringLiteral("No Video"));
        in.anyValid = in.anyValid || b.mSdiInputs[n].HasVideo();
    }
    return in;
}

// The Input and Output tabs' labels.
void PaintTulvaTabs(Ui_CTulvaUi& ui, const CTulva& b)
{
    // The detected link mode counts 0 to 3 without a gap, whereas the setting uses 1, 2, 4 and 5.
    // B-DS link 1 is therefore 2 here and 4 in mInputLinkMode.
    static const char* const kLinkModes[4] = {"Level B-DL", "Level B-DS", "B-DS Link 1",
                                              "B-DS Link 2"};
    // Apart from 0, which gives dashes here and means auto in the setting, the detected scan uses
    // the codes of mInputVideoFormat.
    static const char* const kScans[4] = {"---", "Progressive", "Interlaced", "PsF"};
    const bool sdi1 = b.mSdiInputs[0].HasVideo();
    const bool hdmi = b.mHdmiSinkPresent;
    const int raster1 = b.mSdiInputs[0].mRaster;
    const QString dashes = QStringLiteral("------");
    // AutoStatus is told whether the setting is auto and, where it matters, whether SDI 1 or the
    // HDMI sink is there. RGB range and audio source show the list's current text, so they follow
    // the setting and not a register. Some rows give dashes when they do not apply: P2I needs a
    // quad source with a progressive scan (code 1), the 2K crop needs raster 5 or 6 on SDI 1, and
    // the link mode needs level B.
    PaintStatusRows({
        {ui.mInputVideoSourceStatusLabel, VideoSourceText(b.mDetectedSource),
         AutoStatus(b.mVideoSource == 0, sdi1)},
        {ui.mInputColorSpaceStatusLabel, ColorSpaceText(b.mDetectedColorSpace),
         AutoStatus(b.mInputVideoColor == 0, sdi1)},
        {ui.mInputBitDepthStatusLabel, BitDepthText(b.mDetectedBitDepth),
         AutoStatus(b.mInputVideoBitDepth == 0, sdi1)},
        {ui.mInputRGBRangeStatusLabel, ui.mInputRGBRangeComboBox->currentText(), kStatusBlack},
        {ui.mInput3gbModeStatusLabel,
         b.mSdiInputs[0].mLevelB ? TextOf(kLinkModes, b.mDetectedLinkMode) : QStringLiteral("---"),
         AutoStatus(b.mInputLinkMode == 0, sdi1)},
        {ui.mInputVideoFormatStatusLabel, TextOf(kScans, b.mDetectedScan),
         AutoStatus(b.mInputVideoFormat == 0, sdi1)},
        {ui.mInputMappingStatusLabel,
         !b.IsQuadSource()  ? QStringLiteral("---")
         : b.mDetectedTwoSi ? QStringLiteral("2SI")
                            : QStringLiteral("Quadrant"),
         AutoStatus(b.mInputMapping == 0, sdi1)},
        {ui.mOutput4kConvertStatusLabel,
         b.mCenterCutStatus ? QStringLiteral("Center Cut") : QStringLiteral("Downconvert")},
        {ui.mOutput2kCenterCutStatusLabel,
         raster1 == 5 || raster1 == 6 ? OnOff(b.mOutput2kCropStatus) : dashes, kStatusBlack},
        {ui.mOutputEdgeFilteringStatusLabel, OnOff(b.mEdgeFiltering == 1), kStatusBlack},
        {ui.mOutputSdiPassthroughStatusLabel, OnOff(b.mSdiPassthroughStatus),
         AutoStatus(b.mOutputSdiPassthrough == 0)},
        {ui.mOutputSdi3GModeStatusLabel,
         b.mHdmiOutFormat >= 1 && b.mHdmiOutFormat <= 3 ? dashes
         : b.mSdiOutLevelBStatus                        ? QStringLiteral("3G-B")
                                                        : QStringLiteral("3G-A"),
         AutoStatus(b.mOutputSdi3gMode == 0)},
        {ui.mOutputP2IStatusLabel,
         !b.IsQuadSource() || b.mDetectedScan != 1 ? dashes : OnOff(b.mP2iStatus), kStatusBlack},
        {ui.mOutputColorSpaceStatusLabel, ColorSpaceText(b.mHdmiOutColorSpace),
         AutoStatus(b.mOutputVideoFormat == 0, hdmi)},
        {ui.mOutputBitDepthStatusLabel, BitDepthText(b.mHdmiOutBitDepth),
         AutoStatus(b.mOutputVideoBitDepth == 0, hdmi)},
        {ui.mOutputColorRangeStatusLabel,
         b.mHdmiOutFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE"),
         AutoStatus(b.mOutputVideoRGBRange == 0, hdmi)},
        {ui.mOutputProtocolStatusLabel,
         b.mHdmiOutIsHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI"),
         AutoStatus(b.mOutputVideoMode == 0, hdmi)},
        {ui.mOutputColorDitherStatusLabel, OnOff(b.mOutputVideoDitherMode)},
        {ui.mInputAudioSourceStatusLabel, ui.mInputAudioSourceComboBox->currentText(),
         kStatusBlack},
        {ui.mOutputAudioChannelsStatusLabel,
         b.mHdmiOutEightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
         AutoStatus(b.mOutputAudioChannels == 0, hdmi)},
    });
}

// The HDR the inputs carry and the HDMI output signals.
void PaintTulvaHdr(Ui_CTulvaUi& ui, const CTulva& b, const CTulvaInputs& in)
{
    QLabel* const inputLines[4] = {ui.mImageSdiIn1HdrLabel, ui.mImageSdiIn2HdrLabel,
                                   ui.mImageSdiIn3HdrLabel, ui.mImageSdiIn4HdrLabel};
    // An input without video gets an empty text, which clears the line left from an earlier
    // signal.
    for (size_t n = 0; n < 4; ++n)
    {
        const Hdmi4kSdiInput& input = b.mSdiInputs[n];
        PaintStatus(inputLines[n],
                    input.HasVideo()
                        ? SdiInHdrText(b.mSdiInColorimetryStatus[n], b.mSdiInTransferStatus[n],
                                       input.Format().IsStandardDefinition())
                        : QString(),
                    kStatusBlue);
    }
    const QString none = QStringLiteral("-----");
    // Without video on any input, the output's HDR codes are not shown: the tab rows get dashes
    // and the line over the picture goes empty.
    const QString sdrHdr = in.anyValid ? HdmiOutEotfText(b.mHdmiOutEotfStatus) : none;
    const QString colorimetry =
        in.anyValid ? HdmiOutColorimetryText(b.mHdmiOutColorimetryStatus) : none;
    // An SDR output carries no metadata.
    const QString metadata = !in.anyValid || b.mHdmiOutEotfStatus == 0 ? none
                             : b.mHdrMetaSource == 1                   ? QStringLiteral("Custom")
                                                                       : QStringLiteral("Auto");
    const QString hdmiHdr = in.anyValid ? sdrHdr + QStringLiteral(" / ") + colorimetry : QString();
    // Black while the output does not signal what the overrides ask for.
    const StatusColour agrees = HdrAgrees(b) ? BlueOrDarkRed(b.mHdmiSinkPresent) : kStatusBlack;
    // The HDMI texts depend on any input having video, but the SDI output's line depends on SDI 1
    // alone. Both lines over the picture share one colour, which comes from the HDMI comparison in
    // HdrAgrees.
    PaintStatusRows({
        {ui.mMetadataStatusLabel, metadata, AutoStatus(b.mHdrMetaSource == 0)},
        {ui.mColorimetryStatusLabel, colorimetry, AutoStatus(b.mColorimetry == 0)},
        {ui.mSdrHdrStatusLabel, sdrHdr, AutoStatus(b.mHdrMode == 0)},
        {ui.mImageHdmiHdrStatusLabel, hdmiHdr, agrees},
        {ui.mImageSdiHdrStatusLabel,
         b.mSdiInputs[0].HasVideo()
             ? SdiInHdrText(b.mSdiOutColorimetryStatus, b.mSdiOutTransferStatus,
                            b.mSdiOutStandardDefinition)
             : QString(),
         agrees},
    });
}

// The SDI input lines over the picture.
void PaintTulvaSdiInLines(Ui_CTulvaUi& ui, const CTulva& b, const CTulvaInputs& in)
{
    const SdiQuadImageLabels quad = SdiQuadImageLabelsOf(ui);
    // SDI 1 decides for all four lines: without it the others ask for SDI 1 even if they carry
    // video themselves.
    if (b.mSdiInputs[0].HasVideo())
    {
        for (size_t n = 0; n < 4; ++n)
        {
            const Hdmi4kSdiInput& input = b.mSdiInputs[n];
            // The link suffix the line may add stays off the format lines.
            QString shown = in.format[n];
            // Each line is given SDI 1's format next to its own state, because the detected source
            // and link mode describe the inputs as a group. The text goes through the local copy,
            // so in.format stays clean for the format lines below and for the SDI output.
            PaintStatus(quad.enabled[n],
                        SdiInputStatusTextSdiHdmi(int(n) + 1, b.mDetectedSource,
                                                  n == 0 || input.HasVideo(),
                                                  input.IsThreeG() && input.mLevelB,
                                                  b.mDetectedLinkMode, in.format[0], shown),
                        AutoStatus(b.mVideoSource == 0));
        }
    }
    else
    {
        PaintStatus(quad.enabled[0], QStringLiteral("Invalid Signal"), kStatusDarkRed);
        for (size_t n = 1; n < 4; ++n)
            PaintStatus(quad.enabled[n], QStringLiteral("(SDI1 Required)"), kStatusDarkRed);
    }
    for (size_t n = 0; n < 4; ++n)
    {
        const Hdmi4kSdiInput& input = b.mSdiInputs[n];
        const StatusColour colour = BlueOrDarkRed(input.HasVideo());
        PaintStatusRows({
            {quad.format[n], in.format[n], colour},
            {quad.mapping[n], input.mTwoSi ? QStringLiteral("2SI") : QStringLiteral("Quad"),
             colour},
        });
        // The mapping says how a 4K picture is split over several links, so it is shown only for a
        // quad source and on the inputs that carry video.
        quad.mapping[n]->setVisible(input.HasVideo() && b.IsQuadSource());
        SetLEDStatusIconSdiHdmi(quad.leds[n], b.mSdiInLed[n], true);
    }
}

// The output lines over the picture; the HDMI lines each placed against the next.
void PaintTulvaOutputLines(Ui_CTulvaUi& ui, const CTulva& b, const CTulvaInputs& in)
{
    const bool hdmi = b.mHdmiSinkPresent;
    const bool hdmiProtocol = b.mHdmiOutIsHdmi;
    const int hdmiSpace = b.mHdmiOutColorSpace;
    // Both outputs stay at "No Video" unless SDI 1 has video, whatever format codes the registers
    // hold.
    QString hdmiFormat = QStringLiteral("No Video");
    QString sdiFormat = QStringLiteral("No Video");
    if (b.mSdiInputs[0].HasVideo())
    {
        hdmiFormat = VideoOutFormatText(b.mHdmiOutFormat, b.mHdmiOutRate);
        // In passthrough the output repeats input 1, so its text is reused without the 3G level
        // suffix. remove() changes the string in place, hence the copy; the two leading spaces
        // belong to the match, so none are left at the end.
        if (b.mSdiPassthroughStatus)
            sdiFormat = QString(in.format[0])
                            .remove(QStringLiteral("  3G-A"))
                            .remove(QStringLiteral("  3G-B"));
        else
            sdiFormat = VideoOutFormatTextHdRates(b.mSdiOutFormatStatus, b.mSdiOutRateStatus);
    }
    // The stored source counts from 0 and the label from 1. With source 2, the upper group and two
    // HDMI channels, the HDMI line reads "Audio: SDI3 Ch9-10", while the SDI line names the full
    // group, "Audio: SDI3 Ch9-16".
    const int sdi = b.mInputAudioSDISource + 1;
    const bool upperGroup = b.mInputAudioChannelSource == 1;
    const bool eightChannels = b.mHdmiOutEightChannels;
    const QString hdmiChannels = upperGroup ? QStringLiteral("9-%1").arg(eightChannels ? 16 : 10)
                                            : QStringLiteral("1-%1").arg(eightChannels ? 8 : 2);
    // The range label is shown only for colour space code 1, 444 RGB.
    ui.mImageHdmiOutColorRangeLabel->setVisible(hdmiSpace == 1);
    PaintStatusRows({
        {ui.mImageHdmiProtocolLabel, hdmiProtocol ? QStringLiteral("HDMI") : QStringLiteral("DVI"),
         AutoStatus(b.mOutputVideoMode == 0, hdmi)},
        {ui.mImageHdmiOutFormatLabel, hdmiFormat, BlueOrDarkRed(hdmi)},
        {ui.mImageHdmiBitDepthLabel, BitDepthText(b.mHdmiOutBitDepth),
         AutoStatus(b.mOutputVideoBitDepth == 0, hdmi)},
        {ui.mImageHdmiOutColorSpaceLabel, ColorSpaceText(hdmiSpace),
         AutoStatus(b.mOutputVideoFormat == 0, hdmi)},
        {ui.mImageHdmiOutColorRangeLabel,
         b.mHdmiOutFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE"),
         AutoStatus(b.mOutputVideoRGBRange == 0, hdmi)},
        {ui.mImageHdmiOutAudioChLabel,
         hdmiProtocol ? QStringLiteral("Audio: SDI%1 Ch%2").arg(sdi).arg(hdmiChannels)
                      : QStringLiteral("Audio: None (DVI)"),
         kStatusBlack},
        {ui.mImageSdiOutAudioChLabel,
         QStringLiteral("Audio: SDI%1 Ch%2")
             .arg(sdi)
             .arg(upperGroup ? QStringLiteral("9-16") : QStringLiteral("1-8")),
         kStatusBlack},
        {ui.mImageSdiOutFormatLabel, sdiFormat, kStatusBlue},
        {ui.mImageSdiOutColorSpaceLabel, ColorSpaceText(b.mDetectedColorSpace), kStatusBlue},
    });
    // The format ends 4 pixels before "HDMI" as drawn, as on the PAV-4K:
    // the protocol's bounding width leaves out its last letter's bearing.
    PlaceBeforeDrawnText(ui.mImageHdmiProtocolLabel, ui.mImageHdmiOutFormatLabel, 4);
    // Placement depends on the width of the drawn text, so it comes after the rows are painted.
    // The colour space label is placed here and then serves as the reference for the range label,
    // so the two calls must keep this order.
    PositionToLeftOfText(ui.mImageHdmiBitDepthLabel, ui.mImageHdmiOutColorSpaceLabel, 4);
    PositionToLeftOfText(ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutColorRangeLabel, 4);
}
} // namespace

void TulvaPanel::UpdateStatusUi()
{
    // The checks come before the parse, so a panel without a block, with configuration disabled or
    // after a failed load leaves both the block's status fields and the labels untouched.
    CTulva* block = ConnectedBlock();
    // Registers that did not arrive read 0xFF: nothing is shown from them.
    if (!block || !ConfigEnabled() || !mLastLoadWhole)
        return;
    Ui_CTulvaUi& ui = *mUi;
    // Parsing comes first because the painters read only the block, never the cache. It changes
    // the status fields of the same block that holds the settings, which lets the painters compare
    // the two.
    block->ParseHardwareStatusRegisters(RegisterCache());
    const CTulvaInputs inputs = DecodeTulvaInputs(*block);
    PaintTulvaTabs(ui, *block);
    PaintTulvaHdr(ui, *block, inputs);
    PaintTulvaSdiInLines(ui, *block, inputs);
    PaintTulvaOutputLines(ui, *block, inputs);
    // The periodic path refreshes the page without its text; the Update button passes true to have
    // the text as well.
    if (IsDebugPageShown(mTulvaDebugTabIndex))
        UpdateDebugTabTulva(false);
}

// ---- the Debug page ----

void TulvaPanel::S_TulvaDebugUpdatePushButtonChanged()
{
    UpdateDebugTabTulva(true);
}

void TulvaPanel::UpdateDebugTabTulva(bool withText)
{
    // The TULVA's sink summary has no 4K VIC lines.
    EdidStatusRegisters where;
    where.showVicFlags = false;
    // The shared debug page is given this panel's version label and text edit, along with the
    // choice to leave out the VIC flags.
    ShowDebugPage(mUi->mFpgaVersionData, mUi->mTulvaDebugTextEdit, withText, where);
}
