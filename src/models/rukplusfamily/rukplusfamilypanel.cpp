#include "models/rukplusfamily/rukplusfamilypanel.h"

#include <QLabel>
#include <QSignalBlocker>

#include "models/common/sdihdmistatus.h"
#include "models/common/statustext.h"

namespace
{
// The combo box shows the item when it does not already.
void ShowItem(QComboBox* combo, int index)
{
    if (combo && combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

// The LED pictures by their state number (1 green, 2 red, 3 amber, else off).
int LedState(SdiOutLed led)
{
    switch (led)
    {
    case SdiOutLed::kGreen:
        return 1;
    case SdiOutLed::kRed:
        return 2;
    case SdiOutLed::kAmber:
        return 3;
    default:
        return 0;
    }
}
} // namespace

RukPlusFamilyPanel::RukPlusFamilyPanel(MainWindow& window, QWidget* container,
                                       const RukPlusFamilyTraits& traits)
    : SdiExtenderPanel(window, container), mTraits(traits)
{
}

RukPlusFamilyPanel::~RukPlusFamilyPanel() = default;

void RukPlusFamilyPanel::FinishInitUi(const CommonWidgets& common)
{
    // The range select stands for the controls and the output format for
    // the status fields: the enable state changes a group when its first
    // widget is out of step.
    for (QWidget* control : std::initializer_list<QWidget*>{
             mW.mSmpteRangeComboBox, mW.m3GModeComboBox, mW.mPtoPsFComboBox,
             mW.mAudioInputSelectComboBox, mW.mAudioAnalogOutMapComboBox,
             mW.mAudioChannelSelectionComboBox, mW.mEDIDColorSpaceComboBox, mW.mEDIDAudioChComboBox,
             mW.mEDIDFormatComboBox, mW.mOutputFRCComboBox, mW.mConvertRateRadio,
             mW.mPassThroughRadio})
        if (control)
            mControls.push_back(control);
    for (QWidget* field : std::initializer_list<QWidget*>{
             mW.mSdiOutFormatLabel, mW.mInProtocolLabel, mW.mInFormatLabel, mW.mInColorSpaceLabel,
             mW.mSdiOutColorSpaceLabel, mW.m3GModeStatusLabel})
        if (field)
            mStatusFields.push_back(field);
    InitSharedPages(common, mW.mDebugTab);
    mLeds.Add({mW.mImageLed1IconLabel});
}

// ---- refresh and enable state ----

void RukPlusFamilyPanel::UpdateUi()
{
    UpdateCommonPanes();
    CSdiOutExtenderBlock* block = ModelBlock();
    if (block && IsConnected() && ConfigEnabled() && !IsUpdateInProgress())
        ShowSettings(*block);
    // The EDID the converter presents stays in view without a converter:
    // the last block's values, disabled. Only on this model's own block.
    if (auto* hdmi = dynamic_cast<CHdmiSdiExtenderBlock*>(block))
        ShowEdid(*hdmi);
    SetEnableState(ConfigEnabled(), ConfigEnabled());
    SetOfflineNoteHidden(true);
}

void RukPlusFamilyPanel::ShowSettings(const CSdiOutExtenderBlock& block)
{
    const auto* hdmi = dynamic_cast<const CHdmiSdiExtenderBlock*>(&block);
    ShowItem(mW.mPtoPsFComboBox, block.mEnablePtoPsF);
    if (hdmi)
        ShowItem(mW.mOutputFRCComboBox, hdmi->mFrc);
    ShowItem(mW.mSmpteRangeComboBox, block.mRgbRange);
    ShowItem(mW.m3GModeComboBox, block.m3GMode);
    ShowItem(mW.mAudioInputSelectComboBox, block.AudioSelectIndex());
    ShowItem(mW.mAudioAnalogOutMapComboBox, block.mSwChPair10);
    const bool passThrough = block.mSwSrcBypass != 0;
    if (mW.mPassThroughRadio->isChecked() != passThrough)
    {
        // The refresh only shows what the converter holds; it writes nothing.
        const QSignalBlocker convert(mW.mConvertRateRadio);
        const QSignalBlocker pass(mW.mPassThroughRadio);
        (passThrough ? mW.mPassThroughRadio : mW.mConvertRateRadio)->setChecked(true);
    }
    ShowItem(mW.mAudioChannelSelectionComboBox, block.mSwEmbedG3G4 != 0 ? 1 : 0);
}

void RukPlusFamilyPanel::ShowEdid(const CHdmiSdiExtenderBlock& block)
{
    ShowItem(mW.mEDIDColorSpaceComboBox, block.mEdidSampStr);
    ShowItem(mW.mEDIDAudioChComboBox, block.mEdidMaxAudioChannel);
    ShowItem(mW.mEDIDFormatComboBox, EdidFormatIndex(block.mEdidFormat));
}

void RukPlusFamilyPanel::SetEnableState(bool enable, bool show)
{
    // Nothing to set before InitUi has gathered the widgets.
    if (mControls.empty() || mStatusFields.empty())
        return;
    if (mControls.front()->isEnabled() != enable)
        for (QWidget* control : mControls)
            control->setEnabled(enable);
    const bool shown = enable && show;
    mLeds.PutOutUnless(shown);
    if (mStatusFields.front()->isHidden() == shown)
        for (QWidget* field : mStatusFields)
            field->setHidden(!shown);
}

// ---- settings ----

void RukPlusFamilyPanel::StoreAndWrite(int32 CHdmiSdiExtenderBlock::*member, int32 value)
{
    ModelPanel::StoreAndWrite(dynamic_cast<CHdmiSdiExtenderBlock*>(ModelBlock()), member, value);
}

void RukPlusFamilyPanel::SelectEdidFormat(int index)
{
    StoreAndWrite(&CHdmiSdiExtenderBlock::mEdidFormat, EdidFormatCode(index));
}

void RukPlusFamilyPanel::SelectAudio(int index)
{
    CSdiOutExtenderBlock* block = ModelBlock();
    if (!block || !IsConnected())
        return;
    block->StoreAudioSelect(index);
    Write(*block);
}

void RukPlusFamilyPanel::SelectAnalogMap(int index)
{
    StoreAndWrite(&CSdiOutExtenderBlock::mSwChPair10, index & 0xFF);
}

void RukPlusFamilyPanel::SelectAudioChannelSelection(int index)
{
    StoreAndWrite(&CSdiOutExtenderBlock::mSwEmbedG3G4, index != 0 ? 1 : 0);
}

void RukPlusFamilyPanel::AudioConversion(bool checked)
{
    // Of one click's two toggles, the button that was unchecked says nothing.
    if (!checked)
        return;
    StoreAndWrite(&CSdiOutExtenderBlock::mSwSrcBypass, mW.mConvertRateRadio->isChecked() ? 0 : 1);
}

// ---- status ----

void RukPlusFamilyPanel::UpdateStatusUi()
{
    // Another model's block, or none, after a change of converter: nothing
    // here to decode into.
    CSdiOutExtenderBlock* block = ModelBlock();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    block->ParseHardwareStatusRegisters(RegisterCache());
    SetEnableState(ConfigEnabled(), true);
    SetOfflineNoteHidden(true);
    PaintStatus(mTraits.mDecodeStatus(*block));
    if (DebugPageShown() && mUpdateModelDebugTab)
        mUpdateModelDebugTab();
}

void RukPlusFamilyPanel::PaintStatus(const SdiOutStatusView& view)
{
    PaintStatusText(mW.mInProtocolLabel, view.inProtocol);
    PaintStatusText(mW.mInFormatLabel, view.inFormat);
    PaintStatusText(mW.mInColorSpaceLabel, view.inColorSpace);
    PaintStatusText(mW.mSdiOutFormatLabel, view.outFormat);
    PaintStatusText(mW.mSdiOutColorSpaceLabel, view.outColorSpace);
    if (view.led != SdiOutLed::kKeep)
        SetLEDStatusIconSdiHdmi(mW.mImageLed1IconLabel, LedState(view.led),
                                mTraits.mRightFacingLed);
    PaintStatusText(mW.m3GModeStatusLabel, view.threeGMode);
}

void RukPlusFamilyPanel::UpdateDebugTab()
{
    mW.mFpgaVersionData->setText(SdiOutFpgaVersionText(RegisterCache()));
    mW.mVicData->setText(SdiOutVicText(RegisterCache()));
}
