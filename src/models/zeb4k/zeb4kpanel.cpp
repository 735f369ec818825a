/*
 * Connects the tabs' controls to the setting slots, shows the converter's settings on them, and
 * sends the whole block again after changes. Settings flow in through LoadRegisters, which fills
 * the register image, and UpdateUi, which unpacks the image into the block and puts the block on
 * the controls. They flow out through WriteBlock, which on success packs the block back into the
 * image, so that the next refresh shows what was just written. The image counts for one connection
 * only: mImageBlock and mImageLoaded tell whether it belongs to the present block. InitUi has to
 * run before any refresh, since UpdateUi uses the pending writes and the opacity effect it makes.
 */
#include "models/zeb4k/zeb4kpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <utility>

#include "base/log/logcategories.h"
#include "models/common/controltable.h"
#include "models/common/mailboxwidgetsof.h"
#include "models/common/narrowtabs.h"
#include "models/zeb4k/zeb4kblock.h"
#include "models/zeb4k/zeb4kcodes.h"
#include "platform/runmode.h"
#include "ui_zeb4kui.h"

namespace
{
// The settings part of the register image: a change there refreshes the controls.
constexpr size_t kSettingsRegisters = 72;
constexpr uint8 kRunLength = 32;
} // namespace

// Outside any namespace: the macro declares the resource's init function.
static void InitZeb4kImages()
{
    // Qt needs this call where a resource is linked in from a static library, as nothing else
    // there refers to the resource's initializer and the linker may drop it.
    Q_INIT_RESOURCE(zeb4k);
}

Zeb4KPanel::Zeb4KPanel(MainWindow& window, QWidget* container)
    : ProbedFpgaPanel(window, container), mUi(std::make_unique<Ui_Zeb4KUi>())
{
    // Comes before setupUi, because an image loaded from a resource path that is not yet
    // registered comes out empty.
    InitZeb4kImages();
    // The forms name the Windows dialog font; the picture's marks and
    // overlays use it.
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("DejaVu Sans"));
    // Qt turns to a substitute only where the named family is not installed, so a system that has
    // the font keeps using it.
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("DejaVu Sans"));
    mUi->setupUi(container);
}

// Defined here and not in the header, because the unique_ptr needs the complete Ui_Zeb4KUi to
// delete it and the header only declares that class.
Zeb4KPanel::~Zeb4KPanel() = default;

