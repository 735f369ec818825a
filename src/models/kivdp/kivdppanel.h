#pragma once

#include <array>
#include <memory>

#include "models/scan/rotatingscanpanel.h"

class CKivDp;
class Ui_KivDpUi;

// The KIV-DP scan converter's panel (DisplayPort computer picture in, SDI
// out): the rotating scan panel with DisplayPort audio and the EDID
// flow-through choice; its status from registers 0 to 101.
class KivDpPanel : public RotatingScanPanel
{
    Q_OBJECT

public:
    static const ScanTraits kModel;
    static const RotatingScanTraits kRotatingModel;

    KivDpPanel(MainWindow& window, QWidget* container);
    ~KivDpPanel() override;

    void InitUi() override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    void SetEnableState(bool enable, bool show) override;

    // The input's text from the status image ("DP 59.94Hz").
    QString GetInputProtocolStringKivDp() const;
    // The monitor's name as the status pass read it; empty when unread.
    QString GetEdidName() const;
    bool GetKivDpCurrentInputVideo(int& width, int& height);

    // The Dump listing of the DisplayPort receiver registers.
    QString DebugListing() const;

    Ui_KivDpUi& Ui() const { return *mUi; }

    int mKivDpDebugTabIndex = -1;

public slots:
    void KivDpSelectAudioDp(int index);
    void KivDpSelectEdid(int index);
    void KivDpDebugUpdatePushButtonChanged();
    void KivDpDebugFpgaUpdateChanged();

protected:
    CScanBlock* ScanBlock() const override;
    bool GetCurrentInputVideo(int& width, int& height) override;
    void ShowSdiOutFormat(const CRotatingScanBlock& block) override;
    void UpdateModelControls(const CRotatingScanBlock& block) override;
    void SetModelControlsEnable(bool enable) override;

private:
    // Whether a side's embedding choice expects DisplayPort audio the input
    // does not carry (register 74 bit 6 clear).
    bool ExpectsMissingDpAudio(bool sdiSide) const;
    // The warning beside each embedding choice that misses its audio.
    void ShowDpAudioWarnings();
    // The FPGA version on the Debug page.
    void ShowFpgaVersion();
    // The EDID choice the converter kept before a store of another that
    // failed half way (kept: 1 for the second choice), stored again (the
    // owed write's step).
    bool RestoreEdid(CConfigBlockIF& connected, const std::vector<uint8>& kept);

    OwedWrite* mEdidRestore = nullptr;

    std::unique_ptr<Ui_KivDpUi> mUi;
};
