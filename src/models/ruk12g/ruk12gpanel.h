#pragma once

#include <memory>

#include "models/common/fpgadebugpanel.h"
#include "models/common/probedfpgapanel.h"
#include "models/common/statusleds.h"

class CRuk12G;
class CWidgetMailboxControls;
class QLabel;
class Ui_Ruk12GUi;
struct StatusText;
struct CRuk12GStatusView;

// The RUK-12G's panel (HDMI 2.0 in; two 12G-SDI and an optical out; HDMI
// and analog audio): input, EDID, output, HDR overrides and audio routing,
// each written at once and read back; once a second the HDMI input, the
// outputs, the audio and the input's HDR infoframe over the device picture.
// The developer pages hold the versions, the widget mailbox, the FPGA-only
// update, the command-log dumps and the latched diagnostics.
//
// The block reaches the FPGA only once it answers its probe: the first
// refresh with no job queued starts probing, and the Update button trusts
// the FPGA again for the firmware update's own writes; a change made before
// the FPGA answers is dropped, and said so. While an update runs or a job is
// queued, no control, mailbox or latch button sends anything; the controls
// stay enabled.
class Ruk12GPanel : public ProbedFpgaPanel<FpgaDebugPanel>
{
    Q_OBJECT

public:
    // The preferred-format codes the EDID offers, by item of the combo box.
    static constexpr int kEdidFormatCount = 21;
    static int EdidCodeOfIndex(int index);
    // The item of a code; 0 ("Auto") for a code no item has.
    static int EdidIndexOfCode(int code);

    Ruk12GPanel(MainWindow& window, QWidget* container);
    ~Ruk12GPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    // The controls and the status follow whether the converter's status is
    // current, whatever it is asked: the controls stay on while an update
    // starts (the slots hold its settings back).
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    Ui_Ruk12GUi& Ui() { return *mUi; }
    CWidgetMailboxControls& MailboxControls() { return *mMailbox; }

public slots:
    void UpdatePushButtonChanged() override;

private slots:
    void Ruk12GSelectInputRGBRange(int index);
    void Ruk12GSelectInputInputPreproc(int index);
    void Ruk12GDebugEDIDSet(int index);
    void Ruk12GDebugEDIDAudioSet(int index);
    void Ruk12GEDIDColorSpace(int index);
    void Ruk12GSelectOutputColorSpace(int index);
    void Ruk12GSelectOutputRGBRange(int index);
    void Ruk12GSelectOutput2kCenterCut(int index);
    void Ruk12GSelectOutput3GSDIMode(int index);
    void Ruk12GSelectOutputScan(int index);
    void Ruk12GSelectFRC(int index);
    void Ruk12GSelectGenlock(int index);
    void Ruk12GSelectOutputBitDepth(int index);
    void Ruk12GSelectWcgOnOff(int index);
    void Ruk12GSelectEotfMode(int index);
    void Ruk12GSelectAudioSRC(int index);
    void Ruk12GSelectAnalogAudioChannels(int index);
    void Ruk12GSelectAudioEmbedToSDI(int index);
    void Ruk12GSelectAudioPassthru(bool checked);
    void Ruk12GSelectPCMAudioByPass(int index);
    void Ruk12GSelectPCMAudioAutoMute(int index);
    void Ruk12GSelectInputHdmiFreeze(int index);
    void Ruk12GSelectAudioMute12(int index);
    void Ruk12GSelectAudioMute34(int index);
    void Ruk12GSelectAudioMute56(int index);
    void Ruk12GSelectAudioMute78(int index);

    void Ruk12GDebugUpdatePushButtonChanged();
    void Ruk12GDebugDumpHtml();
    void Ruk12GDebugDumpTxt();
    void Ruk12GDebugFpgaUpdate();
    void Ruk12GDebugResetLatch();

private:
    // The block while the panel may send: a converter, this model's block,
    // and no update or job holding the link. Null otherwise.
    CRuk12G* WritableBlock() const;
    CProbedFpgaBlock* FpgaBlock() const override;

    void UpdateDebugTabRuk12G(bool withText);
    void Paint(const CRuk12GStatusView& view);

    std::unique_ptr<Ui_Ruk12GUi> mUi;
    StatusLeds mLeds;
    CWidgetMailboxControls* mMailbox = nullptr; // a child of the panel
    // A poll that failed leaves the status image as the last whole one and
    // paints nothing.
    bool mPollFailed = false;
};
