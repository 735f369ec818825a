#pragma once

#include <array>
#include <memory>

#include "models/scan/scanpanel.h"

class CKivDp;
class MatrixScreenProxy;
class Ui_KivDpUi;

// The KIV-DP scan converter's panel (DisplayPort computer picture in, SDI
// out): the scan family's region and fit controls with the region choice
// split over a type, a fixed aspect and a fixed size; rotation, flips and
// frame delay; the monitor-matrix calculator; DisplayPort audio, mute and
// EDID choices; its status from registers 0 to 101.
class KivDpPanel : public ScanPanel
{
    Q_OBJECT

public:
    static const ScanModel kModel;

    KivDpPanel(MainWindow& window, QWidget* container);
    ~KivDpPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters() override;
    void UpdateStatusUi() override;
    void TerminateUi() override;

    // The region-selection code of a type, aspect and size, and back.
    struct RegionChoice
    {
        int mType = 0;
        int mAspect = 0;
        int mSize = 0;
    };
    static int EncodeRegion(int type, int aspect, int size);
    // mAspect or mSize are -1 where the code does not say them.
    static RegionChoice DecodeRegion(int code);

    // Status texts of the register image.
    QString GetInputProtocolStringKivDp() const;
    QString GetRefInFormatKivDp(bool& refPresent) const;
    int GetInputHzKivDp() const;
    QString GetEdidName();
    bool GetKivDpCurrentInputVideo(int& width, int& height);

    void KivDpSelectRoiConstraints(int type, int aspect, int size, bool user);
    void UpdateKivDpMonitorMatrixValues();
    // The Dump listing of the DisplayPort receiver registers.
    QString DebugListing() const;

    Ui_KivDpUi& Ui() const { return *mUi; }

    MatrixScreenProxy* mMatrixProxy = nullptr;
    int mKivDpFirstUpdateDone = 0;
    int mKivDpTimingRetries = 2;
    int mKivDpDebugTabIndex = -1;
    QStringList mAspectToolTips;
    QStringList mSizeToolTips;
    // Status registers 0 to 101 as the last whole reads left them.
    std::array<uint8, 128> mStatusImage{};

public slots:
    void KivDpSelectRoiConstraintSlot(int index);
    void KivDpSelectRoiFixedAspectSlot(int index);
    void KivDpSelectRoiFixedSizeSlot(int index);
    void KivDpSetSaveRoi(int state);
    void KivDpSelectRotation(int index);
    void KivDpCheckHorizontalFlip(int state);
    void KivDpCheckVerticalFlip(int state);
    void KivDpCheckFrameDelay(int state);
    void KivDpRoiEdgeFiltering(int state);
    void KivDpSelectAudioDp(int index);
    void KivDpMuteDelay(int value);
    void KivDpMuteOnBlack(int index);
    void KivDpSelectEdid(int index);
    void KivDpEDIDColorSpace(int index);
    void KivDpEDIDAudCh(int index);
    void KivDpEDIDFormat(int index);
    void KivDpSelectMatrixRows(int index);
    void KivDpSelectMatrixCols(int index);
    void KivDpSelectMatrixBezel(int index);
    void KivDpMatixCellSelect();
    void KivDpApplyMonitorMatrixButtonChanged();
    void KivDpDebugUpdatePushButtonChanged();
    void KivDpDebugFpgaUpdateChanged();

protected:
    CScanBlock* ScanBlock() const override;
    bool GetCurrentInputVideo(int& width, int& height) override;

    int RegionCode(int code) const override;
    int CurrentRegionCode() const override;
    QRect RegionOfCode(int code) const override;
    bool IsOutputRasterCode(int code) const override;
    void ShowRegionCode(int code) override;
    void ShowRegionToolTips(int code) override;
    int RegionRefitKey() const override;
    void RememberRegionChoice(int code) override;
    int PreferredRegionCode() override;
    int LeaveAutoCode() const override;

private:
    void FillLists();
    void ShowSelectionCombos(int type);
    // A control's change: the block into the FPGA now, stored 500 ms later.
    template <class F> void ApplyChange(F change);
    void UpdateDpControls(const CKivDp& block);
    void TryDpAudioWarning(bool sdiSide);

    std::unique_ptr<Ui_KivDpUi> mUi;
};
