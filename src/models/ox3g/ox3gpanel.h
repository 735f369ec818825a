#pragma once

#include <QString>

#include <vector>

#include "models/audioembedder/audioembedderpanel.h"

class C3gAudioBlock;
class QLabel;
class QWidget;

// What every 3G audio embedder's form shows the same way, under the names
// the forms share.
struct Ox3gWidgets : AudioEmbedderWidgets
{
    QLabel* mImageSdiInFormatLabel = nullptr;
    QLabel* mImageSdiOutFormatLabel = nullptr;
    QLabel* mAudioInEmbeddedStatusLabel = nullptr;
    QLabel* mEmbInGrpPresentStatusLabel = nullptr;
    QLabel* mEmbOutGrpPresentStatusLabel = nullptr;
};

template <class Form> Ox3gWidgets Ox3gWidgetsOf(Form& ui, QWidget* debugTab)
{
    Ox3gWidgets w;
    w.mDebugTab = debugTab;
    w.mFpgaVersionData = ui.mFpgaVersionData;
    w.mImageSdiInFormatLabel = ui.mImageSdiInFormatLabel;
    w.mImageSdiOutFormatLabel = ui.mImageSdiOutFormatLabel;
    w.mAudioInEmbeddedStatusLabel = ui.mAudioInEmbeddedStatusLabel;
    w.mEmbInGrpPresentStatusLabel = ui.mEmbInGrpPresentStatusLabel;
    w.mEmbOutGrpPresentStatusLabel = ui.mEmbOutGrpPresentStatusLabel;
    w.mStatusWidgets = {ui.mImageSdiInFormatLabel, ui.mImageSdiOutFormatLabel,
                        ui.mEmbInGrpPresentStatusLabel, ui.mEmbOutGrpPresentStatusLabel};
    w.mStatusWarnings = {ui.mAudioInEmbeddedStatusLabel};
    return w;
}

// The panel of the 3G audio embedders: each choice is written at once and
// the controls show what the converter reads back; once a second the SDI
// format, the audio groups and the HANC state are decoded from status
// registers 0 to 63 over the device picture. A converter whose dipswitch 1
// takes control keeps its panel, the controls disabled and the main form's
// offline note shown.
class Ox3gPanel : public AudioEmbedderPanel
{
    Q_OBJECT

public:
    static constexpr uint8 kStatusRegisterCount = 64;

    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    void UpdateUi() override;

protected:
    Ox3gPanel(MainWindow& window, QWidget* container);

    // The end of the model's InitUi: the shared pages and the Debug page rule.
    void InitOx3gUi(const CommonWidgets& common, const Ox3gWidgets& widgets);

    // The connected block when it is this model's; null otherwise.
    virtual C3gAudioBlock* AudioBlock() const = 0;
    // The combo boxes from the block's members.
    virtual void ShowSettings() = 0;
    // Whether the user asked for the incoming HANC data to pass.
    virtual bool PassesHanc() const = 0;
    // The model's own status, after the shared part; ledState is the SDI
    // rate class with video, 3 without.
    virtual void PaintModelStatus(const C3gAudioBlock& block, int ledState) = 0;

private:
    Ox3gWidgets mWidgets;
};
