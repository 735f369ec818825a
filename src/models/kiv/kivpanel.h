#pragma once

#include <array>
#include <memory>

#include "models/scan/scanpanel.h"

class CVik;
class Ui_VikUi;

// The KIV scan converter's panel (DVI/HDMI computer picture in, SDI out):
// the region and fit controls of the scan family on the KIV form, its
// refresh from the block, and its status from registers 0 to 63.
class VikPanel : public ScanPanel
{
    Q_OBJECT

public:
    static const ScanTraits kModel;

    VikPanel(MainWindow& window, QWidget* container);
    ~VikPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters() override;
    void UpdateStatusUi() override;
    void TerminateUi() override;

    // --- the KIV's own names for the scan family's operations ---
    void InitVikUi() { InitUi(); }
    void UpdateVikUi() { UpdateUi(); }
    void SetEnableStateVik(bool enable, bool show) { SetEnableState(enable, show); }
    CCmdEngine::ResultCode LoadRegistersVik() { return LoadRegisters(); }
    void UpdateStatusVikUi() { UpdateStatusUi(); }
    void TerminateVikUi() { TerminateUi(); }
    void VikSelectRoiConstraints(int index, bool user) { SelectRoiConstraints(index, user); }
    void VikSelectRoiFit(int fit, bool user) { SelectRoiFit(fit, user); }
    void CalcOutputMappingVik(int fit, int x, int y, int w, int h, int rasterW, int rasterH,
                              QRect& out)
    {
        CalcOutputMapping(fit, x, y, w, h, rasterW, rasterH, out);
    }
    void AdjustVikForPixelAspectRatio(int& w, int& h) { AdjustForPixelAspectRatio(w, h); }
    void GetVikOutputVideo(int& width, int& height) const { GetOutputVideo(width, height); }
    void UpdateInVikProxy(int x, int y, int w, int h) { UpdateInProxy(x, y, w, h); }
    void UpdateInVikProxy() { UpdateInProxy(); }
    void UpdateOutVikProxy(int x, int y, int w, int h) { UpdateOutProxy(x, y, w, h); }
    void UpdateOutVikProxy() { UpdateOutProxy(); }
    void UpdateVikFromPreferences(int mode, int& x, int& y, int& w, int& h, int, int)
    {
        UpdateFromPreferences(mode, x, y, w, h);
    }
    void UpdateVikFitFromPreferences(int& x, int& y, int& w, int& h, int rasterW, int rasterH)
    {
        UpdateFitFromPreferences(x, y, w, h, rasterW, rasterH);
    }
    void UpdateVikGenlockTab(bool) { UpdateGenlockTab(); }
    void UpdateVikAudioTab(bool) { UpdateAudioTab(); }
    void UpdateVikHDelay(int value) { UpdateHDelay(value); }
    void UpdateVikVDelay(int value) { UpdateVDelay(value); }
    void VikTryHVDelayEnable() { TryHVDelayEnable(); }
    int GetAudioSelectIndexVik() const { return GetAudioSelectIndex(); }
    bool IsHwOut709Vik() const { return IsHwOut709(); }
    void SetButtonIconColorVik(const QColor& color) { SetButtonIconColor(color); }
    void SetVikInputControlsEnable(bool online) { SetInputControlsEnable(online); }
    void SetVikOutputControlsEnable(bool online) { SetOutputControlsEnable(online); }
    void StartConfigTimerVik() { StartConfigTimer(); }
    void StartConfigTimerMinTimeVik() { StartConfigTimerMinTime(); }
    void VikUpdateConfig() { UpdateConfig(); }
    void VikSelectRoiConstraintSlot(int index) { SelectRoiConstraintSlot(index); }
    void VikSelectRoiFitSlot(int index) { SelectRoiFitSlot(index); }
    void VikSelectInXOffset(int value) { SelectInXOffset(value); }
    void VikSelectInYOffset(int value) { SelectInYOffset(value); }
    void VikSelectInWidth(int value) { SelectInWidth(value); }
    void VikSelectInHeight(int value) { SelectInHeight(value); }
    void VikSelectOutXOffset(int value) { SelectOutXOffset(value); }
    void VikSelectOutYOffset(int value) { SelectOutYOffset(value); }
    void VikSelectOutWidth(int value) { SelectOutWidth(value); }
    void VikSelectOutHeight(int value) { SelectOutHeight(value); }
    void VikSelectAllRoiButtonChanged() { SelectAllRoiButtonChanged(); }
    void VikCenterRoiButtonChanged() { CenterRoiButtonChanged(); }
    void VikCenterOutputButtonChanged() { CenterOutputButtonChanged(); }
    void VikInScreenProxyMouseDown() { InScreenProxyMouseDown(); }
    void VikInScreenProxyMouseUp() { InScreenProxyMouseUp(); }
    void VikInScreenProxyRoiChanged(const QRect& rect) { InScreenProxyRoiChanged(rect); }
    void VikOutScreenProxyMouseDown() { OutScreenProxyMouseDown(); }
    void VikOutScreenProxyMouseUp() { OutScreenProxyMouseUp(); }
    void VikOutScreenProxyRoiChanged(const QRect& rect) { OutScreenProxyRoiChanged(rect); }
    void VikSelectSdiOutFormat(int index) { SelectSdiOutFormat(index); }
    void VikSelectGenlock(int index) { SelectGenlock(index); }
    void VikSelectOutHDelay(int value) { SelectOutHDelay(value); }
    void VikSelectOutVDelay(int value) { SelectOutVDelay(value); }
    void VikSelectSmpteRange(int index) { SelectSmpteRange(index); }
    void VikCheckSharpBlanking(int state) { CheckSharpBlanking(state); }
    void VikCheckFlickerFiltering(int state) { CheckFlickerFiltering(state); }
    void VikSelectAudio(int index) { SelectAudio(index); }
    void VikSelectAnalogMap(int index) { SelectAnalogMap(index); }
    void VikHdmiAudioConversion(bool checked) { HdmiAudioConversion(checked); }
    void VikPickScreenButtonChanged() { PickScreenButtonChanged(); }
    void VikScreenInputDone() { ScreenInputDone(); }
    void VikOpenColorPicker() { OpenColorPicker(); }
    void VikColorPickerChanged(const QColor& color) { ColorPickerChanged(color); }
    void VikGroupBoxChanged(int index) { GroupBoxChanged(index); }

