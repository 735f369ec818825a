/*
 * Drives the panel of a converter with an SDI input and an analog output: three settings, a
 * picture of the signal path with live status, and a debug page. A user's choice goes from a combo
 * box through its handler into the block. Status runs the other way: UpdateStatusUi decodes the
 * register cache into the block, then paints the labels, the connector groups and the LED from it.
 * The DAC mode is the key to the output side, because one table turns it into connector names,
 * format and colour standard. UpdateUi handles the controls themselves and leaves the status
 * labels to the status pass.
 */
#include "models/q9/q9analogpanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/common/videotexts.h"
#include "models/common/windowtr.h"
#include "ui_q9analogui.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

// Must stay outside any namespace: Q_INIT_RESOURCE declares an external function, and inside a
// namespace the declaration would name a different one and fail to link.
static void InitQ9AnalogImages()
{
    // The pictures live in the models' static library: name them so they are linked.
    Q_INIT_RESOURCE(q9);
}

namespace
{
// What each DAC mode shows; a second text is for the 1000/1001 rates.
struct CDacTexts
{
    // Matches CQ9Analog::mDacMode. The rows run from 1 to 27; there is none for 0, the value given
    // for codes without a mode.
    int mMode;
    // Decides which connector group the picture draws: the S-Video pair or the three component
    // connectors.
    bool mComposite;
    // The whole and fractional texts are both filled in even where they are equal, as for the
    // 625i50 modes, so the caller can pick by rate without a null check.
    const char* mConnector1Whole;
    const char* mConnector1Fractional;
    const char* mConnector2;
    const char* mConnector3;
    // A DAC mode does not tell 60 from 59.94 Hz; the SDI input's rate decides between this text
    // and the next.
    const char* mFormatWhole;
    const char* mFormatFractional;
    const char* mColourStandard;
    // As the Debug page names the mode, with the status code it came from.
    int mDebugCode;
    // The rows and kDacModeOfCode in the block describe the same pairing from both ends: code 22
    // maps to mode 1 there, and mode 1 lists code 22 here. A change to one needs the same change
    // in the other, or the debug page will show a wrong code.
    const char* mDebugName;
};

// Composite modes put composite video on connector 1 and S-Video on 2 and 3.
const CDacTexts kDacTexts[] = {
    {1, true, "Composite   525i60", "Composite   525i59.94", "Y", "C", "525i60", "525i59.94",
     "S-Video", 22, "525i60 NTSC"},
    {2, true, "Composite-J   525i60", "Composite-J   525i59.94", "Y", "C", "525i60", "525i59.94",
     "S-Video J", 23, "525i60 NTSC-J"},
    {3, true, "PAL-M   525i60", "PAL-M   525i59.94", "Y", "C", "525i60", "525i59.94",
     "S-Video PAL-M", 25, "525i60 PAL-M"},
    {4, false, "G", "G", "B", "R", "525i60", "525i59.94", "RGB (NTSC)", 0, "525i60 RGB"},
    {5, false, "Y", "Y", "Pb", "Pr", "525i60", "525i59.94", "SMPTE/EBU N10", 1, "525i60 SMPTE"},
    {6, false, "Y", "Y", "Pb", "Pr", "525i60", "525i59.94", "Betacam", 2, "525i60 Betacam"},
    {7, false, "Y", "Y", "Pb", "Pr", "525i60", "525i59.94", "Betacam-J", 3, "525i60 Betacam-J"},
    {8, false, "G", "G", "B", "R", "525i60", "525i59.94", "RGB", 4, "525i60 RGB (No Setup)"},
    {9, true, "Composite   625i50", "Composite   625i50", "Y", "C", "625i50", "625i50", "S-Video",
     24, "576i50 PAL"},
    {10, false, "G", "G", "B", "R", "625i50", "625i50", "RGB", 6, "576i50 RGB"},
    {11, false, "Y", "Y", "Pb", "Pr", "625i50", "625i50", "SMPTE/EBU N10", 7, "576i50 SMPTE"},
    {12, false, "G", "G", "B", "R", "720p50", "720p50", "RGB", 11, "720p50 RGB"},
    {13, false, "Y", "Y", "Pb", "Pr", "720p50", "720p50", "SMPTE/EBU N10", 18, "720p50 SMPTE"},
    {14, false, "G", "G", "B", "R", "720p60", "720p59.94", "RGB", 21, "720p60 RGB"},
    {15, false, "Y", "Y", "Pb", "Pr", "720p60", "720p59.94", "SMPTE/EBU N10", 14, "720p60 SMPTE"},
    {16, false, "G", "G", "B", "R", "1080i50", "1080i50", "RGB", 20, "1080i50 RGB"},
    {17, false, "Y", "Y", "Pb", "Pr", "1080i50", "1080i50", "SMPTE/EBU N10", 19, "1080i50 SMPTE"},
    {18, false, "G", "G", "B", "R", "1080i60", "1080i59.94", "RGB", 9, "1080i60 RGB"},
    {19, false, "Y", "Y", "Pb", "Pr", "1080i60", "1080i59.94", "SMPTE/EBU N10", 12,
     "1080i60 SMPTE"},
    {20, false, "G", "G", "B", "R", "1080psf24", "1080psf23.98", "RGB", 10, "1080psf24 RGB"},
    {21, false, "Y", "Y", "Pb", "Pr", "1080psf24", "1080psf23.98", "SMPTE/EBU N10", 13,
     "1080psf24 SMPTE"},
    {22, false, "G", "G", "B", "R", "1080p24", "1080p23.98", "RGB", 26, "1080p24 RGB"},
    {23, false, "Y", "Y", "Pb", "Pr", "1080p24", "1080p23.98", "SMPTE/EBU N10", 15,
     "1080p24 SMPTE"},
    {24, false, "G", "G", "B", "R", "1080p25", "1080p25", "RGB", 27, "1080p25 RGB"},
    {25, false, "Y", "Y", "Pb", "Pr", "1080p25", "1080p25", "SMPTE/EBU N10", 17, "1080p25 SMPTE"},
    {26, false, "G", "G", "B", "R", "1080p30", "1080p29.97", "RGB", 28, "1080p30 RGB"},
    {27, false, "Y", "Y", "Pb", "Pr", "1080p30", "1080p29.97", "SMPTE/EBU N10", 16,
     "1080p30 SMPTE"},
};

// Matches on the mode stored in the row, not on its position, so the rows may be reordered. The
// pointer refers to static data and stays valid; null means that the mode has no row.
const CDacTexts* FindDacTexts(int mode)
{
    for (const CDacTexts& texts : kDacTexts)
        if (texts.mMode == mode)
            return &texts;
    return nullptr;
}

// Rate codes of the whole-number rates: 60, 30, 25, 24 and 50.
bool IsWholeRate(int rate)
{
    // Any other code counts as fractional, including 0 for no known rate, so the 59.94 style of
    // text is the fallback.
    return rate == 1 || rate == 3 || rate == 5 || rate == 6 || rate == 8;
}
} // namespace

