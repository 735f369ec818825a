/*
 * Ties the 3G-OXA form to its C3gOXA settings block. A pick in a combo box reaches a slot, which
 * stores the item's index in one field and writes the block through StoreAndWrite. ShowSettings
 * goes the other way and puts the stored indexes back into the combo boxes. The constructor builds
 * the form first, and InitUi then wires it and hands the widget lists to the base panel, which
 * works through the overrides here.
 */
#include "models/ox3g/oxa3gpanel.h"

#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/controltable.h"
#include "models/common/statustext.h"
#include "models/ox3g/ox3gblock.h"
#include "ui_ox3gaui.h"
#include "widgets/statuslabel.h"

Oxa3gPanel::Oxa3gPanel(MainWindow& window, QWidget* container)
    : Ox3gPanel(window, container), mUi(std::make_unique<Ui_C3gOXAUi>())
{
    // InitUi and the overrides reach widgets through mUi, so the form has to be built before they
    // run.
    mUi->setupUi(container);
}

// Defined here because the header only forward-declares Ui_C3gOXAUi, and the unique_ptr needs the
// complete type to delete it.
Oxa3gPanel::~Oxa3gPanel() = default;

void Oxa3gPanel::InitUi()
{
    // QComboBox emits activated on a user's pick and not on setCurrentIndex, so ShowSettings can
    // fill the boxes without writing anything back.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {mUi->mAudioEmbChComboBox, &Oxa3gPanel::S_3gOXASelectEmbChannels},
                     {mUi->mAudioDisEmbChComboBox, &Oxa3gPanel::S_3gOXASelectDisEmbChannels},
                     {mUi->mAudioCh12EmbedComboBox, &Oxa3gPanel::S_3gOXASelectCh12Embed},
                     {mUi->mAudioCh34EmbedComboBox, &Oxa3gPanel::S_3gOXASelectCh34Embed},
                     {mUi->mAudioLevelsComboBox, &Oxa3gPanel::S_3gOXASelectAudioLevels},
                     {mUi->mAudioLinkABComboBox, &Oxa3gPanel::S_3gOXASelectLinkAB},
                     {mUi->mAudioInEmbeddedComboBox, &Oxa3gPanel::S_3gOXASelectIncomingEmbedded},
                 });

    Ox3gWidgets widgets = Ox3gWidgetsOf(*mUi, mUi->m3gOXADebugTab);
    // The same seven combo boxes as wired above: a new one has to be added in both places.
    widgets.mControls = {mUi->mAudioInEmbeddedComboBox, mUi->mAudioEmbChComboBox,
                         mUi->mAudioDisEmbChComboBox,   mUi->mAudioCh12EmbedComboBox,
                         mUi->mAudioCh34EmbedComboBox,  mUi->mAudioLevelsComboBox,
                         mUi->mAudioLinkABComboBox};
    widgets.mStatusWidgets.push_back(mUi->mAudioOutStatusLabel);
    widgets.mLeds = {mUi->mImageLed1IconLabel};
    InitOx3gUi(CommonWidgetsOf(*mUi), widgets);
}

C3gAudioBlock* Oxa3gPanel::AudioBlock() const
{
    return Block<C3gOXA>();
}

void Oxa3gPanel::ShowSettings()
{
    const C3gOXA* block = Block<C3gOXA>();
    mUi->mAudioEmbChComboBox->setCurrentIndex(block->mEmbChannels);
    mUi->mAudioDisEmbChComboBox->setCurrentIndex(block->mDisEmbChannels);
    mUi->mAudioCh12EmbedComboBox->setCurrentIndex(block->mCh12Embed);
    mUi->mAudioCh34EmbedComboBox->setCurrentIndex(block->mCh34Embed);
    mUi->mAudioLevelsComboBox->setCurrentIndex(block->mAudLevel);
    mUi->mAudioLinkABComboBox->setCurrentIndex(block->mLinkAB);
    mUi->mAudioInEmbeddedComboBox->setCurrentIndex(block->mIncomingEmbedded);
}

// HANC passes only with item 1 of the incoming-embedded box stored; without a block the answer is
// false.
bool Oxa3gPanel::PassesHanc() const
{
    const C3gOXA* block = Block<C3gOXA>();
    return block && block->mIncomingEmbedded == 1;
}

void Oxa3gPanel::PaintModelStatus(const C3gAudioBlock& audio, int ledState)
{
    SetLEDStatusIcon_3GOX_OXA(mUi->mImageLed1IconLabel, ledState, false);
    const C3gOXA* block = Block<C3gOXA>();
    Q_UNUSED(audio);
    // The stored group counts from 0 and the label from 1, so 0 reads Grp1 and 3 reads Grp4. It
    // shows the setting held in the block, not a value from the status registers.
    PaintStatus(mUi->mAudioOutStatusLabel, QStringLiteral("Grp%1").arg(block->mDisEmbChannels + 1),
                kStatusBlack);
}

void Oxa3gPanel::S_3gOXASelectEmbChannels(int index)
{
    StoreAndWrite(&C3gOXA::mEmbChannels, index);
}

void Oxa3gPanel::S_3gOXASelectDisEmbChannels(int index)
{
    StoreAndWrite(&C3gOXA::mDisEmbChannels, index);
}

void Oxa3gPanel::S_3gOXASelectCh12Embed(int index)
{
    StoreAndWrite(&C3gOXA::mCh12Embed, index);
}

void Oxa3gPanel::S_3gOXASelectCh34Embed(int index)
{
    StoreAndWrite(&C3gOXA::mCh34Embed, index);
}

void Oxa3gPanel::S_3gOXASelectAudioLevels(int index)
{
    StoreAndWrite(&C3gOXA::mAudLevel, index);
}

void Oxa3gPanel::S_3gOXASelectLinkAB(int index)
{
    StoreAndWrite(&C3gOXA::mLinkAB, index);
}

void Oxa3gPanel::S_3gOXASelectIncomingEmbedded(int index)
{
    StoreAndWrite(&C3gOXA::mIncomingEmbedded, index);
}