    // The status readers: frame rates in hundredths of a hertz (0 without a
    // period), the input and reference texts, from the status image.
    int GetInputHzVik() const;
    int GetConfigInputHzVik() const;
    QString GetInputProtocolStringVik() const;
    QString GetRefInFormatVik(bool& refPresent) const;
    bool GetVikInConnectedAndFormatMatches();
    // Developer diagnostic: register 20 and the stored and live timing side by side.
    void DebugFormatMatchesVik() const;
    void UpdateDebugTabVik(bool) { UpdateDebugTabVik(); }

    // Single reads of the live (44-56) and stored (26-38) input raster; false
    // when a read failed, leaving the outputs as they were.
    bool GetVikCurrentInputVideo(int& width, int& height);
    bool GetVikStoredInputVideo(int& width, int& height);
    bool GetVikFormatMatches();
    bool GetVikInConnected();
    void UpdateDebugTabVik();

    // The form, for tests.
    Ui_VikUi& Ui() const { return *mUi; }

    int mVikFirstUpdateDone = 0;
    int mVikTimingRetries = 2;
    int mVikDebugTabIndex = -1;

protected:
    CScanBlock* ScanBlock() const override;
    bool GetCurrentInputVideo(int& width, int& height) override;

private:
    void FillLists();

    std::unique_ptr<Ui_VikUi> mUi;
};