static_assert(CQ9Analog::kOutputPedestal_Off == 0 && CQ9Analog::kOutputPedestal_On == 1,
              "the shared pedestal slot stores 0 and 1");

const Q9Traits Q9AnalogPanel::kModel = {
    "Q9AnalogOutputColorSpaceModeComboBoxChanged %s (%d)",
    "Q9AnalogOutputPedestalModeComboBoxChanged %s (%d)",
    "kOutputPedestal_On",
    "kOutputPedestal_Off",
};

Q9AnalogPanel::Q9AnalogPanel(MainWindow& window, QWidget* container)
    : Q9Panel(window, container, kModel), mUi(std::make_unique<Ui_Q9AnalogUi>())
{
    // Resources are registered before setupUi, so that any picture the form refers to can be found
    // while its widgets are built.
    InitModelImages();
    InitQ9AnalogImages();
    mUi->setupUi(container);
}

// Defined where Ui_Q9AnalogUi is a complete type, which the unique_ptr needs in order to delete
// it.
Q9AnalogPanel::~Q9AnalogPanel() = default;

void Q9AnalogPanel::InitUi()
{
    Ui_Q9AnalogUi& ui = *mUi;
    // The activated signal comes only from a choice by the user, not from setCurrentIndex.
    // UpdateUi can therefore set the boxes without running the handlers; with currentIndexChanged
    // each refresh could send the settings out again.
    WireControls(
        this, qOverload<int>(&QComboBox::activated),
        {
            {ui.mOutputFormatModeComboBox, &Q9AnalogPanel::Q9AnalogOutputFormatModeComboBoxChanged},
            {ui.mOutputColorSpaceModeComboBox,
             &Q9AnalogPanel::Q9AnalogOutputColorSpaceModeComboBoxChanged},
            {ui.mOutputPedestalModeComboBox,
             &Q9AnalogPanel::Q9AnalogOutputPedestalModeComboBoxChanged},
        });
    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mDebug_UpdatePushButton, &Q9AnalogPanel::Q9AnalogDebugUpdatePushButtonChanged},
        });
    InitCommonUi(CommonWidgetsOf(ui));
    // The index is kept so that the status pass can tell whether the debug page is showing.
    mDebugTabIndex = ApplyDebugPageRule(ui.mQ9AnalogDebugTab);
    mLeds.Add({ui.mImageLedIconLabel});
}