// The pending writes and the opacity effect are made before any signal is connected: a tab change,
// even the one made further down when pages are removed, runs UpdateUi, which uses them without a
// null check. The mailbox controls may come later, since SetEnableState tests for them.
void Zeb4KPanel::InitUi()
{
    Ui_Zeb4KUi& ui = *mUi;
    // The slot that takes the typing starts the pause; the luminance edits are read only when this
    // callback runs, so it works on the text as it stands then.
    mGamutWrite = NewPendingWrite(kGamutDelayMs, [this] { return Zeb4KCalculateGamutValues(); });
    // Takes two callbacks: the first stores the whole block after the pause, the second puts the
    // converter's kept settings back when the live values are not to stay.
    mAudioChange = NewLiveChange(
        kConfigDelayMs, [this](unsigned own) { return SendBlockAgain(own); },
        &Zeb4KPanel::PutBackKeptSettings);
    // The callback asks mRefreshWrite for its own mark when it runs, not when it is made, so the
    // pointer is set by then and the mark is that of the latest start.
    mRefreshWrite =
        NewPendingWrite(kRefreshDelayMs, [this] { return RepeatLastWrite(mRefreshWrite->Own()); });
    // Made last, so flushed last: a write flushed before it that finds the
    // FPGA silent is held in it.
    KeepChangesForTheFpga();
    // The label takes ownership of the effect in setGraphicsEffect, so the pointer kept here is
    // valid only as long as the label and must not be deleted by the panel.
    mZeb4KImageOpacity = new QGraphicsOpacityEffect(ui.mImageMainLabel);
    mZeb4KImageOpacity->setOpacity(1.0);
    ui.mImageMainLabel->setGraphicsEffect(mZeb4KImageOpacity);

    connect(ui.mGroupBox, &QTabWidget::currentChanged, this, &Zeb4KPanel::Zeb4KGroupBoxChanged);
    // The signal activated comes only from a choice by the user, not from setCurrentIndex.
    // SetControlsFromBlock can therefore fill the combos without writing anything back; with
    // currentIndexChanged each refresh would start writes.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mSystemGenlockCombo, &Zeb4KPanel::Zeb4KSelectInGenlockSelect},
            {ui.mSystemIntFracCombo, &Zeb4KPanel::Zeb4KSelectInGenlockFractionalRate},
            {ui.mSDIOutLossCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlLossOfInput},
            {ui.mSystemScreenSaverCombo, &Zeb4KPanel::Zeb4KSelectScreenSaver},
            {ui.mSystemDisplayIntensityCombo, &Zeb4KPanel::Zeb4KSelectDisplayIntensity},
            {ui.mSystemScreenSaverTimeoutCombo, &Zeb4KPanel::Zeb4KSelectScreenSaverTimeout},
            {ui.mSDIInBitDepthComboBox, &Zeb4KPanel::Zeb4KSelectInSDIBitDepth},
            {ui.mSDIInRGBRangeComboBox, &Zeb4KPanel::Zeb4KSelectInSDIRGBRange},
            {ui.mSDIInColorSpaceComboBox, &Zeb4KPanel::Zeb4KSelectInSDIColorSpace},
            {ui.mSDIInAudioSRCComboBox, &Zeb4KPanel::Zeb4KSelectInSDIAudioSrc},
            {ui.mSDIInAudioNonPCMProcessingComboBox,
             &Zeb4KPanel::Zeb4KSelectInSDIAudioNonPCMProcessing},
            {ui.mSDIInAudioUnsupportedNonPCMProcessingComboBox,
             &Zeb4KPanel::Zeb4KSelectInSDIAudioUnsupportedNonPCMProcessing},
            {ui.mSDIIn3GBModeComboBox, &Zeb4KPanel::Zeb4KSelectInSDI3GBMode},
            {ui.mSDIInVideoFormatComboBox, &Zeb4KPanel::Zeb4KSelectInSDIVideoFormat},
            {ui.mSDIInTransferCombo, &Zeb4KPanel::Zeb4KSelectInSDITransfer},
            {ui.mSDIInColorimetryCombo, &Zeb4KPanel::Zeb4KSelectInSDIColorimetry},
            {ui.mHDMIInAudioSRCComboBox, &Zeb4KPanel::Zeb4KSelectInHDMIAudioSrc},
            {ui.mHDMIInNonPCMComboBox, &Zeb4KPanel::Zeb4KSelectInHDMIAudioNonPCMProcessing},
            {ui.mHDMIInUnsuppportedPCMComboBox,
             &Zeb4KPanel::Zeb4KSelectInHDMIAudioUnsupportedNonPCMProcessing},
            {ui.mHDMIInRGBRangeComboBox, &Zeb4KPanel::Zeb4KSelectInHDMIRGBRange},
            {ui.mHDMIInEDIDYcbrSupportCombo, &Zeb4KPanel::Zeb4KSelectEDIDYCbCrSupport},
            {ui.mHDMIInEDIDMaxAudCombo, &Zeb4KPanel::Zeb4KSelectEDIDMaxAudioChannels},
            {ui.mHDMIInEDIDFrameRateCombo, &Zeb4KPanel::Zeb4KSelectEDIDFrameRate},
            {ui.mHDMIInEDIDVideoFormatCombo, &Zeb4KPanel::Zeb4KSelectEDIDPreferredVideoFormat},
            {ui.mHDMIInTransferCombo, &Zeb4KPanel::Zeb4KSelectInHDMITransfer},
            {ui.mHDMIInColorimetryCombo, &Zeb4KPanel::Zeb4KSelectInHDMIColorimetry},
            {ui.mScalerFrameRateComboBox, &Zeb4KPanel::Zeb4KSelectScalerFrameRate},
            {ui.mScalerOutputCombobox, &Zeb4KPanel::Zeb4KSelectScalerPreferredVideoFormat},
            {ui.mScalerAspectComboBox, &Zeb4KPanel::Zeb4KSelectScalerSDAspectConvert},
            {ui.mScalerSourceCombo, &Zeb4KPanel::Zeb4KSelectScalerSource},
            {ui.mScalerUpConvertComboBox, &Zeb4KPanel::Zeb4KSelectScalerSDUpFromSD},
            {ui.mScalerDownConvertComboBox, &Zeb4KPanel::Zeb4KSelectScalerDownToSD},
            {ui.mHDRHDMIColorimetryCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIHDRColorimetry},
            {ui.mHDRHDMIMetaCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIHDRMetadata},
            {ui.mHDRHDMISDRHDRCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIHDREOTF},
            {ui.mSDIOut3GBCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControl3GMode},
            {ui.mSDIOutPadCropCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlPadCrop},
            {ui.mSDIOutSourceCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlSource},
            {ui.mSDIOutBitDepthCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlBitDepth},
            {ui.mSDIOutRGBRangeCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlRGBRange},
            {ui.mSDIOutHDMIAudioCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlHDMIAudioAssign},
            {ui.mSDIOutColorSpaceCombo, &Zeb4KPanel::Zeb4KSelectOutSDIControlColorSpace},
            {ui.mSDIOutTransferCombo, &Zeb4KPanel::Zeb4KSelectOutSDITransfer},
            {ui.mSDIOutColorimetryCombo, &Zeb4KPanel::Zeb4KSelectOutSDIHDRColorimetry},
            {ui.mHDMIOutPadCropCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlPadCrop},
            {ui.mHDMIOutSourceCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlSource},
            {ui.mHDMIOutBitDepthCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlBitsPerPixel},
            {ui.mHDMIOutRGBRangeCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlRGBRange},
            {ui.mHDMIOutColorSpaceCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlColorSpace},
            {ui.mHDMIOutLossCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlLossOfInput},
            {ui.mHDMIOuthdmiDVICombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlHDMI_DVI},
            {ui.mHDMIOut14_20Combo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlHDMIVersion},
            {ui.mHDMIOutSDIAudioCombo, &Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioSelect},
            {ui.mHDMIOutAudioChanCountCombo,
             &Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioChannelCount},
        });
    // Unlike the combos' signal, valueChanged also comes from setValue in a refresh. The
    // mShowingBlock flag is raised there so that the audio slots can tell a refresh from the
    // user's input.
    WireControls(
        this, qOverload<int>(&QSpinBox::valueChanged),
        {
            {ui.mSDIOutMuteDelaySpinBox, &Zeb4KPanel::Zeb4KSelectOutSDIControlAudioMuteDelay},
            {ui.mHDMIOutAudioDelaySpinBox, &Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioMuteDelay},
        });
    WireControls(
        this, qOverload<double>(&QDoubleSpinBox::valueChanged),
        {
            {ui.mSDIOutAudioOffsetSpinBox, &Zeb4KPanel::Zeb4KSelectOutSDIControlAudioOffset},
            {ui.mHDMIOutAudioOffsetSpinBox, &Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioOffset},
        });
    // A setChecked call in a refresh does not emit clicked, so these two need no guard against
    // writing back.
    WireControls(this, &QCheckBox::clicked,
                 {
                     {ui.mSDIOutPtoPSFCheckBox, &Zeb4KPanel::Zeb4KSelectOutSDIControlPtoPsF},
                     {ui.mSDIOutSDI2LoopCheck, &Zeb4KPanel::Zeb4KSelectOutSDIControlSDIOut2Loop},
                 });
    // The signal textEdited is not emitted by setText, so values the panel shows itself do not
    // start the luminance pause; only typing does.
    WireControls(this, &QLineEdit::textEdited,
                 {
                     {ui.mMaxDispMastLumLineEdit, &Zeb4KPanel::Zeb4KSetGamutTimer},
                     {ui.mMaxCllLineEdit, &Zeb4KPanel::Zeb4KSetGamutTimer},
                     {ui.mMinDispMastLumLineEdit, &Zeb4KPanel::Zeb4KSetGamutTimer},
                     {ui.mMaxFallLineEdit, &Zeb4KPanel::Zeb4KSetGamutTimer},
                 });
    // Comes on Return and on loss of focus; the slot takes the focus away in the first case.
    WireControls(this, &QLineEdit::editingFinished,
                 {
                     {ui.mMaxDispMastLumLineEdit, &Zeb4KPanel::Zeb4KOSXLineEditLostFocus},
                     {ui.mMaxCllLineEdit, &Zeb4KPanel::Zeb4KOSXLineEditLostFocus},
                     {ui.mMinDispMastLumLineEdit, &Zeb4KPanel::Zeb4KOSXLineEditLostFocus},
                     {ui.mMaxFallLineEdit, &Zeb4KPanel::Zeb4KOSXLineEditLostFocus},
                 });
    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mGamutReset, &Zeb4KPanel::Zeb4KResetConfigurableMetadata},
            {ui.mZeb4KDebugUpdatePushButton, &Zeb4KPanel::Zeb4KDebugUpdatePushButtonChanged},
        });

    mMailbox = NewMailboxControls(MailboxWidgetsOf(ui));

    // The Update button, Info Set and Recall and the run-mode rule; the
    // page change is tracked by Zeb4KGroupBoxChanged.
    InitCommonUi(CommonWidgetsOf(ui), 0);
    // An Info Set is sent once more and refreshed with the next delayed send.
    WireControls(this, &QPushButton::clicked,
                 {
                     {ui.mInfoSetNamePushButton, &Zeb4KPanel::Zeb4KUpdateUI_Delayed},
                     {ui.mInfoSetTypePushButton, &Zeb4KPanel::Zeb4KUpdateUI_Delayed},
                     {ui.mInfoSetAssemblyPushButton, &Zeb4KPanel::Zeb4KUpdateUI_Delayed},
                     {ui.mInfoSetSnPushButton, &Zeb4KPanel::Zeb4KUpdateUI_Delayed},
                 });
    ui.mImageUpdateInProgressLabel->hide();

    // Below developer mode the Debug and Scaler pages go; the developer's
    // nine keep every title in view with narrower tabs.
    UseNarrowTabs(ui.mGroupBox);
    // Also serves as a flag: -1 means there is no Debug page, and UpdateUi then leaves out its
    // refresh.
    mZeb4KDebugTabIndex = ui.mGroupBox->indexOf(ui.mZeb4KDebugTab);
    const int scalerIndex = ui.mGroupBox->indexOf(ui.mZeb4KScalerTab);
    if (RunMode() <= kManufacturingMode && mZeb4KDebugTabIndex >= 0)
    {
        const int current = ui.mGroupBox->currentIndex();
        // Leaves a page that is about to go, or one that stands behind it, before the removal, so
        // that the tab widget does not pick the next current page itself.
        if (current >= mZeb4KDebugTabIndex || current >= scalerIndex)
            ui.mGroupBox->setCurrentIndex(0);
        // Both indexes were taken before either removal. Taking the Scaler page out first leaves
        // the Debug index right only while the Scaler page stands behind the Debug page in the
        // form; if the form's order changes, this order has to change too. A removed page is
        // hidden but not deleted, so the ui pointers to its controls stay valid and a refresh may
        // still set them.
        ui.mGroupBox->removeTab(scalerIndex);
        ui.mGroupBox->removeTab(mZeb4KDebugTabIndex);
        mZeb4KDebugTabIndex = -1;
    }

    // Rows the converter does not offer (the EDID frame rate follows the
    // preferred format).
    for (QWidget* widget : {static_cast<QWidget*>(ui.mScalerUpConvertLabel),
                            static_cast<QWidget*>(ui.mScalerUpConvertComboBox),
                            static_cast<QWidget*>(ui.mScalerUpConvertStatusLabel),
                            static_cast<QWidget*>(ui.mScalerDownConvertLabel),
                            static_cast<QWidget*>(ui.mScalerDownConvertComboBox),
                            static_cast<QWidget*>(ui.mScalerDownConvStatusLabel),
                            static_cast<QWidget*>(ui.mScalerAspectLabel),
                            static_cast<QWidget*>(ui.mScalerAspectComboBox),
                            static_cast<QWidget*>(ui.mScalerAspectStatusLabel),
                            static_cast<QWidget*>(ui.mSystemIntFracLabel),
                            static_cast<QWidget*>(ui.mSystemIntFracCombo),
                            static_cast<QWidget*>(ui.mSystemIntFracStatusLabel),
                            static_cast<QWidget*>(ui.mHDMIInEDIDFrameRateLabel),
                            static_cast<QWidget*>(ui.mHDMIInEDIDFrameRateCombo),
                            static_cast<QWidget*>(ui.mSDIOutTransferLabel),
                            static_cast<QWidget*>(ui.mSDIOutTransferCombo),
                            static_cast<QWidget*>(ui.mSDIOutTransferStatusLabel),
                            static_cast<QWidget*>(ui.mSDIOutColorimetryLabel),
                            static_cast<QWidget*>(ui.mSDIOutColorimetryCombo),
                            static_cast<QWidget*>(ui.mSDIOutColorimetryStatusLabel),
                            static_cast<QWidget*>(ui.mHDMIOutLossLabel),
                            static_cast<QWidget*>(ui.mHDMIOutLossCombo),
                            static_cast<QWidget*>(ui.mHDMIOutLossStatusLabel),
                            static_cast<QWidget*>(ui.mHDMIOutAudDelayLabel),
                            static_cast<QWidget*>(ui.mHDMIOutAudioDelaySpinBox),
                            static_cast<QWidget*>(ui.mSDIOutMuteDelayLabel_3)})
        widget->hide();
}

