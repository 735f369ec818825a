/*
 * Lets the user edit the analog input settings and draws the converter's status as labels and
 * lines over its picture. An edit goes from a combo box through its slot to a field of the block,
 * and UpdateUi brings the block's values back to the boxes. Status goes from the register cache
 * through UpdateStatusUi, which has the block parse it, looks the ADC mode up in a text table,
 * paints the labels and arranges them by input format. InitUi must run before status updates,
 * since it sets the tab index that decides whether the Debug page is refreshed.
 */
#include "models/q9/q9digitalpanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStandardItemModel>

#include "models/common/controltable.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/common/windowtr.h"
#include "ui_q9digitalui.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

// Stays outside the namespaces because Q_INIT_RESOURCE cannot be used inside one.
static void InitQ9Images()
{
    // The pictures live in the models' static library: name them so they are linked.
    Q_INIT_RESOURCE(q9);
}

namespace
{
using Format = CQ9Digital::InputFormat;

// What each ADC mode shows; a second format text is for the 1000/1001 rates.
struct CAdcTexts
{
    // The AdcMode value, and the key FindAdcTexts searches by; a row's position in the table means
    // nothing.
    int mMode;
    // The labels of the three input connectors, top row first. Composite modes leave all three
    // empty, so that the format and colour standard can take the first row.
    const char* mConnectors[3];
    const char* mFormatWhole;
    const char* mFormatFractional;
    const char* mColourStandard;
    // The kind of input the mode implies. It replaces the configured format when the picture is
    // laid out, so the drawing follows the signal found and not the setting.
    Format mInputFormat;
    // As the Debug page names the mode, with the status code it came from.
    int mDebugCode;
    const char* mDebugName;
};

// These four stand for brace lists, so each row below can fill its connector array with one word.
// They are undefined again right after the table.
#define YC                                                                                         \
    {                                                                                              \
        "Y", "C", ""                                                                               \
    }
#define YPBPR                                                                                      \
    {                                                                                              \
        "Y", "Pb", "Pr"                                                                            \
    }
#define GBR                                                                                        \
    {                                                                                              \
        "G", "B", "R"                                                                              \
    }
#define NONE                                                                                       \
    {                                                                                              \
        "", "", ""                                                                                 \
    }

constexpr Format kCps = CQ9Digital::kInputFormat_Composite;
constexpr Format kSV = CQ9Digital::kInputFormat_SVideo;
constexpr Format kCpt = CQ9Digital::kInputFormat_Component;

// The 525i, 625i and 50 Hz rows repeat one text because their rate does not depend on the
// whole-rate bit; only the 60 and 24 Hz HD rows differ. A new ADC mode needs a row here, or the
// picture shows no texts for it and the Debug page calls it Unknown.
const CAdcTexts kAdcTexts[] = {
    {1, NONE, "525i59.94", "525i59.94", "Composite", kCps, 3, "525i60 NTSC"},
    {2, NONE, "525i59.94", "525i59.94", "Composite-J", kCps, 7, "525i60 NTSC-J"},
    {4, YC, "525i59.94", "525i59.94", "S-Video", kSV, 2, "525i60 S-Video"},
    {5, YC, "525i59.94", "525i59.94", "S-Video J", kSV, 6, "525i60 S-Video-J"},
    {6, YPBPR, "525i59.94", "525i59.94", "SMPTE/EBU N10", kCpt, 1, "525i60 SMPTE"},
    {7, YPBPR, "525i59.94", "525i59.94", "Betacam", kCpt, 0, "525i60 Betacam"},
    {8, YPBPR, "525i59.94", "525i59.94", "Betacam-J", kCpt, 4, "525i60 Betacam-J"},
    {9, GBR, "525i59.94", "525i59.94", "RGB (NTSC)", kCpt, 16, "525i60 RGB"},
    {10, GBR, "525i59.94", "525i59.94", "RGB (NTSC-J)", kCpt, 20, "525i60 RGB (No Setup)"},
    {11, GBR, "525i59.94", "525i59.94", "RGB (SMPTE)", kCpt, 17, "525i60 SMPTE"},
    {12, NONE, "625i50", "625i50", "Composite", kCps, 11, "576i50 PAL"},
    {13, GBR, "625i50", "625i50", "RGB", kCpt, 25, "576i50 RGB"},
    {14, YPBPR, "625i50", "625i50", "SMPTE/EBU N10", kCpt, 9, "576i50 SMPTE"},
    {15, YC, "625i50", "625i50", "S-Video", kSV, 10, "576i50 S-Video"},
    {16, GBR, "720p50", "720p50", "RGB", kCpt, 30, "720p50 RGB"},
    {17, YPBPR, "720p50", "720p50", "SMPTE/EBU N10", kCpt, 14, "720p50 SMPTE"},
    {18, GBR, "720p60", "720p59.94", "RGB", kCpt, 28, "720p60 RGB"},
    {19, YPBPR, "720p60", "720p59.94", "SMPTE/EBU N10", kCpt, 12, "720p60 SMPTE"},
    {20, GBR, "1080i50", "1080i50", "RGB", kCpt, 31, "1080i50 RGB"},
    {21, YPBPR, "1080i50", "1080i50", "SMPTE/EBU N10", kCpt, 15, "1080i50 SMPTE"},
    {22, GBR, "1080i60", "1080i59.94", "RGB", kCpt, 29, "1080i60 RGB"},
    {23, YPBPR, "1080i60", "1080i59.94", "SMPTE/EBU N10", kCpt, 13, "1080i60 SMPTE"},
    {24, GBR, "1080psf24", "1080psf23.98", "RGB", kCpt, 24, "1080psf24 RGB"},
    {25, YPBPR, "1080psf24", "1080psf23.98", "SMPTE/EBU N10", kCpt, 8, "1080psf24 SMPTE"},
};

#undef YC
#undef YPBPR
#undef GBR
#undef NONE

// Gives null for a mode without a row, which includes Unknown (0) and Reserved (3), so callers
// must test the result.
const CAdcTexts* FindAdcTexts(int mode)
{
    for (const CAdcTexts& texts : kAdcTexts)
        if (texts.mMode == mode)
            return &texts;
    return nullptr;
}

QString FormatStatusText(int format)
{
    switch (format)
    {
    case CQ9Digital::kInputFormat_Component:
        return WindowTr("Component");
    case CQ9Digital::kInputFormat_Composite:
        return WindowTr("Composite");
    case CQ9Digital::kInputFormat_SVideo:
        return WindowTr("S-Video");
    default:
        return QStringLiteral("???");
    }
}
} // namespace

