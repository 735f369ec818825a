/*
 * Carries the settings and status of the two AES models between their forms and the C3gOX block.
 * InitAesUi gathers the combo boxes both forms share, connects them and hands them to Ox3gPanel;
 * after that a user's choice goes through a Select slot into the block, and ShowSettings brings
 * the block's values back. Status takes the other way: Ox3gPanel decodes the registers and then
 * calls the model's PaintModelStatus, where the 3G-OX shows one line for all pairs and the OG3GOX
 * a label for each.
 */
#include "models/ox3g/ox3gaespanel.h"

#include <QComboBox>
#include <QFont>

#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/controltable.h"
#include "models/common/statustext.h"
#include "models/ox3g/ox3gblock.h"
#include "ui_og3goxui.h"
#include "ui_ox3gui.h"
#include "widgets/statuslabel.h"

namespace
{
// The group boxes offer groups 1/2 and 3/4: the block takes the first group
// of the pair (0 or 2), and any stored group above 1 shows as 3/4.
int GroupOfIndex(int index)
{
    // Index 0 stays group 0 and index 1 becomes 2, the first of groups 3/4. An index of -1, no
    // selection, passes through unchanged.
    return index > 0 ? index + 1 : index;
}

int IndexOfGroup(int32 group)
{
    // Groups 0 and 1 give index 0, groups 2 and 3 give index 1. The unsigned comparison also sends
    // a negative group to index 1.
    return uint32(group) > 1 ? 1 : 0;
}

// Any other mode gives an empty string, which Og3gOxPanel::PaintModelStatus takes as the sign to
// leave its label alone.
QString SrcText(int32 mode)
{
    switch (mode)
    {
    case 0:
        return QStringLiteral("Auto");
    case 1:
        return QStringLiteral("On");
    case 2:
        return QStringLiteral("Off");
    default:
        return QString();
    }
}
} // namespace

Ox3gAesPanel::Ox3gAesPanel(MainWindow& window, QWidget* container) : Ox3gPanel(window, container) {}

void Ox3gAesPanel::ConnectAesControls(const Ox3gAesControls& c)
{
    // Kept for WithControls and ShowSettings, which read mControls without a null check, so this
    // must run before either of them; InitAesUi keeps that order.
    mControls = c;
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so
    // ShowSettings can fill the boxes without writing the values back to the converter.
    const auto activated = qOverload<int>(&QComboBox::activated);
    WireControls(this, activated,
                 {
                     {c.mAudioDisEmbChComboBox, &Ox3gAesPanel::SelectDisEmbChannels},
                     {c.mAudioEmbChComboBox, &Ox3gAesPanel::SelectEmbChannels},
                     {c.mAudioCh12EmbedComboBox, &Ox3gAesPanel::SelectCh12Embed},
                     {c.mAudioCh34EmbedComboBox, &Ox3gAesPanel::SelectCh34Embed},
                     {c.mAudioCh56EmbedComboBox, &Ox3gAesPanel::SelectCh56Embed},
                     {c.mAudioCh78EmbedComboBox, &Ox3gAesPanel::SelectCh78Embed},
                     {c.mAudioLinkABComboBox, &Ox3gAesPanel::SelectLinkAB},
                     {c.mAudioInEmbeddedComboBox, &Ox3gAesPanel::SelectIncomingEmbedded},
                     {c.mAudioSrcCh12ComboBox, &Ox3gAesPanel::SelectSrcCh12},
                     {c.mAudioSrcCh34ComboBox, &Ox3gAesPanel::SelectSrcCh34},
                     {c.mAudioSrcCh56ComboBox, &Ox3gAesPanel::SelectSrcCh56},
                     {c.mAudioSrcCh78ComboBox, &Ox3gAesPanel::SelectSrcCh78},
                 });
}

// Works on its own copy of the widgets and replaces the whole control list, so anything put in
// mControls earlier is lost; the status widgets and LEDs stay.
Ox3gWidgets Ox3gAesPanel::WithControls(Ox3gWidgets widgets) const
{
    const Ox3gAesControls& c = mControls;
    widgets.mControls = {
        c.mAudioInEmbeddedComboBox, c.mAudioDisEmbChComboBox,  c.mAudioEmbChComboBox,
        c.mAudioCh12EmbedComboBox,  c.mAudioCh34EmbedComboBox, c.mAudioCh56EmbedComboBox,
        c.mAudioCh78EmbedComboBox,  c.mAudioLinkABComboBox,    c.mAudioSrcCh12ComboBox,
        c.mAudioSrcCh34ComboBox,    c.mAudioSrcCh56ComboBox,   c.mAudioSrcCh78ComboBox};
    return widgets;
}

C3gAudioBlock* Ox3gAesPanel::AudioBlock() const
{
    return Block<C3gOX>();
}