void Q9AnalogPanel::UpdateUi()
{
    UpdateCommonPanes();
    const CQ9Analog* block = Block<CQ9Analog>();
    // Without a connection or a block the boxes keep what they last showed. The shared steps
    // before and after this still run, so there is no early return.
    if (IsConnected() && ConfigEnabled() && block)
    {
        Ui_Q9AnalogUi& ui = *mUi;
        // List position and enum agree, Component 0 and Composite 1, and any nonzero value shows
        // as Composite. The change handler uses the same rule in reverse.
        ui.mOutputFormatModeComboBox->setCurrentIndex(block->mOutputFormat != 0 ? 1 : 0);
        // The stored colour space and the pedestal go through shared conversions to a list index;
        // SelectColorSpace and SelectPedestal are their counterparts in the handlers below.
        ui.mOutputColorSpaceModeComboBox->setCurrentIndex(
            ColorSpaceIndexOf(block->mOutputColorSpace));
        ui.mOutputPedestalModeComboBox->setCurrentIndex(PedestalIndexOf(block->mOutputPedestal));
    }
    FinishUpdateUi();
}

void Q9AnalogPanel::SetEnableState(bool enable, bool show)
{
    Ui_Q9AnalogUi& ui = *mUi;
    // The first list holds the controls a user can change, the second the labels and lines that
    // only display. The group lines are also shown and hidden by Q9AnalogDrawInputGrouping, so the
    // next status pass decides again which group is visible. A new widget has to be added to the
    // list that fits it.
    SetEnableStateOf({ui.mOutputFormatModeComboBox, ui.mOutputColorSpaceModeComboBox,
                      ui.mOutputPedestalModeComboBox},
                     {ui.mImageSdiInFormatLabel, ui.mImageSdiInColorSpaceLabel,
                      ui.mImageYGOutputStatusLabel, ui.mImagePbBOutputStatusLabel,
                      ui.mImagePrROutputStatusLabel, ui.mImageVidOutFormatLabel,
                      ui.mImageVidOutColorSpaceLabel, ui.mImageVideoOutGroup2_Line1,
                      ui.mImageVideoOutGroup2_Line2, ui.mImageVideoOutGroup2_Line3,
                      ui.mImageVideoOutGroup2_Line4, ui.mImageVideoOutGroup3_Line1,
                      ui.mImageVideoOutGroup3_Line2, ui.mImageVideoOutGroup3_Line3,
                      ui.mImageVideoOutGroup3_Line4, ui.mOutputFormatModeStatusLabel,
                      ui.mOutputColorSpaceModeStatusLabel, ui.mOutputPedestalModeStatusLabel},
                     enable, show);
    mLeds.PutOutUnless(show);
}

CCmdEngine::ResultCode Q9AnalogPanel::LoadRegisters(const CCmdEngine&)
{
    // Fetches the registers that UpdateStatusUi later decodes, registers 4 to 8 among them. The
    // status pass itself only reads the cache and loads nothing.
    return LoadRegisterRun(0, 32);
}

