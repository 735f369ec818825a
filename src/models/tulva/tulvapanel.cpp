#include "models/tulva/tulvapanel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

#include "models/common/audiooffsetpair.h"
#include "models/common/gamut.h"
#include "models/common/hdroverride.h"
#include "models/common/hdrtexts.h"
#include "models/common/modelimages.h"
#include "models/common/panel4kwidgets.h"
#include "models/common/pav4kdebugtext.h"
#include "models/common/pav4kstatus.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/tulva/tulvablock.h"
#include "platform/runmode.h"
#include "ui_tulvaui.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitTulvaImages()
{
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
    const bool eotf =
        block.mHdrMode == 0 || block.mHdmiOutEotfStatus == (block.mHdrMode == 1 ? 0 : block.mEotf);
    const bool colorimetry =
        block.mColorimetry == 0 || block.mHdmiOutColorimetryStatus == block.mColorimetry;
    return eotf && colorimetry;
}
} // namespace

QString GetTulvaInHdrString(const uint8* registers, int colorimetry, int transfer, uint8 reg)
{
    return Pav4kPlusGetInHdrString(registers, colorimetry, transfer, reg);
}

TulvaPanel::TulvaPanel(MainWindow& window, QWidget* container)
    : Panel4k(window, container), mUi(std::make_unique<Ui_CTulvaUi>())
{
    InitModelImages();
    InitTulvaImages();
    mUi->setupUi(container);
}

TulvaPanel::~TulvaPanel() = default;

void TulvaPanel::InitUi()
{
    Ui_CTulvaUi& ui = *mUi;
    mTulvaConfigTimer = NewSingleShotTimer();
    mTulvaGamutTimer = NewSingleShotTimer();

    SetMetadataValidators(Edits(), this);

    ConnectSharedSettings(ui);
    const auto activated = qOverload<int>(&QComboBox::activated);
    connect(ui.mInputRGBRangeComboBox, activated, this, &TulvaPanel::S_TulvaSelectVideoInRGBRange);
    connect(ui.mOutput4kConvertComboBox, activated, this,
            &TulvaPanel::S_TulvaSelectOutput4kConvert);
    connect(ui.mOutputSdiPassthroughComboBox, activated, this,
            &TulvaPanel::S_TulvaSelectOutputSdiPassthrough);
    connect(ui.mOutputSdi3GModeComboBox, activated, this,
            &TulvaPanel::S_TulvaSelectOutputSdi3gMode);
    connect(ui.mOutputP2IComboBox, activated, this, &TulvaPanel::S_TulvaSelectOutputP2I);
    connect(ui.mOutputEdgeFilteringComboBox, activated, this,
            &TulvaPanel::S_TulvaSelectOutputEdgeFiltering);
    connect(ui.mOutputColorDitherComboBox, activated, this,
            &TulvaPanel::S_TulvaSelectOutputDitherMode);
    connect(ui.mWcgSelectComboBox, activated, this, &TulvaPanel::S_TulvaSelectWcgOnOff);
    connect(ui.mMetadataComboBox, activated, this, &TulvaPanel::S_TulvaSelectMetadataSrc);
    connect(ui.mEotfSelectComboBox, activated, this, &TulvaPanel::S_TulvaSelectEotfMode);

    ConnectMetadataPage(ui, Edits(), mTulvaGamutTimer, this, &TulvaPanel::S_TulvaSelectGamut,
                        &TulvaPanel::S_TulvaSetGamut, &TulvaPanel::S_TulvaSetGamutTimer);

    connect(ui.mInputAudioSourceComboBox, activated, this,
            &TulvaPanel::S_TulvaSelectInputAudioSource);
    mAudioOffset = NewAudioOffset(ui.mOutputAudioDelaySlider, ui.mOutputAudioDelaySpinBox,
                                  mTulvaConfigTimer, kAudioOffsetMinimum, kAudioOffsetMaximum);

    connect(ui.mTulvaDebugUpdatePushButton, &QPushButton::clicked, this,
            &TulvaPanel::S_TulvaDebugUpdatePushButtonChanged);
    connect(mTulvaConfigTimer, &QTimer::timeout, this, &TulvaPanel::S_TulvaUpdateConfig);

    InitCommonUi(CommonWidgetsOf(ui));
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
    if (block && ConfigEnabled())
    {
        ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputVideoRGBRange);
        ShowSharedSettings(ui, *block);
        ui.mOutput4kConvertComboBox->setCurrentIndex(block->mOutput4kCvtMode);
        ui.mOutputSdiPassthroughComboBox->setCurrentIndex(block->mOutputSdiPassthrough);
        ui.mOutputSdi3GModeComboBox->setCurrentIndex(block->mOutputSdi3gMode);
        ui.mOutputEdgeFilteringComboBox->setCurrentIndex(block->mEdgeFiltering);
        ui.mOutputP2IComboBox->setCurrentIndex(block->mP2iEnable ? 1 : 0);
        ui.mOutputColorDitherComboBox->setCurrentIndex(block->mOutputVideoDitherMode ? 1 : 0);
        ui.mInputAudioSourceComboBox->setCurrentIndex(GetInputAudioSDISrcPav4kDerivatives(
            block->mInputAudioSDISource, block->mInputAudioChannelSource));
        // Not blocked: a slider that moves stores the value and restarts the
        // debounce, so the block goes out once more.
        mAudioOffset->Show(block->mOutputAudioDelay);
        ShowHdrPage(*block);
    }
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void TulvaPanel::ShowHdrPage(CTulva& block)
{
    Ui_CTulvaUi& ui = *mUi;
    const auto values = block.Chromaticities();
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        block.mSavedGamutText[size_t(i)] = ChromaticityText(*values[size_t(i)]);

    ui.mWcgSelectComboBox->setCurrentIndex(ColorimetryIndexOf(block.mColorimetry));
    ui.mEotfSelectComboBox->setCurrentIndex(EotfIndexOf(block.mHdrMode, block.mEotf));
    ui.mMetadataComboBox->setCurrentIndex(block.mHdrMetaSource);

    const auto edits = Edits().chromaticity;
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        edits[size_t(i)]->setText(ReformatChromaticity(
            GetSavedGamutStringTulva(block, QLatin1String(kGamutKeys[size_t(i)]))));
    ui.mMaxDispMastLumLineEdit->setText(QString::number(block.mMaxDisplayMasteringLuminance));
    ui.mMaxCllLineEdit->setText(QString::number(block.mMaxContentLightLevel));
    ui.mMaxFallLineEdit->setText(QString::number(block.mMaxFrameAverageLightLevel));
    ui.mMinDispMastLumLineEdit->setText(
        QString::asprintf("%0.6f", block.mMinDisplayMasteringLuminance / 10000.0));
}

