#pragma once

#include <QString>

#include <memory>

#include "models/common/fpgadebugpanel.h"
#include "models/common/statusleds.h"

class CTeskRxSdi;
class Ui_TeskRxSdiUi;

// The VUZADE-Z's panel: Input, Output and Audio settings written to the
// converter at once, the status of the HDBaseT input, the reference and
// the four SDI outputs over the picture of the box, and the developer's
// Debug page.
class TeskRxSdiPanel : public FpgaDebugPanel
{
    Q_OBJECT

public:
    TeskRxSdiPanel(MainWindow& window, QWidget* container);
    ~TeskRxSdiPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    Ui_TeskRxSdiUi& Ui() const { return *mUi; }

public slots:
    void TeskRxSdiSelectInputRGBRange(int index);
    void TeskRxSdiSelectOutputColorSpace(int index);
    void TeskRxSdiSelectOutputEnablePtoPsF(int index);
    void TeskRxSdiSelectOutputRGBRange(int index);
    void TeskRxSdiSelectOutputDaFunction(int index);
    void TeskRxSdiSelectOutputLFR(int index);
    void TeskRxSdiSelectOutputDcv(int index);
    void TeskRxSdiSelectOutputFdrop(int index);
    void TeskRxSdiSelectGenlock(int index);
    void TeskRxSdiSelectOutput3GSDIMode(int index);
    void TeskRxSdiSelectVideoOutMapping(int index);
    // The check box's state: 2 (checked) mutes channels 1/2.
    void TeskRxSdiSelectAudio12Mute(int state);
    void TeskRxSdiSelectAudioSuppress(int index);

    void TeskRxSdiDebugUpdatePushButtonChanged();
    void TeskRxSdiDebugFpgaUpdate();
    void TeskRxSdiDebugDumpHtml();
    void TeskRxSdiDebugDumpTxt();

private:
    void ShowInput(const CTeskRxSdi& block);
    void ShowReference(const CTeskRxSdi& block);
    void ShowOutputs(const CTeskRxSdi& block);

    std::unique_ptr<Ui_TeskRxSdiUi> mUi;
    StatusLeds mLeds;
    // The last register load was whole; a partial one is not decoded.
    bool mLastLoadWhole = false;
};

// The texts of the status display, from the block's status values.
namespace TeskRxSdiTexts
{
// "1920x1080p59.94"; "Unknown Video Format" without a raster or a rate.
QString InputFormat(const CTeskRxSdi& block);
// "3840x2160p59.94 6G", the link text after a blank (which stays when the
// link has no text); "Unknown Video Format" without a raster or a rate.
QString OutputFormat(const CTeskRxSdi& block);
// Whether the reference's frame rate suits the input's.
bool IsReferenceValid(const CTeskRxSdi& block);
} // namespace TeskRxSdiTexts
