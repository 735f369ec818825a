/*
 * Drives the settings and status display of an HDBaseT to SDI converter. A user's choice goes one
 * way: a control's signal reaches a slot, which stores one field of the CTeskRxSdi block and
 * writes it. UpdateUi goes the other way, from the block's settings back to the controls. Status
 * takes its own path: LoadRegisters fetches the registers and notes whether all arrived, then
 * UpdateStatusUi has the block decode them and paints the input, the reference and the outputs in
 * turn. The free functions ahead of the class turn status codes into display texts and hold no
 * state.
 */
#include "models/teskrxsdi/teskrxsdipanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <array>

#include "models/common/controltable.h"
#include "models/common/hdmiinputstatus.h"
#include "models/common/modelimages.h"
#include "models/common/standardpanel.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/teskrxsdi/teskrxsdiblock.h"
#include "ui_teskrxsdiui.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitTeskRxSdiImages()
{
    // Registers the compiled-in pictures at run time. Resources linked from a static library can
    // otherwise be dropped by the linker, and their paths would then not resolve.
    Q_INIT_RESOURCE(teskrxsdi);
}

namespace
{
const QString kPlaceholder = QStringLiteral("-------");
const QString kNoStatus = QStringLiteral("------");

QString Tr(const char* text)
{
    // Uses the panel's own translation context, so free functions here find their texts under the
    // same class as its members.
    return TeskRxSdiPanel::tr(text);
}

void ShowLed(QLabel* led, bool on)
{
    SetPixmapIfChanged(
        led, ModelImage(on ? QStringLiteral("ledgreendot") : QStringLiteral("ledoffdot")));
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

// The input's rate code as the output and reference report rates (1 60 ...
// 8 50); 0 for a code that names no rate.
int32 OutputRateCodeOfInput(int32 inputRate, bool fractional)
{
    // Codes 1 and 4 ignore the fractional flag because they have one output code each. Example:
    // input code 5 gives 1, or 2 when fractional; input code 3 has no case and gives 0.
    switch (inputRate)
    {
    case 0:
        return fractional ? 7 : 6;
    case 1:
        return 5;
    case 2:
        return fractional ? 4 : 3;
    case 4:
        return 8;
    case 5:
        return fractional ? 2 : 1;
    default:
        return 0;
    }
}

QString RateText(int32 code)
{
    // The format functions test this text for being empty to recognise a code without a rate, so 0
    // from OutputRateCodeOfInput must not gain a text.
    return VideoTexts::RateText(code, VideoTexts::kHdRateCodes);
}

QString ColorSpaceText(int32 code)
{
    // An unknown code gives an empty string and not a message, because the callers word their
    // fallbacks differently: the input, the output labels and the output status row each choose
    // their own.
    switch (code)
    {
    case 0:
        return QStringLiteral("YCbCr 4:2:2");
    case 1:
        return QStringLiteral("RGB 4:4:4");
    case 2:
        return QStringLiteral("YCbCr 4:4:4");
    default:
        return QString();
    }
}

QString InputColorSpaceText(int32 code)
{
    // Codes 3 and 4 are named for the input alone; the rest share the output's table. Code 1 gives
    // "RGB 4:4:4" by way of the default case, code 9 the unknown text.
    switch (code)
    {
    case 3:
        return QStringLiteral("XYZ 4:4:4");
    case 4:
        return QStringLiteral("YC 4:2:0");
    default:
    {
        const QString text = ColorSpaceText(code);
        return text.isEmpty() ? QStringLiteral("Color Space: Unknown") : text;
    }
    }
}

// The input's range; the placeholder without an input.
QString InputRangeText(const CTeskRxSdi& b)
{
    // ShowOutputs also calls this when the output range follows the input, so the placeholder can
    // appear in the output's row too.
    if (!b.mInputPresent)
        return QStringLiteral("-------");
    return b.mInputFullRange ? QStringLiteral("Full") : QStringLiteral("SMPTE");
}

QString BitDepthText(int32 code)
{
    // The code is the index, so the order of the entries matters. Code 2 gives "Bits Per Pixel:
    // 36"; a negative code or one above 3 gives "Bits Per Pixel: Unknown" without touching the
    // array.
    static const char* const kDepths[] = {"24", "30", "36", "48"};
    return QStringLiteral("Bits Per Pixel: %1")
        .arg(code >= 0 && code < 4 ? QLatin1String(kDepths[code]) : QLatin1String("Unknown"));
}

QString ReferenceStandardText(int32 code)
{
    // The rate is appended directly to these texts, which is why "SD " ends in a blank while the
    // others end in their scan letter. Code 0 is empty, so the rate text then stands alone.
    static const char* const kStandards[] = {"",           "SD ",        "1280x720p", "1920x1080i",
                                             "1920x1080p", "2048x1080p", "2048x1080i"};
    return code >= 0 && code < 7 ? QLatin1String(kStandards[code]) : QString();
}

// The link format the output format gives, and whether it differs from
// the UHD link setting.
struct LinkFormat
{
    QString text;
    // Stays true when no link format is recognised, which gives the status row the live colour and
    // not the black of a link that matches the setting.
    bool differs = true;
};

LinkFormat LinkFormatOf(const CTeskRxSdi& b)
{
    // The link count is a code: 0 stands for a single link, 1 for dual and 2 for quad. The setting
    // compared with it uses another order: 0 for quad 1.5, 1 for dual 3.0 and 2 for single 6.0.
    // Example: count 1 at level 0 with the setting at 1 gives "Dual 3.0 Gbps" and no difference.
    const int32 links = b.mOutputLinkCount;
    const int32 level = b.mOutputSdiLevel;
    const bool threeG = level == 0 || level == 1;
    if (links == 2 && level == 4)
        return {QStringLiteral("Quad 1.5 Gbps"), b.mOutputLFR != 0};
    if (links == 1 && threeG)
        return {QStringLiteral("Dual 3.0 Gbps"), b.mOutputLFR != 1};
    // No setting value is compared for quad 3.0, so it counts as different whatever the setting
    // holds.
    if (links == 2 && threeG)
        return {QStringLiteral("Quad 3.0 Gbps"), true};
    if (links == 0 && (level == 2 || level == 3))
        return {QStringLiteral("Single 6.0 Gbps"), b.mOutputLFR != 2};
    // Other combinations, such as a single link at a 3G level, return an empty text with the
    // difference flag at its default of true.
    return {};
}

// The output formats whose progressive pictures can go out as PsF.
bool CarriesPsF(int32 formatCode)
{
    switch (formatCode)
    {
    case 5:
    case 6:
    case 14:
    case 15:
    case 18:
    case 19:
        return true;
    default:
        return false;
    }
}
} // namespace

namespace TeskRxSdiTexts
{
QString InputFormat(const CTeskRxSdi& b)
{
    const QString raster = HdmiRasterText(b.mInputRasterCode, b.mInputWidthCode);
    // The input numbers its rates differently from the output, so its code is converted first and
    // both formats can share one rate table. Input code 5 without the fractional flag becomes 1,
    // the code for 60.
    const QString rate = RateText(OutputRateCodeOfInput(b.mInputRateCode, b.mInputFractional));
    if (raster.isEmpty() || rate.isEmpty())
        return QStringLiteral("Unknown Video Format");
    return raster + (b.mInputScan != 0 ? QStringLiteral("p") : QStringLiteral("i")) + rate;
}

QString OutputFormat(const CTeskRxSdi& b)
{
    const QString raster = HdmiRasterText(b.mOutputRasterCode, b.mOutputWidthCode);
    const QString rate = RateText(b.mOutputRateCode);
    if (raster.isEmpty() || rate.isEmpty())
        return QStringLiteral("Unknown Video Format");
    static const char* const kScans[] = {"i", "p", "PsF"};
    // The scan code is checked before it indexes the array; outside 0 to 2 the format simply has
    // no scan letters. Code 2, PsF, is the same value ShowOutputs tests for the PsF state.
    const QString scan = b.mOutputScanCode >= 0 && b.mOutputScanCode < 3
                             ? QLatin1String(kScans[b.mOutputScanCode])
                             : QLatin1String("");
    // Levels without a case here leave the link text empty, but the format and its rate are still
    // shown.
    const QString link = b.mOutputSdiLevel == 0   ? QStringLiteral("3G-A")
                         : b.mOutputSdiLevel == 1 ? QStringLiteral("3G-B")
                         : b.mOutputSdiLevel == 3 ? QStringLiteral("6G")
                                                  : QString();
    return raster + scan + rate + QLatin1Char(' ') + link;
}

bool IsReferenceValid(const CTeskRxSdi& b)
{
    // The reference need not equal the input's rate except for input code 0; the other groups
    // accept two related rates. Example: a fractional input at code 5 accepts references 2 and 4
    // but not 1 or 3. Reference code 0 matches no group, so a missing reference is invalid.
    const int32 reference = b.mReferenceRateCode;
    switch (b.mInputRateCode)
    {
    case 0:
        return reference == (b.mInputFractional ? 7 : 6);
    case 1:
    case 4:
        return reference == 5 || reference == 8;
    case 2:
    case 5:
        return b.mInputFractional ? reference == 2 || reference == 4
                                  : reference == 1 || reference == 3;
    default:
        return false;
    }
}
} // namespace TeskRxSdiTexts

TeskRxSdiPanel::TeskRxSdiPanel(MainWindow& window, QWidget* container)
    : FpgaDebugPanel(window, container), mUi(std::make_unique<Ui_TeskRxSdiUi>())
{
    // Both sets of pictures are registered before setupUi, since a form can load its pictures
    // while it is being built. The widgets become children of the container; mUi owns just the
    // structure that points to them.
    InitModelImages();
    InitTeskRxSdiImages();
    mUi->setupUi(container);
}

// Defined here because the header only declares Ui_TeskRxSdiUi, and unique_ptr needs the complete
// type to delete it.
TeskRxSdiPanel::~TeskRxSdiPanel() = default;

void TeskRxSdiPanel::InitUi()
{
    Ui_TeskRxSdiUi& ui = *mUi;
    // The activated signal comes from a user's choice and not from setCurrentIndex, so UpdateUi
    // can set the combo boxes without writing them back. currentIndexChanged would not keep that
    // separation. The overload is picked by its int argument.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputRGBRangeComboBox, &TeskRxSdiPanel::TeskRxSdiSelectInputRGBRange},
            {ui.mOutputColorSpaceComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputColorSpace},
            {ui.mOutputEnablePtoPsFComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputEnablePtoPsF},
            {ui.mOutputRGBRangeComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputRGBRange},
            {ui.mOutputDaFunctionComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputDaFunction},
            {ui.mOutputLFRComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputLFR},
            {ui.mOutputDcvComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputDcv},
            {ui.mOutputFdropComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutputFdrop},
            {ui.mGenlockComboBox, &TeskRxSdiPanel::TeskRxSdiSelectGenlock},
            {ui.mOutput3GSDIModeComboBox, &TeskRxSdiPanel::TeskRxSdiSelectOutput3GSDIMode},
            {ui.mOutputMappingComboBox, &TeskRxSdiPanel::TeskRxSdiSelectVideoOutMapping},
            {ui.mAudioSuppressComboBox, &TeskRxSdiPanel::TeskRxSdiSelectAudioSuppress},
        });
    // Unlike activated, stateChanged also fires when code changes the box, so UpdateUi has to
    // block the signal while it sets the box.
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {ui.mMuteCh12CheckBox, &TeskRxSdiPanel::TeskRxSdiSelectAudio12Mute},
                 });

    WireControls(this, &QPushButton::clicked,
                 {
                     {ui.mTeskRxSdiDebugUpdatePushButton,
                      &TeskRxSdiPanel::TeskRxSdiDebugUpdatePushButtonChanged},
                     {ui.mTeskRxSdiDebugDumpHtml, &TeskRxSdiPanel::TeskRxSdiDebugDumpHtml},
                     {ui.mTeskRxSdiDebugDumpTxt, &TeskRxSdiPanel::TeskRxSdiDebugDumpTxt},
                     {ui.mTeskRxSdiDebugFpgaUpdate, &TeskRxSdiPanel::TeskRxSdiDebugFpgaUpdate},
                 });

    InitCommonUi(CommonWidgetsOf(ui));
    // Registered here so that SetEnableState can handle the three LEDs together.
    mLeds.Add({ui.mImageLedIconLabel, ui.mImageLinkLed, ui.mImageLockLed});
    // Gives the base class this form's debug widgets, which lets the debug slots below forward to
    // shared functions without handling the widgets themselves.
    DebugPage page;
    page.mPage = ui.mTeskRxSdiDebugTab;
    page.mFpgaVersion = ui.mFpgaVersionData;
    page.mText = ui.mTeskRxSdiDebugTextEdit;
    page.mPacketSize = ui.mTunePacketSize;
    InitDebugPage(page, QStringLiteral("teskrx"));
}