void Ox3gAesPanel::ShowSettings()
{
    // Not checked for null: Ox3gPanel::UpdateUi calls this only after AudioBlock, the same lookup,
    // has returned a block.
    const C3gOX* block = Block<C3gOX>();
    const Ox3gAesControls& c = mControls;
    // The two group boxes need IndexOfGroup because the block stores 0 or 2 for their indexes 0
    // and 1. In the other boxes the stored value is the index itself.
    c.mAudioDisEmbChComboBox->setCurrentIndex(IndexOfGroup(block->mDisEmbChannels));
    c.mAudioEmbChComboBox->setCurrentIndex(IndexOfGroup(block->mEmbChannels));
    c.mAudioCh12EmbedComboBox->setCurrentIndex(block->mCh12Embed);
    c.mAudioCh34EmbedComboBox->setCurrentIndex(block->mCh34Embed);
    c.mAudioCh56EmbedComboBox->setCurrentIndex(block->mCh56Embed);
    c.mAudioCh78EmbedComboBox->setCurrentIndex(block->mCh78Embed);
    c.mAudioLinkABComboBox->setCurrentIndex(block->mLinkAB);
    c.mAudioInEmbeddedComboBox->setCurrentIndex(block->mIncomingEmbedded);
    c.mAudioSrcCh12ComboBox->setCurrentIndex(block->mSrcCh12);
    c.mAudioSrcCh34ComboBox->setCurrentIndex(block->mSrcCh34);
    c.mAudioSrcCh56ComboBox->setCurrentIndex(block->mSrcCh56);
    c.mAudioSrcCh78ComboBox->setCurrentIndex(block->mSrcCh78);
}

bool Ox3gAesPanel::PassesHanc() const
{
    const C3gOX* block = Block<C3gOX>();
    // 1 means the incoming HANC data is passed; without a block the answer is false, so no warning
    // is shown.
    return block && block->mIncomingEmbedded == 1;
}

QString Ox3gAesPanel::DisembeddedGroupsText() const
{
    const C3gOX* block = Block<C3gOX>();
    // Splits the groups at the same point as IndexOfGroup, so the text agrees with the combo box.
    // Without a block it falls back to the first two groups.
    return block && uint32(block->mDisEmbChannels) > 1 ? QStringLiteral("Grp3 Grp4")
                                                       : QStringLiteral("Grp1 Grp2");
}

void Ox3gAesPanel::SelectDisEmbChannels(int index)
{
    // The second entry is stored as 2, the first of groups 3/4, and not as index 1.
    StoreAndWrite(&C3gOX::mDisEmbChannels, GroupOfIndex(index));
}

void Ox3gAesPanel::SelectEmbChannels(int index)
{
    StoreAndWrite(&C3gOX::mEmbChannels, GroupOfIndex(index));
}

void Ox3gAesPanel::SelectCh12Embed(int index)
{
    StoreAndWrite(&C3gOX::mCh12Embed, index);
}

void Ox3gAesPanel::SelectCh34Embed(int index)
{
    StoreAndWrite(&C3gOX::mCh34Embed, index);
}

void Ox3gAesPanel::SelectCh56Embed(int index)
{
    StoreAndWrite(&C3gOX::mCh56Embed, index);
}

void Ox3gAesPanel::SelectCh78Embed(int index)
{
    StoreAndWrite(&C3gOX::mCh78Embed, index);
}

void Ox3gAesPanel::SelectLinkAB(int index)
{
    // The index is the value: 0 takes stream A of a level B signal, 1 takes stream B.
    StoreAndWrite(&C3gOX::mLinkAB, index);
}

void Ox3gAesPanel::SelectIncomingEmbedded(int index)
{
    // UpdateStatusUi reads this value through PassesHanc, so choosing 1 also decides whether the
    // HANC warning can appear.
    StoreAndWrite(&C3gOX::mIncomingEmbedded, index);
}

void Ox3gAesPanel::SelectSrcCh12(int index)
{
    // Here and in the three slots below the index is the mode: 0 Auto, 1 On, 2 Off. C3gOX::Pack
    // puts the four modes into byte 6.
    StoreAndWrite(&C3gOX::mSrcCh12, index);
}

void Ox3gAesPanel::SelectSrcCh34(int index)
{
    StoreAndWrite(&C3gOX::mSrcCh34, index);
}

void Ox3gAesPanel::SelectSrcCh56(int index)
{
    StoreAndWrite(&C3gOX::mSrcCh56, index);
}

void Ox3gAesPanel::SelectSrcCh78(int index)
{
    StoreAndWrite(&C3gOX::mSrcCh78, index);
}

// --- 3G-OX ---

Ox3gOxPanel::Ox3gOxPanel(MainWindow& window, QWidget* container)
    : Ox3gAesPanel(window, container), mUi(std::make_unique<Ui_C3gOXUi>())
{
    mUi->setupUi(container);
}

// Defined where ui_ox3gui.h is included, since deleting the form needs its complete type.
Ox3gOxPanel::~Ox3gOxPanel() = default;

