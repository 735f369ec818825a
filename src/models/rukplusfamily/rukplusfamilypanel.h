#pragma once

#include <QComboBox>
#include <QRadioButton>

#include <functional>
#include <vector>

#include "models/common/controltable.h"
#include "models/common/sdiextenderpanel.h"
#include "models/common/statusleds.h"
#include "models/rukplusfamily/rukplusblock.h"
#include "models/rukplusfamily/rukplusstatus.h"

class QLabel;
class QWidget;

// The widgets of an SDI-output extender's form that the family's code
// drives; null where a model's form has no such widget (the JX-R-SDI has no
// EDID, frame-rate or analog-map selects).
struct RukPlusFamilyWidgets
{
    // settings
    QComboBox* mSmpteRangeComboBox = nullptr;
    QComboBox* m3GModeComboBox = nullptr;
    QComboBox* mPtoPsFComboBox = nullptr;
    QComboBox* mOutputFRCComboBox = nullptr;
    QComboBox* mAudioInputSelectComboBox = nullptr;
    QComboBox* mAudioAnalogOutMapComboBox = nullptr;
    QComboBox* mAudioChannelSelectionComboBox = nullptr;
    QComboBox* mEDIDColorSpaceComboBox = nullptr;
    QComboBox* mEDIDAudioChComboBox = nullptr;
    QComboBox* mEDIDFormatComboBox = nullptr;
    QRadioButton* mConvertRateRadio = nullptr;
    QRadioButton* mPassThroughRadio = nullptr;
    // status
    QLabel* m3GModeStatusLabel = nullptr;
    QLabel* mInProtocolLabel = nullptr;
    QLabel* mInFormatLabel = nullptr;
    QLabel* mInColorSpaceLabel = nullptr;
    QLabel* mSdiOutFormatLabel = nullptr;
    QLabel* mSdiOutColorSpaceLabel = nullptr;
    QLabel* mImageLed1IconLabel = nullptr;
    // Debug page
    QWidget* mDebugTab = nullptr;
    QLabel* mFpgaVersionData = nullptr;
    QLabel* mVicData = nullptr;
};

// The widgets the RUK-PLUS and RUK-FIBR forms share under the same names.
template <class Form> RukPlusFamilyWidgets RukPlusHdmiWidgetsOf(Form& ui)
{
    RukPlusFamilyWidgets w;
    w.mSmpteRangeComboBox = ui.mSmpteRangeComboBox;
    w.m3GModeComboBox = ui.m3GModeComboBox;
    w.mPtoPsFComboBox = ui.mPtoPsFComboBox;
    w.mOutputFRCComboBox = ui.mOutputFRCComboBox;
    w.mAudioInputSelectComboBox = ui.mAudioInputSelectComboBox;
    w.mAudioAnalogOutMapComboBox = ui.mAudioAnalogOutMapComboBox;
    w.mAudioChannelSelectionComboBox = ui.mAudioChannelSelectionComboBox;
    w.mEDIDColorSpaceComboBox = ui.mEDIDColorSpaceComboBox;
    w.mEDIDAudioChComboBox = ui.mEDIDAudioChComboBox;
    w.mEDIDFormatComboBox = ui.mEDIDFormatComboBox;
    w.mConvertRateRadio = ui.mAudioHDMIConvRadio1;
    w.mPassThroughRadio = ui.mAudioHDMIConvRadio2;
    w.m3GModeStatusLabel = ui.m3GModeStatusLabel;
    w.mInProtocolLabel = ui.mImageHdmiInProtocolLabel;
    w.mInFormatLabel = ui.mImageHdmiInFormatLabel;
    w.mInColorSpaceLabel = ui.mImageHdmiInColorSpaceLabel;
    w.mSdiOutFormatLabel = ui.mImageSdiOutFormatLabel;
    w.mSdiOutColorSpaceLabel = ui.mImageSdiOutColorSpaceLabel;
    w.mImageLed1IconLabel = ui.mImageLed1IconLabel;
    w.mFpgaVersionData = ui.mFpgaVersionData;
    w.mVicData = ui.mHdmiVicData;
    return w;
}

// What sets one model of the family apart beyond its form.
struct RukPlusFamilyTraits
{
    // The model's own status display, on a block of the model's class.
    SdiOutStatusView (*mDecodeStatus)(const CSdiOutExtenderBlock& block);
    // The LED faces right on a picture whose SDI output is on the right.
    bool mRightFacingLed = false;
};

