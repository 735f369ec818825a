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
    static const ScanModel kModel;

    VikPanel(MainWindow& window, QWidget* container);
    ~VikPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters() override;
    void UpdateStatusUi() override;
    void TerminateUi() override;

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
    // Status registers 0 to 63 as the last whole reads left them.
    std::array<uint8, 64> mStatusImage{};

protected:
    CScanBlock* ScanBlock() const override;
    bool GetCurrentInputVideo(int& width, int& height) override;

private:
    void FillLists();

    std::unique_ptr<Ui_VikUi> mUi;
    bool ReadRaster(uint8 first, uint8 second, uint8 third, uint8 fourth, int& width, int& height);
};
