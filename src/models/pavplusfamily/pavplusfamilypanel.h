#pragma once

#include <QComboBox>
#include <QPushButton>

#include <functional>

#include "models/common/controltable.h"
#include "models/common/sdiextenderpanel.h"
#include "models/common/statusleds.h"
#include "models/pavplusfamily/pavplusblock.h"
#include "models/pavplusfamily/pavplusstatus.h"

class AudioOffsetPair;
class QDoubleSpinBox;
class QLabel;
class QSlider;
class QTextEdit;
class QWidget;

// The widgets of a SDI-input extender's form that the family's code drives;
// null where a model's form has no such widget (the JX-T-SDI has no HDMI/DVI
// and no analog-audio select).
struct PavPlusFamilyWidgets
{
    // settings
    QComboBox* mInputColorSpaceComboBox = nullptr;
    QComboBox* mInputBitDepthComboBox = nullptr;
    QComboBox* mInputRGBRangeComboBox = nullptr;
    QComboBox* mInputVideoFormatComboBox = nullptr;
    QComboBox* mInput3gbModeComboBox = nullptr;
    QComboBox* mOutputColorSpaceComboBox = nullptr;
    QComboBox* mOutputBitDepthComboBox = nullptr;
    QComboBox* mOutputRGBRangeComboBox = nullptr;
    QComboBox* mOutputProtocolComboBox = nullptr;
    QComboBox* mOutput2kCenterCutComboBox = nullptr;
    QComboBox* mOutputColorDitherComboBox = nullptr;
    QComboBox* mInputAudioSourceComboBox = nullptr;
    QComboBox* mOutputAudioChannelsComboBox = nullptr;
    QComboBox* mAnalogAudioSelectComboBox = nullptr;
    QSlider* mOutputAudioDelaySlider = nullptr;
    QDoubleSpinBox* mOutputAudioDelaySpinBox = nullptr;
    // status beside the settings
    QLabel* mInputColorSpaceStatusLabel = nullptr;
    QLabel* mInputBitDepthStatusLabel = nullptr;
    QLabel* mInputRGBRangeStatusLabel = nullptr;
    QLabel* mInputVideoFormatStatusLabel = nullptr;
    QLabel* mInput3gbModeStatusLabel = nullptr;
    QLabel* mOutputColorSpaceStatusLabel = nullptr;
    QLabel* mOutputBitDepthStatusLabel = nullptr;
    QLabel* mOutputColorRangeStatusLabel = nullptr;
    QLabel* mOutputProtocolStatusLabel = nullptr;
    QLabel* mOutput2kCenterCutStatusLabel = nullptr;
    QLabel* mOutputColorDitherStatusLabel = nullptr;
    QLabel* mInputAudioSourceStatusLabel = nullptr;
    QLabel* mAnalogAudioSelectStatusLabel = nullptr;
    QLabel* mOutputAudioChannelsStatusLabel = nullptr;
    // over the picture
    QLabel* mImageSdiIn1FormatLabel = nullptr;
    QLabel* mImageLed1IconLabel = nullptr;
    QLabel* mImageConnectLabel = nullptr;
    QLabel* mImageProtocolLabel = nullptr;
    QLabel* mImageOutFormatLabel = nullptr;
    QLabel* mImageBitDepthLabel = nullptr;
    QLabel* mImageOutColorSpaceLabel = nullptr;
    QLabel* mImageOutColorRangeLabel = nullptr;
    QLabel* mImageDitherLabel = nullptr;
    QLabel* mImage2kCropLabel = nullptr;
    QLabel* mImageOutAudioChLabel = nullptr;
    // Debug page
    QWidget* mDebugTab = nullptr;
    QLabel* mFpgaVersionData = nullptr;
    QTextEdit* mDebugTextEdit = nullptr;
    QPushButton* mDebugUpdatePushButton = nullptr;
};