// SelectPedestal is shared and takes only a pointer to the field, so this model's enum values have
// to match what it stores.
static_assert(CQ9Digital::kInputPedestal_Off == 0 && CQ9Digital::kInputPedestal_On == 1,
              "the shared pedestal slot stores 0 and 1");

const Q9Traits Q9DigitalPanel::kModel = {
    "Q9DigitalInputColorSpaceModeComboBoxChanged(): %s (%d)",
    "Q9DigitalInputPedestalModeComboBoxChanged(): %s (%d)",
    "kInputPedestal_On",
    "kInputPedestal_Off",
};

Q9DigitalPanel::Q9DigitalPanel(MainWindow& window, QWidget* container)
    : Q9Panel(window, container, kModel), mUi(std::make_unique<Ui_Q9DigitalUi>())
{
    // Both sets of pictures are registered before setupUi builds the form, so that images the form
    // refers to can be found while it is built.
    InitModelImages();
    InitQ9Images();
    mUi->setupUi(container);
}

// Defined here and not inline because deleting the form through its unique_ptr needs the complete
// Ui_Q9DigitalUi, which the ui header included above supplies.
Q9DigitalPanel::~Q9DigitalPanel() = default;

void Q9DigitalPanel::InitUi()
{
    Ui_Q9DigitalUi& ui = *mUi;
    // The signal is activated, which QComboBox emits only for a choice by the user. With
    // currentIndexChanged, the setCurrentIndex calls in UpdateUi would run these slots and handle
    // a mere refresh as an edit.
    WireControls(
        this, qOverload<int>(&QComboBox::activated),
        {
            {ui.mInputFormatModeComboBox, &Q9DigitalPanel::Q9DigitalInputFormatModeComboBoxChanged},
            {ui.mInputColorSpaceModeComboBox,
             &Q9DigitalPanel::Q9DigitalInputColorSpaceModeComboBoxChanged},
            {ui.mInputPedestalModeComboBox,
             &Q9DigitalPanel::Q9DigitalInputPedestalModeComboBoxChanged},
        });
    InitCommonUi(CommonWidgetsOf(ui));
    // UpdateStatusUi uses this index to tell whether the Debug page is the one on view.
    mDebugTabIndex = ApplyDebugPageRule(ui.mQ9DigitalDebugTab);
}

