/*
 * Runs the 12G-OXA form, adding only the analog level and the disembedded group text to what
 * Ox12gPanel does for the whole family. A level the user picks goes through StoreAndWrite into
 * C12gOXA::mCtrlAudioLevel, and ShowModelSettings puts the block's value back into the combo box.
 */
#include "models/ox12g/oxa12gpanel.h"

#include "models/common/controltable.h"
#include "models/common/statustext.h"
#include "models/ox12g/ox12gblock.h"
#include "ui_ox12gaui.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitOx12gImages()
{
    Q_INIT_RESOURCE(ox12g);
}

Oxa12gPanel::Oxa12gPanel(MainWindow& window, QWidget* container)
    : Ox12gPanel(window, container), mUi(std::make_unique<Ui_C12gOXAUi>())
{
    // The images are registered before setupUi, so that the form can find them while it is built.
    InitOx12gImages();
    mUi->setupUi(container);
}

// Defined here because unique_ptr needs the complete Ui_C12gOXAUi to delete it, and the header
// only declares that class.
Oxa12gPanel::~Oxa12gPanel() = default;

void Oxa12gPanel::InitUi()
{
    Ui_C12gOXAUi& ui = *mUi;
    WireControls(this, qOverload<int>(&QComboBox::activated),
                 {
                     {ui.mAudioLevelsComboBox, &Oxa12gPanel::S_12gOXASelectAudioLevels},
                 });
    Ox12gWidgets widgets = Ox12gWidgetsOf(ui, ui.m12gOXADebugTab);
    widgets.mControls = {
        ui.mAudioInEmbeddedComboBox, ui.mAudioCh12EmbedComboBox, ui.mAudioCh34EmbedComboBox,
        ui.mAudioDisEmbChComboBox,   ui.mAudioEmbChComboBox,     ui.mAudioLevelsComboBox,
        ui.mAudioLinkABComboBox,     ui.mInputSelectComboBox,    ui.mTSGEnableComboBox,
        ui.mTSGFormatComboBox,       ui.mTSGPatternComboBox};
    InitOx12gUi(CommonWidgetsOf(ui), widgets);
}

C12gAudioBlock* Oxa12gPanel::AudioBlock() const
{
    return Block<C12gOXA>();
}

void Oxa12gPanel::ShowModelSettings(const C12gAudioBlock& block)
{
    mUi->mAudioLevelsComboBox->setCurrentIndex(block.mCtrlAudioLevel);
}

void Oxa12gPanel::PaintAudioStatus(const C12gAudioBlock& block)
{
    // The stored group counts from 0, so 0 reads "Grp1" and 3 reads "Grp4".
    PaintStatus(mUi->mAudioOutStatusLabel,
                QStringLiteral("Grp%1").arg(block.mCtrlAudioDisembedGroup + 1), kStatusBlack);
}

void Oxa12gPanel::S_12gOXASelectAudioLevels(int index)
{
    StoreAndWrite(&C12gOXA::mCtrlAudioLevel, index);
}