// The widgets the PAV-PLUS and PAV-FIBR forms share under the same names.
template <class Form> PavPlusFamilyWidgets PavPlusFamilyWidgetsOf(Form& ui)
{
    PavPlusFamilyWidgets w;
    w.mInputColorSpaceComboBox = ui.mInputColorSpaceComboBox;
    w.mInputBitDepthComboBox = ui.mInputBitDepthComboBox;
    w.mInputRGBRangeComboBox = ui.mInputRGBRangeComboBox;
    w.mInputVideoFormatComboBox = ui.mInputVideoFormatComboBox;
    w.mInput3gbModeComboBox = ui.mInput3gbModeComboBox;
    w.mOutputColorSpaceComboBox = ui.mOutputColorSpaceComboBox;
    w.mOutputBitDepthComboBox = ui.mOutputBitDepthComboBox;
    w.mOutputRGBRangeComboBox = ui.mOutputRGBRangeComboBox;
    w.mOutput2kCenterCutComboBox = ui.mOutput2kCenterCutComboBox;
    w.mOutputColorDitherComboBox = ui.mOutputColorDitherComboBox;
    w.mInputAudioSourceComboBox = ui.mInputAudioSourceComboBox;
    w.mOutputAudioChannelsComboBox = ui.mOutputAudioChannelsComboBox;
    w.mOutputAudioDelaySlider = ui.mOutputAudioDelaySlider;
    w.mOutputAudioDelaySpinBox = ui.mOutputAudioDelaySpinBox;
    w.mInputColorSpaceStatusLabel = ui.mInputColorSpaceStatusLabel;
    w.mInputBitDepthStatusLabel = ui.mInputBitDepthStatusLabel;
    w.mInputRGBRangeStatusLabel = ui.mInputRGBRangeStatusLabel;
    w.mInputVideoFormatStatusLabel = ui.mInputVideoFormatStatusLabel;
    w.mInput3gbModeStatusLabel = ui.mInput3gbModeStatusLabel;
    w.mOutputColorSpaceStatusLabel = ui.mOutputColorSpaceStatusLabel;
    w.mOutputBitDepthStatusLabel = ui.mOutputBitDepthStatusLabel;
    w.mOutputColorRangeStatusLabel = ui.mOutputColorRangeStatusLabel;
    w.mOutput2kCenterCutStatusLabel = ui.mOutput2kCenterCutStatusLabel;
    w.mOutputColorDitherStatusLabel = ui.mOutputColorDitherStatusLabel;
    w.mInputAudioSourceStatusLabel = ui.mInputAudioSourceStatusLabel;
    w.mOutputAudioChannelsStatusLabel = ui.mOutputAudioChannelsStatusLabel;
    w.mImageSdiIn1FormatLabel = ui.mImageSdiIn1FormatLabel;
    w.mImageLed1IconLabel = ui.mImageLed1IconLabel;
    w.mImageConnectLabel = ui.mImageConnectLabel;
    w.mImageDitherLabel = ui.mImageDitherLabel;
    w.mFpgaVersionData = ui.mFpgaVersionData;
    return w;
}

// The PAV-PLUS and PAV-FIBR forms: the HDMI picture labels, the HDMI/DVI and
// analog-audio selects.
template <class Form> PavPlusFamilyWidgets PavPlusHdmiWidgetsOf(Form& ui)
{
    PavPlusFamilyWidgets w = PavPlusFamilyWidgetsOf(ui);
    w.mOutputProtocolComboBox = ui.mOutputProtocolComboBox;
    w.mAnalogAudioSelectComboBox = ui.mAnalogAudioSelectComboBox;
    w.mOutputProtocolStatusLabel = ui.mOutputProtocolStatusLabel;
    w.mAnalogAudioSelectStatusLabel = ui.mAnalogAudioSelectStatusLabel;
    w.mImageProtocolLabel = ui.mImageHdmiProtocolLabel;
    w.mImageOutFormatLabel = ui.mImageHdmiOutFormatLabel;
    w.mImageBitDepthLabel = ui.mImageHdmiBitDepthLabel;
    w.mImageOutColorSpaceLabel = ui.mImageHdmiOutColorSpaceLabel;
    w.mImageOutColorRangeLabel = ui.mImageHdmiOutColorRangeLabel;
    w.mImage2kCropLabel = ui.mImageHdmi2kCropLabel;
    w.mImageOutAudioChLabel = ui.mImageHdmiOutAudioChLabel;
    return w;
}

// What sets one model of the family apart beyond its form.
struct PavPlusFamilyTraits
{
    PavPlusOutputKind mOutputKind = PavPlusOutputKind::kHdmi;
    // The lock LED faces right on a picture whose SDI input is on the right.
    bool mRightFacingLed = false;
    // The first flag of the sink's EDID summary.
    const char* mEdidFirstFlag = "HDMI";
};

// The setting slots of a model, under the names the model gives them; null
// where the model has no such control.
template <class Panel> struct PavPlusFamilySlots
{
    void (Panel::*mSelectVideoInFormat)(int);
    void (Panel::*mSelectVideoInBitDepth)(int);
    void (Panel::*mSelectVideoInRGBRange)(int);
    void (Panel::*mSelectVideoInColor)(int);
    void (Panel::*mSelectVideoInColor3GMode)(int);
    void (Panel::*mSelectOutputFormat)(int);
    void (Panel::*mSelectOutputBitDepth)(int);
    void (Panel::*mSelectOutputColorRange)(int);
    void (Panel::*mSelectOutputHDMIDVI)(int);
    void (Panel::*mSelectOutputCenterCut)(int);
    void (Panel::*mSelectOutputDitherMode)(int);
    void (Panel::*mSelectInputAudioSource)(int);
    void (Panel::*mSelectOutputAudioChannels)(int);
    void (Panel::*mSelectAnalogAudioSelect)(int);
    void (Panel::*mDebugUpdatePushButtonChanged)();
    // The Debug page: the FPGA version, and the text dump when its argument is set.
    void (Panel::*mUpdateDebugTab)(bool);
};