// Brings the panel in line with the block in a fixed order: a new connection is noticed first,
// then the probing starts, then the settings are shown and last the enabled state, which depends
// on the safe-boot flag set just before. A pending luminance edit ends the refresh halfway.
void Zeb4KPanel::UpdateUi()
{
    UpdateCommonPanes();
    CZeb4K* block = Block<CZeb4K>();
    // The stored pointer is only compared, not followed, so it does no harm once its block is
    // gone.
    if (block != mImageBlock)
    {
        // A new connection: its controls wait for its first register image.
        mImageBlock = block;
        // Without this the controls would show the registers of the converter connected before.
        mImageLoaded = false;
    }
    // Once no job holds the link, the block stops trusting the FPGA.
    if (block && block->FirstWrite() && !IsJobRunning())
        block->mProbe.StartProbing();
    if (mZeb4KDebugTabIndex >= 0 && mUi->mGroupBox->currentWidget() == mUi->mZeb4KDebugTab)
        UpdateDebugTabZeb4K(false);
    // A luminance value being typed waits for its write. Until then neither the block nor the
    // controls nor the enabled state is touched, so the registers cannot replace what the edit is
    // compared with. LoadRegisters makes the same test before it asks for a refresh.
    if (mGamutWrite->IsPending())
        return;
    if (block && IsConnected() && ConfigEnabled())
    {
        uint8 major = 0;
        uint8 minor = 0;
        // Safe boot is a release version that could be read and has major number 0: 0.7 sets the
        // flag, 1.0 clears it, and a version that cannot be read clears it too. SetEnableState
        // uses the flag.
        block->mSafeBoot = ReleaseVersion(major, minor) && major == 0;
        // Until the FPGA answers, the block read holds the settings the
        // converter keeps; a change that waits for the FPGA is in the block,
        // not yet in the converter's image.
        if (!block->FpgaAnswered() || block->HasWaitingChange())
            SetControlsFromBlock(*block);
        else if (mImageLoaded)
        {
            // Overwrites the block's settings with what the image holds. This is why a waiting
            // change must not reach this branch, and why RepeatLastWrite restores the settings
            // written last before it sends the block again.
            block->StreamIn_Immediate(RegisterCache());
            SetControlsFromBlock(*block);
        }
    }
    SetEnableState(ConfigEnabled(), false);
}