void Ox3gOxPanel::InitUi()
{
    // The "IN" label counts as picture status because its colour follows the AES pairs, though its
    // text never changes here.
    InitAesUi(*mUi, mUi->m3gOXDebugTab,
              {mUi->mAESInImageLabel, mUi->mAESInStatusLabel, mUi->mAudioOutStatusLabel},
              {mUi->mImageLed1IconLabel});
}

void Ox3gOxPanel::PaintModelStatus(const C3gAudioBlock& block, int ledState)
{
    // ledState is 0 for HD, 1 for SD, 2 for 3G and 3 for no video.
    SetLEDStatusIcon_3GOX_OXA(mUi->mImageLed1IconLabel, ledState, false);
    // One bit per pair, so any nonzero value means at least one pair has a signal: 0x05 is the
    // first and third pairs.
    const StatusColour aesColour = BlueOrDarkRed(block.mAesInPairs != 0);
    // The picture's "IN" keeps its text and takes the pairs' colour.
    SetStatusColor(mUi->mAESInImageLabel, aesColour);
    PaintStatusRows({
        {mUi->mAESInStatusLabel, AesPairsText(block.mAesInPairs), aesColour},
        {mUi->mAudioOutStatusLabel, DisembeddedGroupsText(), kStatusBlack},
    });
}

// --- OG3GOX ---

Og3gOxPanel::Og3gOxPanel(MainWindow& window, QWidget* container)
    : Ox3gAesPanel(window, container), mUi(std::make_unique<Ui_COG3gOXUi>())
{
    // The diagram's captions name a Windows dialog font; Debian draws them
    // in its own sans.
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("DejaVu Sans"));
    // Runs after the substitution is registered, so the captions' font can already be replaced
    // when the form is built.
    mUi->setupUi(container);
}

// The form's complete type is needed here too, from ui_og3goxui.h.
Og3gOxPanel::~Og3gOxPanel() = default;

void Og3gOxPanel::InitUi()
{
    // The four SRC labels go in with the status widgets although they show settings, because they
    // are painted with the status on the diagram.
    InitAesUi(*mUi, mUi->mOG3gOXDebugTab,
              {mUi->mAESCh12InStatusLabel, mUi->mAESCh34InStatusLabel, mUi->mAESCh56InStatusLabel,
               mUi->mAESCh78InStatusLabel, mUi->mAESCh12OutStatusLabel, mUi->mAESCh34OutStatusLabel,
               mUi->mAESCh56OutStatusLabel, mUi->mAESCh78OutStatusLabel, mUi->mSrc12Label,
               mUi->mSrc34Label, mUi->mSrc56Label, mUi->mSrc78Label},
              {mUi->mSdiInLedSD, mUi->mSdiInLedHD});
}

void Og3gOxPanel::PaintModelStatus(const C3gAudioBlock& block, int ledState)
{
    SetLEDStatusIcon_OG(mUi->mSdiInLedSD, mUi->mSdiInLedHD, ledState);

    // Each pair shows its own word, all in the colour of any pair present;
    // every output carries the same groups.
    const StatusColour aesColour = BlueOrDarkRed(block.mAesInPairs != 0);
    // Taken from the block's setting and not from a status register, so the outputs show the
    // groups chosen.
    const QString groups = DisembeddedGroupsText();
    PaintStatusRows({
        {mUi->mAESCh12InStatusLabel, AesPairWord(block.mAesInPairs, 0), aesColour},
        {mUi->mAESCh34InStatusLabel, AesPairWord(block.mAesInPairs, 1), aesColour},
        {mUi->mAESCh56InStatusLabel, AesPairWord(block.mAesInPairs, 2), aesColour},
        {mUi->mAESCh78InStatusLabel, AesPairWord(block.mAesInPairs, 3), aesColour},
        {mUi->mAESCh12OutStatusLabel, groups},
        {mUi->mAESCh34OutStatusLabel, groups},
        {mUi->mAESCh56OutStatusLabel, groups},
        {mUi->mAESCh78OutStatusLabel, groups},
    });

    // The modes are C3gOX members that the C3gAudioBlock parameter does not offer, so the block is
    // looked up again. It cannot be null here: UpdateStatusUi goes on only when AudioBlock, the
    // same lookup, finds one.
    const C3gOX* ox = Block<C3gOX>();
    const std::pair<QLabel*, int32> modes[4] = {{mUi->mSrc12Label, ox->mSrcCh12},
                                                {mUi->mSrc34Label, ox->mSrcCh34},
                                                {mUi->mSrc56Label, ox->mSrcCh56},
                                                {mUi->mSrc78Label, ox->mSrcCh78}};
    // A mode without a name leaves the label as it was.
    for (const auto& [label, mode] : modes)
        if (!SrcText(mode).isEmpty())
            label->setText(SrcText(mode));
}