// ---- refresh and enable state ----

void TeskRxSdiPanel::UpdateUi()
{
    Ui_TeskRxSdiUi& ui = *mUi;
    UpdateCommonPanes();
    const CTeskRxSdi* block = Block<CTeskRxSdi>();
    // Without a block, a connection or an enabled configuration the controls keep what they last
    // showed; the enable state below is still updated.
    if (block && IsConnected() && ConfigEnabled())
    {
        // A value past a list's items leaves the list without a current item.
        ui.mInputRGBRangeComboBox->setCurrentIndex(block->mInputRGBRange);
        // Here and in the lines around it the stored setting is the item index, the reverse of
        // what the slots do, so the order of a list's items is part of the setting's encoding.
        ui.mOutputColorSpaceComboBox->setCurrentIndex(block->mOutputColorSpace);
        ui.mOutputRGBRangeComboBox->setCurrentIndex(block->mOutputRGBRange);
        ui.mOutputDaFunctionComboBox->setCurrentIndex(block->mOutputDaFunction);
        ui.mGenlockComboBox->setCurrentIndex(block->mGenlock);
        ui.mOutputLFRComboBox->setCurrentIndex(block->mOutputLFR);
        ui.mOutputDcvComboBox->setCurrentIndex(block->mOutputDownconvert);
        ui.mOutputFdropComboBox->setCurrentIndex(block->mOutputFdrop);
        ui.mOutput3GSDIModeComboBox->setCurrentIndex(block->mOutput3GSDIMode);
        ui.mOutputMappingComboBox->setCurrentIndex(block->mOutputMapping);
        ui.mOutputEnablePtoPsFComboBox->setCurrentIndex(block->mOutputEnablePtoPsF);
        {
            // Showing the converter's state is not a user's change to write back.
            const QSignalBlocker quiet(ui.mMuteCh12CheckBox);
            ui.mMuteCh12CheckBox->setChecked(block->mOutputAudioPair1Mute != 0);
        }
        ui.mAudioSuppressComboBox->setCurrentIndex(block->mOutputAudioSuppress);
    }
    // Runs outside the condition, so that the controls are also disabled when there is nothing to
    // show.
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void TeskRxSdiPanel::SetEnableState(bool enable, bool show)
{
    Ui_TeskRxSdiUi& ui = *mUi;
    // The first list holds what the user operates, the second the status labels. A widget added to
    // the form must be named in the right list, or it will not follow the panel's state.
    SetEnableStateOf({ui.mInputRGBRangeComboBox, ui.mOutputColorSpaceComboBox,
                      ui.mOutput3GSDIModeComboBox, ui.mOutputRGBRangeComboBox,
                      ui.mOutputDaFunctionComboBox, ui.mOutputLFRComboBox, ui.mGenlockComboBox,
                      ui.mOutputMappingComboBox, ui.mOutputFdropComboBox, ui.mOutputDcvComboBox,
                      ui.mOutputEnablePtoPsFComboBox, ui.mAudioSuppressComboBox,
                      ui.mMuteCh12CheckBox},
                     {ui.mImageHbInProtocolLabel,        ui.mImageHbInFormatLabel,
                      ui.mImageHbInColorSpaceLabel,      ui.mImageHbInBitDepthLabel,
                      ui.mImageHdmiOutProtocolLabel,     ui.mImageHdmiOutFormatLabel,
                      ui.mImageHdmiOutColorSpaceLabel,   ui.mImageHdmiOutBitDepthLabel,
                      ui.mImageSdiOut1FormatLabel,       ui.mImageSdiOut2FormatLabel,
                      ui.mImageSdiOut3FormatLabel,       ui.mImageSdiOut4FormatLabel,
                      ui.mImageSdiOut1ColorSpaceLabel,   ui.mImageSdiOut2ColorSpaceLabel,
                      ui.mImageSdiOut3ColorSpaceLabel,   ui.mImageSdiOut4ColorSpaceLabel,
                      ui.mInputRGBRangeStatusLabel,      ui.mGenlockLabelStatus,
                      ui.mTeskRxSdiExtRefLabel,          ui.mTeskRxSdiExtRefValidLabel,
                      ui.mOutputColorSpaceStatusLabel,   ui.mOutputRGBRangeStatusLabel,
                      ui.mOutputEnablePtoPsFStatusLabel, ui.mOutput3GSDIModeStatusLabel,
                      ui.mOutputDaFunctionStatusLabel,   ui.mOutputLFRStatusLabel,
                      ui.mOutputMappingStatusLabel,      ui.mOutputDcvStatusLabel,
                      ui.mOutputFdropStatusLabel},
                     enable, show);
    // The LEDs follow the show flag alone, since an LED has nothing to enable.
    mLeds.PutOutUnless(show);
}

// ---- the settings ----

void TeskRxSdiPanel::TeskRxSdiSelectInputRGBRange(int index)
{
    // The chosen index is stored unchanged as the setting. Index 0 is Auto, which ShowInput paints
    // blue.
    StoreAndWrite(&CTeskRxSdi::mInputRGBRange, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputColorSpace(int index)
{
    // Index 0 is Auto; ShowOutputs uses that value to choose the colour of the output colour
    // spaces.
    StoreAndWrite(&CTeskRxSdi::mOutputColorSpace, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputEnablePtoPsF(int index)
{
    // The state shown beside this control comes from the output's scan code, not from the value
    // stored here.
    StoreAndWrite(&CTeskRxSdi::mOutputEnablePtoPsF, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputRGBRange(int index)
{
    // ShowOutputs reads index 1 as SMPTE and 2 as Full; with other values it shows the input's
    // range.
    StoreAndWrite(&CTeskRxSdi::mOutputRGBRange, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputDaFunction(int index)
{
    StoreAndWrite(&CTeskRxSdi::mOutputDaFunction, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputLFR(int index)
{
    // The index must keep the numbering LinkFormatOf compares with: 0 for quad 1.5, 1 for dual
    // 3.0, 2 for single 6.0.
    StoreAndWrite(&CTeskRxSdi::mOutputLFR, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputDcv(int index)
{
    // Stores the request only. ShowInput reports what the converter does with it from a separate
    // status field.
    StoreAndWrite(&CTeskRxSdi::mOutputDownconvert, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutputFdrop(int index)
{
    StoreAndWrite(&CTeskRxSdi::mOutputFdrop, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectGenlock(int index)
{
    // The source actually in use is reported by ShowReference from the status registers, so it can
    // differ from this choice.
    StoreAndWrite(&CTeskRxSdi::mGenlock, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectOutput3GSDIMode(int index)
{
    // Index 0 asks for level A and 1 for level B, the same numbers as the reported SDI level,
    // which is why ShowOutputs can compare the two directly.
    StoreAndWrite(&CTeskRxSdi::mOutput3GSDIMode, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectVideoOutMapping(int index)
{
    StoreAndWrite(&CTeskRxSdi::mOutputMapping, index);
}

void TeskRxSdiPanel::TeskRxSdiSelectAudio12Mute(int state)
{
    // Qt::Checked is 2, but the setting is stored as 1; unchecked is 0 and passes through.
    // UpdateUi treats each nonzero value as checked, so the round trip holds.
    StoreAndWrite(&CTeskRxSdi::mOutputAudioPair1Mute, state == Qt::Checked ? 1 : state);
}

void TeskRxSdiPanel::TeskRxSdiSelectAudioSuppress(int index)
{
    StoreAndWrite(&CTeskRxSdi::mOutputAudioSuppress, index);
}

// ---- the Debug page ----

void TeskRxSdiPanel::TeskRxSdiDebugUpdatePushButtonChanged()
{
    UpdateDebugPage();
}

void TeskRxSdiPanel::TeskRxSdiDebugFpgaUpdate()
{
    StartDebugFpgaUpdate();
}

void TeskRxSdiPanel::TeskRxSdiDebugDumpHtml()
{
    DumpDebugHtml();
}

void TeskRxSdiPanel::TeskRxSdiDebugDumpTxt()
{
    DumpDebugTxt();
}

// ---- status ----

CCmdEngine::ResultCode TeskRxSdiPanel::LoadRegisters(const CCmdEngine&)
{
    // Two register ranges are requested in one load, and one result covers both.
    const CCmdEngine::ResultCode result = LoadRegisterImage({{0, 30}, {30, 31}});
    // Set on each load, so a failed load after a good one stops decoding again until the next
    // success. The result still goes to the caller unchanged.
    mLastLoadWhole = result == CCmdEngine::kOk;
    return result;
}

void TeskRxSdiPanel::UpdateStatusUi()
{
    CTeskRxSdi* block = Block<CTeskRxSdi>();
    // Registers that did not arrive read 0xFF ("input present", a locked
    // reference): nothing is shown from them.
    if (!block || !IsConnected() || !ConfigEnabled() || !mLastLoadWhole)
        return;
    Ui_TeskRxSdiUi& ui = *mUi;
    // Fills the block's status fields from the cached registers. The painting functions below read
    // only the block, so this must come first.
    block->ParseHardwareStatusRegisters(RegisterCache());
    // Comes before the painting because it handles the same labels; the texts and colours set
    // afterwards then have the last word.
    SetEnableState(true, true);
    SetOfflineNoteHidden(true);

    ShowLed(ui.mImageLedIconLabel, block->mInputClass != 0);
    ShowInput(*block);
    ShowReference(*block);
    // Called ahead of ShowOutputs, which reads the output's format fields. ShowInput and
    // ShowReference use none of those, so they can run before it.
    block->LoadOutputFormatEntry();
    ShowOutputs(*block);

    // The register holds the temperature with 128 added: 168 shows as 40 and 100 as -28.
    // Converting to int first allows the negative result.
    ui.mTempDebugLineEdit->setText(QString::number(int(block->mBoardTemperature) - 128));
    ui.mBoardVersionDebugLineEdit->setText(QString::number(block->mBoardSpin));
    RefreshDebugPage();
}

void TeskRxSdiPanel::ShowInput(const CTeskRxSdi& b)
{
    Ui_TeskRxSdiUi& ui = *mUi;
    const bool present = b.mInputPresent;
    // These texts stand for a missing input. Format, colour space and depth start empty, which
    // clears their labels when the input goes away.
    QString protocol = QStringLiteral("Disconnected");
    QString signalling = QStringLiteral("No Input");
    QString format, colorSpace, bitDepth;
    const QString range = InputRangeText(b);
    if (present)
    {
        protocol = QStringLiteral("HDBaseT");
        signalling = b.mInputHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI");
        format = TeskRxSdiTexts::InputFormat(b);
        colorSpace = InputColorSpaceText(b.mInputColorSpaceCode);
        // Only the 4:4:4 and 4:2:0 pictures report their depth.
        const int32 space = b.mInputColorSpaceCode;
        if (space == 1 || space == 2 || space == 4)
            bitDepth = BitDepthText(b.mInputBitDepthCode);
    }
    ShowLed(ui.mImageLinkLed, present);

    // Masking with 3 keeps the index inside the four entries whatever the status holds; a status
    // of 5 would read entry 1.
    static const char* const kFdrop[] = {"Pass Through", "1080p 25/29", "1080i 25/29", "??"};
    const StatusColour input = BlueOrDarkRed(present);
    // Without an input the range is dark red; with one, blue at Auto, black set by hand.
    const StatusColour rangeColour = present ? AutoStatus(b.mInputRGBRange == 0) : kStatusDarkRed;
    // The HDMI output's rows repeat the input's format, colour space and depth. Only the protocol
    // differs: HDBaseT for the input, HDMI or DVI for the output.
    PaintStatusRows({
        {ui.mImageHbInProtocolLabel, protocol, input},
        {ui.mImageHbInFormatLabel, format, input},
        {ui.mImageHbInColorSpaceLabel, colorSpace, input},
        {ui.mImageHbInBitDepthLabel, bitDepth, input},
        {ui.mInputRGBRangeStatusLabel, range, rangeColour},
        {ui.mImageHdmiOutProtocolLabel, signalling, input},
        {ui.mImageHdmiOutFormatLabel, format, input},
        {ui.mImageHdmiOutColorSpaceLabel, colorSpace, input},
        {ui.mImageHdmiOutBitDepthLabel, bitDepth, input},
        // The down-converter acts on UHD, the 1080p HFR handling on 1080 lines.
        {ui.mOutputDcvStatusLabel,
         b.mInputRasterCode == 4 ? OnOff(b.mDownconvertStatus == 1) : kNoStatus, input},
        {ui.mOutputFdropStatusLabel,
         b.mInputRasterCode == 3 ? QLatin1String(kFdrop[b.mFdropStatus & 3]) : kNoStatus, input},
    });
}

void TeskRxSdiPanel::ShowReference(const CTeskRxSdi& b)
{
    Ui_TeskRxSdiUi& ui = *mUi;
    // Being locked is not enough: the LED stays off when the converter is locked to the HDBaseT
    // input and not to an external reference.
    ShowLed(ui.mImageLockLed, b.mGenlockLocked && b.mGenlockExtReference);
    const int32 rateCode = b.mReferenceRateCode;
    const QString rate =
        rateCode >= 1 && rateCode <= 8 ? RateText(rateCode) : QStringLiteral("No Reference Input");
    // Both codes must be nonzero for the reference to count as known. Example: standard 3 with
    // rate code 1 shows "1920x1080i60" in blue, while 0 and 0 show "No Reference Input" in dark
    // red.
    const bool known = b.mReferenceStandardCode != 0 && rateCode != 0;
    // Checked whichever source is selected, so an unsuitable reference is reported even while the
    // converter follows its input. A valid one clears the label.
    const bool valid = TeskRxSdiTexts::IsReferenceValid(b);
    PaintStatusRows({
        {ui.mGenlockLabelStatus,
         b.mGenlockExtReference ? QStringLiteral("Ext. Reference")
                                : QStringLiteral("HDBaseT Input"),
         BlueOrDarkRed(b.mInputPresent)},
        {ui.mTeskRxSdiExtRefLabel, ReferenceStandardText(b.mReferenceStandardCode) + rate,
         BlueOrDarkRed(known)},
        {ui.mTeskRxSdiExtRefValidLabel, valid ? QString() : QStringLiteral("Invalid Reference"),
         BlueOrDarkRed(valid)},
    });
}

void TeskRxSdiPanel::ShowOutputs(const CTeskRxSdi& b)
{
    Ui_TeskRxSdiUi& ui = *mUi;
    const bool present = b.mInputPresent;
    const std::array<bool, 4> active = {b.mSdiOut1Active, b.mSdiOut2Active, b.mSdiOut3Active,
                                        b.mSdiOut4Active};
    const bool anyActive = active[0] || active[1] || active[2] || active[3];
    // An output can be active without an input, so the colours need both conditions while the
    // texts below depend on the active flags alone.
    const bool anyLive = anyActive && present;

    std::array<QString, 4> formats, colorSpaces;
    // With no active output the status rows keep these placeholders, and the SDI mode and the
    // colour space labels stay empty.
    QString colorSpaceStatus = kPlaceholder;
    QString range = kPlaceholder;
    QString sdiMode;
    if (!anyActive)
        formats.fill(QStringLiteral("Disconnected"));
    else
    {
        sdiMode = b.mOutputSdiLevel == 0   ? QStringLiteral("Level A")
                  : b.mOutputSdiLevel == 1 ? QStringLiteral("Level B")
                                           : kPlaceholder;
        const QString format = TeskRxSdiTexts::OutputFormat(b);
        const QString space = ColorSpaceText(b.mOutputColorSpaceCode);
        // The status row has a caption in the form's layout of settings, so it gets the short
        // "Unknown"; the labels over the picture get the longer text.
        colorSpaceStatus = space.isEmpty() ? QStringLiteral("Unknown") : space;
        const QString outputSpace =
            space.isEmpty() ? QStringLiteral("Color Space: Unknown") : space;
        // The active outputs share one format and colour space, so both are computed once. An
        // inactive output beside an active one says "Disabled"; "Disconnected" is kept for when
        // none is active.
        for (size_t n = 0; n < 4; ++n)
        {
            formats[n] = active[n] ? format : QStringLiteral("Disabled");
            colorSpaces[n] = active[n] ? outputSpace : QString();
        }
        // A range set by hand is named from the setting itself. Otherwise the output follows the
        // input, and shows the placeholder when there is none.
        range = b.mOutputRGBRange == 2   ? QStringLiteral("Full")
                : b.mOutputRGBRange == 1 ? QStringLiteral("SMPTE")
                                         : InputRangeText(b);
    }

    QLabel* const formatLabels[4] = {ui.mImageSdiOut1FormatLabel, ui.mImageSdiOut2FormatLabel,
                                     ui.mImageSdiOut3FormatLabel, ui.mImageSdiOut4FormatLabel};
    QLabel* const spaceLabels[4] = {
        ui.mImageSdiOut1ColorSpaceLabel, ui.mImageSdiOut2ColorSpaceLabel,
        ui.mImageSdiOut3ColorSpaceLabel, ui.mImageSdiOut4ColorSpaceLabel};
    // Without an input the output's colour space and range are dark red;
    // with one, blue (dark red on an idle output) at Auto, black set by hand.
    const bool spaceAuto = b.mOutputColorSpace == 0;
    // The lack of an input overrides the Auto and active tests. The same rule serves the four
    // picture labels and the two status rows further down.
    const auto outputColour = [present](bool isAuto, bool outputActive)
    { return present ? AutoStatus(isAuto, outputActive) : kStatusDarkRed; };
    for (size_t n = 0; n < 4; ++n)
    {
        const bool live = active[n] && present;
        PaintStatusRows({
            {formatLabels[n], formats[n], BlueOrDarkRed(live)},
            {spaceLabels[n], colorSpaces[n], outputColour(spaceAuto, active[n])},
        });
    }

    const bool psfFormat = CarriesPsF(b.mOutputFormatCode);
    // Levels 0 and 1 are the 3G levels, with the same numbers as the setting. Level 1 with the
    // setting at 0 does not match, so the row turns black.
    const bool levelMatches = (b.mOutputSdiLevel == 0 && b.mOutput3GSDIMode == 0) ||
                              (b.mOutputSdiLevel == 1 && b.mOutput3GSDIMode == 1);
    const bool quad = b.mOutputLinkCount == 2;
    const LinkFormat link = LinkFormatOf(b);
    static const char* const kMappings[] = {"-------", "Quadrant", "2SI"};
    // Blue while an output is live, dark red while none is; the PsF and DA
    // states, a 3G level other than the setting's and a link format as the
    // setting asks show black.
    const StatusColour liveColour = BlueOrDarkRed(anyLive);
    // Above level 1 the link is not 3G and the level A or B setting has no bearing, so a mismatch
    // is not marked.
    const bool levelShownLive = b.mOutputSdiLevel > 1 || levelMatches;
    PaintStatusRows({
        {ui.mOutputColorSpaceStatusLabel, colorSpaceStatus, outputColour(spaceAuto, anyActive)},
        {ui.mOutputRGBRangeStatusLabel, range, outputColour(b.mOutputRGBRange == 0, anyActive)},
        {ui.mOutputEnablePtoPsFStatusLabel,
         psfFormat ? OnOff(b.mOutputScanCode == 2) : kPlaceholder,
         psfFormat ? kStatusBlack : liveColour},
        {ui.mOutput3GSDIModeStatusLabel, sdiMode, levelShownLive ? liveColour : kStatusBlack},
        {ui.mOutputDaFunctionStatusLabel, quad ? kPlaceholder : OnOff(b.mDaFunctionStatus),
         quad ? liveColour : kStatusBlack},
        {ui.mOutputLFRStatusLabel, b.mOutputFormatCode >= 14 ? link.text : kPlaceholder,
         link.differs ? liveColour : kStatusBlack},
        {ui.mOutputMappingStatusLabel, TextOf(kMappings, b.mOutputMappingStatus, Tr("???")),
         liveColour},
    });
}
