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
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    void TerminateUi() override;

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
    // The FPGA version on the Debug page.
    void UpdateDebugTabVik();

    std::unique_ptr<Ui_VikUi> mUi;
};