void TulvaPanel::SetEnableState(bool enable, bool showStatus)
{
    Ui_CTulvaUi& ui = *mUi;
    std::vector<QWidget*> controls = Shared4kControlsOf(ui);
    controls.insert(controls.end(), {ui.mOutput4kConvertComboBox, ui.mOutputEdgeFilteringComboBox,
                                     ui.mOutputSdiPassthroughComboBox, ui.mOutputSdi3GModeComboBox,
                                     ui.mOutputColorDitherComboBox, ui.mOutputP2IComboBox,
                                     ui.mMetadataComboBox, ui.mGamutBT2020Button,
                                     ui.mGamutDCIP3Button, ui.mGamutB709Button, ui.mGamutReset});
    std::vector<QWidget*> labels = Shared4kStatusLabelsOf(ui);
    labels.insert(labels.end(),
                  {ui.mImageSdiOutFormatLabel, ui.mImageSdiOutColorSpaceLabel,
                   ui.mImageSdiOutAudioChLabel, ui.mOutput4kConvertStatusLabel,
                   ui.mOutputEdgeFilteringStatusLabel, ui.mOutputSdiPassthroughStatusLabel,
                   ui.mOutputSdi3GModeStatusLabel, ui.mOutputColorDitherStatusLabel,
                   ui.mOutputP2IStatusLabel});
    SetEnableStateOf(controls, labels, enable, enable && showStatus);
}

// ---- the setting slots ----