// Puts the block's codes on the controls without sending the combos and check boxes back to the
// converter. Codes that equal the row go in as they are; the others pass through the Zeb4KCodes
// functions, which turn a code into a row.
void Zeb4KPanel::SetControlsFromBlock(const CZeb4K& b)
{
    using namespace Zeb4KCodes;
    Ui_Zeb4KUi& ui = *mUi;
    const std::pair<QComboBox*, int> combos[] = {
        {ui.mSystemGenlockCombo, b.mInGenlockSelect},
        {ui.mSystemIntFracCombo, b.mInGenlockFractionalRate},
        {ui.mSystemScreenSaverCombo, ScreenSaverIndex(b.mScreenSaverControlScreenSaver)},
        {ui.mSystemDisplayIntensityCombo, b.mScreenSaverControlDisplayIntensity},
        {ui.mSystemScreenSaverTimeoutCombo, b.mScreenSaverControlTimeout},
        {ui.mScalerSourceCombo, b.mScalerSource},
        {ui.mScalerOutputCombobox, ScalerFormatIndex(b.mScalerPreferredVideoFormat)},
        {ui.mScalerFrameRateComboBox, b.mScalerFrameRate},
        {ui.mSDIOutLossCombo, b.mInSystemLossOfSignal},
        {ui.mSDIInBitDepthComboBox, DepthIndex(b.mInSDIBitDepth)},
        {ui.mSDIInRGBRangeComboBox, b.mInSDIRGBRange},
        {ui.mSDIInColorSpaceComboBox, b.mInSDIColorSpace},
        {ui.mSDIInAudioSRCComboBox, b.mInSDIAudioSrc},
        {ui.mSDIInAudioNonPCMProcessingComboBox, b.mInSDIAudioNonPCMProcessing},
        {ui.mSDIInAudioUnsupportedNonPCMProcessingComboBox,
         b.mInSDIAudioUnsupportedNonPCMProcessing},
        {ui.mSDIIn3GBModeComboBox, b.mInSDI3GBMode},
        {ui.mSDIInVideoFormatComboBox, b.mInSDIVideoFormat},
        {ui.mSDIInTransferCombo, InputTransferIndex(b.mInSDIEOTF)},
        {ui.mSDIInColorimetryCombo, InputColorimetryIndex(b.mInSDIColorimetry)},
        {ui.mHDMIInAudioSRCComboBox, b.mInHDMIAudioSrc},
        {ui.mHDMIInNonPCMComboBox, b.mInHDMIAudioNonPCMProcessing},
        {ui.mHDMIInUnsuppportedPCMComboBox, b.mInHDMIAudioUnsupportedNonPCMProcessing},
        {ui.mHDMIInRGBRangeComboBox, b.mInHDMIRGBRange},
        {ui.mHDMIInTransferCombo, InputTransferIndex(b.mInHDMIEOTF)},
        {ui.mHDMIInColorimetryCombo, InputColorimetryIndex(b.mInHDMIColorimetry)},
        {ui.mHDMIInEDIDVideoFormatCombo,
         EdidPreferredFormatIndex(b.mEDIDPreferredVideoFormat, b.mEDIDFrameRate)},
        // The hidden frame-rate combo, set by the preferred format too.
        {ui.mHDMIInEDIDFrameRateCombo, EdidFrameRateIndex(b.mEDIDFrameRate)},
        {ui.mHDMIInEDIDYcbrSupportCombo, b.mEDIDYCbCrSupport},
        {ui.mHDMIInEDIDMaxAudCombo, b.mEDIDMaxAudioChannels},
        {ui.mScalerUpConvertComboBox, b.mScalerSDUpFromSD},
        {ui.mScalerDownConvertComboBox, b.mScalerDownToSD},
        {ui.mScalerAspectComboBox, b.mScalerSDAspectConvert},
        {ui.mHDRHDMISDRHDRCombo, OutputTransferIndex(b.mOutHDMIHDREotf)},
        {ui.mHDRHDMIColorimetryCombo, OutputColorimetryIndex(b.mOutHDMIHDRColorimetry)},
        {ui.mHDRHDMIMetaCombo, b.mOutHDMIHDRMetadata},
        {ui.mSDIOutSourceCombo, b.mOutSDIControlSource},
        {ui.mSDIOut3GBCombo, b.mOutSDIControl3GMode},
        {ui.mSDIOutPadCropCombo, SdiPadCropIndex(b.mOutSDIControlPadCrop)},
        {ui.mSDIOutBitDepthCombo, DepthIndex(b.mOutSDIControlBitDepth)},
        {ui.mSDIOutRGBRangeCombo, b.mOutSDIControlRGBRange},
        {ui.mSDIOutColorSpaceCombo, b.mOutSDIControlColorSpace},
        {ui.mSDIOutHDMIAudioCombo, b.mOutSDIControlHDMIAudioAssign},
        {ui.mSDIOutTransferCombo, OutputTransferIndex(b.mOutSDIHDREotf)},
        {ui.mSDIOutColorimetryCombo, OutputColorimetryIndex(b.mOutSDIHDRColorimetry)},
        {ui.mHDMIOutSourceCombo, b.mOutHDMIControlSource},
        {ui.mHDMIOutPadCropCombo, b.mOutHDMIControlPadCrop},
        {ui.mHDMIOutBitDepthCombo, b.mOutHDMIControlBitsPerPixel},
        {ui.mHDMIOutRGBRangeCombo, b.mOutHDMIControlRGBRange},
        {ui.mHDMIOutColorSpaceCombo, b.mOutHDMIControlColorSpace},
        {ui.mHDMIOutLossCombo, b.mOutHDMIControlLossOfInput},
        {ui.mHDMIOuthdmiDVICombo, b.mOutHDMIControlHDMI_DVI},
        {ui.mHDMIOut14_20Combo, b.mOutHDMIControlHDMIVersion},
        {ui.mHDMIOutSDIAudioCombo, b.mOutHDMIControlAudioSelect},
        {ui.mHDMIOutAudioChanCountCombo, b.mOutHDMIControlAudioChannelCount},
    };
    // An index past the items shows none; a negative one would keep the
    // old item, so it too shows none.
    for (const auto& [combo, index] : combos)
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    ui.mSDIOutPtoPSFCheckBox->setChecked(b.mOutSDIControlPtoPsF != 0);
    ui.mSDIOutSDI2LoopCheck->setChecked(b.mOutSDIControlSDIOut2Loop != 0);
    // Not blocked: a changed spin box writes its (capped) value back, as
    // the panel's own write.
    const QScopedValueRollback<bool> showing(mShowingBlock, true);
    // The low byte of the member is read as a signed number: a stored 254 becomes -2 and a stored
    // 5 stays 5. Without the two casts a negative delay would come out as a large positive one and
    // be capped by the spin box.
    ui.mSDIOutMuteDelaySpinBox->setValue(int(int8_t(uint8(b.mInSystemMuteDelay))));
    ui.mHDMIOutAudioDelaySpinBox->setValue(int(int8_t(uint8(b.mOutHDMIControlAudioMuteDelay))));
    ui.mSDIOutAudioOffsetSpinBox->setValue(
        AudioOffsetFrames(b.mOutSDIControlAudioOffsetHigh, b.mOutSDIControlAudioOffsetLow));
    ui.mHDMIOutAudioOffsetSpinBox->setValue(
        AudioOffsetFrames(b.mOutHDMIControlAudioOffsetHigh, b.mOutHDMIControlAudioOffsetLow));
}

