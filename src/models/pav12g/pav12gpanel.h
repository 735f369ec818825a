#pragma once

#include <functional>
#include <memory>

#include "models/common/metadataedits.h"
#include "models/common/probedfpgapanel.h"
#include "models/common/statusleds.h"

class AudioOffsetPair;
class CPav12G;
class CWidgetMailboxControls;
class QTimer;
class Ui_Pav12GUi;

// The PAV-12G's panel (12G-SDI or optical in, HDMI 2.0 out): Input, Output
// and Audio settings written at once; the audio offset and the typed HDR
// metadata written live into the FPGA, with the whole block stored and a
// refresh a second after the last change (a pending write, as is the typed
// metadata's own pause); the HDR overrides; the status of both
// inputs and the HDMI output over the picture of the box, each status
// coloured by whether it is what the control beside it asks for; and the
// developer's Debug pages (versions, EDID report, widget mailbox, command-log
// dumps, the FPGA's debug prints). The block reaches the FPGA only while it
// answers its probe: the first idle refresh starts probing, and the Update
// and "FPGA Up" buttons trust it again for the firmware update's own writes.
// A change made before the FPGA answers is dropped, and said so.
class Pav12GPanel : public ProbedFpgaPanel<ModelPanel>
{
    Q_OBJECT

public:
    static constexpr int kConfigDelayMs = 1000;
    static constexpr int kGamutDelayMs = 1500;
    static constexpr const char* kDumpStem = "Pav12G";

    Pav12GPanel(MainWindow& window, QWidget* container);
    ~Pav12GPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // The converter was let go or its factory settings were written: what
    // waits for a pause is not for it.
    void TerminateUi() override;
    // The update owns the link from now on (the window wrote what waited).
    void UpdateStarting() override;

    Ui_Pav12GUi& Ui() const { return *mUi; }
    // The block stored and the panel refreshed a second after the last live
    // change; the typed HDR metadata sent live 1.5 s after the last keystroke.
    LiveChange* ConfigWrite() const { return mConfigWrite; }
    PendingWrite* GamutWrite() const { return mGamutWrite; }
    const QTimer* ConfigTimer() const { return mConfigWrite->Timer(); }
    const QTimer* GamutTimer() const { return mGamutWrite->Timer(); }
    CWidgetMailboxControls* MailboxControls() const { return mMailbox; }

public slots:
    // The probe trusts the FPGA again before the update takes the link.
    void UpdatePushButtonChanged() override;
    // The developer's update with the packet size of the Debug page.
    void Pav12GDebugFpgaUpdatePushButtonChanged();

    void Pav12GSelectGamut(int id);
    // Return in an HDR edit: the edits now, what waited for the pause with them.
    void Pav12GSetGamut();
    // A keystroke in an HDR edit: the edits go after the pause.
    void Pav12GSetGamutTimer();
    // The edits into the block and live into the FPGA; the block is stored
    // after the pause. False when the converter did not take the live write.
    bool Pav12GCalculateGamutValues();
    void Pav12GSelectEotfMode(int index);
    void Pav12GSelectWcgOnOff(int index);
    void Pav12GSelectMetadataSrc(int index);

    void Pav12GDebugUpdatePushButtonChanged();
    void Pav12GDebugDumpHtml();
    void Pav12GDebugDumpTxt();
    void Pav12GInputDebugPrint();

protected:
    // The firmware update of the Update page with the FPGA image sent in
    // packets of packetSize bytes (0: the converter's own size).
    virtual void StartUpdate(uint16 packetSize) { StartFirmwareUpdate(packetSize); }

private slots:
    void Pav12GInVideoSourceSelect(int index);
    void Pav12GInSwitchOverSelect(int index);
    void Pav12GSelectVideoInColor(int index);
    void Pav12GSelectVideoInBitDepth(int index);
    void Pav12GSelectVideoInRGBRange(int index);
    void Pav12GSelectVideoInFormat(int index);
    void Pav12GSelectVideoInColor3GMode(int index);
    void Pav12GSelectOutputFormat(int index);
    void Pav12GSelectOutputBitDepth(int index);
    void Pav12GSelectOutputColorRange(int index);
    void Pav12GSelectOutputHDMIDVI(int index);
    void Pav12GSelectOutputCenterCut(int index);
    void Pav12GSelectOutputScan(int index);
    void Pav12GSelectOutputUHDFrameSpec(int index);
    void Pav12GSelectInputAudioSource(int index);
    void Pav12GSelectOutputAudioChannels(int index);
    void Pav12GSelectAnalogAudioChannels(int index);
    void Pav12GSelectPCMAudioByPass(int index);
    void Pav12GSelectPCMAudioAutoMute(int index);

private:
    // The connected PAV-12G's block while the panel may write to it: a
    // converter, and no update or job holding the link. Null otherwise.
    CPav12G* WritableBlock() const;
    CProbedFpgaBlock* FpgaBlock() const override;
    // The audio offset the user moved to, live into the FPGA; false when
    // the converter did not take it (the offset it runs stays, shown and
    // stored).
    bool WriteAudioOffset(int sixteenths);
    // A change of the block that goes live into the FPGA now (which holds
    // the block it runs) and is stored after the pause: false when the
    // converter did not take it (the block and the controls show what it
    // keeps).
    bool RunKept(CPav12G& block, const std::function<void()>& change);
    // The stored write's store: the block and the refresh after it.
    bool Pav12GUpdateConfig(unsigned own);
    void DropPendingWrites();
    void ShowAudioOffset(int sixteenths);
    MetadataEdits Edits() const;

    void UpdateDebugTabPav12G(bool withText);
    void UpdateDebugTabTextEditPav12G();

    std::unique_ptr<Ui_Pav12GUi> mUi;
    StatusLeds mLeds;
    LiveChange* mConfigWrite = nullptr;
    PendingWrite* mGamutWrite = nullptr;
    AudioOffsetPair* mAudioOffset = nullptr;
    CWidgetMailboxControls* mMailbox = nullptr;
    int mPav12GDebugTabIndex = -1;
    bool mLastLoadFailed = false;
};