void Q9AnalogPanel::Q9AnalogOutputFormatModeComboBoxChanged(int index)
{
    const bool composite = index != 0;
    // The value is chosen by name rather than by casting the index, so an index other than 0 can
    // only give Composite. The text names the choice and the index, for instance
    // "kOutputFormat_Component (0)".
    StoreIfSent(&CQ9Analog::mOutputFormat,
                composite ? CQ9Analog::kOutputFormat_Composite : CQ9Analog::kOutputFormat_Component,
                QString::asprintf("Q9AnalogOutputFormatModeComboBoxChanged %s (%d)",
                                  composite ? "kOutputFormat_Composite" : "kOutputFormat_Component",
                                  index));
}

void Q9AnalogPanel::Q9AnalogOutputColorSpaceModeComboBoxChanged(int index)
{
    SelectColorSpace(&CQ9Analog::mOutputColorSpace, index);
}

void Q9AnalogPanel::Q9AnalogOutputPedestalModeComboBoxChanged(int index)
{
    SelectPedestal(&CQ9Analog::mOutputPedestal, index);
}

void Q9AnalogPanel::Q9AnalogDebugUpdatePushButtonChanged()
{
    // Passing true also rebuilds the payload text, which the regular status pass leaves alone.
    UpdateDebugTabQ9Analog(true);
}

void Q9AnalogPanel::Q9AnalogGetCurrentOutputStatus(const CQ9Analog* block, bool wholeRates,
                                                   bool& composite, OutputTexts& texts)
{
    // A null block and a mode without a row end alike: not composite, and all texts empty.
    const CDacTexts* found = block ? FindDacTexts(block->mDacMode) : nullptr;
    if (!found)
    {
        composite = false;
        // Assigning a fresh object clears whatever the caller passed in, so no text from an
        // earlier mode can remain.
        texts = OutputTexts();
        return;
    }
    composite = found->mComposite;
    // Mode 18 with a fractional rate gives "G" on connector 1 and the format "1080i59.94"; with a
    // whole rate the format is "1080i60".
    texts.mConnector1 =
        QString::fromLatin1(wholeRates ? found->mConnector1Whole : found->mConnector1Fractional);
    texts.mConnector2 = QString::fromLatin1(found->mConnector2);
    texts.mConnector3 = QString::fromLatin1(found->mConnector3);
    texts.mVideoFormat =
        QString::fromLatin1(wholeRates ? found->mFormatWhole : found->mFormatFractional);
    texts.mColourStandard = QString::fromLatin1(found->mColourStandard);
}

QString Q9AnalogPanel::DacModeDebugText(int mode)
{
    const CDacTexts* found = FindDacTexts(mode);
    // 99 lies outside the status codes 0 to 28, so it cannot be mistaken for a real one. Mode 1
    // reads "22  (525i60 NTSC)", and a mode without a row reads "99  (Unknown)".
    const int code = found ? found->mDebugCode : 99;
    const char* name = found ? found->mDebugName : "Unknown";
    return QStringLiteral("%1  (").arg(code) + QString::fromLatin1(name) + QStringLiteral(")");
}

void Q9AnalogPanel::Q9AnalogDrawInputGrouping(bool composite, bool inputPresent)
{
    Ui_Q9AnalogUi& ui = *mUi;
    // The two flags are never both true, and both are false without an input, which hides both
    // groups of lines.
    const bool twoRows = composite && inputPresent;
    const bool threeRows = !composite && inputPresent;
    // These starting positions apply only without an input, when both labels are hidden below;
    // with one, either branch replaces them.
    QPoint formatAt(615, 66);
    QPoint standardAt(536, 66);
    if (twoRows)
    {
        // Beside the S-Video pair on connectors 2 and 3.
        formatAt = QPoint(588, 130);
        standardAt = QPoint(588, 146);
    }
    else if (threeRows)
    {
        formatAt = QPoint(588, 104);
        standardAt = QPoint(588, 120);
    }
    for (QWidget* line : {ui.mImageVideoOutGroup2_Line1, ui.mImageVideoOutGroup2_Line2,
                          ui.mImageVideoOutGroup2_Line3, ui.mImageVideoOutGroup2_Line4})
        line->setVisible(twoRows);
    for (QWidget* line : {ui.mImageVideoOutGroup3_Line1, ui.mImageVideoOutGroup3_Line2,
                          ui.mImageVideoOutGroup3_Line3, ui.mImageVideoOutGroup3_Line4})
        line->setVisible(threeRows);
    // Both labels are placed and shown or hidden on each call, so the result does not depend on
    // the grouping drawn before.
    MoveIfChanged(ui.mImageVidOutFormatLabel, formatAt);
    ui.mImageVidOutFormatLabel->setVisible(inputPresent);
    MoveIfChanged(ui.mImageVidOutColorSpaceLabel, standardAt);
    ui.mImageVidOutColorSpaceLabel->setVisible(inputPresent);
}