// Safe boot overrides enable: the controls then stay off whatever the caller asks. The warning and
// the faded picture are set on each call, while the walk through the widgets below happens only
// when the state changes.
void Zeb4KPanel::SetEnableState(bool enable, bool show)
{
    Q_UNUSED(show);
    Ui_Zeb4KUi& ui = *mUi;
    const CZeb4K* block = Block<CZeb4K>();
    const bool safe = block && block->mSafeBoot;
    ui.mImageSafebootWarningLabel->setVisible(safe);
    mZeb4KImageOpacity->setOpacity(safe ? kSafeBootOpacity : 1.0);
    const bool state = enable && !safe;
    // This one combo stands for all the setting controls and records the state set last. It must
    // therefore stay among the controls the loop below switches, or the test would no longer match
    // the rest.
    if (ui.mSDIInBitDepthComboBox->isEnabled() == state)
        return;

    // The setting controls, but the four of rows that stay hidden.
    const QWidget* const hiddenRows[] = {ui.mSystemIntFracCombo, ui.mScalerUpConvertComboBox,
                                         ui.mScalerDownConvertComboBox, ui.mScalerAspectComboBox};
    // The search goes through all levels below the tab widget, so it also finds the controls
    // within group boxes on the pages.
    for (QWidget* widget : mUi->mGroupBox->findChildren<QWidget*>())
    {
        // Line edits and the reset button count only when they sit directly in the HDMI HDR output
        // box. Other line edits, among them the ones inside spin boxes, and other buttons keep the
        // state they have.
        const bool control = qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QAbstractSpinBox*>(widget) ||
                             qobject_cast<QCheckBox*>(widget) ||
                             (widget->parentWidget() == ui.mHDRHDMIOutGroupBox &&
                              (qobject_cast<QLineEdit*>(widget) || widget == ui.mGamutReset));
        if (control &&
            std::find(std::begin(hiddenRows), std::end(hiddenRows), widget) == std::end(hiddenRows))
            widget->setEnabled(state);
    }
    // The status labels, but those of rows that stay hidden and the Debug
    // page's; with them the unit labels and the infoframe answer.
    const QWidget* const keptLabels[] = {
        ui.mSystemIntFracStatusLabel,  ui.mScalerUpConvertStatusLabel,
        ui.mScalerDownConvStatusLabel, ui.mScalerAspectStatusLabel,
        ui.mSDIOutTransferStatusLabel, ui.mSDIOutColorimetryStatusLabel,
        ui.mHDMIOutLossStatusLabel,    ui.mZeb4KPicxo1StatusLabel,
        ui.mZeb4KPicxo2StatusLabel};
    for (QLabel* label : Container()->findChildren<QLabel*>())
    {
        const QString name = label->objectName();
        // The object name in the form decides: a new status label is switched here if its name
        // ends in one of these three, with the same upper and lower case. A name such as
        // mSDIOutMuteDelayLabel_2 matches none, so labels of that kind are listed by hand below.
        const bool status = name.endsWith(QLatin1String("StatLabel")) ||
                            name.endsWith(QLatin1String("StatusLabel")) ||
                            name.endsWith(QLatin1String("StatTag"));
        // Without the exceptions, enabling the panel would call setVisible(true) on labels InitUi
        // hid and leave a status text standing without its row.
        if (status &&
            std::find(std::begin(keptLabels), std::end(keptLabels), label) == std::end(keptLabels))
            label->setVisible(state);
    }
    for (QLabel* label : {ui.mSDIOutMuteDelayLabel_2, ui.mSDIOutAudioOffsetLabel_2,
                          ui.mSDIOutAudioOffsetLabel_3, ui.mHDRHDMIInInfoFrameDetectedText})
        label->setVisible(state);
    if (mMailbox)
        mMailbox->SetEnabled(state);
}

