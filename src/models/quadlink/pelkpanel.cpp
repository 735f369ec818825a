/*
 * Fits the shared quad-link panel to the PELK. The constructor builds the form, gathers its
 * widgets and hands them with the PELK's traits to SetUp(); InitUi() connects the combo boxes to
 * the slots and hides the rows the converter decides itself. ModelBlock() gives the base class the
 * PELK's settings block, and SetEnableState() adds one exception, for the 3G level, to the
 * family's rule.
 */
#include "models/quadlink/pelkpanel.h"

#include <QComboBox>
#include <QLabel>

#include <initializer_list>

#include "models/common/controltable.h"
#include "models/quadlink/pelkblock.h"
#include "ui_pelkui.h"

namespace
{
QuadLinkTraits PelkTraits()
{
    QuadLinkTraits t;
    t.mDumpStem = "Pelk";
    // Combo-box item to block value, with the reverse in the next table: item 1 is source 4, and
    // source 4 is item 1 again. Sources 2 and 3 are not offered and map to item 0. The two tables
    // must change together, and with the choices in CPelk's field table.
    t.mSourceOfItem = {0, 4, 5, 6, 7, 1};
    t.mItemOfSource = {0, 5, 0, 0, 1, 2, 3, 4};
    // Item 2 stands for the value 3; the value 2 has no item of its own and maps to item 2 as
    // well.
    t.mPhysLinkOfItem = {0, 1, 3};
    t.mItemOfPhysLink = {0, 1, 2, 2};
    // The block has fields for bit depth and sampling even though InitUi() hides their rows.
    t.mHoldsDepthAndSampling = true;
    t.mUpperRegistersForDevelopers = true;
    t.mMappingMinRate = 4;
    t.mSummaryDepthWithRange = false;
    t.mDualLinkTab[0] = t.mDualLinkPicture[0] = "Dual Link (SDI 1-2)";
    t.mDualLinkTab[1] = t.mDualLinkPicture[1] = "Dual Link (SDI 1-2)";
    t.mOutputRateFromInput = true;
    t.mOutputLevelBdsOk = false;
    t.mSlowLinkColours = true;
    t.mPhysLinkWatched = {1, 3};
    return t;
}
} // namespace

// Q_INIT_RESOURCE cannot be used inside a namespace, hence a global static function and not one in
// the unnamed namespace above.
static void InitPelkImages()
{
    Q_INIT_RESOURCE(zunt);
}

PelkPanel::PelkPanel(MainWindow& window, QWidget* container)
    : QuadLinkPanel(window, container), mUi(std::make_unique<Ui_CPelkUi>())
{
    InitPelkImages();
    // setupUi() creates the widgets, so their pointers can be gathered only after it.
    mUi->setupUi(container);
    Ui_CPelkUi& ui = *mUi;
    QuadLinkWidgets w = QuadLinkWidgetsOf(ui);
    AddScanAndRateRows(ui, w);
    w.mDebugTab = ui.mPelkDebugTab;
    w.mChksmTab = ui.mPelkChksmTab;
    w.mDebugTextEdit = ui.mPelkDebugTextEdit;
    w.mDebugUpdate = ui.mPelkDebugUpdatePushButton;
    w.mDebugDumpHtml = ui.mPelkDebugDumpHtml;
    w.mDebugDumpTxt = ui.mPelkDebugDumpTxt;
    w.mDebugFpgaUpdate = ui.mPelkDebugFpgaUpdate;
    // The 3G level follows rules of its own (SetEnableState).
    w.mEnabledControls = {ui.mInputVideoSourceComboBox, ui.mInput2SIComboBox,
                          ui.mOutputPhysLinkComboBox,   ui.mOutputDaFunctionComboBox,
                          ui.mOutputMappingComboBox,    ui.mInfoSetNamePushButton};
    w.mStatusShownWhenEnabled = {ui.mInputVideoSourceStatusLabel, ui.mInput2SIStatusLabel,
                                 ui.mOutputPhysLinkStatusLabel,   ui.mOutputMappingStatusLabel,
                                 ui.mOutputDaFunctionStatusLabel, ui.mOutput3GSDIModeStatusLabel};
    SetUp(w, PelkTraits(), CommonWidgetsOf(ui));
}

PelkPanel::~PelkPanel() = default;

void PelkPanel::SetEnableState(bool enable, bool show)
{
    QuadLinkPanel::SetEnableState(enable, show);
    // The 3G level stays usable without a converter (its slot refuses then),
    // but not at a converter that is there and does not answer.
    mUi->mOutput3GSDIModeComboBox->setEnabled(enable || !IsConnected());
}

CQuadLinkBlock* PelkPanel::ModelBlock() const
{
    return Block<CPelk>();
}

void PelkPanel::InitUi()
{
    Ui_CPelkUi& ui = *mUi;
    const auto activated = qOverload<int>(&QComboBox::activated);
    // QComboBox emits activated when the user picks an item, not when code sets the index, so
    // showing the block's values does not store them again.
    WireControls(this, activated,
                 {
                     {ui.mInputVideoSourceComboBox, &PelkPanel::CPelkSelectInVidSrc},
                     {ui.mInput2SIComboBox, &PelkPanel::CPelkSelectIn2SI},
                     {ui.mInputColorSpaceComboBox, &PelkPanel::CPelkSelectInSampStr},
                     {ui.mInputBitDepthComboBox, &PelkPanel::CPelkSelectInBitDepth},
                     {ui.mOutputDaFunctionComboBox, &PelkPanel::CPelkSelectOutputDaFunction},
                     {ui.mOutputPhysLinkComboBox, &PelkPanel::CPelkSelectOutputSdiOutPhysLink},
                     {ui.mOutput3GSDIModeComboBox, &PelkPanel::CPelkSelectOutput3GSDIMode},
                     {ui.mOutputMappingComboBox, &PelkPanel::CPelkSelectVideoOut2SI},
                     {ui.mOutputColorSpaceComboBox, &PelkPanel::CPelkSelectOutputSampStr},
                     {ui.mOutputBitDepthComboBox, &PelkPanel::CPelkSelectOutputBitDepth},
                 });
    QuadLinkPanel::InitUi();

    // The converter chooses bit depth and sampling itself: those rows stay hidden.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.mInputColorSpaceLabel, ui.mInputColorSpaceComboBox, ui.mInputColorSpaceStatusLabel,
             ui.mInputBitDepthLabel, ui.mInputBitDepthComboBox, ui.mInputBitDepthStatusLabel,
             ui.mOutputColorSpaceLabel, ui.mOutputColorSpaceComboBox,
             ui.mOutputColorSpaceStatusLabel, ui.mOutputBitDepthLabel, ui.mOutputBitDepthComboBox,
             ui.mOutputBitDepthStatusLabel})
        widget->setVisible(false);
}