void Q9AnalogPanel::UpdateStatusUi()
{
    CQ9Analog* block = Block<CQ9Analog>();
    if (!ConfigEnabled() || !IsConnected() || !block)
        return;
    Ui_Q9AnalogUi& ui = *mUi;
    // Decoding comes first, because the USB control state and everything painted below are read
    // from the fields it fills in.
    block->ParseHardwareStatusRegisters(RegisterCache());
    ApplyUsbControl(block->mUsbControl);

    const bool wholeRates = IsWholeRate(block->mStatusFrameRate);
    // A detected signal is not enough: it must also be valid, or the picture shows "No Input".
    const bool present = block->mSdiInputPresent && block->mSdiInputValid;
    bool composite = true;
    OutputTexts texts;
    // The picture follows the DAC mode the converter reports, not the output format chosen in the
    // combo box. The call sets both composite and texts on every path, so their starting values do
    // not reach the labels.
    Q9AnalogGetCurrentOutputStatus(block, wholeRates, composite, texts);
    // The first three rows use the getters for the settings in effect, so with USB control off
    // they show what the switches select and may differ from the combo boxes beside them.
    PaintStatusRows({
        // The settings in effect, beside their controls.
        {ui.mOutputFormatModeStatusLabel,
         block->GetOutputFormatStatus() == CQ9Analog::kOutputFormat_Composite
             ? WindowTr("Composite")
             : WindowTr("Component"),
         kStatusBlack},
        {ui.mOutputColorSpaceModeStatusLabel,
         Q9::ColorSpaceText(block->GetOutputColorSpaceStatus()), kStatusBlack},
        {ui.mOutputPedestalModeStatusLabel, Q9::PedestalText(block->GetOutputPedestalStatus()),
         kStatusBlack},
        // The picture: the SDI input and what the DAC puts on each connector.
        {ui.mImageSdiInFormatLabel,
         present ? Q9::VideoFormatText(block->mStatusStandard, block->mStatusFrameRate)
                 : WindowTr("No Input"),
         kStatusBlue},
        {ui.mImageSdiInColorSpaceLabel, present ? QStringLiteral("YCbCr") : QString(), kStatusBlue},
        {ui.mImageYGOutputStatusLabel, texts.mConnector1},
        {ui.mImagePbBOutputStatusLabel, texts.mConnector2},
        {ui.mImagePrROutputStatusLabel, texts.mConnector3},
        {ui.mImageVidOutFormatLabel, texts.mVideoFormat},
        {ui.mImageVidOutColorSpaceLabel, texts.mColourStandard},
    });
    // If an input is present but the DAC mode has no row, composite is false, so the
    // three-connector lines are drawn beside empty labels.
    Q9AnalogDrawInputGrouping(composite, present);

    // Off is the starting picture and also covers state 1 and the 0 held before the first parse;
    // only states 2 to 4 replace it.
    QString led = QStringLiteral("ledoff");
    switch (block->mLedState)
    {
    case 2:
        led = QStringLiteral("ledgreen");
        break;
    case 3:
        led = QStringLiteral("ledred");
        break;
    case 4:
        led = QStringLiteral("ledamber");
        break;
    default:
        break;
    }
    SetPixmapIfChanged(ui.mImageLedIconLabel, ModelImage(led));

    // The debug label is refreshed only while its page is showing. Passing false keeps the payload
    // text as the last button press left it, so it does not change under a reader.
    if (IsDebugPageShown(mDebugTabIndex))
        UpdateDebugTabQ9Analog(false);
}