// Reads the registers into the image and refreshes the controls when a setting differs from
// before. Where there is nothing to read now it returns kOk, so the caller does not take a skipped
// read for a failure.
CCmdEngine::ResultCode Zeb4KPanel::LoadRegisters(const CCmdEngine& engine)
{
    CZeb4K* block = Block<CZeb4K>();
    // The flag is up while WriteBlock is inside its write; a status tick that arrives then must
    // not read registers that are about to change.
    if (!block || block->mWriting)
        return CCmdEngine::kOk;
    // While probing, this tick's probe read decides.
    if (!FpgaStatusReadable(*block, engine.mProtocol))
        return CCmdEngine::kOk;

    // All or nothing: one failed run keeps the whole image as it was.
    uint8 settings[kSettingsRegisters];
    // Load replaces the image in place, so the old settings are copied out first to have something
    // to compare with afterwards.
    std::copy_n(RegisterCache(), kSettingsRegisters, settings);
    const CCmdEngine::ResultCode result = StatusImage().Load(
        RegisterRunsOf(0, 255, kRunLength), CStatusImage::kAllOrNothing,
        [](int run, CCmdEngine::ResultCode failure)
        {
            qCDebug(lcPanel).noquote()
                << QStringLiteral("#%1 bad result %2").arg(run + 1).arg(int(failure));
        });
    // On failure mImageLoaded stays as it was: after an earlier good load the controls keep
    // following that image, and before a first one they keep waiting.
    if (result != CCmdEngine::kOk)
    {
        qCDebug(lcPanel).noquote() << "Bad Result found - not writing to mStatusRegisters";
        return result;
    }
    // The first good load of a connection always counts as a change. After that only registers 0
    // to 71 are compared: a new value in register 71 refreshes the controls, one in register 72
    // does not.
    const bool settingsChanged =
        !mImageLoaded || !std::equal(settings, settings + kSettingsRegisters, RegisterCache());
    // Both members are set before UpdateUi runs. Otherwise UpdateUi would take the block for a new
    // connection, clear mImageLoaded and leave the controls without the image just read.
    mImageBlock = block;
    mImageLoaded = true;
    if (!mGamutWrite->IsPending() && settingsChanged)
        UpdateUi();
    return CCmdEngine::kOk;
}

