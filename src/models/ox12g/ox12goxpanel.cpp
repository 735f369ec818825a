/*
 * Adds one model's part to the shared 12G audio embedder panel: AES pairs 5/6 and 7/8, a
 * sample-rate converter choice per pair and the state of the AES inputs. The constructor builds
 * the form; InitUi wires the model's own combo boxes, then hands the shared ones to Ox12gPanel.
 * That class drives the refreshes and calls back through AudioBlock, ShowModelSettings and
 * PaintAudioStatus, while each slot here stores one C12gOX member and has it written.
 */
#include "models/ox12g/ox12goxpanel.h"

#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/controltable.h"
#include "models/common/statustext.h"
#include "models/ox12g/ox12gblock.h"
#include "ui_ox12gui.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitOx12gOxImages()
{
    Q_INIT_RESOURCE(ox12g);
}

Ox12gOxPanel::Ox12gOxPanel(MainWindow& window, QWidget* container)
    : Ox12gPanel(window, container), mUi(std::make_unique<Ui_C12gOXUi>())
{
    // Registered before setupUi, so that pictures the form refers to can already be found.
    InitOx12gOxImages();
    mUi->setupUi(container);
}

// Defined here because destroying the unique_ptr needs the complete Ui_C12gOXUi, which the header
// only forward-declares.
Ox12gOxPanel::~Ox12gOxPanel() = default;

void Ox12gOxPanel::InitUi()
{
    Ui_C12gOXUi& ui = *mUi;
    const auto activated = qOverload<int>(&QComboBox::activated);
    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex calls of a
    // refresh do not write the block again.
    WireControls(this, activated,
                 {
                     {ui.mAudioCh56EmbedComboBox, &Ox12gOxPanel::S_12gOXSelectCh56Embed},
                     {ui.mAudioCh78EmbedComboBox, &Ox12gOxPanel::S_12gOXSelectCh78Embed},
                     {ui.mAudioSrcCh12ComboBox, &Ox12gOxPanel::S_12gOXSelectCh12Src},
                     {ui.mAudioSrcCh34ComboBox, &Ox12gOxPanel::S_12gOXSelectCh34Src},
                     {ui.mAudioSrcCh56ComboBox, &Ox12gOxPanel::S_12gOXSelectCh56Src},
                     {ui.mAudioSrcCh78ComboBox, &Ox12gOxPanel::S_12gOXSelectCh78Src},
                 });
    Ox12gWidgets widgets = Ox12gWidgetsOf(ui, ui.m12gOXDebugTab);
    // Ox12gWidgetsOf leaves mControls empty, as the list has to hold this model's own boxes too.
    widgets.mControls = {
        ui.mAudioInEmbeddedComboBox, ui.mAudioCh12EmbedComboBox, ui.mAudioCh34EmbedComboBox,
        ui.mAudioCh56EmbedComboBox,  ui.mAudioCh78EmbedComboBox, ui.mAudioSrcCh12ComboBox,
        ui.mAudioSrcCh34ComboBox,    ui.mAudioSrcCh56ComboBox,   ui.mAudioSrcCh78ComboBox,
        ui.mAudioDisEmbChComboBox,   ui.mAudioEmbChComboBox,     ui.mAudioLinkABComboBox,
        ui.mInputSelectComboBox,     ui.mTSGEnableComboBox,      ui.mTSGFormatComboBox,
        ui.mTSGPatternComboBox};
    // Appended, because Ox12gWidgetsOf has already put the shared status labels in this list.
    widgets.mStatusWidgets.insert(widgets.mStatusWidgets.end(),
                                  {ui.mAESInImageLabel, ui.mAESInStatusLabel});
    InitOx12gUi(CommonWidgetsOf(ui), widgets);
}

C12gAudioBlock* Ox12gOxPanel::AudioBlock() const
{
    return Block<C12gOX>();
}

void Ox12gOxPanel::ShowModelSettings(const C12gAudioBlock& audioBlock)
{
    // The cast holds because Ox12gPanel passes in what AudioBlock() returned, which here is a
    // C12gOX.
    const auto& block = static_cast<const C12gOX&>(audioBlock);
    mUi->mAudioCh56EmbedComboBox->setCurrentIndex(block.mCtrlAudioEmbedCh56 ? 1 : 0);
    mUi->mAudioCh78EmbedComboBox->setCurrentIndex(block.mCtrlAudioEmbedCh78 ? 1 : 0);
    mUi->mAudioSrcCh12ComboBox->setCurrentIndex(block.mSrcCh12);
    mUi->mAudioSrcCh34ComboBox->setCurrentIndex(block.mSrcCh34);
    mUi->mAudioSrcCh56ComboBox->setCurrentIndex(block.mSrcCh56);
    mUi->mAudioSrcCh78ComboBox->setCurrentIndex(block.mSrcCh78);
}

void Ox12gOxPanel::PaintAudioStatus(const C12gAudioBlock& block)
{
    // The AES inputs are live whatever the video does.
    const StatusColour aesColour = BlueOrDarkRed(block.mAesInPairs != 0);
    // The picture's caption keeps its text and takes the pairs' colour.
    SetStatusColor(mUi->mAESInImageLabel, aesColour);
    // The group text follows the setting, not a status register: 0 gives "Grp1 Grp2", 1 gives
    // "Grp3 Grp4".
    PaintStatusRows({
        {mUi->mAudioOutStatusLabel,
         block.mCtrlAudioDisembedGroup != 0 ? QStringLiteral("Grp3 Grp4")
                                            : QStringLiteral("Grp1 Grp2"),
         kStatusBlack},
        {mUi->mAESInStatusLabel, AesPairsText(block.mAesInPairs), aesColour},
    });
}

void Ox12gOxPanel::S_12gOXSelectCh56Embed(int index)
{
    StoreAndWrite(&C12gOX::mCtrlAudioEmbedCh56, index != 0);
}

void Ox12gOxPanel::S_12gOXSelectCh78Embed(int index)
{
    StoreAndWrite(&C12gOX::mCtrlAudioEmbedCh78, index != 0);
}

void Ox12gOxPanel::S_12gOXSelectCh12Src(int index)
{
    // The item number is the stored code, so ShowModelSettings can use the member as an index
    // unchanged.
    StoreAndWrite(&C12gOX::mSrcCh12, index);
}

void Ox12gOxPanel::S_12gOXSelectCh34Src(int index)
{
    StoreAndWrite(&C12gOX::mSrcCh34, index);
}

void Ox12gOxPanel::S_12gOXSelectCh56Src(int index)
{
    StoreAndWrite(&C12gOX::mSrcCh56, index);
}

void Ox12gOxPanel::S_12gOXSelectCh78Src(int index)
{
    StoreAndWrite(&C12gOX::mSrcCh78, index);
}
