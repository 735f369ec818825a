#pragma once

#include <QString>

#include <vector>

#include "models/audioembedder/audioembedderpanel.h"
#include "models/common/probedfpgapanel.h"

class C12gAudioBlock;
class QComboBox;
class QLabel;
class QWidget;

// The widgets both 12G audio embedder forms have, under the names they share.
struct Ox12gWidgets : AudioEmbedderWidgets
{
    QComboBox* mInputSelectComboBox = nullptr;
    QComboBox* mAudioLinkABComboBox = nullptr;
    QComboBox* mTSGEnableComboBox = nullptr;
    QComboBox* mTSGPatternComboBox = nullptr;
    QComboBox* mTSGFormatComboBox = nullptr;
    QComboBox* mAudioEmbChComboBox = nullptr;
    QComboBox* mAudioDisEmbChComboBox = nullptr;
    QComboBox* mAudioCh12EmbedComboBox = nullptr;
    QComboBox* mAudioCh34EmbedComboBox = nullptr;
    QComboBox* mAudioInEmbeddedComboBox = nullptr;

    QLabel* mImageSdiInFormatLabel = nullptr;
    QLabel* mSampStructInSDIStatusLabel = nullptr;
    QLabel* mHdrInSDIStatusLabel = nullptr;
    QLabel* mImageLed1IconLabel = nullptr;
    QLabel* mImageSfpInFormatLabel = nullptr;
    QLabel* mSampStructInSFPStatusLabel = nullptr;
    QLabel* mHdrInSFPStatusLabel = nullptr;
    QLabel* mImageLed1SfpIconLabel = nullptr;
    QLabel* mAudioInEmbeddedStatusLabel = nullptr;
    QLabel* mAudioLinkABStatusLabel = nullptr;
    QLabel* mImageSdiOutFormatLabel = nullptr;
    QLabel* mImageSelectedInputLabel = nullptr;
    QLabel* mInputSelectStatusLabel = nullptr;
    QLabel* mEmbInGrpPresentStatusLabel = nullptr;
    QLabel* mSfpEmbInGrpPresentStatusLabel = nullptr;
    QLabel* mEmbOutGrpPresentStatusLabel = nullptr;
    QLabel* mAudioOutStatusLabel = nullptr;
    // mControls: every setting control, the model's own included.
};

template <class Form> Ox12gWidgets Ox12gWidgetsOf(Form& ui, QWidget* debugTab)
{
    Ox12gWidgets w;
    w.mDebugTab = debugTab;
    w.mFpgaVersionData = ui.mFpgaVersionData;
    w.mInputSelectComboBox = ui.mInputSelectComboBox;
    w.mAudioLinkABComboBox = ui.mAudioLinkABComboBox;
    w.mTSGEnableComboBox = ui.mTSGEnableComboBox;
    w.mTSGPatternComboBox = ui.mTSGPatternComboBox;
    w.mTSGFormatComboBox = ui.mTSGFormatComboBox;
    w.mAudioEmbChComboBox = ui.mAudioEmbChComboBox;
    w.mAudioDisEmbChComboBox = ui.mAudioDisEmbChComboBox;
    w.mAudioCh12EmbedComboBox = ui.mAudioCh12EmbedComboBox;
    w.mAudioCh34EmbedComboBox = ui.mAudioCh34EmbedComboBox;
    w.mAudioInEmbeddedComboBox = ui.mAudioInEmbeddedComboBox;
    w.mImageSdiInFormatLabel = ui.mImageSdiInFormatLabel;
    w.mSampStructInSDIStatusLabel = ui.mSampStructInSDIStatusLabel;
    w.mHdrInSDIStatusLabel = ui.mHdrInSDIStatusLabel;
    w.mImageLed1IconLabel = ui.mImageLed1IconLabel;
    w.mImageSfpInFormatLabel = ui.mImageSfpInFormatLabel;
    w.mSampStructInSFPStatusLabel = ui.mSampStructInSFPStatusLabel;
    w.mHdrInSFPStatusLabel = ui.mHdrInSFPStatusLabel;
    w.mImageLed1SfpIconLabel = ui.mImageLed1SfpIconLabel;
    w.mAudioInEmbeddedStatusLabel = ui.mAudioInEmbeddedStatusLabel;
    w.mAudioLinkABStatusLabel = ui.mAudioLinkABStatusLabel;
    w.mImageSdiOutFormatLabel = ui.mImageSdiOutFormatLabel;
    w.mImageSelectedInputLabel = ui.mImageSelectedInputLabel;
    w.mInputSelectStatusLabel = ui.mInputSelectStatusLabel;
    w.mEmbInGrpPresentStatusLabel = ui.mEmbInGrpPresentStatusLabel;
    w.mSfpEmbInGrpPresentStatusLabel = ui.mSfpEmbInGrpPresentStatusLabel;
    w.mEmbOutGrpPresentStatusLabel = ui.mEmbOutGrpPresentStatusLabel;
    w.mAudioOutStatusLabel = ui.mAudioOutStatusLabel;
    w.mStatusWidgets = {ui.mImageSdiInFormatLabel,      ui.mImageSfpInFormatLabel,
                        ui.mImageSdiOutFormatLabel,     ui.mEmbInGrpPresentStatusLabel,
                        ui.mAudioOutStatusLabel,        ui.mSfpEmbInGrpPresentStatusLabel,
                        ui.mImageSelectedInputLabel,    ui.mEmbOutGrpPresentStatusLabel,
                        ui.mSampStructInSDIStatusLabel, ui.mHdrInSDIStatusLabel,
                        ui.mSampStructInSFPStatusLabel, ui.mHdrInSFPStatusLabel,
                        ui.mAudioLinkABStatusLabel,     ui.mInputSelectStatusLabel};
    w.mStatusWarnings = {ui.mAudioInEmbeddedStatusLabel};
    w.mLeds = {ui.mImageLed1IconLabel, ui.mImageLed1SfpIconLabel};
    return w;
}