// The panels of PAV-PLUS, PAV-FIBR and JX-T-SDI: every setting written as
// soon as it changes (the audio delay 2000 ms after the last move), the
// status registers over the picture and beside each control, and the
// developer Debug page with the FPGA version, the sink's EDID and the SDI
// payload identifiers.
class PavPlusFamilyPanel : public SdiExtenderPanel<CSdiExtenderBlock>
{
    Q_OBJECT

public:
    // The pause after the audio delay's last move before the block is written.
    static constexpr int kConfigDelayMs = 2000;

    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    void UpdateStatusUi() override;
    void TerminateUi() override;
    // Drops the delay that waited: the preset replaced it.
    void PresetLoaded(CConfigBlockIF& block) override;

    // The timer of the audio delay's pending write (tests fire it).
    const QTimer* ConfigTimer() const { return mConfigWrite->Timer(); }

    // The EDID summary and the four payload identifiers.
    QString DebugText() const;

protected:
    PavPlusFamilyPanel(MainWindow& window, QWidget* container, const PavPlusFamilyTraits& traits);
    ~PavPlusFamilyPanel() override;

    // Once the form is built: the pending write, the controls wired to the
    // model's slots, the shared pages and the Debug-page rule.
    template <class Panel>
    void InitFamilyUi(Panel* panel, const PavPlusFamilyWidgets& widgets,
                      const PavPlusFamilySlots<Panel>& modelSlots, const CommonWidgets& common);

    // The setting slots' bodies beyond StoreAndWrite.
    void SelectVideoInColor3GMode(int index);
    void SelectOutputDitherMode(int index);
    void SelectInputAudioSource(int index);
    void SelectAnalogAudioSelect(int index);
    // The audio delay's pending write, now: the block written and refreshed.
    void UpdateConfig();
    // The body of the model's Debug-page entry: the FPGA version, and the
    // text dump when text is set.
    void UpdateDebugTab(bool text);

private:
    void CreateConfigWrite();
    void FinishInitUi(const CommonWidgets& common);
    bool StoreAudioDelay(int sixteenths);
    // The pending write's write: false when the converter did not take it.
    bool WriteAudioDelay();
    void PaintStatus(const PavPlusStatusView& view);

    PavPlusFamilyTraits mTraits;
    PavPlusFamilyWidgets mW;
    StatusLeds mLeds;
    PendingWrite* mConfigWrite = nullptr;
    // Whether the refresh is putting the block's delay on the controls (a
    // move it makes is the panel's own).
    bool mShowingBlock = false;
    // The last store changed the block's delay (a refresh's store of what
    // the block holds does not).
    bool mDelayChanged = false;
    AudioOffsetPair* mAudioOffset = nullptr;
    // The model's Debug-page entry, which the status pass calls.
    std::function<void(bool)> mUpdateModelDebugTab;
};

template <class Panel>
void PavPlusFamilyPanel::InitFamilyUi(Panel* panel, const PavPlusFamilyWidgets& widgets,
                                      const PavPlusFamilySlots<Panel>& modelSlots,
                                      const CommonWidgets& common)
{
    mW = widgets;
    CreateConfigWrite();
    // A form without a control, or a model without its slot, leaves the row out.
    WireControls(panel, qOverload<int>(&QComboBox::activated),
                 {
                     {mW.mInputColorSpaceComboBox, modelSlots.mSelectVideoInColor},
                     {mW.mInputBitDepthComboBox, modelSlots.mSelectVideoInBitDepth},
                     {mW.mInputRGBRangeComboBox, modelSlots.mSelectVideoInRGBRange},
                     {mW.mInputVideoFormatComboBox, modelSlots.mSelectVideoInFormat},
                     {mW.mInput3gbModeComboBox, modelSlots.mSelectVideoInColor3GMode},
                     {mW.mOutputColorSpaceComboBox, modelSlots.mSelectOutputFormat},
                     {mW.mOutputBitDepthComboBox, modelSlots.mSelectOutputBitDepth},
                     {mW.mOutputRGBRangeComboBox, modelSlots.mSelectOutputColorRange},
                     {mW.mOutputProtocolComboBox, modelSlots.mSelectOutputHDMIDVI},
                     {mW.mOutput2kCenterCutComboBox, modelSlots.mSelectOutputCenterCut},
                     {mW.mOutputColorDitherComboBox, modelSlots.mSelectOutputDitherMode},
                     {mW.mInputAudioSourceComboBox, modelSlots.mSelectInputAudioSource},
                     {mW.mOutputAudioChannelsComboBox, modelSlots.mSelectOutputAudioChannels},
                     {mW.mAnalogAudioSelectComboBox, modelSlots.mSelectAnalogAudioSelect},
                 });
    WireControls(panel, &QPushButton::clicked,
                 {
                     {mW.mDebugUpdatePushButton, modelSlots.mDebugUpdatePushButtonChanged},
                 });
    mUpdateModelDebugTab = [panel, update = modelSlots.mUpdateDebugTab](bool text)
    { (panel->*update)(text); };
    FinishInitUi(common);
}
