#pragma once

#include <QString>

#include <memory>

#include "app/modelpanel.h"
#include "models/common/statusleds.h"

class CPav;
struct CPav3gStatus;
class Ui_PavUi;

// The PAV-3G's panel: Input and Output pages of settings, each written to
// the converter at once, and the status of both SDI links and the HDMI
// output decoded from registers 8 to 12 once a second.
class Pav3gPanel : public ModelPanel
{
    Q_OBJECT

public:
    static constexpr uint8 kStatusRegisterCount = 15;

    Pav3gPanel(MainWindow& window, QWidget* container);
    ~Pav3gPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // The input format ("1080i59.94", "2K1080psf24"); cropRaster tells
    // whether the raster is one the 2K centre cut applies to.
    static QString GetVideoInFormatPav(const CPav3gStatus& status, bool& cropRaster);
    // The output format ("1080i59.94", "2K1080p24").
    static QString GetVideoOutFormatPav(const CPav3gStatus& status);

    // The form, for tests.
    Ui_PavUi& Ui() { return *mUi; }

private slots:
    void PavSelectVideoInFormat(int index);
    void PavSelectVideoInBitDepth(int index);
    void PavSelectVideoInColor(int index);
    void PavSelectVideoInColorRange(int index);
    void PavSelectVideoInColor3GMode(int index);
    void PavSelectVideoInForceSingleLink(int index);
    void PavSelectOutputFormat(int index);
    void PavSelectOutputBitDepth(int index);
    void PavSelectOutputColorRange(int index);
    void PavSelectOutputHDMIDVI(int index);
    void PavSelectOutput2xHD(int index);
    void PavSelectOutputCenterCut(int index);
    void PavSelectOutputAnalogAudio(int index);
    void PavSelectOutputHDMIAudio(int index);

private:
    std::unique_ptr<Ui_PavUi> mUi;
    StatusLeds mLeds;
};