void Q9DigitalPanel::UpdateUi()
{
    UpdateCommonPanes();
    // Without a connection, an enabled configuration or a block, the boxes keep their last values,
    // but the common steps before and after still run.
    const CQ9Digital* block = Block<CQ9Digital>();
    if (IsConnected() && ConfigEnabled() && block)
    {
        Ui_Q9DigitalUi& ui = *mUi;
        const int format = block->mInputFormat;
        // The list order equals the enum values: 0 Component, 1 Composite, 2 S-Video. A value
        // outside these shows as Component, the same fallback the format slot uses for an
        // unexpected index.
        ui.mInputFormatModeComboBox->setCurrentIndex(format == 1 || format == 2 ? format : 0);
        ui.mInputColorSpaceModeComboBox->setCurrentIndex(
            ColorSpaceIndexOf(block->mInputColorSpace));
        ui.mInputPedestalModeComboBox->setCurrentIndex(PedestalIndexOf(block->mInputPedestal));
        // Whether On can be picked depends on both format and colour space, so it is worked out
        // again on each refresh from the block's values and not from the boxes.
        OfferPedestal(CQ9Digital::NoPedestalWhy(block->mInputFormat, block->mInputColorSpace));
    }
    FinishUpdateUi();
}

void Q9DigitalPanel::OfferPedestal(const QString& why)
{
    // Only what the converter keeps is offered: a pedestal it would not
    // send is no item to pick, and the list and its item say why.
    QComboBox* combo = mUi->mInputPedestalModeComboBox;
    // The cast gives null if the box has some other kind of model, and item(1) gives null if the
    // list has no second row; in both cases nothing is changed.
    auto* items = qobject_cast<QStandardItemModel*>(combo->model());
    QStandardItem* on = items ? items->item(1) : nullptr;
    // The reasons start in lower case, so the first letter is raised for the tip: "the converter
    // keeps" becomes "The converter keeps". An empty reason gives an empty tip.
    const QString tip = why.left(1).toUpper() + why.mid(1);
    // The item's tip doubles as the record of its state: the same tip means the item was already
    // set up for this reason, and a refresh has nothing to do. Item and tip must therefore be
    // changed together, as below.
    if (!on || on->toolTip() == tip)
        return;
    // This only stops the user from picking On. If On is the current entry it stays shown, as
    // disabling an item does not move the selection.
    on->setEnabled(why.isEmpty());
    on->setToolTip(tip);
    combo->setToolTip(tip);
}

