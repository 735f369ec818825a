#pragma once

#include <array>
#include <memory>

#include "models/common/fpgadebugpanel.h"
#include "models/common/statusleds.h"

class CRuk4k;
class QLabel;
class Ui_Ruk4kUi;
struct CRuk4kLabel;

// The RUK-4K's panel: the HDMI input's range and preprocessing, the EDID it
// offers, the SDI outputs (colour, 3G level, PsF, DA, UHD link format and
// mapping, pad or crop, frame rate, genlock), the output colorimetry and
// SDR/HDR overrides and the audio, each written at once and shown as the
// converter reads it back. Once a second the input, the four outputs and
// the HDR infoframe are decoded over the device picture and beside the
// settings, but only from a whole status read: a converter that stops
// answering leaves the last status standing.
class Ruk4kPanel : public FpgaDebugPanel
{
    Q_OBJECT

public:
    // Registers 0 to 113, in three reads.
    static constexpr uint8 kStatusRegisterCount = 114;
    static constexpr uint8 kStatusRunLength = 38;

    Ruk4kPanel(MainWindow& window, QWidget* container);
    ~Ruk4kPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    Ui_Ruk4kUi& Ui() { return *mUi; }

    // The EDID's preferred-format code of a combo index (0 outside the
    // table) and the index of a code (0 for a code the table lacks).
    static int EdidFormatCode(int index);
    static int EdidFormatIndex(int code);

private slots:
    void Ruk4kGroupBoxChanged(int index);
    void Ruk4kSelectInputRGBRange(int index);
    void Ruk4kSelectInputInputPreproc(int index);
    void Ruk4kSelectOutputColorSpace(int index);
    void Ruk4kSelectOutputRGBRange(int index);
    void Ruk4kSelectOutput2kCenterCut(int index);
    void Ruk4kSelectOutputDaFunction(int index);
    void Ruk4kSelectOutputEnablePtoPsF(int index);
    void Ruk4kSelectOutputLFR(int index);
    void Ruk4kSelectGenlock(int index);
    void Ruk4kSelectOutput3GSDIMode(int index);
    void Ruk4kSelectVideoOutMapping(int index);
    void Ruk4kSelectFRC(int index);
    void Ruk4kSelectWcgOnOff(int index);
    void Ruk4kSelectEotfMode(int index);
    void Ruk4kSelectAudioSRC(int index);
    void Ruk4kSelectAudioEmbedToSDI(int index);
    void Ruk4kEDIDColorSpace(int index);
    void Ruk4kEDIDAudCh(int index);
    void Ruk4kEDIDFormat(int index);
    void Ruk4kDebugUpdatePushButtonChanged();
    void Ruk4kDebugFpgaUpdate();
    void Ruk4kDebugDumpHtml();
    void Ruk4kDebugDumpTxt();

private:
    void ConnectControls();
    void TouchUpHdrPage();
    void ShowSettings(const CRuk4k& block);
    void PaintStatus(const CRuk4k& block);
    static void Paint(QLabel* label, const CRuk4kLabel& status);
    // The picture's lines of one SDI output.
    struct SdiOutLines
    {
        QLabel* format;
        QLabel* colorSpace;
        QLabel* mapping;
        QLabel* hdr;
    };
    std::array<SdiOutLines, 4> SdiOutputLines() const;
    // The HDR infoframe's twelve values, in the status view's order.
    std::array<QLabel*, 12> HdrValueLabels() const;

    std::unique_ptr<Ui_Ruk4kUi> mUi;
    StatusLeds mLeds;
    // Whether the last status load read every register; a partial one is
    // not decoded.
    bool mStatusWhole = false;
};
