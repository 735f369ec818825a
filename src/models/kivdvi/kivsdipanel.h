#pragma once

#include <memory>

#include "models/scan/rotatingscanpanel.h"

class CKivSdi;
class Ui_KivSdiUi;

// The panel of the KIV-SDI scan converter (SDI picture in, SDI and HDMI/DVI
// out): the rotating scan panel on its own form, without RGB range, Screen
// Picker, EDID or audio input choice, with the HDMI/DVI output's settings
// beside the state the converter reports, the analog and HDMI channel maps
// and three audio mutes. Its status is registers 0 to 74.
class KivSdiPanel : public RotatingScanPanel
{
    Q_OBJECT

public:
    static const ScanTraits kScanModel;
    static const RotatingScanTraits kRotatingModel;

    KivSdiPanel(MainWindow& window, QWidget* container);
    ~KivSdiPanel() override;

    void InitUi() override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    void SetEnableState(bool enable, bool show) override;

    // The SDI input as the register cache tells it ("1920x1080i\n59.94").
    QString GetInputProtocolString() const;

    Ui_KivSdiUi& Ui() const { return *mUi; }

    int mDebugTabIndex = -1;

public slots:
    // The HDMI/DVI output's settings.
    void HdmiDviSelected(int index);
    void HdmiColorRangeSelected(int index);
    void HdmiBitDepthSelected(int index);
    void HdmiFormatSelected(int index);
    // The channel pair of the analog output, and the HDMI output's channels:
    // all eight (item 0) or one pair.
    void SelectAnalogPair(int index);
    void SelectHdmiMap(int index);
    // A user's click on a mute: the converter follows at once.
    void SetMuteAnalog(int state);
    void SetMuteEmbedded(int state);
    void SetMuteHdmi(int state);
    // The block's mute shown on its box (and its text); nothing is written.
    void CheckMuteAnalog(int value);
    void CheckMuteEmbedded(int value);
    void CheckMuteHdmi(int value);

protected:
    CScanBlock* ScanBlock() const override;
    bool GetCurrentInputVideo(int& width, int& height) override;
    void ShowSdiOutFormat(const CRotatingScanBlock& block) override;
    void BlockRead(CRotatingScanBlock& block) override;
    void RefreshedFromBlock(CRotatingScanBlock& block, bool first) override;
    void ShowSaveRoi(const CRotatingScanBlock& block) override;
    void UpdateModelControls(const CRotatingScanBlock& block) override;
    void SetModelControlsEnable(bool enable) override;
    void UpdateFromPreferences(int mode, int& x, int& y, int& w, int& h) override;
    bool WriteRegionChoice(CScanBlock& block, int code, const QRect& region) override;
    QRect KeptOutputRegion(const CScanBlock& block, int rasterW, int rasterH) const override;

private:
    CKivSdi* SdiBlock() const;
    template <class F> void ChangeSdi(F change, int pauseMs);
    void CheckMute(QCheckBox* box, bool CKivSdi::*member, int value);
    void ShowHdmiOutChoices(const CKivSdi& block);
    void ShowAudioStatus(const CKivSdi& block);
    void ShowHdmiOutStatus(const CKivSdi& block);

    std::unique_ptr<Ui_KivSdiUi> mUi;
    // The register load timed out: this tick's status pass reads nothing.
    bool mLoadTimedOut = false;
};