void TulvaPanel::S_TulvaSelectVideoInRGBRange(int index)
{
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

// ---- the timers ----

void TulvaPanel::StopTimers()
{
    if (mTulvaConfigTimer)
        mTulvaConfigTimer->stop();
    if (mTulvaGamutTimer)
        mTulvaGamutTimer->stop();
}

void TulvaPanel::TerminateUi()
{
    StopTimers();
}

void TulvaPanel::UpdatePushButtonChanged()
{
    StopTimers();
    ModelPanel::UpdatePushButtonChanged();
}

void TulvaPanel::S_TulvaUpdateConfig()
{
    if (CTulva* block = BlockForTimedWrite())
        SetBlockAndUpdate(*block);
}

// ---- the HDR Metadata page ----

MetadataEdits TulvaPanel::Edits() const
{
    return MetadataEditsOf(*mUi);
}

void TulvaPanel::S_TulvaSelectEotfMode(int index)
{
    CTulva* block = ConnectedBlock();
    if (!block)
        return;
    // An index outside the list is HLG, the last item.
    StoreEotfChoice(*block, index >= 0 && index <= 3 ? index : 3);
    SetBlockAndUpdate(*block);
}

void TulvaPanel::S_TulvaSelectWcgOnOff(int index)
{
    StoreAndWrite(&CTulva::mColorimetry, ColorimetryCodeOf(index));
}

void TulvaPanel::S_TulvaSelectMetadataSrc(int index)
{
    StoreAndWrite(&CTulva::mHdrMetaSource, index);
}

void TulvaPanel::S_TulvaSelectGamut(int id)
{
    if (!ConnectedBlock())
        return;
    FillGamutButtonEdits(Edits(), id);
    S_TulvaCalculateGamutValues();
}

void TulvaPanel::S_TulvaSetGamutTimer()
{
    if (!IsConnected())
        return;
    mTulvaGamutTimer->stop();
    mTulvaGamutTimer->setInterval(kConfigDelayMs);
    mTulvaGamutTimer->start();
}

void TulvaPanel::S_TulvaSetGamut()
{
    // Return and the timer alike; the timer never writes into an update or
    // onto another model's block.
    if (BlockForTimedWrite())
        S_TulvaCalculateGamutValues();
}

void TulvaPanel::S_TulvaCalculateGamutValues()
{
    CTulva* block = ConnectedBlock();
    if (!block)
        return;
    const MetadataEdits edits = Edits();
    const auto values = block->Chromaticities();
    for (int i = 0; i < kGamutValueCount; ++i)
        *values[size_t(i)] = ChromaticityUnits(FiniteText(edits.chromaticity[size_t(i)]));
    block->mMaxDisplayMasteringLuminance = int32(LuminanceUnits(FiniteText(edits.maxLuminance)));
    block->mMinDisplayMasteringLuminance = int32(MinLuminanceUnits(FiniteText(edits.minLuminance)));
    block->mMaxContentLightLevel = int32(LuminanceUnits(FiniteText(edits.maxCll)));
    block->mMaxFrameAverageLightLevel = int32(LuminanceUnits(FiniteText(edits.maxFall)));
    Engine()->Set(block->mFPGAID, block->mBlockID);
    for (int i = 0; i < CTulva::kSavedTextCount; ++i)
        block->mSavedGamutText[size_t(i)] = ChromaticityText(*values[size_t(i)]);
    RequestRefresh();
}

// ---- status ----

CCmdEngine::ResultCode TulvaPanel::LoadRegisters()
{
    // An empty read first, as the converter expects, then registers 0 to 127
    // (and 128 to 255 for the developer) in runs of 32.
    CCmdEngine::ResultCode result = LoadRegisterRun(0, 0);
    if (result == CCmdEngine::kOk)
    {
        const bool developer =
            RunMode() >= kDeveloperMode && IsConnected() && !IsUpdateInProgress();
        result = LoadRegisterImage(RegisterRunsOf(0, developer ? 255 : 127, 32));
    }
    mLastLoadWhole = result == CCmdEngine::kOk;
    return result;
}

void TulvaPanel::UpdateStatusUi()
{
    CTulva* block = ConnectedBlock();
    // Registers that did not arrive read 0xFF: nothing is shown from them.
    if (!block || !ConfigEnabled() || !mLastLoadWhole)
        return;
    Ui_CTulvaUi& ui = *mUi;
    const uint8* registers = RegisterCache();
    block->ParseHardwareStatusRegisters(registers);
    const CTulva& b = *block;

    std::array<bool, 4> valid{}, threeG{}, levelB{};
    std::array<QString, 4> format;
    for (int n = 0; n < 4; ++n)
    {
        const uint8 base = uint8(48 + 4 * n);
        valid[size_t(n)] = ReadRegister(uint8(base + 1), 0x0C, 2) == 3;
        threeG[size_t(n)] = valid[size_t(n)] && ReadRegister(uint8(base + 1), 0x03, 0) == 2;
        levelB[size_t(n)] = ReadRegister(base, 0x80, 7) != 0;
        format[size_t(n)] =
            valid[size_t(n)] ? GetVideoInFormatPav4kDerivatives(registers, base, threeG[size_t(n)],
                                                                levelB[size_t(n)])
                             : QStringLiteral("No Video");
    }
    const bool hdmiValid = ReadRegister(67, 0x40, 6) != 0;
    const bool anyValid = valid[0] || valid[1] || valid[2] || valid[3];
    const int source = ReadRegister(65, 0x07, 0);

    QString hdmiFormat = QStringLiteral("No Video");
    QString sdiFormat = QStringLiteral("No Video");
    if (valid[0])
    {
        hdmiFormat = GetVideoOutFormatPav4kDerivatives(registers, 67, 66);
        if (ReadRegister(68, 0x01, 0))
            sdiFormat = QString(format[0])
                            .remove(QStringLiteral("  3G-A"))
                            .remove(QStringLiteral("  3G-B"));
        else
            sdiFormat = GetVideoOutFormatPav4kDerivativesShift(registers, 70, 0x0F, 0, 68, 0xF0, 4);
    }

    // The tab labels.
    PaintColouredStatus(ui.mInputVideoSourceStatusLabel, VideoSourceText(source), valid[0],
                        b.mVideoSource == 0);
    const QString inColorSpace = ColorSpaceText(ReadRegister(64, 0x0C, 2));
    PaintColouredStatus(ui.mInputColorSpaceStatusLabel, inColorSpace, valid[0],
                        b.mInputVideoColor == 0);
    PaintColouredStatus(ui.mInputBitDepthStatusLabel, BitDepthText(ReadRegister(64, 0x30, 4)),
                        valid[0], b.mInputVideoBitDepth == 0);
    PaintColouredStatus(ui.mInputRGBRangeStatusLabel, ui.mInputRGBRangeComboBox->currentText(),
                        true, false);
    static const char* const kLinkModes[] = {"Level B-DL", "Level B-DS", "B-DS Link 1",
                                             "B-DS Link 2"};
    PaintColouredStatus(ui.mInput3gbModeStatusLabel,
                        ReadRegister(48, 0x80, 7)
                            ? QLatin1String(kLinkModes[ReadRegister(65, 0x30, 4)])
                            : QStringLiteral("---"),
                        valid[0], b.mInputLinkMode == 0);
    static const char* const kScans[] = {"---", "Progressive", "Interlaced", "PsF"};
    PaintColouredStatus(ui.mInputVideoFormatStatusLabel,
                        QLatin1String(kScans[ReadRegister(64, 0x03, 0)]), valid[0],
                        b.mInputVideoFormat == 0);
    const bool quadLink = source == 1 || source == 2;
    PaintColouredStatus(ui.mInputMappingStatusLabel,
                        !quadLink                   ? QStringLiteral("---")
                        : ReadRegister(64, 0x40, 6) ? QStringLiteral("2SI")
                                                    : QStringLiteral("Quadrant"),
                        valid[0], b.mInputMapping == 0);
    QLabel* const hdrLines[4] = {ui.mImageSdiIn1HdrLabel, ui.mImageSdiIn2HdrLabel,
                                 ui.mImageSdiIn3HdrLabel, ui.mImageSdiIn4HdrLabel};
    for (int n = 0; n < 4; ++n)
        PaintColouredStatus(
            hdrLines[n],
            valid[size_t(n)]
                ? GetTulvaInHdrString(registers, b.mSdiInColorimetryStatus[size_t(n)],
                                      b.mSdiInTransferStatus[size_t(n)], uint8(48 + 4 * n))
                : QString(),
            true, true);
    ui.mOutput4kConvertStatusLabel->setText(
        ReadRegister(7, 0x01, 0) ? QStringLiteral("Center Cut") : QStringLiteral("Downconvert"));
    const int raster1 = ReadRegister(48, 0x70, 4);
    PaintColouredStatus(ui.mOutput2kCenterCutStatusLabel,
                        raster1 == 5 || raster1 == 6 ? OnOff(ReadRegister(35, 0x10, 4))
                                                     : QStringLiteral("------"),
                        true, false);
    PaintColouredStatus(ui.mOutputEdgeFilteringStatusLabel, OnOff(b.mEdgeFiltering == 1), true,
                        false);
    PaintColouredStatus(ui.mOutputSdiPassthroughStatusLabel, OnOff(ReadRegister(68, 0x01, 0)), true,
                        b.mOutputSdiPassthrough == 0);
    const int hdmiFormatCode = ReadRegister(67, 0x0F, 0);
    PaintColouredStatus(ui.mOutputSdi3GModeStatusLabel,
                        hdmiFormatCode >= 1 && hdmiFormatCode <= 3 ? QStringLiteral("------")
                        : ReadRegister(68, 0x02, 1)                ? QStringLiteral("3G-B")
                                                                   : QStringLiteral("3G-A"),
                        true, b.mOutputSdi3gMode == 0);
    PaintColouredStatus(ui.mOutputP2IStatusLabel,
                        !quadLink || ReadRegister(64, 0x03, 0) != 1
                            ? QStringLiteral("------")
                            : OnOff(ReadRegister(68, 0x04, 2)),
                        true, false);
    const int hdmiSpace = ReadRegister(66, 0x30, 4);
    const QString hdmiSpaceText = ColorSpaceText(hdmiSpace);
    const QString hdmiDepthText = BitDepthText(ReadRegister(66, 0xC0, 6));
    const QString hdmiRangeText =
        ReadRegister(67, 0x80, 7) ? QStringLiteral("Full") : QStringLiteral("SMPTE");
    const bool hdmiProtocol = ReadRegister(67, 0x20, 5) != 0;
    const QString protocolText = hdmiProtocol ? QStringLiteral("HDMI") : QStringLiteral("DVI");
    PaintColouredStatus(ui.mOutputColorSpaceStatusLabel, hdmiSpaceText, hdmiValid,
                        b.mOutputVideoFormat == 0);
    PaintColouredStatus(ui.mOutputBitDepthStatusLabel, hdmiDepthText, hdmiValid,
                        b.mOutputVideoBitDepth == 0);
    PaintColouredStatus(ui.mOutputColorRangeStatusLabel, hdmiRangeText, hdmiValid,
                        b.mOutputVideoRGBRange == 0);
    PaintColouredStatus(ui.mOutputProtocolStatusLabel, protocolText, hdmiValid,
                        b.mOutputVideoMode == 0);
    ui.mOutputColorDitherStatusLabel->setText(OnOff(b.mOutputVideoDitherMode));
    PaintColouredStatus(ui.mInputAudioSourceStatusLabel,
                        ui.mInputAudioSourceComboBox->currentText(), true, false);
    const bool eightChannels = ReadRegister(69, 0x80, 7) != 0;
    PaintColouredStatus(ui.mOutputAudioChannelsStatusLabel,
                        eightChannels ? QStringLiteral("8 Channels") : QStringLiteral("2 Channels"),
                        hdmiValid, b.mOutputAudioChannels == 0);

    // The HDR the HDMI output signals.
    QString metadata = QStringLiteral("-----");
    QString colorimetry = QStringLiteral("-----");
    QString sdrHdr = QStringLiteral("-----");
    QString hdmiHdr;
    if (anyValid)
    {
        sdrHdr = HdmiOutEotfText(b.mHdmiOutEotfStatus);
        // An SDR output carries no metadata.
        metadata = b.mHdmiOutEotfStatus == 0 ? QStringLiteral("-----")
                   : b.mHdrMetaSource == 1   ? QStringLiteral("Custom")
                                             : QStringLiteral("Auto");
        colorimetry = HdmiOutColorimetryText(b.mHdmiOutColorimetryStatus);
        hdmiHdr = sdrHdr + QStringLiteral(" / ") + colorimetry;
    }
    PaintColouredStatus(ui.mMetadataStatusLabel, metadata, true, b.mHdrMetaSource == 0);
    PaintColouredStatus(ui.mColorimetryStatusLabel, colorimetry, true, b.mColorimetry == 0);
    PaintColouredStatus(ui.mSdrHdrStatusLabel, sdrHdr, true, b.mHdrMode == 0);
    const bool agrees = HdrAgrees(b);
    PaintColouredStatus(ui.mImageHdmiHdrStatusLabel, hdmiHdr, hdmiValid, agrees);
    PaintColouredStatus(ui.mImageSdiHdrStatusLabel,
                        valid[0] ? GetTulvaInHdrString(registers, b.mSdiOutColorimetryStatus,
                                                       b.mSdiOutTransferStatus, 70)
                                 : QString(),
                        hdmiValid, agrees);

    // The SDI input lines over the picture.
    const SdiQuadImageLabels quad = SdiQuadImageLabelsOf(ui);
    const auto& enabled = quad.enabled;
    const auto& formatLines = quad.format;
    const auto& mapping = quad.mapping;
    const auto& leds = quad.leds;
    if (valid[0])
    {
        const int linkMode = ReadRegister(65, 0x30, 4);
        for (int n = 0; n < 4; ++n)
        {
            QString shown = format[size_t(n)];
            SetSdiInputStatusPav4kDerivatives(n + 1, enabled[n], source, n == 0 || valid[size_t(n)],
                                              threeG[size_t(n)] && levelB[size_t(n)], linkMode,
                                              format[0], shown);
            SetStatusColor(enabled[n], true, b.mVideoSource == 0);
        }
    }
    else
    {
        PaintColouredStatus(enabled[0], QStringLiteral("Invalid Signal"), false, true);
        for (int n = 1; n < 4; ++n)
            PaintColouredStatus(enabled[n], QStringLiteral("(SDI1 Required)"), false, true);
    }
    for (int n = 0; n < 4; ++n)
    {
        PaintColouredStatus(formatLines[n], format[size_t(n)], valid[size_t(n)], true);
        PaintColouredStatus(mapping[n],
                            ReadRegister(uint8(48 + 4 * n + 1), 0x10, 4) ? QStringLiteral("2SI")
                                                                         : QStringLiteral("Quad"),
                            valid[size_t(n)], true);
        mapping[n]->setVisible(valid[size_t(n)] && quadLink);
        SetLEDStatusIconPav4kDerivatives(
            leds[n], ReadRegister(78, uint8(0x03 << (2 * n)), uint8(2 * n)), true);
    }

    // The HDMI output lines, each placed against the next.
    PaintColouredStatus(ui.mImageHdmiProtocolLabel, protocolText, hdmiValid,
                        b.mOutputVideoMode == 0);
    PaintColouredStatus(ui.mImageHdmiOutFormatLabel, hdmiFormat, hdmiValid, true);
    PositionToLeftOfText(ui.mImageHdmiProtocolLabel, ui.mImageHdmiOutFormatLabel, 4);
    PaintColouredStatus(ui.mImageHdmiBitDepthLabel, hdmiDepthText, hdmiValid,
                        b.mOutputVideoBitDepth == 0);
    PaintColouredStatus(ui.mImageHdmiOutColorSpaceLabel, hdmiSpaceText, hdmiValid,
                        b.mOutputVideoFormat == 0);
    PositionToLeftOfText(ui.mImageHdmiBitDepthLabel, ui.mImageHdmiOutColorSpaceLabel, 4);
    ui.mImageHdmiOutColorRangeLabel->setVisible(hdmiSpace == 1);
    PaintColouredStatus(ui.mImageHdmiOutColorRangeLabel, hdmiRangeText, hdmiValid,
                        b.mOutputVideoRGBRange == 0);
    PositionToLeftOfText(ui.mImageHdmiOutColorSpaceLabel, ui.mImageHdmiOutColorRangeLabel, 4);

    const int sdi = b.mInputAudioSDISource + 1;
    const bool upperGroup = b.mInputAudioChannelSource == 1;
    const QString hdmiChannels = upperGroup ? QStringLiteral("9-%1").arg(eightChannels ? 16 : 10)
                                            : QStringLiteral("1-%1").arg(eightChannels ? 8 : 2);
    PaintColouredStatus(ui.mImageHdmiOutAudioChLabel,
                        hdmiProtocol
                            ? QStringLiteral("Audio: SDI%1 Ch%2").arg(sdi).arg(hdmiChannels)
                            : QStringLiteral("Audio: None (DVI)"),
                        hdmiValid, false);
    PaintColouredStatus(ui.mImageSdiOutAudioChLabel,
                        QStringLiteral("Audio: SDI%1 Ch%2")
                            .arg(sdi)
                            .arg(upperGroup ? QStringLiteral("9-16") : QStringLiteral("1-8")),
                        true, false);
    PaintColouredStatus(ui.mImageSdiOutFormatLabel, sdiFormat, true, true);
    PaintColouredStatus(ui.mImageSdiOutColorSpaceLabel, inColorSpace, true, true);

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
    ShowDebugPage(mUi->mFpgaVersionData, mUi->mTulvaDebugTextEdit, withText, where);
}
