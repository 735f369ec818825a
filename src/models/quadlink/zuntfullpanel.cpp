/*
 * Builds the ZUNTF's form and hands it to the shared quad-link panel, which does the real work.
 * The constructor creates the widgets, gathers pointers to them in one structure and passes that
 * on with a set of traits saying how this model differs from its relatives. InitUi then connects
 * the combo boxes to slots that forward to the shared select methods, and ModelBlock tells the
 * base class which settings block they act on.
 */
#include "models/quadlink/zuntfullpanel.h"

#include <QComboBox>

#include "models/common/controltable.h"
#include "models/quadlink/zuntfullblock.h"
#include "ui_zuntfullui.h"

namespace
{
QuadLinkTraits ZuntFullTraits()
{
    QuadLinkTraits t;
    t.mDumpStem = "ZuntFull";
    // These two lists are inverses and must be changed together: the combo box order differs from
    // the source codes. Item 1 is source 4, and source 4 leads back to item 1; item 7 is source 1,
    // and source 1 leads back to item 7. The eight entries match the three-bit source field.
    t.mSourceOfItem = {0, 4, 5, 6, 7, 3, 2, 1};
    t.mItemOfSource = {0, 7, 6, 5, 1, 2, 3, 4};
    t.mHoldsDepthAndSampling = true;
    t.mUpperRegistersForDevelopers = true;
    t.mCompareRange = true;
    t.mLinkDepthWithRange = true;
    t.mDualLinkTab[0] = t.mDualLinkPicture[0] = "2x4K (SDI 1-2)";
    t.mDualLinkTab[1] = t.mDualLinkPicture[1] = "2xHD-DL (SDI 1-2)";
    t.mSlowLinkColours = true;
    t.mPhysLinkWatched = {1, 2, 3};
    return t;
}
} // namespace

// A plain function outside the namespace, because the macro declares the resource's init function
// and that must have global scope. It is called before setupUi so that the images are registered
// when the form is built.
static void InitZuntFullImages()
{
    Q_INIT_RESOURCE(zunt);
}

ZuntFullPanel::ZuntFullPanel(MainWindow& window, QWidget* container)
    : QuadLinkPanel(window, container), mUi(std::make_unique<Ui_CZuntFullUi>())
{
    InitZuntFullImages();
    mUi->setupUi(container);
    Ui_CZuntFullUi& ui = *mUi;
    QuadLinkWidgets w = QuadLinkWidgetsOf(ui);
    AddScanAndRateRows(ui, w);
    w.mInputScan = ui.mInputScanComboBox;
    w.mInputScanStatus = ui.mInputScanStatusLabel;
    w.mOutputPtoPsF = ui.mOutputPtoPsFComboBox;
    w.mOutputPtoPsFStatus = ui.mOutputPtoPsFStatusLabel;
    w.mOutputFRC = ui.mOutputFRCComboBox;
    w.mHdrPage = ui.tab_4;
    w.mDebugTab = ui.mZuntFullDebugTab;
    w.mChksmTab = ui.mZuntFullChksmTab;
    w.mDebugTextEdit = ui.mZuntFullDebugTextEdit;
    w.mDebugUpdate = ui.mZuntFullDebugUpdatePushButton;
    w.mDebugDumpHtml = ui.mZuntFullDebugDumpHtml;
    w.mDebugDumpTxt = ui.mZuntFullDebugDumpTxt;
    w.mDebugFpgaUpdate = ui.mZuntFullDebugFpgaUpdate;
    w.mEnabledControls = {
        ui.mInputVideoSourceComboBox, ui.mInput2SIComboBox,         ui.mInputColorSpaceComboBox,
        ui.mInputBitDepthComboBox,    ui.mInputScanComboBox,        ui.mOutputPhysLinkComboBox,
        ui.mOutputMappingComboBox,    ui.mOutput3GSDIModeComboBox,  ui.mOutputColorSpaceComboBox,
        ui.mOutputBitDepthComboBox,   ui.mOutputDaFunctionComboBox, ui.mOutputPtoPsFComboBox,
        ui.mOutputFRCComboBox,        ui.mInfoSetNamePushButton};
    // The frame-rate select and the set-name button are in the list above but have no label here.
    w.mStatusShownWhenEnabled = {ui.mInputVideoSourceStatusLabel, ui.mInput2SIStatusLabel,
                                 ui.mOutputPhysLinkStatusLabel,   ui.mOutputMappingStatusLabel,
                                 ui.mOutputDaFunctionStatusLabel, ui.mInputBitDepthStatusLabel,
                                 ui.mInputColorSpaceStatusLabel,  ui.mOutputBitDepthStatusLabel,
                                 ui.mOutputColorSpaceStatusLabel, ui.mInputScanStatusLabel,
                                 ui.mOutput3GSDIModeStatusLabel,  ui.mOutputPtoPsFStatusLabel};
    // Comes last because w is a local of this constructor: the pointers have to be filled in by
    // now, and setupUi must have created the widgets they point to.
    SetUp(w, ZuntFullTraits(), CommonWidgetsOf(ui));
}

// Defined here, where the form class is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
ZuntFullPanel::~ZuntFullPanel() = default;

CQuadLinkBlock* ZuntFullPanel::ModelBlock() const
{
    return Block<CZuntFull>();
}

void ZuntFullPanel::InitUi()
{
    Ui_CZuntFullUi& ui = *mUi;
    // The activated signal follows a user's choice and not setCurrentIndex, so showing a value
    // read from the converter does not write it back. The int form is named because the signal may
    // be overloaded.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(
        this, activated,
        {
            {ui.mInputVideoSourceComboBox, &ZuntFullPanel::CZuntFullSelectInVidSrc},
            {ui.mInput2SIComboBox, &ZuntFullPanel::CZuntFullSelectIn2SI},
            {ui.mInputColorSpaceComboBox, &ZuntFullPanel::CZuntFullSelectInSampStr},
            {ui.mInputBitDepthComboBox, &ZuntFullPanel::CZuntFullSelectInBitDepth},
            {ui.mInputScanComboBox, &ZuntFullPanel::CZuntFullSelectInVidScan},
            {ui.mOutputDaFunctionComboBox, &ZuntFullPanel::CZuntFullSelectOutputDaFunction},
            {ui.mOutputPhysLinkComboBox, &ZuntFullPanel::CZuntFullSelectOutputSdiOutPhysLink},
            {ui.mOutput3GSDIModeComboBox, &ZuntFullPanel::CZuntFullSelectOutput3GSDIMode},
            {ui.mOutputMappingComboBox, &ZuntFullPanel::CZuntFullSelectVideoOut2SI},
            {ui.mOutputColorSpaceComboBox, &ZuntFullPanel::CZuntFullSelectOutputSampStr},
            {ui.mOutputBitDepthComboBox, &ZuntFullPanel::CZuntFullSelectOutputBitDepth},
            {ui.mOutputPtoPsFComboBox, &ZuntFullPanel::CZuntFullSelectOutputScan},
            {ui.mOutputFRCComboBox, &ZuntFullPanel::CZuntFullSelectFRC},
        });
    QuadLinkPanel::InitUi();
}