void Q9AnalogPanel::UpdateDebugTabQ9Analog(bool refreshDetails)
{
    Ui_Q9AnalogUi& ui = *mUi;
    ui.mFpgaVersionData->setText(FpgaVersionText());
    QString text = QStringLiteral("DAC Mode Index: ");
    const CQ9Analog* block = Block<CQ9Analog>();
    // Without a connection or a block only the prefix is shown, so the last decoded mode does not
    // linger in the label.
    if (IsConnected() && block)
        text += DacModeDebugText(block->mDacMode);
    ui.mDebug_DacModeLabel->setText(text);
    // The block may still be null here; the payload text then consists of its heading alone.
    if (refreshDetails)
        UpdateDebugTabTextEditQ9Analog(block);
}

void Q9AnalogPanel::UpdateDebugTabTextEditQ9Analog(const CQ9Analog* block)
{
    QTextEdit* edit = mUi->mDebug_TextEdit;
    PrepareDebugTextEdit(edit);
    QString text;
    UpdateDebugSdiPayloadIDQ9Analog(block, text);
    // The text is put together first and set in one call, which replaces the whole content, so
    // repeated updates do not pile up.
    edit->setPlainText(text);
}

void Q9AnalogPanel::UpdateDebugSdiPayloadIDQ9Analog(const CQ9Analog* block, QString& text)
{
    text += QStringLiteral("SDI Input Payload ID:\n");
    if (!block)
        return;
    // Without an identifier the remaining payload fields are not shown, although the parse has
    // filled them in from the registers.
    if (block->mPayloadIdPresent == 0)
    {
        text += QStringLiteral("   No Payload ID detected.\n");
        return;
    }
    QString standardText = VideoTexts::StandardText(block->mPayloadStandard);
    // An empty result marks a standard without a text; the question marks keep its place in the
    // line. The rate below is handled the same way.
    if (standardText.isEmpty())
        standardText = QStringLiteral("???");
    QString rateText = VideoTexts::RateText(block->mPayloadFrameRate, VideoTexts::kHdRateCodes);
    if (rateText.isEmpty())
        rateText = QStringLiteral("???");

    // The parse gives 1 to 4, and 1 has no case of its own because it is this starting text.
    QString sampling = QStringLiteral("YCbCr 4:2:2");
    switch (block->mPayloadSampling)
    {
    case 2:
        sampling = QStringLiteral("RGB 4:4:4");
        break;
    case 3:
        sampling = QStringLiteral("YCbCr 4:4:4");
        break;
    case 4:
        sampling = QStringLiteral("XYZ 4:4:4");
        break;
    default:
        break;
    }
    // A bit depth of 0, which the parse gives for the code that is not valid, keeps the question
    // marks.
    QString depth = QStringLiteral("???");
    switch (block->mPayloadBitDepth)
    {
    case 1:
        // The leading space makes this text as wide as "10-bit" and "12-bit".
        depth = QStringLiteral(" 8-bit");
        break;
    case 2:
        depth = QStringLiteral("10-bit");
        break;
    case 3:
        depth = QStringLiteral("12-bit");
        break;
    default:
        break;
    }
    // As with the depth, 0 stands for a code that is not valid and matches no case.
    QString link = QStringLiteral("???");
    switch (block->mPayloadLink)
    {
    case 1:
        link = QStringLiteral("Single-Link");
        break;
    case 2:
        link = QStringLiteral("Dual-Link");
        break;
    case 3:
        link = QStringLiteral("Dual-Stream");
        break;
    default:
        break;
    }
    // The parse sets the scan to 1 or 2 only, so anything but 1 can be taken as progressive.
    const QString scan = VideoTexts::ScanText(
        block->mPayloadScan == 1 ? VideoTexts::kScanInterlaced : VideoTexts::kScanProgressive);

    // The four texts go in through one arg call, so a percent sign inside one of them would not be
    // taken for a placeholder. Standard and rate are joined without a space.
    text += QStringLiteral("   %1%2 %3 %4\n").arg(standardText, rateText, sampling, depth);
    text += QStringLiteral("   Transport: %1, %2\n").arg(link, scan);
}