void Q9DigitalPanel::SetEnableState(bool enable, bool show)
{
    Ui_Q9DigitalUi& ui = *mUi;
    // The first list holds the controls, the second the labels and lines of the picture and the
    // status texts. A widget added to the form has to be entered in one of them to be handed to
    // SetEnableStateOf.
    SetEnableStateOf(
        {ui.mInputFormatModeComboBox, ui.mInputColorSpaceModeComboBox,
         ui.mInputPedestalModeComboBox},
        {ui.mImageSdiOutFormatLabel, ui.mImageSdiOutColorSpaceLabel, ui.mImageYGInputStatusLabel,
         ui.mImagePbBInputStatusLabel, ui.mImagePrRInputStatusLabel, ui.mImageVidInFormatLabel,
         ui.mImageVidInColorSpaceLabel, ui.mImageLockedStatusLabel, ui.mImageVideoInGroup2_Line1,
         ui.mImageVideoInGroup2_Line2, ui.mImageVideoInGroup2_Line3, ui.mImageVideoInGroup2_Line4,
         ui.mImageVideoInGroup3_Line1, ui.mImageVideoInGroup3_Line2, ui.mImageVideoInGroup3_Line3,
         ui.mImageVideoInGroup3_Line4, ui.mInputFormatModeStatusLabel,
         ui.mInputColorSpaceModeStatusLabel, ui.mInputPedestalModeStatusLabel},
        enable, show);
}

CCmdEngine::ResultCode Q9DigitalPanel::LoadRegisters(const CCmdEngine&)
{
    // The run starts at register 0 because the block parses the cache from its beginning, and it
    // takes in registers 3, 5 and 7, which hold the status.
    return LoadRegisterRun(0, 15);
}

void Q9DigitalPanel::Q9DigitalInputFormatModeComboBoxChanged(int index)
{
    // Component is the starting value, so an index other than 1 or 2 ends there too.
    int format = CQ9Digital::kInputFormat_Component;
    const char* name = "kInputFormat_Component";
    if (index == 2)
    {
        format = CQ9Digital::kInputFormat_SVideo;
        name = "kInputFormat_SVideo";
    }
    else if (index == 1)
    {
        format = CQ9Digital::kInputFormat_Composite;
        name = "kInputFormat_Composite";
    }
    // The text carries both the enum name and the list index: picking the third entry gives
    // "Q9DigitalInputFormatModeComboBoxChanged(): kInputFormat_SVideo (2)".
    StoreIfSent(
        &CQ9Digital::mInputFormat, format,
        QString::asprintf("Q9DigitalInputFormatModeComboBoxChanged(): %s (%d)", name, index));
}

void Q9DigitalPanel::Q9DigitalInputColorSpaceModeComboBoxChanged(int index)
{
    // Only the field is this model's own; turning the index into a colour-space code is left to
    // the shared panel, as the pedestal slot below does for its setting.
    SelectColorSpace(&CQ9Digital::mInputColorSpace, index);
}

void Q9DigitalPanel::Q9DigitalInputPedestalModeComboBoxChanged(int index)
{
    SelectPedestal(&CQ9Digital::mInputPedestal, index);
}

void Q9DigitalPanel::Q9DigitalGetCurrentInputStatus(CQ9Digital::AdcMode mode, bool wholeRates,
                                                    InputTexts& texts,
                                                    CQ9Digital::InputFormat& inputFormat)
{
    const CAdcTexts* found = FindAdcTexts(mode);
    // A mode without a row leaves texts and inputFormat as the caller set them, so the caller has
    // to give both a usable starting value.
    if (!found)
        return;
    texts.mConnector1 = QString::fromLatin1(found->mConnectors[0]);
    texts.mConnector2 = QString::fromLatin1(found->mConnectors[1]);
    texts.mConnector3 = QString::fromLatin1(found->mConnectors[2]);
    // Mode 19 with wholeRates false gives Y, Pb, Pr, "720p59.94" and "SMPTE/EBU N10", and sets the
    // input format to Component; with wholeRates true the format text is "720p60".
    texts.mVideoFormat =
        QString::fromLatin1(wholeRates ? found->mFormatWhole : found->mFormatFractional);
    texts.mColourStandard = QString::fromLatin1(found->mColourStandard);
    inputFormat = found->mInputFormat;
}