void Zeb4KPanel::UpdateStarting()
{
    if (CZeb4K* block = Block<CZeb4K>())
        block->mProbe.Rearm();
    // The update owns the link from now on: the window wrote what waited,
    // and what the refresh after it rearmed is not written into the update.
    CancelPendingWrites();
}

// The pending writes go first, so that no pause can run out and write from a panel that is being
// taken down.
void Zeb4KPanel::TerminateUi()
{
    CancelPendingWrites();
    ProbedFpgaPanel::TerminateUi();
}

// Cancels and does not flush: what still waits for its pause is dropped, not sent. A caller that
// wants it written has to flush it before.
void Zeb4KPanel::CancelPendingWrites()
{
    mGamutWrite->Cancel();
    mAudioChange->Cancel();
    mRefreshWrite->Cancel();
}

// The probe is rearmed before the button's own handling starts, which is called directly in
// ModelPanel.
void Zeb4KPanel::UpdatePushButtonChanged()
{
    if (CZeb4K* block = Block<CZeb4K>())
        block->mProbe.Rearm();
    ModelPanel::UpdatePushButtonChanged();
}

// Sends now what waits for the refresh pause or the audio pause. The luminance edits are not part
// of it and keep their own pause.
void Zeb4KPanel::Zeb4KUpdateConfig()
{
    // One send for both: the audio change's store sends the whole block.
    mRefreshWrite->Cancel();
    // Flush stores at once through SendBlockAgain, which sends the whole block, so a repeat of the
    // last write next to it would send the same block twice.
    if (mAudioChange->IsPending())
        mAudioChange->Flush();
    else
        RepeatLastWrite(kOwnWrite);
}

