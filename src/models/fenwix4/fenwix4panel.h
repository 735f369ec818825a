#pragma once

#include <memory>

#include "models/common/standardpanel.h"
#include "models/common/statusleds.h"
#include "models/fenwix4/fenwix4block.h"
#include "models/fenwix4/fenwix4status.h"

class Ui_Fenwix4Ui;

// The FENWIX4 panel (module type 17), form Fenwix4Ui: seven settings, the
// input and output formats over the picture, the analog connectors with the
// brackets that group them, and the converter's own settings while its
// switch takes USB control away.
class Fenwix4Panel : public StandardPanel
{
    Q_OBJECT

public:
    Fenwix4Panel(MainWindow& window, QWidget* container);
    ~Fenwix4Panel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // The colour-space combo index of the block's two colour fields.
    static int ColorSpaceIndexOf(const CFenwix4& block);
    // Shows the bracket that groups the analog connectors the output uses,
    // and moves the format labels beside it.
    void DrawAnalogOutGroupingFenwix4(bool composite, bool videoPresent);
    void UpdateDebugTabFenwix4();

    Ui_Fenwix4Ui& Ui() { return *mUi; }
    int DebugTabIndex() const { return mDebugTabIndex; }

private slots:
    void Fenwix4VideoDownconvertComboBoxChanged(int index);
    void Fenwix4VideoAspectConvertComboBoxChanged(int index);
    void Fenwix4VideoFocusComboBoxChanged(int index);
    void Fenwix4VideoGraticuleComboBoxChanged(int index);
    void Fenwix4OutputFormatModeComboBoxChanged(int index);
    void Fenwix4OutputColorSpaceModeComboBoxChanged(int index);
    void Fenwix4OutputPedestalModeComboBoxChanged(int index);

private:
    std::unique_ptr<Ui_Fenwix4Ui> mUi;
    StatusLeds mLeds;
    int mDebugTabIndex = -1;
};