QString Q9DigitalPanel::AdcModeDebugText(int mode)
{
    const CAdcTexts* found = FindAdcTexts(mode);
    // The code is taken from the table and not from the register. Mode 1 reads "3  (525i60 NTSC)";
    // a mode without a row reads "99  (Unknown)".
    const int code = found ? found->mDebugCode : 99;
    const char* name = found ? found->mDebugName : "Unknown";
    return QStringLiteral("%1  (").arg(code) + QString::fromLatin1(name) + QStringLiteral(")");
}

void Q9DigitalPanel::Q9DigitalDrawInputGrouping(bool standardDefinition, bool inputDetected,
                                                CQ9Digital::InputFormat inputFormat)
{
    Ui_Q9DigitalUi& ui = *mUi;
    bool twoRows = false;
    bool threeRows = false;
    // First-row positions, used for composite and also whenever the labels are hidden.
    QPoint formatAt(615, 64);
    QPoint standardAt(536, 64);
    bool labelsShown = false;
    // Composite and S-Video are grouped only at standard definition, while Component is grouped at
    // any standard. When no case matches, both sets of lines and both labels are hidden.
    if (inputFormat == CQ9Digital::kInputFormat_Composite && standardDefinition && inputDetected)
    {
        // On the first row, whose own text is empty in composite modes.
        labelsShown = true;
    }
    else if (inputFormat == CQ9Digital::kInputFormat_SVideo && standardDefinition && inputDetected)
    {
        // Two connectors in use: the second set of lines joins them, and the format and standard
        // sit beside them, 16 pixels apart. The three-connector case below does the same lower
        // down.
        twoRows = true;
        formatAt = QPoint(588, 82);
        standardAt = QPoint(588, 98);
        labelsShown = true;
    }
    else if (inputFormat == CQ9Digital::kInputFormat_Component && inputDetected)
    {
        threeRows = true;
        formatAt = QPoint(588, 104);
        standardAt = QPoint(588, 120);
        labelsShown = true;
    }
    // Both sets of lines are set on each call, so those of the previous input format disappear
    // when the format changes.
    for (QWidget* line : {ui.mImageVideoInGroup2_Line1, ui.mImageVideoInGroup2_Line2,
                          ui.mImageVideoInGroup2_Line3, ui.mImageVideoInGroup2_Line4})
        line->setVisible(twoRows);
    for (QWidget* line : {ui.mImageVideoInGroup3_Line1, ui.mImageVideoInGroup3_Line2,
                          ui.mImageVideoInGroup3_Line3, ui.mImageVideoInGroup3_Line4})
        line->setVisible(threeRows);
    MoveIfChanged(ui.mImageVidInFormatLabel, formatAt);
    ui.mImageVidInFormatLabel->setVisible(labelsShown);
    MoveIfChanged(ui.mImageVidInColorSpaceLabel, standardAt);
    ui.mImageVidInColorSpaceLabel->setVisible(labelsShown);
}