// Does not go through the restore in RepeatLastWrite, which is meant for settings already written
// and would replace the change that has waited in the block.
bool Zeb4KPanel::WriteKeptChange(unsigned own)
{
    return SendBlockAgain(own);
}

// True also when there is nothing to put back, because the block is of another model or no engine
// is there; false asks for another try, as the kept settings could not be read or were not taken.
bool Zeb4KPanel::PutBackKeptSettings(CConfigBlockIF& connected)
{
    auto* block = dynamic_cast<CZeb4K*>(&connected);
    const CCmdEngine* engine = Engine();
    if (!block || !engine)
        return true;
    // The converter's registers run what it does not keep: what it keeps is
    // read from its block (its image shows what it runs) and goes live.
    if (ConverterNotAnswering() || !block->ReadKeptSettings(engine->mProtocol))
        return false;
    // Written live but not stored, since these values come from what the converter already keeps.
    // When they are taken, WriteBlock has packed them into a loaded image, so the refresh after it
    // shows these values and not the ones being undone.
    const bool taken = WriteBlock(*block, kLive | kOwnWrite);
    UpdateUi();
    return taken;
}

// Stores the whole block as it stands, with the caller's mark added. No block to write counts as
// done and gives true. The refresh is asked for whether or not the block was taken, so the
// controls show the outcome either way.
bool Zeb4KPanel::SendBlockAgain(unsigned own)
{
    // Nothing for a converter gone or another model's block.
    CZeb4K* block = WritableBlock();
    if (!block)
        return true;
    const bool taken = WriteBlock(*block, kStored | own);
    RequestRefresh();
    return taken;
}

// For example, a setting is written as 3 and a refresh then reads the old 1 from the registers
// into the block. The restore brings the 3 back before the send; without it the repeat would store
// the 1 and undo the user's change.
bool Zeb4KPanel::RepeatLastWrite(unsigned own)
{
    // A change held for the FPGA waits in the block and goes as it is.
    CZeb4K* block = WritableBlock();
    if (block && !block->HasWaitingChange())
        RestoreLastWritten(*block);
    return SendBlockAgain(own);
}

// Only starts the pause; the repeat itself runs later through RepeatLastWrite.
void Zeb4KPanel::Zeb4KUpdateUI_Delayed()
{
    // An Info field was set: the block goes once more as the panel's own.
    mRefreshWrite->StartOwn(kRefreshDelayMs);
}

// Moving the focus to the tab widget takes it from a line edit on the page being left, so that
// edit's input ends before the refresh.
void Zeb4KPanel::Zeb4KGroupBoxChanged(int index)
{
    mUi->mGroupBox->setFocus(Qt::OtherFocusReason);
    GroupBoxChanged(index);
    UpdateUi();
}

// Return ends the input but leaves the focus in the edit, so it is dropped here. Losing the focus
// can emit editingFinished again; by then hasFocus is false, which stops a second round. Called
// other than by a signal, sender() is null and nothing happens.
void Zeb4KPanel::Zeb4KOSXLineEditLostFocus()
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (edit && edit->hasFocus())
        edit->clearFocus();
}

// The one place that writes the block and keeps the image in step with it. A write that is not
// taken leaves the image alone, so the next refresh from it shows the settings from before.
bool Zeb4KPanel::WriteBlock(CZeb4K& block, unsigned how)
{
    // Stays up for the whole write, so that LoadRegisters, should it be called meanwhile, returns
    // without reading.
    block.mWriting = true;
    const bool taken = Write(block, how);
    block.mWriting = false;
    // The converter mirrors what it took; a refresh before the next status
    // tick must not bring the old settings back (a spin box set back would
    // write its old value live).
    if (taken && mImageLoaded)
    {
        // Works on a copy of the whole image, so registers that PackIntoImage does not set keep
        // the values read last. Before the first load there is no image of this connection to
        // amend, hence the test on mImageLoaded.
        uint8 image[CStatusImage::kSize];
        std::copy_n(RegisterCache(), CStatusImage::kSize, image);
        block.PackIntoImage(image);
        // The next load compares its settings with this image: a converter that reports what was
        // just written causes no refresh, one that reports something else does.
        StatusImage().Store(0, image, CStatusImage::kSize);
    }
    return taken;
}