// The setting slots of a model, under the names the model gives them; null
// where the model has no such control.
template <class Panel> struct RukPlusFamilySlots
{
    void (Panel::*mSelectmPtoPsF)(int);
    void (Panel::*mSelectSmpteRange)(int);
    void (Panel::*mSelect3GMode)(int);
    void (Panel::*mSelectFRC)(int);
    void (Panel::*mSelectAudio)(int);
    void (Panel::*mSelectAnalogMap)(int);
    void (Panel::*mAudioConversion)(bool);
    void (Panel::*mSelectAudioChannelSelection)(int);
    void (Panel::*mEDIDColorSpace)(int);
    void (Panel::*mEDIDAudCh)(int);
    void (Panel::*mEDIDFormat)(int);
    // The Debug page: the FPGA version and the VIC.
    void (Panel::*mUpdateDebugTab)();
};

// The panels of RUK-PLUS, RUK-FIBR and JX-R-SDI: every setting written as
// soon as it changes, the input and SDI output status over the picture with
// the lock LED and the 3G-level remark, and the developer Debug page with
// the FPGA version and the input's video identification code.
class RukPlusFamilyPanel : public SdiExtenderPanel<CSdiOutExtenderBlock>
{
    Q_OBJECT

public:
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    void UpdateStatusUi() override;

protected:
    RukPlusFamilyPanel(MainWindow& window, QWidget* container, const RukPlusFamilyTraits& traits);
    ~RukPlusFamilyPanel() override;

    // Once the form is built: the controls wired to the model's slots, the
    // shared pages and the Debug-page rule.
    template <class Panel>
    void InitFamilyUi(Panel* panel, const RukPlusFamilyWidgets& widgets,
                      const RukPlusFamilySlots<Panel>& modelSlots, const CommonWidgets& common);

    // The setting slots' bodies: the extenders' StoreAndWrite for the
    // settings every model has, this one for the HDMI block's.
    using SdiExtenderPanel<CSdiOutExtenderBlock>::StoreAndWrite;
    void StoreAndWrite(int32 CHdmiSdiExtenderBlock::*member, int32 value);
    void SelectEdidFormat(int index);
    void SelectAudio(int index);
    void SelectAnalogMap(int index);
    void SelectAudioChannelSelection(int index);
    void AudioConversion(bool checked);
    // The body of the model's Debug-page entry: the FPGA version and the VIC
    // from the register cache.
    void UpdateDebugTab();

private:
    void FinishInitUi(const CommonWidgets& common);
    void ShowSettings(const CSdiOutExtenderBlock& block);
    void ShowEdid(const CHdmiSdiExtenderBlock& block);
    void PaintStatus(const SdiOutStatusView& view);

    RukPlusFamilyTraits mTraits;
    RukPlusFamilyWidgets mW;
    std::vector<QWidget*> mControls;
    std::vector<QWidget*> mStatusFields;
    StatusLeds mLeds;
    // The model's Debug-page entry, which the status pass calls.
    std::function<void()> mUpdateModelDebugTab;
};

template <class Panel>
void RukPlusFamilyPanel::InitFamilyUi(Panel* panel, const RukPlusFamilyWidgets& widgets,
                                      const RukPlusFamilySlots<Panel>& modelSlots,
                                      const CommonWidgets& common)
{
    mW = widgets;
    // A form without a control, or a model without its slot, leaves the row out.
    WireControls(panel, qOverload<int>(&QComboBox::activated),
                 {
                     {mW.mPtoPsFComboBox, modelSlots.mSelectmPtoPsF},
                     {mW.mSmpteRangeComboBox, modelSlots.mSelectSmpteRange},
                     {mW.m3GModeComboBox, modelSlots.mSelect3GMode},
                     {mW.mOutputFRCComboBox, modelSlots.mSelectFRC},
                     {mW.mAudioInputSelectComboBox, modelSlots.mSelectAudio},
                     {mW.mAudioAnalogOutMapComboBox, modelSlots.mSelectAnalogMap},
                     {mW.mAudioChannelSelectionComboBox, modelSlots.mSelectAudioChannelSelection},
                     {mW.mEDIDColorSpaceComboBox, modelSlots.mEDIDColorSpace},
                     {mW.mEDIDAudioChComboBox, modelSlots.mEDIDAudCh},
                     {mW.mEDIDFormatComboBox, modelSlots.mEDIDFormat},
                 });
    // Both buttons: of one click's two toggles the slot acts on the one that
    // checks its button.
    WireControls(panel, &QRadioButton::toggled,
                 {
                     {mW.mConvertRateRadio, modelSlots.mAudioConversion},
                     {mW.mPassThroughRadio, modelSlots.mAudioConversion},
                 });
    mUpdateModelDebugTab = [panel, update = modelSlots.mUpdateDebugTab] { (panel->*update)(); };
    FinishInitUi(common);
}