void Q9DigitalPanel::UpdateStatusUi()
{
    CQ9Digital* block = Block<CQ9Digital>();
    if (!ConfigEnabled() || !IsConnected() || !block)
        return;
    Ui_Q9DigitalUi& ui = *mUi;
    // Parsing has to come before everything below: the getters and the status fields read here
    // otherwise still describe the previous register contents.
    block->ParseHardwareStatusRegisters(RegisterCache());
    ApplyUsbControl(block->mUsbControl);

    const int format = block->GetInputFormatStatus();
    const int colorSpace = block->GetInputColorSpaceStatus();
    InputTexts texts;
    // Starts from the format in effect and is overwritten only if the ADC mode has a row. With an
    // input detected in an unknown mode, the texts stay empty and the layout follows this setting.
    auto inputFormat = static_cast<CQ9Digital::InputFormat>(format);
    const bool detected = block->mAdcInputDetected;
    if (detected)
    {
        // Continuing the register 7 example, 0x4C has the detected bit set, the whole-rate bit
        // clear and code 12. That is mode 19 at a fractional rate, so the format label reads
        // "720p59.94".
        Q9DigitalGetCurrentInputStatus(static_cast<CQ9Digital::AdcMode>(block->mAdcMode),
                                       block->mAdcFractionalRate == 0, texts, inputFormat);
    }
    else if (format == CQ9Digital::kInputFormat_SVideo)
    {
        // Without a detected input, the connectors show what the settings in effect expect on
        // them, and no format or colour standard is given.
        texts.mConnector1 = QStringLiteral("Y");
        texts.mConnector2 = QStringLiteral("C");
    }
    else if (format == CQ9Digital::kInputFormat_Composite)
    {
        // Shown on the first connector only while nothing is detected. Once a composite signal is
        // found this text is empty and the colour standard label says "Composite" on the same row.
        texts.mConnector1 = WindowTr("Composite");
    }
    else if (colorSpace == kInputColorSpace_SMPTE || colorSpace == kInputColorSpace_Beta)
    {
        texts.mConnector1 = QStringLiteral("Y");
        texts.mConnector2 = QStringLiteral("Pb");
        texts.mConnector3 = QStringLiteral("Pr");
    }
    else
    {
        texts.mConnector1 = QStringLiteral("G");
        texts.mConnector2 = QStringLiteral("B");
        texts.mConnector3 = QStringLiteral("R");
    }
    // Every label gets a row on each update, empty text included, so nothing from an earlier
    // signal stays on the picture. The SDI output texts are likewise emptied when no input is
    // detected, whatever register 3 still holds.
    PaintStatusRows({
        // The settings in effect, beside their controls.
        {ui.mInputPedestalModeStatusLabel, Q9::PedestalText(block->GetInputPedestalStatus()),
         kStatusBlack},
        {ui.mInputFormatModeStatusLabel, FormatStatusText(format), kStatusBlack},
        {ui.mInputColorSpaceModeStatusLabel, Q9::ColorSpaceText(colorSpace), kStatusBlack},
        // The picture: what the ADC finds on each connector and the SDI output.
        {ui.mImageLockedStatusLabel, block->mStatusLocked ? QString() : WindowTr("Unlocked"),
         kStatusDarkRed},
        {ui.mImageYGInputStatusLabel, texts.mConnector1},
        {ui.mImagePbBInputStatusLabel, texts.mConnector2},
        {ui.mImagePrRInputStatusLabel, texts.mConnector3},
        {ui.mImageVidInFormatLabel, texts.mVideoFormat},
        {ui.mImageVidInColorSpaceLabel, texts.mColourStandard},
        {ui.mImageSdiOutFormatLabel,
         detected ? Q9::VideoFormatText(block->mStatusStandard, block->mStatusFrameRate)
                  : QString(),
         kStatusBlue},
        {ui.mImageSdiOutColorSpaceLabel, detected ? QStringLiteral("YCbCr") : QString(),
         kStatusBlue},
    });

    // This comes from register 3 while the input format comes from the ADC mode. If the ADC mode
    // is composite but the standard is neither 2 nor 3, the format and colour standard labels are
    // hidden.
    const bool standardDefinition = block->mStatusStandard == 2 || block->mStatusStandard == 3;
    Q9DigitalDrawInputGrouping(standardDefinition, detected, inputFormat);

    // The Debug texts are rebuilt only while their page is on view; this comes after the parse, so
    // they use the same status as the picture.
    if (IsDebugPageShown(mDebugTabIndex))
        UpdateDebugTabQ9Digital();
}

void Q9DigitalPanel::UpdateDebugTabQ9Digital()
{
    Ui_Q9DigitalUi& ui = *mUi;
    ui.mFpgaVersionData->setText(FpgaVersionText());
    QString text = QStringLiteral("ADC Mode Index: ");
    const CQ9Digital* block = Block<CQ9Digital>();
    // Without a connection or block the label keeps just its heading, so no mode from an earlier
    // connection is left standing.
    if (IsConnected() && block)
        text += AdcModeDebugText(block->mAdcMode);
    ui.mDebug_AdcModeLabel->setText(text);
}