// The panel of the 12G audio embedders: the input (automatic, SFP or SDI),
// the level B stream, the audio groups and pairs, HANC data and the test
// signal generator, each written at once; once a second both inputs, the
// one in use and the audio groups are decoded over the device picture. The
// block reaches the FPGA only while it answers its probe: the first idle
// refresh starts probing, and the Update button trusts it again for the
// firmware update's own writes; a change made before waits for it. The
// models differ in their audio controls and in what the picture says about
// the audio.
class Ox12gPanel : public ProbedFpgaPanel<AudioEmbedderPanel>
{
    Q_OBJECT

public:
    static constexpr uint8 kStatusRegisterCount = 96;

    void UpdateUi() override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

public slots:
    void UpdatePushButtonChanged() override;

protected:
    Ox12gPanel(MainWindow& window, QWidget* container);

    // The end of the model's InitUi: the shared controls, the shared pages
    // and the Debug page rule.
    void InitOx12gUi(const CommonWidgets& common, const Ox12gWidgets& widgets);

    // The connected block when it is this model's; null otherwise.
    virtual C12gAudioBlock* AudioBlock() const = 0;
    CProbedFpgaBlock* FpgaBlock() const override;
    // The model's own combo boxes from the block's members.
    virtual void ShowModelSettings(const C12gAudioBlock& block) = 0;
    // What the picture says of the audio outputs and the model's own audio.
    virtual void PaintAudioStatus(const C12gAudioBlock& block) = 0;

private slots:
    void SelectInput(int index);
    void SelectLinkAB(int index);
    void SelectTSGEnable(int index);
    void SelectTSGPattern(int index);
    void SelectTSGFormat(int index);
    void SelectEmbChannels(int index);
    void SelectDisEmbChannels(int index);
    void SelectCh12Embed(int index);
    void SelectCh34Embed(int index);
    void SelectIncomingEmbedded(int index);

private:
    // What one input shows, decoded from its status members.
    struct CInput
    {
        bool mPresent = false;
        int mLinkState = 6; // the link mode with video, 6 without
        bool mLevelB = false;
        QString mFormat;
        QString mSampling; // empty without video
        QString mHdr;      // empty without video
    };
    static CInput SdiInput(const C12gAudioBlock& block);
    static CInput SfpInput(const C12gAudioBlock& block);

    void ShowSettings(const C12gAudioBlock& block);
    // One input's lines on the picture and its LED.
    static void PaintInput(const CInput& input, QLabel* format, QLabel* sampling, QLabel* hdr,
                           QLabel* led);
    void PaintInputs(const C12gAudioBlock& block, const CInput& sdi, const CInput& sfp);
    void PaintSelectedInput(const C12gAudioBlock& block, const CInput& sdi, const CInput& sfp);

    Ox12gWidgets mWidgets;
};
